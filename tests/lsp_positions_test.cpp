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

// One walk along a line, forward, backward and through the middle of characters, counts as the
// bytes before each column alone count: as many findings along one long line are placed.
TEST(LspPositions, AWalkAlongALineCountsAsTheBytesBeforeEachColumn) {
    const std::string line =
        "TE 0 0 a\xC3\xA9\xF0\x9F\x98\x80\xFF\xE2\x82\xAC" + std::string(40, 'x');
    const std::string text = "LI 0 0 1 1\n" + line + "\r\nLI";
    LineWalk walk(text);
    for (const int32_t column : {1, 9, 10, 11, 13, 12, 15, 16, 17, 18, 19, 14, 60, 200, 3, 18}) {
        const std::size_t bytes = std::min(line.size(), static_cast<std::size_t>(column - 1));
        EXPECT_EQ(walk.At(2, column).character, Utf16Length(line.substr(0, bytes))) << column;
        EXPECT_EQ(walk.At(2, column).line, 1);
    }
    EXPECT_EQ(walk.At(3, 2).character, 1);
    EXPECT_EQ(walk.At(2, 13).character, 11);  // after the emoji, from the line's start again
}

TEST(LspPositions, BytesThatAreNoUtf8CountAsOneUnitEach) {
    EXPECT_EQ(Utf16Length("\xFF\xFE"
                          "a"),
              3);
    EXPECT_EQ(Utf16Length("\xF0\x9F\x98"), 3);  // a cut sequence: three bytes, three units
    EXPECT_EQ(Utf16Length("\xED\xA0\x80"), 3);  // a surrogate written in UTF-8 is no character
}

}  // namespace
