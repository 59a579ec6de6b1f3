#include "app/editing/forward_search.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr std::string_view kFirstLine = "ombrix-forward 1";
constexpr std::string_view kLastLine = "end";
constexpr std::size_t kMaxFolderBytes = 50;

std::string Hex(std::string_view bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toHex().toStdString();
}

std::optional<std::string> FromHex(std::string_view digits) {
    if (digits.size() % 2 != 0 ||
        digits.find_first_not_of("0123456789abcdef") != std::string_view::npos) {
        return std::nullopt;
    }
    return QByteArray::fromHex(QByteArray(digits.data(), static_cast<qsizetype>(digits.size())))
        .toStdString();
}

std::optional<int32_t> Number(std::string_view digits) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || digits.front() == '-' || error != std::errc() ||
        end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

// The value of the line "word VALUE", or nothing when the line is another.
std::optional<std::string_view> Field(std::string_view line, std::string_view word) {
    if (line.size() <= word.size() || !line.starts_with(word) || line[word.size()] != ' ') {
        return std::nullopt;
    }
    return line.substr(word.size() + 1);
}

// A folder of this user's alone: a real folder, not a link, owned by the user, closed to others.
bool OwnFolder(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::getuid() && (status.st_mode & 077) == 0;
}

// The folder, made when missing; empty, with why, when it is not this user's alone.
std::string MadeOwnFolder(const std::string& path, std::string& why) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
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
    return std::string(kFirstLine) + "\nfile " + Hex(request.file) + "\nline " +
           std::to_string(request.line) + "\nfind " + Hex(request.find) + "\n" +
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
    if (bytes.size() > kMaxForwardMessageBytes) {
        return refuse("a message longer than 16 KiB");
    }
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
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find('\n', at);
        lines.push_back(bytes.substr(at, end - at));
        at = end + 1;
    }
    if (lines.size() != 5 || lines[0] != kFirstLine) {
        return refuse("a message in a form this viewer does not read");
    }
    const auto file = Field(lines[1], "file");
    const auto line = Field(lines[2], "line");
    const auto find = Field(lines[3], "find");
    const std::optional<std::string> file_bytes = file ? FromHex(*file) : std::nullopt;
    const std::optional<std::string> find_bytes = find ? FromHex(*find) : std::nullopt;
    const std::optional<int32_t> line_number = line ? Number(*line) : std::nullopt;
    if (!file_bytes || !find_bytes || !line_number) {
        return refuse("a message in a form this viewer does not read");
    }
    if (!file_bytes->starts_with('/') || file_bytes->find('\0') != std::string::npos ||
        find_bytes->find('\0') != std::string::npos) {
        return refuse("a message that names no file by its whole path");
    }
    return ForwardRequest{*file_bytes, *line_number, *find_bytes};
}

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
        why = "ombrix FILE:LINE cannot reach this window: " + why +
              " set XDG_RUNTIME_DIR to a folder of yours closed to others, of a name of at most " +
              std::to_string(kMaxFolderBytes) + " bytes";
    }
    return folder;
}

std::string ForwardFolder(std::string& why) {
    return ForwardFolderOf(std::getenv("XDG_RUNTIME_DIR"),
                           "/tmp/ombrix-" + std::to_string(::getuid()), why);
}

QString ForwardSocketName(const std::string& folder, const std::string& file) {
    const QByteArray digest =
        QCryptographicHash::hash(QByteArray::fromStdString(file), QCryptographicHash::Sha256);
    return QString::fromStdString(folder) + "/window-" +
           QString::fromLatin1(digest.toHex().left(32));
}

std::string RealPath(const std::string& file) {
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(file.c_str(), nullptr),
                                                           &std::free);
    return real ? std::string(real.get()) : std::string();
}

ForwardOutcome SendToOpenWindow(const ForwardRequest& request, std::string& why_refused) {
    std::string unused;
    const std::string folder = ForwardFolder(unused);
    const std::string real = RealPath(request.file);
    if (folder.empty() || real.empty()) {
        return ForwardOutcome::NoWindow;
    }
    // Plain POSIX, before any application object: the sender that hands the line over starts
    // nothing of Qt's but what its libraries load.
    const std::string name = QFile::encodeName(ForwardSocketName(folder, real)).toStdString();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.size() >= sizeof address.sun_path) {
        return ForwardOutcome::NoWindow;
    }
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0) {
        return ForwardOutcome::NoWindow;
    }
    const struct Closing {
        int socket;
        ~Closing() { ::close(socket); }
    } closing{socket};
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return ForwardOutcome::NoWindow;  // no window listens: a file left by one that ended
    }
    const std::string message = EncodeForwardRequest(request);
    for (std::size_t sent = 0; sent < message.size();) {
        const ssize_t wrote =
            ::send(socket, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (wrote <= 0) {
            return ForwardOutcome::NoWindow;
        }
        sent += static_cast<std::size_t>(wrote);
    }
    // A window busy with a redraw answers when it is done; one that says nothing for 5 s is none.
    std::string answer;
    char bytes[256];
    while (answer.find('\n') == std::string::npos && answer.size() < 1024) {
        pollfd waiting{socket, POLLIN, 0};
        if (::poll(&waiting, 1, 5000) <= 0) {
            return ForwardOutcome::NoWindow;
        }
        const ssize_t got = ::recv(socket, bytes, sizeof bytes, 0);
        if (got <= 0) {
            break;
        }
        answer.append(bytes, static_cast<std::size_t>(got));
    }
    if (answer == "taken\n") {
        return ForwardOutcome::Taken;
    }
    if (answer.starts_with("refused ") && answer.ends_with('\n')) {
        why_refused = answer.substr(8, answer.size() - 9);
        return ForwardOutcome::Refused;
    }
    return ForwardOutcome::NoWindow;
}
