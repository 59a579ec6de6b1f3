#include "model/terminal_text.h"
#include "model/text.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace {

// The length of the valid UTF-8 sequence of a character above ASCII at text[i], or 0 when the
// byte there starts none: the one test of UTF-8 the drawing's texts are shown by.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    return static_cast<unsigned char>(text[i]) < 0x80 ? 0 : Utf8SequenceLength(text, i);
}

// The code point of a valid sequence of that length at text[i].
char32_t CodePoint(std::string_view text, std::size_t i, std::size_t length) {
    const auto b = [&](std::size_t k) {
        return static_cast<char32_t>(static_cast<unsigned char>(text[i + k]));
    };
    switch (length) {
        case 1:
            return b(0);
        case 2:
            return ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
        case 3:
            return ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
        default:
            return ((b(0) & 0x07u) << 18) | ((b(1) & 0x3Fu) << 12) | ((b(2) & 0x3Fu) << 6) |
                   (b(3) & 0x3Fu);
    }
}

// The marks and embeddings that make a terminal show text in another order than it is stored.
bool IsBidirectionalControl(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// Characters that show nothing and move nothing, so that two texts that differ by them look the
// same: the zero-width space, the word joiner and its invisible operators, the soft hyphen, the
// byte order mark, the fillers and the tags. The joiners that shape letters (U+200C, U+200D)
// stay.
bool IsInvisible(char32_t c) {
    return c == 0x00AD || c == 0x034F || c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5 ||
           c == 0x180E || c == 0x200B || (c >= 0x2060 && c <= 0x2064) ||
           (c >= 0x206A && c <= 0x206F) || c == 0x3164 || c == 0xFEFF || c == 0xFFA0 ||
           (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0xE0000 && c <= 0xE007F);
}

// What the terminal and the window show as \u{HHHH}: what reorders the text, breaks its line
// where no line ends, or cannot be seen.
bool ShownAsEscape(char32_t c) {
    return IsBidirectionalControl(c) || c == 0x2028 || c == 0x2029 || IsInvisible(c);
}

// What JSON writes as \uHHHH though it may stand as it is: besides the bidirectional controls,
// the C1 controls and the line and paragraph separators, which some readers take for the end of
// a line, so that each object stays on its one line for every reader.
bool EscapedInJson(char32_t c) {
    return IsBidirectionalControl(c) || (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

}  // namespace

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t length = Utf8Length(text, i); length > 0) {
            if (const char32_t c = CodePoint(text, i, length); EscapedInJson(c)) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                out += escape;
            } else {
                out.append(text.substr(i, length));
            }
            i += length;
            continue;
        }
        const auto b = static_cast<unsigned char>(text[i++]);
        if (b == '"' || b == '\\') {
            out += '\\';
            out += static_cast<char>(b);
        } else if (b >= 0x20 && b < 0x7F) {
            out += static_cast<char>(b);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", b);
            out += escape;
        }
    }
    return out + '"';
}

std::string Shown(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8Length(text, i);
        const bool c1 = length == 2 && static_cast<unsigned char>(text[i]) == 0xC2 &&
                        static_cast<unsigned char>(text[i + 1]) < 0xA0;
        if (length > 0 && !c1 && ShownAsEscape(CodePoint(text, i, length))) {
            char escape[16];
            std::snprintf(escape, sizeof escape, "\\u{%04x}",
                          static_cast<unsigned>(CodePoint(text, i, length)));
            out += escape;
            i += length;
            continue;
        }
        if (length > 0 && !c1) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        const auto b = static_cast<unsigned char>(text[i]);
        if (length == 0 && b >= 0x20 && b < 0x7F) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        for (std::size_t k = 0; k < std::max<std::size_t>(length, 1); ++k) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02x",
                          static_cast<unsigned char>(text[i + k]));
            out += escape;
        }
        i += std::max<std::size_t>(length, 1);
    }
    return out;
}

void SayOnStandardError(std::string_view program, std::string_view message) {
    std::cerr << program << ": " << Shown(message) << '\n';
}
