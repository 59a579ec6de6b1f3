#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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
    enum class Drawn { Within, Nothing, Outside };

    int32_t number = 0;
    int32_t x = 0;  // the placement point
    int32_t y = 0;
    UnitBox cell;  // the frame
    UnitBox room;  // where the macro may draw: within the frame, above the labels
    Drawn drawn = Drawn::Within;
};

struct SheetPage {
    Drawing drawing;
    std::vector<SheetCell> cells;
};

// A fresh canvas that measures, for one macro.
using MeasuringCanvasMaker = std::function<std::unique_ptr<MeasuringCanvas>()>;

// The sheet in pages of columns cells across and rows_per_page down (0: one page of them all),
// each page's grid framed whole so every page has the same size. What each macro draws alone is
// measured as the screen draws it at the start zoom: one that draws nothing, or past its room,
// says so under its name.
std::vector<SheetPage> LayOutLibrarySheet(const std::shared_ptr<const MacroLibrary>& library,
                                          int columns, int rows_per_page,
                                          const MeasuringCanvasMaker& measuring);

// The name in a block's header: "[1] Resistor" gives "Resistor".
std::string_view MacroNameOf(std::string_view header);

// What the sheet says under a macro's name when it does not draw within its room.
inline constexpr std::string_view kDrawsNothing = "draws nothing";
inline constexpr std::string_view kDrawsOutside = "draws out of its cell";
