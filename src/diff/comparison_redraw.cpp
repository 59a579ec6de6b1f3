/*
 * Draws the overlay of a comparison and lists the figures it holds. RedrawComparison,
 * OverlayFigures and ChangedFigures all take OLD's removed figures through RemovedAsDrawn, so the
 * screen, the fit of the overlay and the picture of changes put a shifted text in one place.
 * RemovedAsDrawn looks for added texts near each removed text's row and uses Covers to decide
 * whether to move it. DrawIn draws a chosen set of figures in one tint on the screen and printer
 * canvases.
 */
#include "diff/comparison_redraw.h"

#include <climits>
#include <cstdlib>
#include <map>

#include "canvas/canvas_filters.h"
#include "render/primitive_renderer.h"
#include "render/view_transform.h"

namespace {

// No glyph of the window's font is wider than a text's cell is tall.
constexpr int32_t kCell = kTextCellUnits;

// True when the added figure is a text less than a cell from the removed figure's row and their
// spans overlap, each span being x1 plus one cell per byte; the removed figure is not checked for
// being a text, so callers must check it.
bool Covers(const Shape& added, const Shape& removed) {
    const auto reach = [](const Shape& text) {
        return int64_t{text.x1} + int64_t{kCell} * static_cast<int64_t>(text.text.size());
    };
    return added.figure == Figure::Text && std::abs(int64_t{added.y1} - removed.y1) < kCell &&
           int64_t{added.x1} < reach(removed) && int64_t{removed.x1} < reach(added);
}

void DrawIn(Color color, const std::vector<LocatedFigure>& figures,
            const std::vector<std::size_t>& which, const View& view, DrawingSurfaces& surfaces) {
    TintCanvas screen(surfaces.ScreenCanvas(), color);
    TintCanvas printer(surfaces.PrinterCanvas(), color);
    const ShapeDrawer drawer(view, screen, printer, surfaces.PrintJobOpen());
    // Pen, brush and printer font are set to white once for every figure of the call, so figures
    // of one call differ only in shape.
    screen.SetPenColor(kWhite);
    screen.SetPenStyle(PenStyle::Solid);
    screen.SetBrushColor(kWhite);
    printer.SetPenColor(kWhite);
    printer.SetPenStyle(PenStyle::Solid);
    printer.SetBrushColor(kWhite);
    printer.SetFontColor(kWhite);
    for (const std::size_t index : which) {
        // Set again before each figure, so each one starts from a solid brush whatever the figure
        // before it left.
        screen.SetBrushStyle(BrushStyle::Solid);
        printer.SetBrushStyle(BrushStyle::Solid);
        drawer.DrawPrimitive(figures[index].shape);
    }
}

}  // namespace

void RedrawComparison(const Comparison& comparison, const View& view, DrawingSurfaces& surfaces,
                      const ComparisonColors& colors) {
    surfaces.RepaintDrawingArea();
    const DrawingScope scope(surfaces);
    // Shared figures go first and added ones last, so the added colour lies on top wherever the
    // groups overlap.
    DrawIn(colors.same, comparison.new_figures, comparison.same, view, surfaces);
    const std::vector<LocatedFigure> removed = RemovedAsDrawn(comparison);
    // DrawIn draws by index, so the moved copies are named 0 to n-1.
    std::vector<std::size_t> all(removed.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i] = i;
    }
    DrawIn(colors.removed, removed, all, view, surfaces);
    DrawIn(colors.added, comparison.new_figures, comparison.added, view, surfaces);
}

std::vector<LocatedFigure> OverlayFigures(const Comparison& comparison) {
    // The same three groups, in the order RedrawComparison paints them, with removed texts at
    // their shifted places.
    std::vector<LocatedFigure> drawn;
    drawn.reserve(comparison.same.size() + comparison.removed.size() + comparison.added.size());
    for (const std::size_t index : comparison.same) {
        drawn.push_back(comparison.new_figures[index]);
    }
    const std::vector<LocatedFigure> removed = RemovedAsDrawn(comparison);
    drawn.insert(drawn.end(), removed.begin(), removed.end());
    for (const std::size_t index : comparison.added) {
        drawn.push_back(comparison.new_figures[index]);
    }
    return drawn;
}

std::vector<LocatedFigure> ChangedFigures(const Comparison& comparison) {
    std::vector<LocatedFigure> changed = RemovedAsDrawn(comparison);
    changed.reserve(comparison.removed.size() + comparison.added.size());
    for (const std::size_t index : comparison.added) {
        changed.push_back(comparison.new_figures[index]);
    }
    return changed;
}

std::vector<LocatedFigure> RemovedAsDrawn(const Comparison& comparison) {
    // The added texts by the row they stand in, so that each removed text meets only its
    // neighbours.
    std::multimap<int32_t, const Shape*> added_texts;
    for (const std::size_t index : comparison.added) {
        const Shape& shape = comparison.new_figures[index].shape;
        if (shape.figure == Figure::Text) {
            added_texts.emplace(shape.y1, &shape);
        }
    }
    std::vector<LocatedFigure> removed;
    removed.reserve(comparison.removed.size());
    for (const std::size_t index : comparison.removed) {
        // A copy, so the comparison's own old_figures keep their places.
        LocatedFigure figure = comparison.old_figures[index];
        Shape& shape = figure.shape;
        if (shape.figure == Figure::Text && !added_texts.empty()) {
            // Covers accepts rows y1 - kCell + 1 to y1 + kCell - 1; both ends are clamped at the
            // int32 limits so the arithmetic cannot overflow.
            const int32_t top = shape.y1 > INT32_MIN + kCell ? shape.y1 - kCell + 1 : INT32_MIN;
            const int32_t bottom = shape.y1 < INT32_MAX - kCell ? shape.y1 + kCell - 1 : INT32_MAX;
            for (auto near = added_texts.lower_bound(top);
                 near != added_texts.end() && near->first <= bottom; ++near) {
                if (Covers(*near->second, shape)) {
                    // One shift is made for the first covering text, through uint32_t so a row
                    // near INT32_MAX wraps and never overflows; a row of 100 becomes 101 + kCell.
                    shape.y1 = static_cast<int32_t>(static_cast<uint32_t>(shape.y1) + kCell + 1);
                    break;
                }
            }
        }
        removed.push_back(figure);
    }
    return removed;
}
