#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "macro/drawing_figures.h"
#include "macro/macro_library.h"
#include "model/drawing.h"
#include "render/canvas.h"

// A catalogue of a macro library: every macro placed alone, unturned, in a framed cell of a grid,
// its number and name under it. The sheet is itself a drawing, drawn like any other.

inline constexpr int32_t kSheetCellWidth = 64;
inline constexpr int32_t kSheetCellHeight = 48;

struct SheetCell {
    // Shrunk: the macro reaches out of its room, so the cell shows its figures at 1:shrink,
    // centred in the room; Outside: even so, its texts (which keep their size) reach out.
    enum class Drawn { Within, Nothing, Shrunk, Outside };

    int32_t number = 0;
    int32_t x = 0;  // the placement point
    int32_t y = 0;
    UnitBox cell;  // the frame
    UnitBox room;  // where the macro may draw: within the frame, above the labels
    Drawn drawn = Drawn::Within;
    double shrink = 1.0;  // drawn at 1:shrink, a whole number of tenths
};

struct SheetPage {
    Drawing drawing;
    std::vector<SheetCell> cells;
};

// A fresh canvas that measures, for one macro.
using MeasuringCanvasMaker = std::function<std::unique_ptr<MeasuringCanvas>()>;

// The sheet in pages of columns cells across and rows_per_page down (0: one page of them all),
// each page's grid framed whole so every page has the same size. What each macro draws alone is
// measured as the screen draws it at the start zoom: one that draws nothing says so under its
// name; one that reaches past its room is drawn smaller, its figures brought into the room, and
// the cell says at what scale, so that no macro can stretch the sheet.
std::vector<SheetPage> LayOutLibrarySheet(const std::shared_ptr<const MacroLibrary>& library,
                                          int columns, int rows_per_page,
                                          const MeasuringCanvasMaker& measuring);

// The name in a block's header: "[1] Resistor" gives "Resistor".
std::string_view MacroNameOf(std::string_view header);

// What the sheet says under a macro's name when it is not drawn as it is within its room:
// "draws nothing", "drawn at 1:12.5", "at 1:12.5, out of its cell"; nothing when it is.
std::string SheetCellStatus(const SheetCell& cell);
