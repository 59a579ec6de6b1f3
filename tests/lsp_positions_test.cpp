#include <gtest/gtest.h>

#include <string>

#include "text_positions.h"

namespace {

// "a", U+00E9 (2 bytes, 1 unit), U+1F600 (4 bytes, 2 units), "b"; then a CRLF line.
const std::string kText =
    "a\xC3\xA9\xF0\x9F\x98\x80"
    "b\r\nxy\n";

TEST(LspPositions, EditorColumnsTurnIntoByteOffsetsAndBack) {
    struct Case {
        int64_t line, character;
        long offset;  // -1: refused
    };
    for (const Case& c :
         {Case{0, 0, 0}, Case{0, 1, 1}, Case{0, 2, 3}, Case{0, 3, -1}, Case{0, 4, 7}, Case{0, 5, 8},
          Case{0, 99, 8}, Case{1, 2, 12}, Case{2, 0, 13}, Case{3, 0, -1}, Case{-1, 0, -1}}) {
        std::string why;
        const auto offset = ByteOffset(kText, {c.line, c.character}, why);
        EXPECT_EQ(offset ? static_cast<long>(*offset) : -1, c.offset)
            << c.line << ":" << c.character << " " << why;
        EXPECT_EQ(offset.has_value(), why.empty());
    }
    LineWalk walk(kText);
    EXPECT_EQ(walk.At(1, 8).character, 4);  // the byte after the emoji
    EXPECT_EQ(walk.Line(),
              "a\xC3\xA9\xF0\x9F\x98\x80"
              "b");
    EXPECT_EQ(walk.At(2, 99).character, 2);  // the carriage return is the line's end
    EXPECT_EQ(walk.At(1, 2).line, 0);        // backward: from the top again
    EXPECT_EQ(walk.At(9, 1).line, 2);        // past the end: the last line
}

TEST(LspPositions, BytesThatAreNoUtf8CountAsOneUnitEach) {
    EXPECT_EQ(Utf16Length("\xFF\xFE"
                          "a"),
              3);
    EXPECT_EQ(Utf16Length("\xF0\x9F\x98"), 3);  // a cut sequence: three bytes, three units
    EXPECT_EQ(Utf16Length("\xED\xA0\x80"), 3);  // a surrogate written in UTF-8 is no character
}

}  // namespace
