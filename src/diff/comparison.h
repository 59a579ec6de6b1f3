#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "diff/drawn_figures.h"
#include "macro/macro_library.h"
#include "model/drawing.h"
#include "model/line_reader.h"
#include "model/result.h"

// What two drawings draw, figure against figure, each in the form that decides its pixels.
// Everything is drawn in one colour, so neither the order of the figures nor how often one is
// drawn matters: each figure of one side is matched with one of the same form on the other side;
// a figure that draws nothing at any zoom takes no part.
struct Comparison {
    std::vector<LocatedFigure> old_figures;
    std::vector<LocatedFigure> new_figures;
    std::vector<std::size_t> removed;  // indices into old_figures: drawn by OLD alone
    std::vector<std::size_t> added;    // indices into new_figures: drawn by NEW alone
    std::vector<std::size_t> same;     // indices into new_figures: drawn by both
    // Differences of lines that draw nothing new: a figure one side draws once more than the
    // other (indices into that side's figures), and a text written in other bytes that shows
    // the same characters (indices into new_figures, with its match in old_figures).
    std::vector<std::size_t> old_again;
    std::vector<std::size_t> new_again;
    std::vector<std::pair<std::size_t, std::size_t>> reencoded;  // old index, new index
    // Figures one side alone draws that draw no pixel that shows (inside a fill of that side,
    // white on white): each with the fill that hides it, both indices into that side's figures.
    std::vector<std::pair<std::size_t, std::size_t>> old_hidden;
    std::vector<std::pair<std::size_t, std::size_t>> new_hidden;

    bool SamePicture() const { return removed.empty() && added.empty(); }
};

// Sorts both sides once and walks them together: no figure is compared with every other.
Comparison CompareFigures(std::vector<LocatedFigure> old_figures,
                          std::vector<LocatedFigure> new_figures);

// One side of a comparison: a drawing as the viewer loads it, with the reading of its library.
struct ComparedDrawing {
    std::string file;  // as the user named it
    Drawing drawing;
    std::string library_file;
    std::shared_ptr<const MacroLibrary> library;  // null when the library cannot be read
    std::string library_failure;  // why it cannot be read, when a placement needs it
    // What the format's limits and the library did to it, one sentence each, as the export tool
    // warns of them.
    std::vector<std::string> warnings;
};

// Whether the path names the null device, which stands for a drawing that does not exist.
bool IsNullDevice(const std::string& path);

// Reads the drawing (path names the file to open; file is how to call it) exactly as the
// viewer's load does, and its library once; the null device reads as an empty drawing, as git
// hands it for an added or a deleted file. Fails when the drawing cannot be read.
Result<ComparedDrawing> LoadComparedDrawing(const std::string& file, const std::string& path,
                                            MacroLibrarySource& library, LineReader::Accept accept);

// What both drawings draw, figure against figure.
Comparison CompareDrawings(const ComparedDrawing& old_side, const ComparedDrawing& new_side);

// One change between the two pictures, at the line of the file that caused it.
struct Change {
    enum class Kind { Removed, Added, Changed, Note, Trouble };
    Change() = default;
    Change(std::string at_file, int32_t at_line, Kind of_kind, std::string words,
           std::string old_file = {}, int32_t old_line = 0)
        : file(std::move(at_file)),
          line(at_line),
          kind(of_kind),
          what(std::move(words)),
          was_file(std::move(old_file)),
          was_line(old_line) {}
    std::string file;
    int32_t line = 0;
    Kind kind = Kind::Changed;
    std::string what;
    // A change of one thing on both sides: where it stood in OLD.
    std::string was_file;
    int32_t was_line = 0;
    bool operator==(const Change&) const = default;
};

// A placement as its drawing line: "MC x y orientation mirror number".
std::string PlacementLine(const MacroCall& call);

// "removed", "added", "changed", "note" or "trouble".
const char* KindWord(Change::Kind kind);

// A change as one line of a list of changes: "file:line: kind: what", with no line for a change
// of the whole drawing. The file and what are given as the list shows them (its full path or its
// own name, safe for a terminal or not).
std::string ChangeLine(const Change& change, std::string_view file, std::string_view what);

// The comparison told line by line: each figure a primitive line added or removed, but a text
// edited in place (its anchor kept, its characters not) as one change; each
// placement that draws otherwise as one change (moved, turned, mirrored, another macro), or, when
// its line is the same in both drawings, one change per library block that draws otherwise; and
// a note when the caption changed. Ordered by file, OLD first, then by line.
std::vector<Change> DescribeChanges(const Comparison& comparison, const ComparedDrawing& old_side,
                                    const ComparedDrawing& new_side);
