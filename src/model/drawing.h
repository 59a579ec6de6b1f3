#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/primitive.h"
#include "model/reading_notice.h"

// The format's own tables: a drawing holds at most this many primitives and placements.
inline constexpr int32_t kMaxPrimitives = 1000;
inline constexpr int32_t kMaxMacroCalls = 1000;
// What is read of one drawing file at most: no file makes a load slow, whatever its bytes.
inline constexpr std::size_t kMaxDrawingBytes = std::size_t{16} << 20;

// What one load of a drawing file produced. The loader returns it, the redraw draws it, and
// whoever shows a drawing owns one: the window its own, each tool as many as it compares.
struct Drawing {
    std::vector<Primitive> Primitives;  // in file order, at most kMaxPrimitives
    std::vector<MacroCall> MacroCalls;  // in file order, at most kMaxMacroCalls
    // Only the last caption line shows: it alone is kept, trimmed; empty when there is none.
    std::string caption_line;
    // What the reading's rules did to the file on its way in, where each applied.
    ReadingNotices notices;
    // The 1-based file line each record came from, as an editor counts lines.
    std::vector<int32_t> primitive_lines;
    std::vector<int32_t> placement_lines;
    std::vector<int32_t> placement_columns;  // of the piece each placement was read from
    int32_t last_caption_line = 0;           // the file line of caption_line; 0: none
    // Which reading of a file this is: every load gives a new one, a copy keeps it. What is
    // worked out from a drawing is kept while this stays the same.
    uint64_t identity = 0;

    int32_t PrimitiveCount() const { return static_cast<int32_t>(Primitives.size()); }
    int32_t MacroCount() const { return static_cast<int32_t>(MacroCalls.size()); }
};

// A new identity for a drawing just read.
uint64_t NewDrawingIdentity();
