/*
 * Tests how single drawing lines are read: lenient number reading with 32-bit wrap-around, the
 * token and substring helpers, command classification, and the fields each command fills. Each
 * ReadDrawing test sends one line through a LineReader into ReadDrawing, exactly as a file holding
 * that line would be read. The Drawing built that way is then checked field by field, both for
 * primitives and for macro placements.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/command_table.h"
#include "model/drawing_reading.h"
#include "model/line_parser.h"
#include "model/line_reader.h"
#include "model/text.h"

namespace {

// Eight int32_t members in the order of the Primitive's coordinates, with no padding between them,
// so memcmp compares all eight values at once.
struct Fields {
    int32_t x1, y1, x2, y2, x3, y3, x4, y4;
};

// The drawing of this one line, as a file holding it is read.
Drawing ReadLine(std::string line) {
    // A newline is added only when missing. Doubling it would add an empty second line, which
    // reads as a second primitive with an empty code (see the "" case) and fails the
    // single-primitive check in Parse.
    if (!line.ends_with('\n')) {
        line += '\n';
    }
    LineReader reader = LineReader::FromBytes(line);
    Drawing drawing;
    ReadDrawing(reader, drawing);
    return drawing;
}

// Falls back to a default Primitive when nothing was read, so a failed count check reports instead
// of indexing an empty vector.
Primitive Parse(const std::string& line) {
    const Drawing drawing = ReadLine(line);
    EXPECT_EQ(drawing.PrimitiveCount(), 1);
    return drawing.Primitives.empty() ? Primitive{} : drawing.Primitives[0];
}

// Leading blanks are skipped, then one optional sign, then digits up to the first non-digit. A
// second sign yields 0. Values wrap modulo 2^32, for example 4294967306 = 2^32 + 10 reads as 10. A
// tab ends the digits, so "10\t20" reads as 10.
TEST(ReadNumber, LenientSignsDigitsAndWrapAround) {
    const struct {
        const char* token;
        int32_t value;
    } cases[] = {
        {"12", 12},
        {"-7", -7},
        {"+5", 5},
        {"3.9", 3},
        {"12abc", 12},
        {"abc", 0},
        {"-", 0},
        {"--5", 0},
        {"+-5", 0},
        {"", 0},
        {"4294967306", 10},
        {"2147483648", INT32_MIN},
        {"-2147483648", INT32_MIN},
        {"99999999999999999999", 1661992959},
        {" \t12", 12},
        {"10\t20", 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadNumber(c.token), c.value) << '"' << c.token << '"';
    }
}

// A number wraps exactly where 32 bits end: 2^31 - 1 and -2^31 fit, one further either way wraps
// around, and a run of digits of any length is followed to its value without overflowing.
TEST(ReadNumber, WrapsExactlyPastThirtyTwoBits) {
    const std::string ten_to_the_hundred = "1" + std::string(100, '0');  // a multiple of 2^32
    // The last case is 10^101 + 7 with a minus sign. 10^101 is divisible by 2^32 (it contains
    // 2^101), so the value wraps to -7.
    const struct {
        std::string token;
        int32_t value;
        bool wrapped;
    } cases[] = {
        {"2147483647", INT32_MAX, false},
        {"2147483648", INT32_MIN, true},
        {"+2147483648", INT32_MIN, true},
        {"-2147483648", INT32_MIN, false},
        {"-2147483649", INT32_MAX, true},
        {"4294967295", -1, true},
        {"4294967296", 0, true},
        {"4294967297", 1, true},
        {"-4294967296", 0, true},
        {"000000000000000000002147483647", INT32_MAX, false},
        {"000000000000000000002147483648", INT32_MIN, true},
        {"-0", 0, false},
        {"18446744073709551617", 1, true},
        {ten_to_the_hundred, 0, true},
        {"-" + ten_to_the_hundred + "7", -7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        const NumberReading reading = ReadNumberReporting(c.token);
        EXPECT_EQ(reading.value, c.value);
        EXPECT_EQ(reading.wrapped, c.wrapped);
        // Every token here is an optional sign followed only by digits, so the reading must
        // consume it entirely.
        EXPECT_EQ(reading.digits_end, c.token.size());
    }
}

// PopToken splits at the first space only, so a tab stays inside a token; the remainder is
// trimmed. Trim drops bytes up to 0x20 from both ends. MidStr is 1-based and clamps its length, so
// MidStr("[1234]", 2, 3) gives "123".
TEST(TextFunctions, TokensTrimmingAndSubstrings) {
    std::string line = "7";
    EXPECT_EQ(PopToken(line), "7");
    EXPECT_EQ(line, "");
    EXPECT_EQ(PopToken(line), "");

    line = "10\t20   30 \n";
    EXPECT_EQ(PopToken(line), "10\t20");
    EXPECT_EQ(line, "30");

    EXPECT_EQ(Trim("\x01 a b \x20\x7f"), "a b \x20\x7f");  // 0x7F is no blank
    EXPECT_EQ(Trim("\xe9 x \xe9"), "\xe9 x \xe9");         // bytes from 0x80 up are not blanks
    EXPECT_EQ(Trim(" \t\n "), "");
    EXPECT_EQ(MidStr("LI", 3, 0), "");
    EXPECT_EQ(MidStr("[1234]", 2, 3), "123");
    EXPECT_EQ(MidStr("[7", 2, 3), "7");
    EXPECT_EQ(LeftStr("L", 2), "L");
}

// Matching is exact and case-sensitive: only these two-letter upper-case codes are known, and 100
// stands apart for MC.
TEST(ClassifyCommand, KnowsTheCommandsExactly) {
    const struct {
        const char* letters;
        CommandCode code;
    } cases[] = {
        {"LI", 1},
        {"RV", 2},
        {"RP", 3},
        {"EV", 4},
        {"EP", 5},
        {"BE", 6},
        {"PV", 7},
        {"PP", 8},
        {"TE", 9},
        {"TY", 10},
        {"SA", 11},
        {"MC", 100},
        {"li", kCodeUnknown},
        {"L", kCodeUnknown},
        {"LIX", kCodeUnknown},
        {"", kCodeUnknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ClassifyCommand(c.letters), c.code) << c.letters;
        // Written back from its code, a known command has its letters again; an unknown has none.
        const std::string_view written = CommandWithCode(c.code).letters;
        EXPECT_EQ(written, c.code == kCodeUnknown ? "" : c.letters) << c.letters;
    }
    EXPECT_GE(kCodeUnknown, 11);  // the parsers read nothing for it
}

// The first two characters are always the code, so "LI10" still reads 10 and "LINE" reads "NE" as
// a 0 field. Missing fields stay 0 and extra fields are ignored. A tab merges "10\t20" into one
// token, so 30 shifts into y1.
TEST(ReadDrawing, FillsTheFieldsOfEachCommand) {
    const struct {
        std::string line;
        const char* code;
        Fields fields;
        const char* text;
    } cases[] = {
        {"LI 10 20 30 40", "LI", {10, 20, 30, 40, 0, 0, 0, 0}, ""},
        {"LI10 20 30 40", "LI", {10, 20, 30, 40, 0, 0, 0, 0}, ""},
        {"LI   10  20 30 40", "LI", {10, 20, 30, 40, 0, 0, 0, 0}, ""},
        {"LI 10 20", "LI", {10, 20, 0, 0, 0, 0, 0, 0}, ""},
        {"LI 10 20 30 40 50 60", "LI", {10, 20, 30, 40, 0, 0, 0, 0}, ""},
        {"LI 10\t20 30 40", "LI", {10, 30, 40, 0, 0, 0, 0, 0}, ""},
        {"LI 1x 2.9 -3 +4", "LI", {1, 2, -3, 4, 0, 0, 0, 0}, ""},
        {"LINE 1 2 3 4", "LI", {0, 1, 2, 3, 0, 0, 0, 0}, ""},
        {"LI 10 20 30 40\n", "LI", {10, 20, 30, 40, 0, 0, 0, 0}, ""},
        {"RP 1 2 3 4 5 6", "RP", {1, 2, 3, 4, 0, 0, 0, 0}, ""},
        {"EV -1 -2 3 4", "EV", {-1, -2, 3, 4, 0, 0, 0, 0}, ""},
        {"BE 1 2 3 4 5 6 7 8", "BE", {1, 2, 3, 4, 5, 6, 7, 8}, ""},
        {"PV 1 2 3 4 5 6", "PV", {1, 2, 3, 4, 5, 6, 0, 0}, ""},
        {"PP 1 2 3 4 5 6 7 8 9", "PP", {1, 2, 3, 4, 5, 6, 7, 8}, ""},
        {"TE 10 20 Hello  world", "TE", {10, 20, 0, 0, 0, 0, 0, 0}, "Hello  world"},
        {"TE 10 20", "TE", {10, 20, 0, 0, 0, 0, 0, 0}, ""},
        {"TE 10 20 Hi  \n", "TE", {10, 20, 0, 0, 0, 0, 0, 0}, "Hi"},
        {"TY 10 20 1 2 3 4 5 6 Label", "TY", {10, 20, 0, 0, 0, 0, 0, 0}, "Label"},
        {"TY 10 20 1 2 3", "TY", {10, 20, 0, 0, 0, 0, 0, 0}, ""},
        {"SA 5 -6 7", "SA", {5, -6, 0, 0, 0, 0, 0, 0}, ""},
        {"li 10 20 30 40", "li", {0, 0, 0, 0, 0, 0, 0, 0}, ""},
        {"", "", {0, 0, 0, 0, 0, 0, 0, 0}, ""},
        {"; a comment", "; ", {0, 0, 0, 0, 0, 0, 0, 0}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const Primitive p = Parse(c.line);
        EXPECT_STREQ(p.code, c.code);
        // Copied into Fields so one memcmp checks all eight coordinates, while the message prints
        // them for diagnosis.
        const Fields got{p.x1, p.y1, p.x2, p.y2, p.x3, p.y3, p.x4, p.y4};
        EXPECT_EQ(std::memcmp(&got, &c.fields, sizeof got), 0)
            << got.x1 << ' ' << got.y1 << ' ' << got.x2 << ' ' << got.y2 << ' ' << got.x3 << ' '
            << got.y3 << ' ' << got.x4 << ' ' << got.y4;
        EXPECT_STREQ(p.text, c.text);
    }
}

// 1000 characters of text are cut to the first 255.
TEST(ReadDrawing, LongTextKeepsItsFirst255Characters) {
    const std::string words(1000, 'w');
    const Primitive p = Parse("TE 1 2 " + words);
    EXPECT_EQ(std::string(p.text), words.substr(0, 255));
}

// MC reads x, y, orientation, mirror, and only then the macro number; missing values are 0 and a
// sign may follow the letters directly.
TEST(ReadDrawing, APlacementReadsXYOrientationMirrorThenNumber) {
    const struct {
        std::string line;
        MacroCall call;  // number, x, y, orientation, mirror
    } cases[] = {
        {"MC 100 200 1 2 57", {57, 100, 200, 1, 2}},
        {"MC 100 200", {0, 100, 200, 0, 0}},
        {"MC-5 +6 3 1 7 extra", {7, -5, 6, 3, 1}},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.line);
        const Drawing drawing = ReadLine(c.line);
        ASSERT_EQ(drawing.MacroCount(), 1);
        const MacroCall& call = drawing.MacroCalls[0];
        EXPECT_EQ(call.number, c.call.number);
        EXPECT_EQ(call.x, c.call.x);
        EXPECT_EQ(call.y, c.call.y);
        EXPECT_EQ(call.orientation, c.call.orientation);
        EXPECT_EQ(call.mirror, c.call.mirror);
    }
}

}  // namespace
