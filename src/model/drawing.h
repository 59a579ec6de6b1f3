#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/primitive.h"

// The format's own tables: a drawing holds at most this many primitives and placements.
inline constexpr int32_t kMaxPrimitives = 1000;
inline constexpr int32_t kMaxMacroCalls = 1000;
// What is read of one drawing file at most: no file makes a load slow, whatever its bytes.
inline constexpr std::size_t kMaxDrawingBytes = std::size_t{16} << 20;

// What the format's rules did to a file on its way in.
struct ReadingCuts {
    int lines_ignored_from = 0;     // reading stopped at the 1000th primitive; this line on was
                                    // ignored (0: nothing was)
    int placements_ignored = 0;     // MC lines past the 1000th
    int long_lines = 0;             // lines longer than 1023 characters, read as several
    int texts_cut = 0;              // texts longer than 255 characters
    std::size_t nul_bytes = 0;      // each ends its line's content
    std::size_t control_bytes = 0;  // bytes no text holds
    bool bytes_cut = false;         // reading stopped after kMaxDrawingBytes
};

// What one load of a drawing file produced. The loader returns it, the redraw draws it, and
// whoever shows a drawing owns one: the window its own, each tool as many as it compares.
struct Drawing {
    std::vector<Primitive> Primitives;  // in file order, at most kMaxPrimitives
    std::vector<MacroCall> MacroCalls;  // in file order, at most kMaxMacroCalls
    // Only the last caption line shows: it alone is kept, trimmed; empty when there is none.
    std::string caption_line;
    ReadingCuts cuts;
    // The 1-based file line each record came from, as an editor counts lines.
    std::vector<int32_t> primitive_lines;
    std::vector<int32_t> placement_lines;
    int32_t last_caption_line = 0;  // the file line of caption_line; 0: none
    // Which reading of a file this is: every load gives a new one, a copy keeps it. What is
    // worked out from a drawing is kept while this stays the same.
    uint64_t identity = 0;

    int32_t PrimitiveCount() const { return static_cast<int32_t>(Primitives.size()); }
    int32_t MacroCount() const { return static_cast<int32_t>(MacroCalls.size()); }
};

// A new identity for a drawing just read.
uint64_t NewDrawingIdentity();
