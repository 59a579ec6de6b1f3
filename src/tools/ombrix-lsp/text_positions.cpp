#include "text_positions.h"

#include <algorithm>
#include <cstring>

#include "model/text.h"

namespace {

std::size_t LineEnd(std::string_view text, std::size_t begin) {
    const std::size_t end = text.find('\n', begin);
    return end == std::string_view::npos ? text.size() : end;
}

// The line as an editor shows it: a carriage return before the line feed is part of the end.
std::string_view WithoutEnd(std::string_view text, std::size_t begin) {
    std::string_view line = text.substr(begin, LineEnd(text, begin) - begin);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

}  // namespace

int64_t Utf16Length(std::string_view bytes) {
    int64_t units = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = Utf8SequenceLength(bytes, i);
        units += length == 4 ? 2 : 1;
        i += std::max<std::size_t>(length, 1);
    }
    return units;
}

std::optional<std::size_t> ByteOffset(std::string_view text, EditorPosition position,
                                      std::string& why) {
    if (position.line < 0 || position.character < 0) {
        why = "a position's line and character are never negative";
        return std::nullopt;
    }
    std::size_t begin = 0;
    for (int64_t line = 0; line < position.line; ++line) {
        const std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) {
            why = "line " + std::to_string(position.line) + " is past the end of the text (" +
                  std::to_string(line + 1) + " lines)";
            return std::nullopt;
        }
        begin = end + 1;
    }
    const std::string_view line = WithoutEnd(text, begin);
    int64_t units = 0;
    std::size_t i = 0;
    while (i < line.size() && units < position.character) {
        const std::size_t length = std::max<std::size_t>(Utf8SequenceLength(line, i), 1);
        if (length == 4 && units + 1 == position.character) {
            why = "character " + std::to_string(position.character) + " of line " +
                  std::to_string(position.line) + " falls inside a UTF-16 surrogate pair";
            return std::nullopt;
        }
        units += length == 4 ? 2 : 1;
        i += length;
    }
    return begin + i;
}

std::string_view LineAt(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    const std::size_t before = offset == 0 ? std::string_view::npos : text.rfind('\n', offset - 1);
    return WithoutEnd(text, before == std::string_view::npos ? 0 : before + 1);
}

EditorPosition LineWalk::At(int32_t line, int32_t column) {
    if (line < line_) {
        begin_ = 0;
        line_ = 1;
        walked_bytes_ = 0;
        walked_units_ = 0;
    }
    while (line_ < line) {
        const std::size_t end = text_.find('\n', begin_);
        if (end == std::string_view::npos) {
            break;
        }
        begin_ = end + 1;
        ++line_;
        walked_bytes_ = 0;
        walked_units_ = 0;
    }
    const std::string_view shown = Line();
    const std::size_t bytes =
        std::min<std::size_t>(shown.size(), static_cast<std::size_t>(std::max(column, 1) - 1));
    if (bytes < walked_bytes_) {
        walked_bytes_ = 0;
        walked_units_ = 0;
    }
    // Whole characters only; a character the column cuts counts as the bytes before the column,
    // as it would in those bytes alone.
    for (;;) {
        const std::size_t length =
            std::max<std::size_t>(Utf8SequenceLength(shown, walked_bytes_), 1);
        if (walked_bytes_ + length > bytes) {
            break;
        }
        walked_units_ += length == 4 ? 2 : 1;
        walked_bytes_ += length;
    }
    return {line_ - 1,
            walked_units_ + Utf16Length(shown.substr(walked_bytes_, bytes - walked_bytes_))};
}

std::string_view LineWalk::Line() const {
    return WithoutEnd(text_, begin_);
}
