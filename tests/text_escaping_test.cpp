// What the trace, the terminal and JSON make of every kind of byte a drawing can hold.
#include <gtest/gtest.h>

#include <sstream>

#include "canvas/trace_canvas.h"
#include "model/terminal_text.h"

namespace {

struct Escaping {
    const char* what;
    std::string_view text;
    const char* trace;
    const char* shown;
    const char* json;
};

// One table for the three writers: each row a kind of byte, as each writes it.
const Escaping kCases[] = {
    {"plain", "a b~", R"("a b~")", "a b~", R"("a b~")"},
    {"empty", "", R"("")", "", R"("")"},
    {"backslash", R"(a\b)", R"("a\\b")", R"(a\b)", R"("a\\b")"},
    {"quote", R"(say "hi")", R"("say \"hi\"")", R"(say "hi")", R"("say \"hi\"")"},
    {"C0", "\x01\t\n\x1f", R"("\x01\x09\x0a\x1f")", R"(\x01\x09\x0a\x1f)",
     R"("\u0001\u0009\u000a\u001f")"},
    {"escape", "\x1b]0;title\a", R"("\x1b]0;title\x07")", R"(\x1b]0;title\x07)",
     R"("\u001b]0;title\u0007")"},
    {"DEL", "\x7f", R"("\x7f")", R"(\x7f)", R"("\u007f")"},
    {"Latin-1 byte", "caf\xe9", R"("caf\xe9")", R"(caf\xe9)", R"("caf\u00e9")"},
    {"valid UTF-8", "caf\xc3\xa9", R"("caf\xc3\xa9")", "caf\xc3\xa9", "\"caf\xc3\xa9\""},
    {"C1 control",
     "\xc2\x9b"
     "2J",
     R"("\xc2\x9b2J")", R"(\xc2\x9b2J)", R"("\u009b2J")"},
    {"first byte past C1", "\xc2\xa0", R"("\xc2\xa0")", "\xc2\xa0", "\"\xc2\xa0\""},
    {"right-to-left override",
     "a\xe2\x80\xae"
     "b",
     R"("a\xe2\x80\xaeb")", R"(a\u{202e}b)", R"("a\u202eb")"},
    {"isolate", "\xe2\x81\xa6", R"("\xe2\x81\xa6")", R"(\u{2066})", R"("\u2066")"},
    {"Arabic letter mark", "\xd8\x9c", R"("\xd8\x9c")", R"(\u{061c})", R"("\u061c")"},
    {"left-to-right mark", "\xe2\x80\x8e", R"("\xe2\x80\x8e")", R"(\u{200e})", R"("\u200e")"},
    // Line and paragraph separators break a line on the screen where none ends, and a reader
    // that splits JSON lines on them would cut an object in two.
    {"line separator", "\xe2\x80\xa8", R"("\xe2\x80\xa8")", R"(\u{2028})", R"("\u2028")"},
    {"paragraph separator", "\xe2\x80\xa9", R"("\xe2\x80\xa9")", R"(\u{2029})", R"("\u2029")"},
    // Invisible: "R1" and "R1" with a zero-width space must not look the same.
    {"zero-width space", "R1\xe2\x80\x8b", R"("R1\xe2\x80\x8b")", R"(R1\u{200b})",
     "\"R1\xe2\x80\x8b\""},
    {"byte order mark", "\xef\xbb\xbf", R"("\xef\xbb\xbf")", R"(\u{feff})", "\"\xef\xbb\xbf\""},
    {"soft hyphen", "\xc2\xad", R"("\xc2\xad")", R"(\u{00ad})", "\"\xc2\xad\""},
    // The joiners shape letters: they stay.
    {"zero-width joiner", "\xe2\x80\x8d", R"("\xe2\x80\x8d")", "\xe2\x80\x8d", "\"\xe2\x80\x8d\""},
    {"four-byte character", "\xf0\x9f\x99\x82", R"("\xf0\x9f\x99\x82")", "\xf0\x9f\x99\x82",
     "\"\xf0\x9f\x99\x82\""},
    {"cut sequence", "\xe2\x80", R"("\xe2\x80")", R"(\xe2\x80)", R"("\u00e2\u0080")"},
    {"overlong slash", "\xc0\xaf", R"("\xc0\xaf")", R"(\xc0\xaf)", R"("\u00c0\u00af")"},
    {"surrogate", "\xed\xa0\x80", R"("\xed\xa0\x80")", R"(\xed\xa0\x80)",
     R"("\u00ed\u00a0\u0080")"},
    {"past U+10FFFF", "\xf4\x90\x80\x80", R"("\xf4\x90\x80\x80")", R"(\xf4\x90\x80\x80)",
     R"("\u00f4\u0090\u0080\u0080")"},
    {"NUL", std::string_view("a\0b", 3), R"("a\x00b")", R"(a\x00b)", R"("a\u0000b")"},
};

TEST(TextEscaping, TraceTerminalAndJsonWriteEveryKindOfByte) {
    for (const Escaping& c : kCases) {
        EXPECT_EQ(TraceString(c.text), c.trace) << c.what;
        EXPECT_EQ(Shown(c.text), c.shown) << c.what;
        EXPECT_EQ(JsonString(c.text), c.json) << c.what;
        // What the terminal was shown is shown again as it is.
        EXPECT_EQ(Shown(Shown(c.text)), Shown(c.text)) << c.what;
    }
}

// The trace's colours: the two the format names by name, every other as #rrggbb, on every call
// that takes one.
TEST(TextEscaping, TraceColours) {
    std::ostringstream out;
    TraceCanvas trace(out, "screen");
    trace.SetPenColor(Color{0xFF0000});
    trace.SetBrushColor(Color{0x00000F});
    trace.SetFontColor(kWhite);
    trace.SetPenColor(kBlack);
    trace.SetPenColor(Color{0xFFFFFE});
    EXPECT_EQ(out.str(),
              "screen PenColor #ff0000\nscreen BrushColor #00000f\nscreen FontColor white\n"
              "screen PenColor black\nscreen PenColor #fffffe\n");
}

}  // namespace
