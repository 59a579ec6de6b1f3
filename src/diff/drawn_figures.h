#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "macro/macro_library.h"
#include "model/drawing.h"
#include "render/primitive_renderer.h"

// A figure a drawing draws, in drawing units after placement, with the line that drew it.
struct DrawnFigure {
    Shape shape;             // its text views the drawing's or the library reading's bytes
    int32_t line = 0;        // the file line of the primitive or of the placement
    int32_t placement = -1;  // the index of the placement it came from; -1: a primitive
};

// Every figure a redraw of the drawing draws, in the order it draws them: the primitives, then
// each placement's body as the library expands it, within the redraw's figure budget. Lines that
// draw nothing are left out.
std::vector<DrawnFigure> DrawnFigures(const Drawing& drawing, const MacroLibrary* library);

// Orders shapes by what they draw: their kind, the points they are drawn through and their text.
// Two shapes neither of which comes before the other draw the same figure.
bool DrawsBefore(const Shape& a, const Shape& b);

// The figure as one drawing line, in drawing units: its command letters, the numbers it is
// drawn through and its text quoted ("LI 10 20 30 40", "TE 5 5 \"R1\"").
std::string FigureLine(const Shape& shape);
// What the figure is in words ("empty box", "curve"); empty for a line.
std::string_view FigureWords(Figure figure);
