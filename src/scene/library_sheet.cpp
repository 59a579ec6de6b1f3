#include "scene/library_sheet.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "scene/drawing_extent.h"

namespace {

// Within a cell: the macro's point, and the two label lines under its room.
constexpr int32_t kPointX = kSheetCellWidth / 2;
constexpr int32_t kPointY = 17;
constexpr int32_t kRoomBottom = 34;
constexpr int32_t kNameY = 35;
constexpr int32_t kStatusY = 41;
constexpr int32_t kLabelX = 2;

Primitive Record(const char* code, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                 std::string_view text = {}) {
    Primitive p{};
    std::memcpy(p.code, code, 2);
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
        page.drawing.Primitives.push_back(Record("RV", 0, 0, width, height));
        for (int column = 1; column < columns; ++column) {
            page.drawing.Primitives.push_back(
                Record("LI", column * kSheetCellWidth, 0, column * kSheetCellWidth, height));
        }
        for (int row = 1; row < rows; ++row) {
            page.drawing.Primitives.push_back(
                Record("LI", 0, row * kSheetCellHeight, width, row * kSheetCellHeight));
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
            cell.drawn = !drawn                      ? SheetCell::Drawn::Nothing
                         : Inside(*drawn, cell.room) ? SheetCell::Drawn::Within
                                                     : SheetCell::Drawn::Outside;
            const std::string_view name = MacroNameOf(library->HeaderText(cell.number));
            const std::string label =
                std::to_string(cell.number) + (name.empty() ? "" : " ") + std::string(name);
            std::vector<Primitive>& records = page.drawing.Primitives;
            records.push_back(Record("TE", left + kLabelX, top + kNameY, 0, 0, label));
            if (cell.drawn != SheetCell::Drawn::Within) {
                records.push_back(Record(
                    "TE", left + kLabelX, top + kStatusY, 0, 0,
                    cell.drawn == SheetCell::Drawn::Nothing ? kDrawsNothing : kDrawsOutside));
            }
            page.drawing.MacroCalls.push_back(MacroCall{cell.number, cell.x, cell.y, 0, 0});
            page.cells.push_back(cell);
        }
    }
    return pages;
}
