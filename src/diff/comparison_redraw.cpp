#include "diff/comparison_redraw.h"

#include "canvas/canvas_filters.h"
#include "render/primitive_renderer.h"

namespace {

void DrawIn(Color color, const std::vector<LocatedFigure>& figures,
            const std::vector<std::size_t>& which, const View& view, DrawingSurfaces& surfaces) {
    TintCanvas screen(surfaces.ScreenCanvas(), color);
    TintCanvas printer(surfaces.PrinterCanvas(), color);
    const ShapeDrawer drawer(view, screen, printer, surfaces.PrintJobOpen());
    screen.SetPenColor(kWhite);
    screen.SetPenStyle(PenStyle::Solid);
    screen.SetBrushColor(kWhite);
    printer.SetPenColor(kWhite);
    printer.SetPenStyle(PenStyle::Solid);
    printer.SetBrushColor(kWhite);
    printer.SetFontColor(kWhite);
    for (const std::size_t index : which) {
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
    DrawIn(colors.same, comparison.new_figures, comparison.same, view, surfaces);
    DrawIn(colors.removed, comparison.old_figures, comparison.removed, view, surfaces);
    DrawIn(colors.added, comparison.new_figures, comparison.added, view, surfaces);
}

std::vector<LocatedFigure> OverlayFigures(const Comparison& comparison) {
    std::vector<LocatedFigure> drawn;
    drawn.reserve(comparison.same.size() + comparison.removed.size() + comparison.added.size());
    for (const std::size_t index : comparison.same) {
        drawn.push_back(comparison.new_figures[index]);
    }
    for (const std::size_t index : comparison.removed) {
        drawn.push_back(comparison.old_figures[index]);
    }
    for (const std::size_t index : comparison.added) {
        drawn.push_back(comparison.new_figures[index]);
    }
    return drawn;
}
