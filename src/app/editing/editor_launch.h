#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "macro/drawing_figures.h"

class QObject;

// Opens a line of a file in the person's editor: OMBRIX_EDITOR with %f, %l and %c, else $VISUAL
// or $EDITOR as EDITOR +LINE FILE (in a terminal when the viewer has none), else the desktop's
// program for the file. Never waits for it. What happened, for the top row; what the desktop's
// program says later (it failed) is told to later. The file is named to them absolute, by its
// bytes. The desktop's program belongs to owner.
std::string OpenLineInEditor(const std::string& file, int32_t line, QObject& owner,
                             const std::function<void(const std::string&)>& later);

// The same for the line of the drawing (drawing_file) that drew the figure selected, or the
// library's line of a placement's figure; says why not when nothing is selected or the figure is
// no placement's.
std::string OpenFigureLine(const DrawingFigures& figures, const LocatedFigure* figure,
                           const std::string& drawing_file, bool library_line, QObject& owner,
                           const std::function<void(const std::string&)>& later);
