#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "macro/drawing_figures.h"
#include "model/drawing.h"

class QObject;

// Opens a line of a file in the person's editor, the one way every part of the window goes: an
// editor whose language server session has the file open is asked to show the line (and column,
// from 1; 0 for none) and no other starts. Else OMBRIX_EDITOR with %f, %l and %c, else $VISUAL
// or $EDITOR as EDITOR +LINE FILE (in a terminal when the viewer has none), else the desktop's
// program for the file. Never waits for a started one. What happened, for the top row; what the
// desktop's program says later (it failed) is told to later. The file is named to them absolute,
// by its bytes. The desktop's program belongs to owner.
std::string OpenLineInEditor(const std::string& file, int32_t line, QObject& owner,
                             const std::function<void(const std::string&)>& later,
                             int32_t column = 0);

// The same for the line of the drawing (drawing_file) that drew the figure selected, at the
// column of a placement's piece (else the line's first), or the library's line of a placement's
// figure; says why not when nothing is selected or the figure is no placement's.
std::string OpenFigureLine(const DrawingFigures& figures, const Drawing& drawing,
                           const LocatedFigure* figure, const std::string& drawing_file,
                           bool library_line, QObject& owner,
                           const std::function<void(const std::string&)>& later);
