#include "message_stream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace {

constexpr std::size_t kMaxHeaderLine = 4096;
constexpr std::size_t kChunk = std::size_t{64} << 10;

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x | 0x20) == (y | 0x20);
           });
}

// Where a Content-Length header starts after other bytes on its line: the body of a message that
// had none runs on into the next message's header, and the reader finds its feet again there.
std::size_t LengthHeaderAfterOtherBytes(std::string_view line) {
    constexpr std::string_view kName = "Content-Length:";
    for (std::size_t at = 1; at + kName.size() <= line.size(); ++at) {
        if (SameLetters(line.substr(at, kName.size()), kName)) {
            return at;
        }
    }
    return 0;
}

}  // namespace

bool MessageReader::Fill() {
    if (ended_) {
        return false;
    }
    if (taken_ == buffer_.size()) {
        buffer_.clear();
        taken_ = 0;
    }
    char bytes[kChunk];
    for (;;) {
        const ssize_t got = ::read(descriptor_, bytes, sizeof bytes);
        if (got > 0) {
            buffer_.append(bytes, static_cast<std::size_t>(got));
            return true;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        ended_ = true;
        return false;
    }
}

bool MessageReader::HeaderLine(std::string& line, bool& too_long) {
    line.clear();
    too_long = false;
    for (;;) {
        const std::size_t end = buffer_.find('\n', taken_);
        const std::size_t stop = end == std::string::npos ? buffer_.size() : end;
        const std::size_t room = kMaxHeaderLine - std::min(kMaxHeaderLine, line.size());
        line.append(buffer_, taken_, std::min(room, stop - taken_));
        too_long = too_long || stop - taken_ > room;
        if (end != std::string::npos) {
            taken_ = end + 1;
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            return true;
        }
        taken_ = buffer_.size();
        if (!Fill()) {
            return false;
        }
    }
}

bool MessageReader::Body(std::size_t count, std::string* body) {
    std::size_t left = count;
    while (left > 0) {
        if (taken_ == buffer_.size() && !Fill()) {
            return false;
        }
        const std::size_t part = std::min(left, buffer_.size() - taken_);
        if (body != nullptr) {
            body->append(buffer_, taken_, part);
        }
        taken_ += part;
        left -= part;
    }
    return true;
}

Incoming MessageReader::Next() {
    std::string line;
    bool too_long = false;
    bool any_header = false;
    bool refused_header = false;
    std::string why;
    std::size_t length = 0;
    bool has_length = false;
    for (;;) {
        if (!HeaderLine(line, too_long)) {
            if (!any_header && line.empty()) {
                return InputEnd{};
            }
            return InputEnd{"the input ended inside a message's header"};
        }
        if (line.empty() && !too_long) {
            if (any_header) {
                break;
            }
            continue;  // blank lines between messages say nothing
        }
        any_header = true;
        if (!too_long && !SameLetters(std::string_view(line).substr(0, 15), "Content-Length:")) {
            line.erase(0, LengthHeaderAfterOtherBytes(line));
        }
        const std::size_t colon = line.find(':');
        if (too_long || colon == std::string::npos) {
            refused_header = true;
            why = too_long
                      ? "a header line is longer than " + std::to_string(kMaxHeaderLine) + " bytes"
                      : "a header line has no ':'";
            continue;
        }
        if (!SameLetters(Trimmed(std::string_view(line).substr(0, colon)), "Content-Length")) {
            continue;  // Content-Type, or a header of some later protocol
        }
        const std::string_view value = Trimmed(std::string_view(line).substr(colon + 1));
        std::size_t read = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), read);
        if (error != std::errc() || end != value.data() + value.size() || value.empty()) {
            refused_header = true;
            why = "Content-Length '" + std::string(value.substr(0, 40)) +
                  "' is no byte count of a message";
            continue;
        }
        length = read;
        has_length = true;
    }
    if (!has_length) {
        return RefusedMessage{refused_header ? why : "a message has no Content-Length header"};
    }
    if (length > kMaxMessageBytes) {
        if (!Body(length, nullptr)) {
            return InputEnd{"the input ended inside a refused message of " +
                            std::to_string(length) + " bytes"};
        }
        return RefusedMessage{"a message of " + std::to_string(length) +
                              " bytes is longer than the 64 MiB the server takes: passed over, "
                              "never held"};
    }
    if (refused_header) {
        Body(length, nullptr);
        return RefusedMessage{why};
    }
    MessageBody message;
    message.bytes.reserve(std::min(length, kChunk * 16));
    if (!Body(length, &message.bytes)) {
        return InputEnd{"the input ended inside a message: " + std::to_string(length) +
                        " bytes announced, " + std::to_string(message.bytes.size()) + " came"};
    }
    return message;
}

bool WriteMessage(int descriptor, std::string_view body) {
    const std::string whole =
        "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
    for (std::size_t sent = 0; sent < whole.size();) {
        const ssize_t wrote = ::write(descriptor, whole.data() + sent, whole.size() - sent);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(wrote);
    }
    return true;
}
