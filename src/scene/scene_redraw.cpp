#include "scene/scene_redraw.h"

#include "render/canvas.h"
#include "render/primitive_renderer.h"

namespace {

void ResetBrushes(const ShapeDrawer& drawer) {
    drawer.Screen().SetBrushStyle(BrushStyle::Solid);
    drawer.Printer().SetBrushStyle(BrushStyle::Solid);
}

}  // namespace

void RedrawAll(const Drawing& drawing, const View& view, const MacroLibrary* library,
               DrawingSurfaces& surfaces) {
    surfaces.RepaintDrawingArea();
    const DrawingScope scope(surfaces);
    const ShapeDrawer drawer(view, surfaces.ScreenCanvas(), surfaces.PrinterCanvas(),
                             surfaces.PrintJobOpen());
    drawer.Screen().SetPenColor(kWhite);
    drawer.Screen().SetPenStyle(PenStyle::Solid);
    drawer.Screen().SetBrushColor(kWhite);
    drawer.Printer().SetPenStyle(PenStyle::Solid);

    for (const Primitive& primitive : drawing.Primitives) {
        ResetBrushes(drawer);
        drawer.DrawPrimitive(ShapeOf(primitive));
    }
    ExpansionBudget budget;
    for (const MacroCall& call : drawing.MacroCalls) {
        ResetBrushes(drawer);
        if (library != nullptr) {
            DrawMacroCall(call, *library, drawer, budget);
        }
    }
}
