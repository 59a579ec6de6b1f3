#include "diff/drawn_figures.h"

#include <array>
#include <span>

#include "canvas/trace_canvas.h"

namespace {

// The coordinates a figure is drawn through; the others never reach a canvas.
std::array<int32_t, 8> DrawnCoordinates(const Shape& s) {
    std::array<int32_t, 8> all{s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4};
    const auto used = static_cast<std::size_t>(CommandDrawing(s.figure).drawn);
    for (std::size_t i = used; i < all.size(); ++i) {
        all[i] = 0;
    }
    return all;
}

}  // namespace

std::vector<LocatedFigure> DrawnFigures(const Drawing& drawing, const MacroLibrary* library) {
    const std::shared_ptr<const MacroLibrary> unowned(std::shared_ptr<const MacroLibrary>(),
                                                      library);
    const DrawingFigures expanded(drawing, unowned);
    std::vector<LocatedFigure> figures;
    figures.reserve(expanded.All().size());
    for (const LocatedFigure& figure : expanded.All()) {
        if (figure.shape.figure != Figure::Nothing) {
            figures.push_back(figure);
        }
    }
    return figures;
}

bool DrawsBefore(const Shape& a, const Shape& b) {
    if (a.figure != b.figure) {
        return a.figure < b.figure;
    }
    const std::array<int32_t, 8> pa = DrawnCoordinates(a);
    const std::array<int32_t, 8> pb = DrawnCoordinates(b);
    if (pa != pb) {
        return pa < pb;
    }
    return a.figure == Figure::Text && a.text < b.text;
}

std::string FigureLine(const Shape& shape) {
    const Command& command = CommandDrawing(shape.figure);
    std::string line(command.letters);
    const std::array<int32_t, 8> coordinates = DrawnCoordinates(shape);
    for (std::size_t i = 0; i < static_cast<std::size_t>(command.drawn); ++i) {
        line.append(" ").append(std::to_string(coordinates[i]));
    }
    if (shape.figure == Figure::Text) {
        line.append(" ").append(TraceString(shape.text));
    }
    return line;
}

std::string_view FigureWords(Figure figure) {
    switch (figure) {
        case Figure::Dot:
            return "dot";
        case Figure::EmptyEllipse:
            return "empty ellipse";
        case Figure::FilledEllipse:
            return "filled ellipse";
        case Figure::EmptyRectangle:
            return "empty box";
        case Figure::FilledRectangle:
            return "filled box";
        case Figure::EmptyPolygon:
            return "empty triangle";
        case Figure::FilledPolygon:
            return "filled triangle";
        case Figure::Bezier:
            return "curve";
        case Figure::Text:
            return "text";
        case Figure::Nothing:
        case Figure::Line:
            break;
    }
    return "";
}
