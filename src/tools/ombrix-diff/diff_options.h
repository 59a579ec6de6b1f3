#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "diff/comparison_redraw.h"
#include "export/output_format.h"
#include "model/result.h"

struct DiffOptions {
    std::string old_file;  // "-" is standard input
    std::string new_file;
    std::string textconv;          // --textconv FILE: the listing of one drawing instead
    std::string library_file;      // both drawings' library; empty: the viewer's default
    std::string old_library_file;  // OLD's alone, when given
    bool json = false;
    std::string output;  // -o: the overlay picture; "-" is standard output (PNG)
    std::optional<OutputFormat> picture_format;
    std::optional<float> scale;
    // --size and --scroll: the picture of a drawing area of that size, scrolled, not fitted.
    std::optional<std::pair<int, int>> size;
    std::optional<std::pair<int, int>> scroll;
    int margin = 8;
    bool paper = false;
    ComparisonColors colors;
    bool quiet = false;
    bool help = false;
    bool version = false;
};

// A picture bounded by default: an overview of changes far apart is zoomed out to fit, each
// change in its colour; --scale and --size draw more of it.
inline constexpr int64_t kDefaultOverlaySide = 1024;

const std::string& DiffUsage();
extern const char* const kDiffVersion;

// The options, or the Failure that names the first problem with them. Arguments are the
// program's own bytes: file names are kept exactly, whatever their encoding.
Result<DiffOptions> ParseDiffOptions(const std::vector<std::string>& args);
