#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// An editor's position: a 0-based line and a column counted in UTF-16 code units, as the
// protocol counts them. The text is UTF-8; positions are turned into byte offsets here and
// nowhere else.
struct EditorPosition {
    int64_t line = 0;
    int64_t character = 0;
};

// The byte offset of the position in the text, or nothing with why not: a line past the end,
// or a column inside a character written as a UTF-16 surrogate pair. A column past the end of
// its line stands for the line's end, as the protocol says.
std::optional<std::size_t> ByteOffset(std::string_view text, EditorPosition position,
                                      std::string& why);

// The line of the text that holds byte offset, without its line end.
std::string_view LineAt(std::string_view text, std::size_t offset);

// UTF-16 code units of these bytes as an editor counts them: a byte that starts no valid UTF-8
// sequence counts as one, as the replacement character it shows as.
int64_t Utf16Length(std::string_view bytes);

// Walks the text forward to 1-based file lines and byte columns (a reader's finding), and says
// where they stand for an editor. Walking backward starts again from the top, or from the
// line's start; many findings along one long line cost one walk along it.
class LineWalk {
  public:
    explicit LineWalk(std::string_view text) : text_(text) {}
    // The editor position of the 1-based line and byte column; a column past the line's end is
    // its end, a line past the text's end the text's end.
    EditorPosition At(int32_t line, int32_t column);
    // The line last walked to, without its line end.
    std::string_view Line() const;

  private:
    std::string_view text_;
    std::size_t begin_ = 0;  // of line_
    int32_t line_ = 1;
    // Where the walk along line_ stands: a byte at a character's start, and the UTF-16 code
    // units before it.
    std::size_t walked_bytes_ = 0;
    int64_t walked_units_ = 0;
};
