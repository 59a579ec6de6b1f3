/*
 * Encodes and decodes two line-based exchanges between a language server session and a window: the
 * buffer channel, where a session streams a file's unsaved text, saves and cursor lines to the
 * window, and the show-line request, where a window asks that session's editor to show a place.
 * BufferChannelReader takes bytes as they arrive through Add and gives back one message per Next
 * call, keeping unread bytes from offset at_ until a whole message is there. The first message
 * must be the hello that names the file, and any fault is final. ShowInRunningEditor encodes a
 * request, sends it with AskSocket to the socket named from the user's socket folder and the
 * file's real path, and turns the answer into a ShowOutcome.
 */
#include "app/editing/editor_channel.h"

#include <vector>

#include "app/editing/forward_search.h"
#include "app/editing/socket_messages.h"

namespace {

constexpr std::string_view kHelloWord = "ombrix-buffer 1";
constexpr std::string_view kShowFirstLine = "ombrix-show 1";
constexpr std::string_view kLastLine = "end";
// 16 << 10 is 16384 bytes, the bound on a whole show-line message.
constexpr std::size_t kMaxShowBytes = std::size_t{16} << 10;

// Only the line end and bytes from space to tilde pass, and an empty input passes. Bytes of 0x80
// and above are refused whether char is signed (they are negative, below ' ') or unsigned (above
// '~').
bool PrintableLines(std::string_view bytes) {
    for (const char byte : bytes) {
        if (byte != '\n' && (byte < ' ' || byte > '~')) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string EncodeBufferHello(const std::string& file) {
    // The path travels as hexadecimal digits, so any byte of it, a line end included, stays inside
    // the one hello line.
    return std::string(kHelloWord) + " " + HexBytes(file) + "\n";
}

std::string EncodeBufferText(int64_t version, std::string_view text) {
    // The text is cut before it is measured, so the length field always counts the bytes that
    // follow. The body comes straight after the header with no line end of its own, for example
    // version 3 and "ab" give "text 3 2\nab".
    text = text.substr(0, kMaxBufferBytes);
    return "text " + std::to_string(version) + " " + std::to_string(text.size()) + "\n" +
           std::string(text);
}

std::string EncodeBufferSaved() {
    return "saved\n";
}

std::string EncodeBufferSelect(int32_t line) {
    return "select " + std::to_string(line) + "\n";
}

// At least one byte must follow the hello word, and it must be a space. The hello word alone
// answers false until more comes, and the word followed by "2" is no buffer channel.
bool OpensBufferChannel(std::string_view first_bytes) {
    return first_bytes.size() > kHelloWord.size() && first_bytes.starts_with(kHelloWord) &&
           first_bytes[kHelloWord.size()] == ' ';
}

void BufferChannelReader::Add(std::string_view bytes) {
    // After a fault, incoming bytes are dropped and never held.
    if (!fault_.empty()) {
        return;
    }
    // Held bytes are dropped only once every one has been read, so a message still arriving keeps
    // its start.
    if (at_ > 0 && at_ == bytes_.size()) {
        bytes_.clear();
        at_ = 0;
    }
    bytes_.append(bytes);
}

// Keeps the reason, frees what is held and returns nothing, so that Next can return its result
// directly.
std::optional<BufferMessage> BufferChannelReader::Failed(std::string why) {
    fault_ = std::move(why);
    bytes_.clear();
    at_ = 0;
    return std::nullopt;
}

std::optional<BufferMessage> BufferChannelReader::Next() {
    if (!fault_.empty()) {
        return std::nullopt;
    }
    const std::string_view rest = std::string_view(bytes_).substr(at_);
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) {
        // Without a line end, only a run of unread bytes longer than kMaxLineBytes is a fault;
        // fewer simply wait.
        if (rest.size() > kMaxLineBytes) {
            return Failed("a line longer than 16 KiB");
        }
        return std::nullopt;
    }
    const std::string_view line = rest.substr(0, end);
    // Only the line is checked: a text body that follows it may hold any byte.
    if (!PrintableLines(line)) {
        return Failed("a line with a byte that is no printable ASCII");
    }
    BufferMessage message;
    // used counts the line and its line end. at_ moves only when a whole message is given, so a
    // text whose body is still arriving is parsed again from its header on the next call.
    std::size_t used = end + 1;
    // The first line must be the hello; a hello line that comes later matches no form and ends the
    // reading.
    if (!hello_read_) {
        const auto file = FieldValue(line, kHelloWord);
        const std::optional<std::string> bytes = file ? FromHexBytes(*file) : std::nullopt;
        // The decoded name must be an absolute path with no NUL byte in it.
        if (!bytes || !bytes->starts_with('/') || bytes->find('\0') != std::string::npos) {
            return Failed("a channel that names no file by its whole path");
        }
        hello_read_ = true;
        message.kind = BufferMessage::Kind::Hello;
        message.file = *bytes;
    } else if (line == "saved") {
        message.kind = BufferMessage::Kind::Saved;
    } else if (const auto select = FieldValue(line, "select")) {
        const std::optional<int32_t> number = DecimalNumber(*select);
        if (!number) {
            return Failed("a message in a form this viewer does not read");
        }
        message.kind = BufferMessage::Kind::Select;
        message.line = *number;
    } else if (const auto text = FieldValue(line, "text")) {
        // The field splits at its first space, so "text 7 12" gives version 7 and length 12, and
        // "text 7" is refused.
        const std::size_t blank = text->find(' ');
        const std::optional<int64_t> version = blank == std::string_view::npos
                                                   ? std::nullopt
                                                   : LongDecimalNumber(text->substr(0, blank));
        const std::optional<int64_t> length = blank == std::string_view::npos
                                                  ? std::nullopt
                                                  : LongDecimalNumber(text->substr(blank + 1));
        if (!version || !length) {
            return Failed("a message in a form this viewer does not read");
        }
        // Cast to unsigned, any negative length compares as very large, so it is refused here as
        // well.
        if (static_cast<uint64_t>(*length) > kMaxBufferBytes) {
            return Failed("a text longer than the longest drawing");
        }
        const auto size = static_cast<std::size_t>(*length);
        // For example, rest "text 1 5\nab" gives used 9, and only 2 of the 5 bytes are there, so
        // nothing is given yet.
        if (rest.size() - used < size) {
            return std::nullopt;  // the rest of the text is still coming
        }
        message.kind = BufferMessage::Kind::Text;
        message.version = *version;
        message.text = std::string(rest.substr(used, size));
        used += size;
    } else {
        return Failed("a message in a form this viewer does not read");
    }
    // Moves past the line and, for a text, its body.
    at_ += used;
    return message;
}

std::string EncodeShowLine(const ShowLineRequest& request) {
    // Five lines: the first line, the file in hexadecimal digits, the line, the column and the
    // last line.
    return std::string(kShowFirstLine) + "\nfile " + HexBytes(request.file) + "\nline " +
           std::to_string(request.line) + "\ncolumn " + std::to_string(request.column) + "\n" +
           std::string(kLastLine) + "\n";
}

bool ShowLineComplete(std::string_view bytes) {
    // The last line counts only after a line end, so bytes that are just "end\n" are not complete.
    return bytes.ends_with("\n" + std::string(kLastLine) + "\n");
}

std::optional<ShowLineRequest> DecodeShowLine(std::string_view bytes, std::string& why) {
    const auto refuse = [&why](std::string reason) {
        why = std::move(reason);
        return std::nullopt;
    };
    // The size is checked before any byte is scanned.
    if (bytes.size() > kMaxShowBytes) {
        return refuse("a message longer than 16 KiB");
    }
    if (!PrintableLines(bytes)) {
        return refuse("a message with a byte that is no printable ASCII");
    }
    if (!ShowLineComplete(bytes)) {
        return refuse("a message cut short");
    }
    const std::vector<std::string_view> lines = MessageLines(bytes);
    if (lines.size() != 5 || lines[0] != kShowFirstLine || lines[4] != kLastLine) {
        return refuse("a message in a form this editor's server does not read");
    }
    const auto file = FieldValue(lines[1], "file");
    const auto line = FieldValue(lines[2], "line");
    const auto column = FieldValue(lines[3], "column");
    const std::optional<std::string> file_bytes = file ? FromHexBytes(*file) : std::nullopt;
    const std::optional<int32_t> line_number = line ? DecimalNumber(*line) : std::nullopt;
    const std::optional<int32_t> column_number = column ? DecimalNumber(*column) : std::nullopt;
    if (!file_bytes || !line_number || !column_number) {
        return refuse("a message in a form this editor's server does not read");
    }
    // The same rule as the buffer channel's hello: an absolute path with no NUL byte.
    if (!file_bytes->starts_with('/') || file_bytes->find('\0') != std::string::npos) {
        return refuse("a message that names no file by its whole path");
    }
    return ShowLineRequest{*file_bytes, *line_number, *column_number};
}

QString EditorSocketName(const std::string& folder, const std::string& file) {
    return SocketNameFor(folder, "editor", file);
}

ShowOutcome ShowInRunningEditor(const ShowLineRequest& request, std::string& why_refused,
                                int wait_ms) {
    // The folder's reason is dropped: without a folder there is just no editor to ask.
    std::string unused;
    const std::string folder = ForwardFolder(unused);
    // The socket name comes from the real path, so any spelling of the path reaches the same
    // session, and a file that does not exist gives NoEditor at once.
    const std::string real = RealPath(request.file);
    if (folder.empty() || real.empty()) {
        return ShowOutcome::NoEditor;
    }
    const std::optional<std::string> answer =
        AskSocket(EditorSocketName(folder, real), EncodeShowLine(request), wait_ms);
    if (!answer) {
        return ShowOutcome::NoEditor;
    }
    if (*answer == "taken") {
        return ShowOutcome::Shown;
    }
    // "refused " is 8 characters, and the reason is what follows it; any other answer counts as no
    // editor.
    if (answer->starts_with("refused ")) {
        why_refused = answer->substr(8);
        return ShowOutcome::Refused;
    }
    return ShowOutcome::NoEditor;
}
