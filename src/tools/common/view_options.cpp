#include "tools/common/view_options.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "export/output_format.h"
#include "macro/macro_library.h"
#include "platform/byte_arguments.h"

namespace {

bool ParseInt(std::string_view text, int64_t& value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end && !text.empty();
}

bool ParsePair(const std::string& text, char separator, int64_t& first, int64_t& second) {
    const std::size_t at = text.find(separator);
    if (at == std::string::npos) {
        return false;
    }
    return ParseInt(std::string_view(text).substr(0, at), first) &&
           ParseInt(std::string_view(text).substr(at + 1), second);
}

}  // namespace

Result<float> ParseScale(const QString& value) {
    bool ok = false;
    const float factor = value.toFloat(&ok);
    if (!ok || !std::isfinite(factor) || !(factor > 0.0f)) {
        return Failure{"--scale takes a positive number, not '" + ArgumentBytes(value) + "'"};
    }
    return factor;
}

Result<std::pair<int32_t, int32_t>> ParseScroll(const QString& value) {
    const std::string text = ArgumentBytes(value);
    int64_t x = 0;
    int64_t y = 0;
    if (!ParsePair(text, ',', x, y) || x < -kScrollEnd || x > kScrollEnd || y < -kScrollEnd ||
        y > kScrollEnd) {
        return Failure{"--scroll takes X,Y with each from " + ScrollRange() + ", not '" + text +
                       "'"};
    }
    return std::pair(static_cast<int32_t>(x), static_cast<int32_t>(y));
}

Result<std::pair<int, int>> ParseSize(const QString& value) {
    const std::string text = ArgumentBytes(value);
    int64_t w = 0;
    int64_t h = 0;
    if (!ParsePair(text, 'x', w, h) || w < 1 || h < 1 || w > kMaxPictureSide ||
        h > kMaxPictureSide) {
        return Failure{"--size takes WxH, each from 1 to " + std::to_string(kMaxPictureSide) +
                       " pixels, not '" + text + "'"};
    }
    return std::pair(static_cast<int>(w), static_cast<int>(h));
}

Result<int> ParseMargin(const QString& value) {
    const std::string text = ArgumentBytes(value);
    int64_t pixels = 0;
    if (!ParseInt(text, pixels) || pixels < 0 || pixels > kMaxMargin) {
        return Failure{"--margin takes a number of pixels from 0 to " + std::to_string(kMaxMargin) +
                       ", not '" + text + "'"};
    }
    return static_cast<int>(pixels);
}

std::string ParseLibrary(const QString& value) {
    return ArgumentBytes(value);
}

std::string ScrollRange() {
    return std::to_string(-kScrollEnd) + " to " + std::to_string(kScrollEnd);
}

std::string LibraryDefault() {
    return std::string("(default ") + kLibraryFileName + " beside this program)";
}
