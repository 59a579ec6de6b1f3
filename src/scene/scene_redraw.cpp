#include "scene/scene_redraw.h"

#include "render/canvas.h"
#include "render/primitive_renderer.h"

namespace {

void ResetBrushes(const ShapeDrawer& drawer) {
    drawer.Screen().SetBrushStyle(BrushStyle::Solid);
    drawer.Printer().SetBrushStyle(BrushStyle::Solid);
}

// Every redraw starts from these pens and brushes.
ShapeDrawer StartRedraw(const View& view, DrawingSurfaces& surfaces) {
    ShapeDrawer drawer(view, surfaces.ScreenCanvas(), surfaces.PrinterCanvas(),
                       surfaces.PrintJobOpen());
    drawer.Screen().SetPenColor(kWhite);
    drawer.Screen().SetPenStyle(PenStyle::Solid);
    drawer.Screen().SetBrushColor(kWhite);
    drawer.Printer().SetPenStyle(PenStyle::Solid);
    return drawer;
}

}  // namespace

void RedrawAll(const DrawingFigures& figures, const View& view, DrawingSurfaces& surfaces) {
    surfaces.RepaintDrawingArea();
    const DrawingScope scope(surfaces);
    const ShapeDrawer drawer = StartRedraw(view, surfaces);
    for (const LocatedFigure& primitive : figures.Primitives()) {
        ResetBrushes(drawer);
        drawer.DrawPrimitive(primitive.shape);
    }
    for (std::size_t i = 0; i < figures.PlacementCount(); ++i) {
        ResetBrushes(drawer);
        for (const LocatedFigure& figure : figures.OfPlacement(i)) {
            drawer.DrawPrimitive(figure.shape);
        }
    }
}

void RedrawChosen(const DrawingFigures& figures, std::span<const uint32_t> chosen, const View& view,
                  DrawingSurfaces& surfaces) {
    surfaces.RepaintDrawingArea();
    const DrawingScope scope(surfaces);
    const ShapeDrawer drawer = StartRedraw(view, surfaces);
    // Each figure starts with solid brushes, as after a placement's reset.
    const std::span<const LocatedFigure> all = figures.All();
    for (const uint32_t index : chosen) {
        drawer.DrawPrimitive(all[index].shape);
    }
}

void RedrawAll(const Drawing& drawing, const View& view, const MacroLibrary* library,
               DrawingSurfaces& surfaces) {
    // The caller keeps the reading alive for the redraw: the figures need not.
    const std::shared_ptr<const MacroLibrary> unowned(std::shared_ptr<const MacroLibrary>(),
                                                      library);
    RedrawAll(DrawingFigures(drawing, unowned), view, surfaces);
}
