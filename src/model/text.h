#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Every byte from 0x00 to 0x20 is a blank; bytes from 0x80 up are not.
inline bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= 0x20;
}

std::string Trim(std::string_view text);
std::string_view TrimView(std::string_view text);

// "1 thing" or "N things": a count in words.
std::string Plural(std::size_t count, const char* one, const char* many);

// The first n characters, or the whole text when it is shorter.
std::string LeftStr(std::string_view text, std::size_t n);

// From the 1-based position start on: count characters, or all of them when count is 0.
std::string MidStr(std::string_view text, std::size_t start, std::size_t count);

// Takes the text before the first space; the line keeps its trimmed rest.
std::string PopToken(std::string& line);
std::string_view PopTokenView(std::string_view& line);

// Optional sign and decimal digits, wrapping around in 32 bits; no digits read as 0.
int32_t ReadNumber(std::string_view token);

// What reading a token as a number did: the value it became, where its digits end (what follows
// is not read), and whether there were digits at all and whether the number written fits in
// 32 bits or wrapped around. ReadNumber is its value.
struct NumberReading {
    int32_t value = 0;
    std::size_t digits_begin = 0;  // after the blanks and the sign
    std::size_t digits_end = 0;    // the first byte not read
    bool wrapped = false;
    bool HasDigits() const { return digits_end > digits_begin; }
};
NumberReading ReadNumberReporting(std::string_view token);

// The length of the valid UTF-8 sequence at text[i] (no overlong form, no surrogate, nothing
// past U+10FFFF), or 0 when none starts there.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i);

// How a drawing's text shows: as UTF-8 where its bytes are valid UTF-8, or each byte as
// Windows-1252. A text of the full 255 bytes whose last character the limit cut in two shows as
// UTF-8 without that character. The viewer, the tools and the checker all decide it here.
inline constexpr std::size_t kTextLimit = 255;
struct TextShowing {
    bool utf8;
    std::size_t shown_bytes;  // as UTF-8: how many of the bytes are shown
};
TextShowing HowTextShows(std::string_view bytes);

// The character a byte stands for in Windows-1252 (its five unassigned bytes stay as they are).
char16_t Windows1252Character(unsigned char byte);

// The characters the text shows, as UTF-8: two texts that show alike give the same string.
std::string ShownCharacters(std::string_view bytes);
