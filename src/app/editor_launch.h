#pragma once

#include <cstdint>
#include <string>

#include "macro/drawing_figures.h"

// Opens a line of a file in the person's editor: OMBRIX_EDITOR with %f, %l and %c, else $VISUAL
// or $EDITOR as EDITOR +LINE FILE (in a terminal when the viewer has none), else the desktop's
// program for the file. Never waits for it. What happened, for the top row.
std::string OpenLineInEditor(const std::string& file, int32_t line);

// The same for the line of the drawing (drawing_file) that drew the figure selected, or the
// library's line of a placement's figure; says why not when nothing is selected or the figure is
// no placement's.
std::string OpenFigureLine(const DrawingFigures& figures, const LocatedFigure* figure,
                           const std::string& drawing_file, bool library_line);
