#include "app/output/save_target.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "model/command_table.h"
#include "platform/output_file.h"

namespace {

enum class Kind { kOther, kDrawing, kLibrary };

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool StartsWithNumber(std::string_view text) {
    text = Trimmed(text);
    if (text.starts_with('-') || text.starts_with('+')) {
        text.remove_prefix(1);
    }
    return !text.empty() && std::isdigit(static_cast<unsigned char>(text.front())) != 0;
}

// What the first bytes of a file read as: text (no NUL byte) with a line that opens a macro's
// block ("{ 1 resistor") is a library; with a command and its first number ("LI 2 10 ...") a
// drawing. A picture is neither: PNG and PDF hold NUL bytes, SVG's lines are markup.
Kind KindOfBytes(std::string_view bytes) {
    if (bytes.find('\0') != std::string_view::npos) {
        return Kind::kOther;
    }
    Kind kind = Kind::kOther;
    while (!bytes.empty()) {
        const std::size_t end = std::min(bytes.find('\n'), bytes.size());
        const std::string_view line = Trimmed(bytes.substr(0, end));
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
        if (line.starts_with('{') && StartsWithNumber(line.substr(1))) {
            return Kind::kLibrary;
        }
        if (line.size() > 3 && (line[2] == ' ' || line[2] == '\t') &&
            CommandOf(line.substr(0, 2)).code != kCodeUnknown && StartsWithNumber(line.substr(3))) {
            kind = Kind::kDrawing;
        }
    }
    return kind;
}

// What a regular file's first bytes read as. Anything else (a pipe, a device) is not opened at
// all, where opening alone may wake a writer or rewind a tape; a file swapped for one since it
// was looked at is opened without waiting, and not read.
Kind KindOfFile(const std::string& path) {
    struct stat looked {};
    if (::stat(path.c_str(), &looked) != 0 || !S_ISREG(looked.st_mode)) {
        return Kind::kOther;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return Kind::kOther;
    }
    struct stat status {};
    char bytes[8192];
    ssize_t read = 0;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        read = ::read(fd, bytes, sizeof bytes);
    }
    ::close(fd);
    return read > 0 ? KindOfBytes(std::string_view(bytes, static_cast<std::size_t>(read)))
                    : Kind::kOther;
}

bool HasExtension(const std::string& name, std::string_view extension) {
    if (name.size() <= extension.size()) {
        return false;
    }
    return std::equal(extension.rbegin(), extension.rend(), name.rbegin(), [](char a, char b) {
        return a == std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

std::optional<std::string> RefusedSaveTarget(const std::string& path, const std::string& drawing,
                                             const std::string& library) {
    const std::string name = NameOf(path);
    if (!drawing.empty() && SameFile(path, drawing)) {
        return name + " is the drawing itself; choose another file";
    }
    if (!library.empty() && SameFile(path, library)) {
        return name + " is the macro library; choose another file";
    }
    switch (KindOfFile(path)) {
        case Kind::kDrawing:
            return name + " is a drawing: a picture never replaces one; choose another file";
        case Kind::kLibrary:
            return name + " is a macro library: a picture never replaces one; choose another file";
        case Kind::kOther:
            break;
    }
    if (HasExtension(name, ".obx")) {
        return name + " has a drawing's extension (.obx) and would be opened as one; choose " +
               "another name";
    }
    if (HasExtension(name, ".mcr")) {
        return name + " has a macro library's extension (.mcr) and would be read as one; " +
               "choose another name";
    }
    return std::nullopt;
}
