#include "scene/library_sheet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "model/command_table.h"
#include "scene/drawing_extent.h"

namespace {

// Within a cell: the macro's point, and the two label lines under its room.
constexpr int32_t kPointX = kSheetCellWidth / 2;
constexpr int32_t kPointY = 17;
constexpr int32_t kRoomBottom = 34;
constexpr int32_t kNameY = 35;
constexpr int32_t kStatusY = 41;
constexpr int32_t kLabelX = 2;

// A record of the command of this code, written with the letters the command table gives it.
Primitive Record(CommandCode code, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                 std::string_view text = {}) {
    Primitive p{};
    const std::string_view letters = CommandWithCode(code).letters;
    std::memcpy(p.code, letters.data(), std::min(letters.size(), sizeof p.code - 1));
    p.x1 = x1;
    p.y1 = y1;
    p.x2 = x2;
    p.y2 = y2;
    const std::size_t length = std::min(text.size(), sizeof p.text - 1);
    if (length > 0) {  // an empty text may have no bytes at all to copy from
        std::memcpy(p.text, text.data(), length);
    }
    return p;
}

// What one macro draws alone at its point, in drawing units; nothing when nothing shows.
std::optional<UnitBox> DrawnAlone(const std::shared_ptr<const MacroLibrary>& library,
                                  const SheetCell& cell, const MeasuringCanvasMaker& measuring) {
    Drawing alone;
    alone.MacroCalls.push_back(MacroCall{cell.number, cell.x, cell.y, 0, 0});
    const DrawingFigures figures(alone, library);
    const std::unique_ptr<MeasuringCanvas> canvas = measuring();
    const std::optional<DrawingExtent> extent = ExtentOf(figures.All(), View{}, *canvas);
    return extent ? std::optional(extent->units) : std::nullopt;
}

bool Inside(const UnitBox& inner, const UnitBox& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// A shrunk macro keeps a unit clear of its room's edges, for its pen and its rounded points.
constexpr int64_t kShrunkInset = 1;

// The scale, in whole tenths, at which what a macro draws fits into the room.
double ShrinkToFit(const UnitBox& drawn, const UnitBox& room) {
    const auto across = static_cast<double>(room.right - room.left + 1 - 2 * kShrunkInset);
    const auto down = static_cast<double>(room.bottom - room.top + 1 - 2 * kShrunkInset);
    const auto wide = static_cast<double>(drawn.right - drawn.left + 1);
    const auto high = static_cast<double>(drawn.bottom - drawn.top + 1);
    return std::max(std::ceil(10.0 * std::max(wide / across, high / down)) / 10.0, 1.1);
}

struct ShrunkMacro {
    std::vector<Primitive> records;
    double shrink = 1.0;
};

// The figures the macro draws alone at its cell's point, as records of the sheet, brought about
// their middle to the middle of the room at the scale that fits them in. The screen may have
// drawn a point far out wrapped around 32 bits, elsewhere than it lies: where it was drawn and
// where it lies are both fitted in.
ShrunkMacro Shrunk(const std::shared_ptr<const MacroLibrary>& library, const SheetCell& cell,
                   const UnitBox& drawn) {
    Drawing alone;
    alone.MacroCalls.push_back(MacroCall{cell.number, cell.x, cell.y, 0, 0});
    const DrawingFigures figures(alone, library);
    UnitBox reach = drawn;
    for (const LocatedFigure& figure : figures.All()) {
        reach.Add(figure.shape);
    }
    ShrunkMacro shrunk;
    shrunk.shrink = ShrinkToFit(reach, cell.room);
    const auto middle = [](int64_t low, int64_t high) {
        return (static_cast<double>(low) + static_cast<double>(high)) / 2.0;
    };
    const double from_x = middle(reach.left, reach.right);
    const double from_y = middle(reach.top, reach.bottom);
    const double to_x = middle(cell.room.left, cell.room.right);
    const double to_y = middle(cell.room.top, cell.room.bottom);
    // A point the figure is not drawn through may lie anywhere: it is kept within 32 bits.
    const auto moved = [&shrunk](int32_t value, double from, double to) {
        const double at = std::round(to + (static_cast<double>(value) - from) / shrunk.shrink);
        return static_cast<int32_t>(std::clamp(at, -2147483648.0, 2147483647.0));
    };
    for (const LocatedFigure& figure : figures.All()) {
        const Shape& s = figure.shape;
        if (s.figure == Figure::Nothing) {
            continue;
        }
        Primitive p = Record(CommandDrawing(s.figure).code, moved(s.x1, from_x, to_x),
                             moved(s.y1, from_y, to_y), moved(s.x2, from_x, to_x),
                             moved(s.y2, from_y, to_y), s.text);
        p.x3 = moved(s.x3, from_x, to_x);
        p.y3 = moved(s.y3, from_y, to_y);
        p.x4 = moved(s.x4, from_x, to_x);
        p.y4 = moved(s.y4, from_y, to_y);
        shrunk.records.push_back(p);
    }
    return shrunk;
}

// What records draw, measured as the screen draws them at the start zoom.
std::optional<UnitBox> DrawnBy(const std::vector<Primitive>& records,
                               const std::shared_ptr<const MacroLibrary>& library,
                               const MeasuringCanvasMaker& measuring) {
    Drawing drawing;
    drawing.Primitives = records;
    const DrawingFigures figures(drawing, library);
    const std::unique_ptr<MeasuringCanvas> canvas = measuring();
    const std::optional<DrawingExtent> extent = ExtentOf(figures.All(), View{}, *canvas);
    return extent ? std::optional(extent->units) : std::nullopt;
}

}  // namespace

std::string_view MacroNameOf(std::string_view header) {
    if (const std::size_t close = header.find(']');
        header.starts_with('[') && close != std::string_view::npos) {
        header.remove_prefix(close + 1);
    }
    while (!header.empty() && static_cast<unsigned char>(header.front()) <= ' ') {
        header.remove_prefix(1);
    }
    while (!header.empty() && static_cast<unsigned char>(header.back()) <= ' ') {
        header.remove_suffix(1);
    }
    return header;
}

std::string SheetCellStatus(const SheetCell& cell) {
    char scale[64];
    const auto written =
        std::to_chars(scale, scale + sizeof scale, cell.shrink, std::chars_format::fixed, 1);
    std::string_view ratio(scale, static_cast<std::size_t>(written.ptr - scale));
    if (ratio.ends_with(".0")) {
        ratio.remove_suffix(2);
    }
    switch (cell.drawn) {
        case SheetCell::Drawn::Within:
            return {};
        case SheetCell::Drawn::Nothing:
            return "draws nothing";
        case SheetCell::Drawn::Shrunk:
            return "drawn at 1:" + std::string(ratio);
        case SheetCell::Drawn::Outside:
            return "at 1:" + std::string(ratio) + ", out of its cell";
    }
    return {};
}

std::vector<SheetPage> LayOutLibrarySheet(const std::shared_ptr<const MacroLibrary>& library,
                                          int columns, int rows_per_page,
                                          const MeasuringCanvasMaker& measuring) {
    const std::vector<int32_t> numbers = library->Numbers();
    columns = std::max(columns, 1);
    const auto count = static_cast<int>(numbers.size());
    const int rows_in_all = std::max((count + columns - 1) / columns, 1);
    const int rows = rows_per_page > 0 ? rows_per_page : rows_in_all;
    const int per_page = rows * columns;
    std::vector<SheetPage> pages;
    for (int first = 0; first < count || pages.empty(); first += per_page) {
        SheetPage& page = pages.emplace_back();
        page.drawing.identity = NewDrawingIdentity();
        // The whole grid framed and ruled, so that every page has the size of the first and
        // neighbouring cells share one line.
        const int32_t width = columns * kSheetCellWidth;
        const int32_t height = rows * kSheetCellHeight;
        page.drawing.Primitives.push_back(Record(kCodeEmptyRectangle, 0, 0, width, height));
        for (int column = 1; column < columns; ++column) {
            page.drawing.Primitives.push_back(
                Record(kCodeLine, column * kSheetCellWidth, 0, column * kSheetCellWidth, height));
        }
        for (int row = 1; row < rows; ++row) {
            page.drawing.Primitives.push_back(
                Record(kCodeLine, 0, row * kSheetCellHeight, width, row * kSheetCellHeight));
        }
        for (int i = first; i < std::min(first + per_page, count); ++i) {
            const int32_t left = (i - first) % columns * kSheetCellWidth;
            const int32_t top = (i - first) / columns * kSheetCellHeight;
            SheetCell cell;
            cell.number = numbers[static_cast<std::size_t>(i)];
            cell.x = left + kPointX;
            cell.y = top + kPointY;
            cell.cell = UnitBox{left, top, left + kSheetCellWidth, top + kSheetCellHeight};
            cell.room = UnitBox{left + 1, top + 1, left + kSheetCellWidth - 1, top + kRoomBottom};
            const std::optional<UnitBox> drawn = DrawnAlone(library, cell, measuring);
            std::vector<Primitive>& records = page.drawing.Primitives;
            if (!drawn) {
                cell.drawn = SheetCell::Drawn::Nothing;
            } else if (!Inside(*drawn, cell.room)) {
                // Placed as it is, it would reach over other cells or stretch the whole sheet.
                const ShrunkMacro shrunk = Shrunk(library, cell, *drawn);
                cell.shrink = shrunk.shrink;
                const std::optional<UnitBox> now = DrawnBy(shrunk.records, library, measuring);
                cell.drawn = !now || Inside(*now, cell.room) ? SheetCell::Drawn::Shrunk
                                                             : SheetCell::Drawn::Outside;
                records.insert(records.end(), shrunk.records.begin(), shrunk.records.end());
            }
            const std::string_view name = MacroNameOf(library->HeaderText(cell.number));
            const std::string label =
                std::to_string(cell.number) + (name.empty() ? "" : " ") + std::string(name);
            records.push_back(Record(kCodeText, left + kLabelX, top + kNameY, 0, 0, label));
            if (const std::string status = SheetCellStatus(cell); !status.empty()) {
                records.push_back(Record(kCodeText, left + kLabelX, top + kStatusY, 0, 0, status));
            }
            if (cell.drawn == SheetCell::Drawn::Within || cell.drawn == SheetCell::Drawn::Nothing) {
                page.drawing.MacroCalls.push_back(MacroCall{cell.number, cell.x, cell.y, 0, 0});
            }
            page.cells.push_back(cell);
        }
    }
    return pages;
}
