/*
 * Finds or makes the user's folder of sockets and encodes and decodes the forward request, a
 * five-line printable message whose file and find text travel as hexadecimal digits.
 * SendToOpenWindow ties these together: it takes the folder, resolves the file's real path,
 * derives the window's socket name, asks over it with AskSocket and maps the answer to a
 * ForwardOutcome. Folder checks refuse links, folders owned by another user and folders open to
 * group or others.
 */
#include "app/editing/forward_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "app/editing/socket_messages.h"

namespace {

constexpr std::string_view kFirstLine = "ombrix-forward 1";
constexpr std::string_view kLastLine = "end";
// The longest runtime folder name taken, so that the folder, "/ombrix" and a socket's own name fit
// in a socket path.
constexpr std::size_t kMaxFolderBytes = 50;
constexpr int kAnswerMilliseconds = 5000;

// A folder of this user's alone: a real folder, not a link, owned by the user, closed to others.
bool OwnFolder(const std::string& path) {
    // lstat does not follow a link, so a link to a folder fails S_ISDIR. The mask 077 requires
    // that no group or other permission bit is set.
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::getuid() && (status.st_mode & 077) == 0;
}

// The folder, made when missing; empty, with why, when it is not this user's alone.
std::string MadeOwnFolder(const std::string& path, std::string& why) {
    // An existing folder is not an error; it is then checked like a new one. A mode of 0700 can be
    // narrowed by the umask but never widened.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        // The reasons end in ";" or ", or" because ForwardFolderOf goes on with its own advice
        // after them.
        why = path + " cannot be made (" + std::strerror(errno) + ");";
        return {};
    }
    if (!OwnFolder(path)) {
        why = path + " is not a folder of this user's alone; have it removed, or";
        return {};
    }
    return path;
}

}  // namespace

std::string EncodeForwardRequest(const ForwardRequest& request) {
    return std::string(kFirstLine) + "\nfile " + HexBytes(request.file) + "\nline " +
           std::to_string(request.line) + "\nfind " + HexBytes(request.find) + "\n" +
           std::string(kLastLine) + "\n";
}

bool ForwardMessageComplete(std::string_view bytes) {
    return bytes.ends_with("\n" + std::string(kLastLine) + "\n");
}

std::optional<ForwardRequest> DecodeForwardRequest(std::string_view bytes, std::string& why) {
    const auto refuse = [&why](std::string reason) {
        why = std::move(reason);
        return std::nullopt;
    };
    // The size is checked before any byte is scanned.
    if (bytes.size() > kMaxForwardMessageBytes) {
        return refuse("a message longer than 16 KiB");
    }
    // NUL is checked first to give it its own reason, though it would also fail the printable
    // test.
    for (const char byte : bytes) {
        if (byte == '\0') {
            return refuse("a message with a NUL byte");
        }
        if (byte != '\n' && (byte < ' ' || byte > '~')) {
            return refuse("a message with a byte that is no printable ASCII");
        }
    }
    if (!ForwardMessageComplete(bytes)) {
        return refuse("a message cut short");
    }
    const std::vector<std::string_view> lines = MessageLines(bytes);
    if (lines.size() != 5 || lines[0] != kFirstLine) {
        return refuse("a message in a form this viewer does not read");
    }
    const auto file = FieldValue(lines[1], "file");
    const auto line = FieldValue(lines[2], "line");
    const auto find = FieldValue(lines[3], "find");
    const std::optional<std::string> file_bytes = file ? FromHexBytes(*file) : std::nullopt;
    const std::optional<std::string> find_bytes = find ? FromHexBytes(*find) : std::nullopt;
    const std::optional<int32_t> line_number = line ? DecimalNumber(*line) : std::nullopt;
    if (!file_bytes || !find_bytes || !line_number) {
        return refuse("a message in a form this viewer does not read");
    }
    // The file must be an absolute path, and neither decoded field may hold a NUL byte.
    if (!file_bytes->starts_with('/') || file_bytes->find('\0') != std::string::npos ||
        find_bytes->find('\0') != std::string::npos) {
        return refuse("a message that names no file by its whole path");
    }
    return ForwardRequest{*file_bytes, *line_number, *find_bytes};
}

// A runtime folder that is null, relative, longer than kMaxFolderBytes or not the user's own leads
// to the fallback, and so does a failure to make its ombrix folder, whose reason is dropped.
std::string ForwardFolderOf(const char* runtime, const std::string& fallback, std::string& why) {
    // A socket's whole name must fit the system's 108 bytes, the window's part of it included.
    if (runtime != nullptr && runtime[0] == '/' && std::strlen(runtime) <= kMaxFolderBytes &&
        OwnFolder(runtime)) {
        std::string unused;
        if (std::string folder = MadeOwnFolder(std::string(runtime) + "/ombrix", unused);
            !folder.empty()) {
            return folder;
        }
    }
    std::string folder = MadeOwnFolder(fallback, why);
    if (folder.empty()) {
        // Only the fallback's reason reaches why, followed by the advice about XDG_RUNTIME_DIR.
        why = "ombrix FILE:LINE cannot reach this window: " + why +
              " set XDG_RUNTIME_DIR to a folder of yours closed to others, of a name of at most " +
              std::to_string(kMaxFolderBytes) + " bytes";
    }
    return folder;
}

std::string ForwardFolder(std::string& why) {
    // The fallback carries the user id, for example /tmp/ombrix-1000 for uid 1000.
    return ForwardFolderOf(std::getenv("XDG_RUNTIME_DIR"),
                           "/tmp/ombrix-" + std::to_string(::getuid()), why);
}

QString ForwardSocketName(const std::string& folder, const std::string& file) {
    return SocketNameFor(folder, "window", file);
}

std::string RealPath(const std::string& file) {
    // With a null buffer, realpath allocates the result with malloc, which the unique_ptr gives
    // back with free; a failure gives null and so an empty string.
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(file.c_str(), nullptr),
                                                           &std::free);
    return real ? std::string(real.get()) : std::string();
}

ForwardOutcome SendToOpenWindow(const ForwardRequest& request, std::string& why_refused) {
    std::string unused;
    const std::string folder = ForwardFolder(unused);
    const std::string real = RealPath(request.file);
    // Without a folder or an existing file no connection is tried.
    if (folder.empty() || real.empty()) {
        return ForwardOutcome::NoWindow;
    }
    // A window busy with a redraw answers when it is done; one that says nothing for 5 s is none.
    const std::optional<std::string> answer = AskSocket(
        ForwardSocketName(folder, real), EncodeForwardRequest(request), kAnswerMilliseconds);
    if (!answer) {
        return ForwardOutcome::NoWindow;
    }
    if (*answer == "taken") {
        return ForwardOutcome::Taken;
    }
    if (answer->starts_with("refused ")) {
        // "refused " is 8 characters, and the reason is what follows it.
        why_refused = answer->substr(8);
        return ForwardOutcome::Refused;
    }
    return ForwardOutcome::NoWindow;
}
