#include "model/text.h"

#include <algorithm>
#include <array>

namespace {

bool IsNumberSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

std::string Trim(std::string_view text) {
    return std::string(TrimView(text));
}

std::string_view TrimView(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

std::string Plural(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + ' ' + (count == 1 ? one : many);
}

std::string LeftStr(std::string_view text, std::size_t n) {
    return std::string(text.substr(0, n));
}

std::string MidStr(std::string_view text, std::size_t start, std::size_t count) {
    const std::size_t offset = start == 0 ? 0 : start - 1;
    if (offset >= text.size()) {
        return {};
    }
    return std::string(text.substr(offset, count == 0 ? std::string_view::npos : count));
}

std::string PopToken(std::string& line) {
    std::string_view rest = line;
    std::string token(PopTokenView(rest));
    line = std::string(rest);
    return token;
}

std::string_view PopTokenView(std::string_view& line) {
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) {
        const std::string_view token = line;
        line = {};
        return token;
    }
    const std::string_view token = line.substr(0, space);
    line = TrimView(line.substr(space));
    return token;
}

int32_t ReadNumber(std::string_view token) {
    return ReadNumberReporting(token).value;
}

NumberReading ReadNumberReporting(std::string_view token) {
    NumberReading reading;
    std::size_t i = 0;
    while (i < token.size() && IsNumberSpace(token[i])) {
        ++i;
    }
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
        negative = token[i] == '-';
        ++i;
    }
    reading.digits_begin = i;
    // Unsigned arithmetic: a number beyond 32 bits wraps around as the format expects. The
    // number as written is followed as far as 2^32, which is past every value that fits.
    uint32_t value = 0;
    uint64_t written = 0;
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
        const auto digit = static_cast<uint32_t>(token[i] - '0');
        value = value * 10u + digit;
        written = std::min<uint64_t>(written * 10u + digit, uint64_t{1} << 32);
    }
    reading.digits_end = i;
    reading.wrapped = negative ? written > (uint64_t{1} << 31) : written >= (uint64_t{1} << 31);
    if (negative) {
        value = 0u - value;
    }
    reading.value = static_cast<int32_t>(value);
    return reading;
}

std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t at) {
        return at < text.size() ? static_cast<unsigned char>(text[at]) : 0u;
    };
    const unsigned b = byte(i);
    if (i < text.size() && b < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned low = 0x80;  // the range of the second byte
    unsigned high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        low = b == 0xE0 ? 0xA0 : 0x80;   // no overlong form
        high = b == 0xED ? 0x9F : 0xBF;  // no surrogate
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        low = b == 0xF0 ? 0x90 : 0x80;
        high = b == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (byte(i + 1) < low || byte(i + 1) > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if ((byte(i + k) & 0xC0u) != 0x80u) {
            return 0;
        }
    }
    return length;
}

namespace {

// How many bytes of valid UTF-8 the text begins with.
std::size_t ValidUtf8Prefix(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t length = Utf8SequenceLength(bytes, i);
        if (length == 0) {
            break;
        }
        i += length;
    }
    return i;
}

// The length of a UTF-8 sequence that its lead byte announces, or 0 for no lead byte.
std::size_t AnnouncedLength(unsigned char lead) {
    return lead >= 0xF0 && lead <= 0xF4  ? 4
           : lead >= 0xE0                ? 3
           : lead >= 0xC2 && lead < 0xE0 ? 2
                                         : 0;
}

}  // namespace

char16_t Windows1252Character(unsigned char byte) {
    // Windows-1252 differs from Latin-1 in 0x80..0x9F.
    static constexpr std::array<char16_t, 32> kHighControls = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : char16_t{byte};
}

std::string ShownCharacters(std::string_view bytes) {
    const TextShowing showing = HowTextShows(bytes);
    if (showing.utf8) {
        return std::string(bytes.substr(0, showing.shown_bytes));
    }
    std::string utf8;
    utf8.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const char16_t character = Windows1252Character(static_cast<unsigned char>(c));
        if (character < 0x80) {
            utf8 += static_cast<char>(character);
        } else if (character < 0x800) {
            utf8 += static_cast<char>(0xC0 | (character >> 6));
            utf8 += static_cast<char>(0x80 | (character & 0x3F));
        } else {
            utf8 += static_cast<char>(0xE0 | (character >> 12));
            utf8 += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (character & 0x3F));
        }
    }
    return utf8;
}

TextShowing HowTextShows(std::string_view bytes) {
    const std::size_t valid = ValidUtf8Prefix(bytes);
    if (valid == bytes.size()) {
        return {true, valid};
    }
    if (bytes.size() == kTextLimit) {
        // Up to three bytes at the end may be the start of a character the limit cut.
        for (std::size_t cut = 1; cut <= 3 && cut < bytes.size(); ++cut) {
            const auto lead = static_cast<unsigned char>(bytes[bytes.size() - cut]);
            if ((lead & 0xC0) == 0x80) {
                continue;
            }
            if (AnnouncedLength(lead) > cut && valid == bytes.size() - cut) {
                return {true, valid};
            }
            break;
        }
    }
    return {false, 0};
}
