#include "diff/drawn_figures.h"

#include <array>
#include <span>

#include "canvas/trace_canvas.h"
#include "macro/macro_placement.h"

namespace {

struct FigureLetters {
    Figure figure;
    const char* letters;
    const char* words;
    int points;  // how many of the four points the figure is drawn through
};

constexpr std::array<FigureLetters, 10> kFigureLetters{{
    {Figure::Line, "LI", "", 2},
    {Figure::Dot, "SA", "dot", 1},
    {Figure::EmptyEllipse, "EV", "empty ellipse", 2},
    {Figure::FilledEllipse, "EP", "filled ellipse", 2},
    {Figure::EmptyRectangle, "RV", "empty box", 2},
    {Figure::FilledRectangle, "RP", "filled box", 2},
    {Figure::EmptyPolygon, "PV", "empty triangle", 3},
    {Figure::FilledPolygon, "PP", "filled triangle", 3},
    {Figure::Bezier, "BE", "curve", 4},
    {Figure::Text, "TE", "text", 1},
}};

const FigureLetters& LettersOf(Figure figure) {
    for (const FigureLetters& letters : kFigureLetters) {
        if (letters.figure == figure) {
            return letters;
        }
    }
    static constexpr FigureLetters kNothing{Figure::Nothing, "", "", 0};
    return kNothing;
}

// The coordinates a figure is drawn through; the others never reach a canvas.
std::array<int32_t, 8> DrawnCoordinates(const Shape& s) {
    std::array<int32_t, 8> all{s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4};
    const std::size_t used = static_cast<std::size_t>(LettersOf(s.figure).points) * 2;
    for (std::size_t i = used; i < all.size(); ++i) {
        all[i] = 0;
    }
    return all;
}

}  // namespace

std::vector<DrawnFigure> DrawnFigures(const Drawing& drawing, const MacroLibrary* library) {
    std::vector<DrawnFigure> figures;
    for (std::size_t i = 0; i < drawing.Primitives.size(); ++i) {
        const Shape shape = ShapeOf(drawing.Primitives[i]);
        if (shape.figure != Figure::Nothing) {
            figures.push_back({shape, drawing.primitive_lines[i], -1});
        }
    }
    if (library == nullptr) {
        return figures;
    }
    ExpansionBudget budget;
    for (std::size_t i = 0; i < drawing.MacroCalls.size(); ++i) {
        const MacroCall& call = drawing.MacroCalls[i];
        const Placement placement = Placement::Of(call);
        for (Shape shape : library->Body(call.number)) {
            if (!budget.TakeFigure()) {
                return figures;
            }
            if (shape.figure == Figure::Nothing) {
                continue;
            }
            placement.PlaceMacroPrimitive(shape);
            figures.push_back({shape, drawing.placement_lines[i], static_cast<int32_t>(i)});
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
    const FigureLetters& letters = LettersOf(shape.figure);
    std::string line = letters.letters;
    const std::array<int32_t, 8> coordinates = DrawnCoordinates(shape);
    for (std::size_t i = 0; i < static_cast<std::size_t>(letters.points) * 2; ++i) {
        line.append(" ").append(std::to_string(coordinates[i]));
    }
    if (shape.figure == Figure::Text) {
        line.append(" ").append(TraceString(shape.text));
    }
    return line;
}

std::string_view FigureWords(Figure figure) {
    return LettersOf(figure).words;
}
