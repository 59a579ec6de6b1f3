#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "macro/drawing_figures.h"
#include "macro/macro_library.h"
#include "model/drawing.h"
#include "render/primitive_renderer.h"

// Every figure a redraw of the drawing draws, in the order it draws them, as the one expansion
// of the drawing and its library gives them; lines that draw nothing are left out.
std::vector<LocatedFigure> DrawnFigures(const Drawing& drawing, const MacroLibrary* library);

// Orders shapes by what they draw: their kind, the points they are drawn through and their text.
// Two shapes neither of which comes before the other draw the same figure.
bool DrawsBefore(const Shape& a, const Shape& b);

// The figure as one drawing line, in drawing units: its command letters, the numbers it is
// drawn through and its text quoted ("LI 10 20 30 40", "TE 5 5 \"R1\"").
std::string FigureLine(const Shape& shape);
// What the figure is in words ("empty box", "curve"); empty for a line.
std::string_view FigureWords(Figure figure);
