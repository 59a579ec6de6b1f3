#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "macro/drawing_figures.h"
#include "macro/macro_library.h"
#include "model/drawing.h"
#include "render/primitive_renderer.h"

// Every figure a redraw of the drawing draws, in the order it draws them, as the one expansion
// of the drawing and its library gives them; lines that draw nothing are left out.
std::vector<LocatedFigure> DrawnFigures(const Drawing& drawing, const MacroLibrary* library);

// A figure in the form that decides its pixels: a line's ends, a box's or an ellipse's corners in
// one order, a triangle's vertices turned to start at the least one (never reversed: at some
// zooms that moves pixels, as it would for a curve), the points no figure is drawn through left
// out, and a text as the characters it shows. Two figures of one form draw the same pixels.
struct FigureForm {
    Figure figure = Figure::Nothing;
    std::array<int32_t, 8> points{};
    std::string text;
    bool operator==(const FigureForm&) const = default;
    bool operator<(const FigureForm& other) const {
        return std::tie(figure, points, text) < std::tie(other.figure, other.points, other.text);
    }
};

// The figure's form; nothing for a figure that draws nothing at any zoom (a box or an ellipse
// without width or height, an empty text).
std::optional<FigureForm> FormOf(const Shape& shape);

// A text in double quotes as a list shows it: valid UTF-8 as it is, '"' and '\\' escaped, control
// bytes and bytes that are not UTF-8 as \xHH.
std::string QuotedText(std::string_view text);

// The figure as one drawing line, in drawing units: its command letters, the numbers it is
// drawn through and its text quoted as it shows ("LI 10 20 30 40", "TE 5 5 \"R1\"").
std::string FigureLine(const Shape& shape);
// What the figure is in words ("empty box", "curve"); empty for a line.
std::string_view FigureWords(Figure figure);
