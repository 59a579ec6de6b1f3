/*
 * Turns a paper name and a page setup into the pages a drawing is printed on. PaperOfName reads a
 * named size or a WxHmm size. LayOutPages checks the margins, the scale and the overlap, works out
 * the printable rectangle in points and the points per drawing unit, then either centres the
 * drawing on one page or splits it into a grid of overlapping tiles, row by row. TileLabel names a
 * tile by its row and column, counted from 1. Millimetres become points through
 * kPointsPerMillimetre.
 */
#include "render/page_layout.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace {

// The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// A side of a given paper size in millimetres: digits with an optional fraction.
bool ReadSide(std::string_view text, double& side) {
    // Signs, exponents, spaces and letters are refused here, so only plain decimals reach
    // from_chars.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos) {
        return false;
    }
    // The pointer must reach the end, so text that passes the character check but has two dots,
    // such as "1.2.3", still fails.
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), side);
    return parsed.ec == std::errc() && parsed.ptr == text.data() + text.size() && side >= 10.0 &&
           side <= 5000.0;
}

// How many pages of room, each after the first adding step, cover length; 0 past kMaxPages.
int PagesAlong(double length, double room, double step) {
    // Example: length 500, room 180, step 150 gives ceil(320 / 150) + 1 = 4 pages, since 3 would
    // cover only 480.
    if (length <= room) {
        return 1;
    }
    const double pages = std::ceil((length - room) / step) + 1.0;
    // The page count is compared as a double before the cast, so a huge length cannot overflow the
    // int.
    return pages > kMaxPages ? 0 : static_cast<int>(pages);
}

}  // namespace

Result<PaperSize> PaperOfName(const std::string& name) {
    struct Named {
        const char* name;
        PaperSize size;
    };
    static constexpr std::array<Named, 3> kNamed{
        {{"a4", {210.0, 297.0}}, {"a3", {297.0, 420.0}}, {"letter", {215.9, 279.4}}}};
    const std::string lower = Lower(name);
    for (const Named& paper : kNamed) {
        if (lower == paper.name) {
            return paper.size;
        }
    }
    // The first 'x' splits the sides. Because the name ends in "mm", that 'x' lies before those
    // letters and the second length is never negative. For "100x150mm", by is 3 and the sides are
    // "100" and "150". For "10x20x30mm", the second side "20x30" fails.
    const std::size_t by = lower.find('x');
    if (lower.size() > 2 && lower.ends_with("mm") && by != std::string::npos) {
        const std::string_view text(lower);
        PaperSize size;
        if (ReadSide(text.substr(0, by), size.width_mm) &&
            ReadSide(text.substr(by + 1, text.size() - by - 3), size.height_mm)) {
            return size;
        }
    }
    return Failure{"a paper is A4, A3, Letter or WxHmm with sides from 10 to 5000 mm, not '" +
                   name + "'"};
}

