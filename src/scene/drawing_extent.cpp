#include "scene/drawing_extent.h"

#include <algorithm>
#include <cmath>

#include "render/primitive_renderer.h"

namespace {

// The drawing unit a pixel edge stands at, rounded down or up, within the range a box can hold.
int64_t UnitAt(int64_t pixel, float zoom, int32_t scroll, bool up) {
    constexpr double kFar = 4.0e18;
    const double exact = static_cast<double>(pixel) / static_cast<double>(zoom);
    const double unit = up ? std::ceil(exact) : std::floor(exact);
    return static_cast<int64_t>(std::clamp(unit, -kFar, kFar)) + scroll;
}

}  // namespace

std::optional<DrawingExtent> ExtentOf(std::span<const LocatedFigure> figures, const View& view,
                                      MeasuringCanvas& measuring) {
    if (!(view.Zoom > 0.0f)) {
        return std::nullopt;
    }
    // The printer is not drawn on: the screen's pixels decide the extent.
    const ShapeDrawer drawer(view, measuring, measuring, false);
    measuring.SetPenColor(kWhite);
    measuring.SetPenStyle(PenStyle::Solid);
    measuring.SetBrushColor(kWhite);
    for (const LocatedFigure& figure : figures) {
        drawer.DrawPrimitive(figure.shape);
    }
    const std::optional<PixelBox> pixels = measuring.Extents();
    if (!pixels) {
        return std::nullopt;
    }
    // The pixel x shows the units from x / zoom up to (x + 1) / zoom past the scroll offset.
    UnitBox units;
    units.left = UnitAt(pixels->left, view.Zoom, view.ScrollX, false);
    units.top = UnitAt(pixels->top, view.Zoom, view.ScrollY, false);
    units.right = UnitAt(pixels->right, view.Zoom, view.ScrollX, true) - 1;
    units.bottom = UnitAt(pixels->bottom, view.Zoom, view.ScrollY, true) - 1;
    units.right = std::max(units.right, units.left);
    units.bottom = std::max(units.bottom, units.top);
    return DrawingExtent{*pixels, units};
}
