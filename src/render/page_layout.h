#pragma once

#include <string>
#include <vector>

#include "model/result.h"

// Where a drawing goes on printed pages: the paper, its orientation and margins, and how the
// drawing is placed. One function decides it for every program that prints or writes pages, so
// the window's preview and the export tool's PDF cannot differ.

inline constexpr double kPointsPerMillimetre = 72.0 / 25.4;

// A sheet of paper as it is named: the named sizes upright, a given size as given. Landscape
// turns it a quarter.
struct PaperSize {
    double width_mm = 210.0;
    double height_mm = 297.0;
};

// A4, A3 or Letter in any case, or a size such as 100x150mm (each side from 10 to 5000 mm).
Result<PaperSize> PaperOfName(const std::string& name);

enum class PagePlacement {
    FitPage,  // the whole drawing as large as one page takes it, centred, aspect kept
    ToScale,  // a given number of drawing units per millimetre, centred, cut at the margins
    Tiled,    // to scale over as many pages as it takes, neighbours sharing an overlap
};

// Millimetres of each edge left blank.
struct PageMargins {
    double left = 10.0;
    double top = 10.0;
    double right = 10.0;
    double bottom = 10.0;
};

struct PageSetup {
    PaperSize paper;
    bool landscape = false;
    PageMargins margins;
    PagePlacement placement = PagePlacement::FitPage;
    double units_per_mm = 1.0;  // to scale and tiled
    double overlap_mm = 10.0;   // tiled: what neighbouring pages both show
};

// The drawing's box in drawing units; a width and height of 0 for a drawing that draws nothing.
struct DrawingArea {
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;
};

// A rectangle on a page in points, from the page's top-left corner.
struct PointRect {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    friend bool operator==(const PointRect&, const PointRect&) = default;
};

struct PagePiece {
    int row = 0;  // from 0, of the tiles
    int column = 0;
    // Where the drawing's whole box lands on this page; a tile shows the part within printable.
    PointRect drawing;
    // The page within its margins: nothing is drawn outside it.
    PointRect printable;
    // A tile's own part: the printable area less the overlap the next column and row show
    // again. Crop marks stand at its corners; cut there and lay the next tile against the cut.
    PointRect own;
};

struct PageSet {
    double page_width = 0.0;  // points, as oriented
    double page_height = 0.0;
    double points_per_unit = 0.0;
    bool tiled = false;  // the pages carry crop marks and say where they lie
    int rows = 1;
    int columns = 1;
    std::vector<PagePiece> pages;  // row after row
};

// No placement takes more pages than this.
inline constexpr int kMaxPages = 1000;

// The pages that show this drawing so; a Failure says why there are none (margins that leave no
// room, a scale that is not a positive number, an overlap as large as a page, too many pages).
Result<PageSet> LayOutPages(const PageSetup& setup, const DrawingArea& area);

// What a tile says in its corner: "row 1/2, column 3/4".
std::string TileLabel(const PageSet& pages, const PagePiece& page);
