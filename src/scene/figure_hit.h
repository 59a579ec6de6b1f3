#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "macro/drawing_figures.h"
#include "render/view_transform.h"

// The size of a text's cell on the screen, as its font measures it there.
struct TextCell {
    double width = 0;
    double height = 0;
};
using TextCellMeasure = std::function<TextCell(std::string_view text, int32_t font_height)>;

// The figures a point of the drawing area (in its pixels) lies on, as the view shows them: within
// tolerance pixels of an outline, anywhere inside a filled figure, anywhere in a text's cell. The
// last drawn comes first, as it lies on top; indices into figures.
std::vector<std::size_t> FiguresAt(std::span<const LocatedFigure> figures, const View& view,
                                   double x, double y, double tolerance,
                                   const TextCellMeasure& measure);
