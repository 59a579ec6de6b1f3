#include "scene/drawing_extent.h"

#include <algorithm>
#include <cmath>

#include "render/primitive_renderer.h"

namespace {

// The drawing unit a pixel edge stands at, rounded down or up, within the range a box can hold.
int64_t UnitAt(int64_t pixel, const PixelMapping& mapping, int32_t scroll, bool up) {
    constexpr double kFar = 4.0e18;
    const double exact = mapping.Units(static_cast<double>(pixel));
    const double unit = up ? std::ceil(exact) : std::floor(exact);
    return static_cast<int64_t>(std::clamp(unit, -kFar, kFar)) + scroll;
}

// How far a line's or a box's paint may reach past its points, in pixels: its pen and the rounding
// of each point to a pixel, with room to spare. Every other figure (a curve, an ellipse, a
// triangle, whose paint Qt may take further, a dot and a text, whose size is the screen's) is
// always measured.
constexpr double kPaintPast = 4.0;
// Below this many figures, measuring all of them costs too little to choose.
constexpr std::size_t kFewFigures = 4096;

struct UnitsBox {
    double left, top, right, bottom;
};

std::optional<UnitsBox> PointsOf(const Shape& s) {
    switch (s.figure) {
        case Figure::Line:
        case Figure::EmptyRectangle:
        case Figure::FilledRectangle:
            return UnitsBox{static_cast<double>(std::min(s.x1, s.x2)),
                            static_cast<double>(std::min(s.y1, s.y2)),
                            static_cast<double>(std::max(s.x1, s.x2)),
                            static_cast<double>(std::max(s.y1, s.y2))};
        default:
            return std::nullopt;
    }
}

// Measures the figures that may decide the extent: those whose points come near the edges of all
// the lines' and boxes' points, and every other figure. True when what they paint reaches those
// edges, so that no figure left out can paint beyond it: the extent is then the whole one.
bool MeasureTheEdges(std::span<const LocatedFigure> figures, const View& view,
                     const ShapeDrawer& drawer, MeasuringCanvas& measuring) {
    std::optional<UnitsBox> all;
    for (const LocatedFigure& figure : figures) {
        if (const std::optional<UnitsBox> box = PointsOf(figure.shape)) {
            all =
                all ? UnitsBox{std::min(all->left, box->left), std::min(all->top, box->top),
                               std::max(all->right, box->right), std::max(all->bottom, box->bottom)}
                    : *box;
        }
    }
    if (!all) {
        return false;
    }
    const PixelMapping mapping(view);
    const double near = mapping.Units(2.0 * kPaintPast + 2.0);
    for (const LocatedFigure& figure : figures) {
        const std::optional<UnitsBox> box = PointsOf(figure.shape);
        if (!box || box->left - all->left < near || box->top - all->top < near ||
            all->right - box->right < near || all->bottom - box->bottom < near) {
            drawer.DrawPrimitive(figure.shape);
        }
    }
    const std::optional<PixelBox> pixels = measuring.Extents();
    return pixels && static_cast<double>(pixels->left) <= mapping.PixelX(all->left) + kPaintPast &&
           static_cast<double>(pixels->top) <= mapping.PixelY(all->top) + kPaintPast &&
           static_cast<double>(pixels->right) >= mapping.PixelX(all->right) - kPaintPast &&
           static_cast<double>(pixels->bottom) >= mapping.PixelY(all->bottom) - kPaintPast;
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
    // A large drawing's figures mostly lie inside others: the extent is measured at its edges
    // when that decides it, else over every figure.
    if (figures.size() < kFewFigures || !MeasureTheEdges(figures, view, drawer, measuring)) {
        for (const LocatedFigure& figure : figures) {
            drawer.DrawPrimitive(figure.shape);
        }
    }
    const std::optional<PixelBox> pixels = measuring.Extents();
    if (!pixels) {
        return std::nullopt;
    }
    // The pixel x shows the units from x / zoom up to (x + 1) / zoom past the scroll offset.
    const PixelMapping mapping(view);
    UnitBox units;
    units.left = UnitAt(pixels->left, mapping, view.ScrollX, false);
    units.top = UnitAt(pixels->top, mapping, view.ScrollY, false);
    units.right = UnitAt(pixels->right, mapping, view.ScrollX, true) - 1;
    units.bottom = UnitAt(pixels->bottom, mapping, view.ScrollY, true) - 1;
    units.right = std::max(units.right, units.left);
    units.bottom = std::max(units.bottom, units.top);
    return DrawingExtent{*pixels, units};
}