Result<PageSet> LayOutPages(const PageSetup& setup, const DrawingArea& area) {
    const PageMargins& m = setup.margins;
    // isfinite rejects NaN and infinities as well as the negatives that the comparison catches.
    for (const double margin : {m.left, m.top, m.right, m.bottom}) {
        if (!std::isfinite(margin) || margin < 0.0) {
            return Failure{"a margin is a number of millimetres from 0"};
        }
    }
    PageSet set;
    // Landscape swaps the paper's sides before anything is measured.
    const double paper_width = setup.landscape ? setup.paper.height_mm : setup.paper.width_mm;
    const double paper_height = setup.landscape ? setup.paper.width_mm : setup.paper.height_mm;
    set.page_width = paper_width * kPointsPerMillimetre;
    set.page_height = paper_height * kPointsPerMillimetre;
    const PointRect printable{m.left * kPointsPerMillimetre, m.top * kPointsPerMillimetre,
                              (paper_width - m.left - m.right) * kPointsPerMillimetre,
                              (paper_height - m.top - m.bottom) * kPointsPerMillimetre};
    // The negated test also fails a NaN width. Margins wider than the paper give a negative room
    // and fail here.
    if (!(printable.width >= 1.0 && printable.height >= 1.0)) {
        return Failure{"the margins leave no room on the page"};
    }

    if (setup.placement == PagePlacement::FitPage) {
        // Example: A4 with 10 mm margins gives about 538.6 x 785.2 points. For a 100 x 50 unit
        // drawing, across is 5.386 and down is 15.70, and the smaller one, 5.386, keeps the whole
        // drawing on the page.
        const double across = area.width > 0.0 ? printable.width / area.width : 0.0;
        const double down = area.height > 0.0 ? printable.height / area.height : 0.0;
        // A drawing of no width or height fits by its other side; one of neither, a point,
        // stands at one unit a millimetre.
        set.points_per_unit =
            across > 0.0 && down > 0.0 ? std::min(across, down) : std::max(across, down);
        if (!(set.points_per_unit > 0.0)) {
            set.points_per_unit = kPointsPerMillimetre;
        }
    } else {
        const double units = setup.units_per_mm;
        // The range test also refuses NaN. For example, 2 units per mm gives about 1.417 points
        // per unit.
        if (!std::isfinite(units) || units < 1e-6 || units > 1e9) {
            return Failure{
                "the scale is a number of drawing units per millimetre from 0.000001 "
                "to 1000000000"};
        }
        set.points_per_unit = kPointsPerMillimetre / units;
    }
    const double drawn_width = area.width * set.points_per_unit;
    const double drawn_height = area.height * set.points_per_unit;

    // On a single page the drawing is centred on the printable area. At ToScale it may overflow
    // that area, which then clips it. The tile's own part is the whole printable area.
    if (setup.placement != PagePlacement::Tiled) {
        set.pages.push_back(PagePiece{
            0,
            0,
            {printable.x + (printable.width - drawn_width) / 2.0,
             printable.y + (printable.height - drawn_height) / 2.0, drawn_width, drawn_height},
            printable,
            printable});
        return set;
    }

    set.tiled = true;
    const double overlap = setup.overlap_mm * kPointsPerMillimetre;
    // An overlap of at most half the smaller printable side keeps each step at no less than half
    // the room, so PagesAlong never divides by zero.
    if (!std::isfinite(overlap) || overlap < 0.0 ||
        overlap > std::min(printable.width, printable.height) / 2.0) {
        return Failure{"the overlap of tiles is at most half of the room within the margins"};
    }
    const double step_x = printable.width - overlap;
    const double step_y = printable.height - overlap;
    set.columns = PagesAlong(drawn_width, printable.width, step_x);
    set.rows = PagesAlong(drawn_height, printable.height, step_y);
    // Each count is at most kMaxPages here, so their product fits in an int.
    if (set.columns == 0 || set.rows == 0 || set.columns * set.rows > kMaxPages) {
        return Failure{"the drawing would take more than " + std::to_string(kMaxPages) +
                       " pages at this scale"};
    }
    // The drawing stands in the middle of what all tiles show together.
    const double all_width = set.columns * step_x + overlap;
    const double all_height = set.rows * step_y + overlap;
    // Example: drawn 500, room 180, overlap 30, step 150 gives 4 columns. All tiles together span
    // 4 x 150 + 30 = 630, so the drawing starts 65 points in.
    const double start_x = (all_width - drawn_width) / 2.0;
    const double start_y = (all_height - drawn_height) / 2.0;
    for (int row = 0; row < set.rows; ++row) {
        for (int column = 0; column < set.columns; ++column) {
            // Column c shifts the drawing left by c x step_x, so each tile shows the next strip of
            // the combined area. The last column and the last row keep the full printable size,
            // because no neighbour repeats their overlap.
            set.pages.push_back(PagePiece{
                row,
                column,
                {printable.x + start_x - column * step_x, printable.y + start_y - row * step_y,
                 drawn_width, drawn_height},
                printable,
                {printable.x, printable.y, column + 1 < set.columns ? step_x : printable.width,
                 row + 1 < set.rows ? step_y : printable.height}});
        }
    }
    return set;
}

std::string TileLabel(const PageSet& pages, const PagePiece& page) {
    return "row " + std::to_string(page.row + 1) + "/" + std::to_string(pages.rows) + ", column " +
           std::to_string(page.column + 1) + "/" + std::to_string(pages.columns);
}
