#include "app/view/drawing_fit.h"

#include <optional>

#include "qt_canvas/bounds_canvas.h"
#include "scene/drawing_extent.h"

namespace {

constexpr double kShare = 0.8;
constexpr int kRounds = 3;

// Home, with the extent of the figures at a view as `measure` gives it.
template <typename Measure>
std::optional<std::string> Fit(Viewport& viewport, const Measure& measure) {
    // From the start view, so that Home frames a drawing one way whatever the view before.
    Viewport fitted = viewport;
    fitted.view = View{};
    std::optional<DrawingExtent> extent;
    for (int round = 0; round < kRounds; ++round) {
        extent = measure(fitted.view);
        if (!extent) {
            return std::nullopt;
        }
        const float zoom = fitted.view.Zoom;
        fitted.SetZoom(fitted.FittingZoom(extent->units, kShare));
        if (fitted.view.Zoom == zoom) {
            break;  // settled: another round would measure the same
        }
    }
    if (viewport.Fit(extent->units, kShare)) {
        return std::string();
    }
    const std::string reach = " beyond where the scroll bars reach (" +
                              std::to_string(-kScrollReach) + " to " +
                              std::to_string(kScrollReach) + ")";
    return viewport.Reach(extent->units)
               ? "the drawing lies" + reach + ": Home shows it from the nearest place they reach"
               : "part of the drawing lies" + reach + ": Home shows the part they reach";
}

}  // namespace

std::optional<std::string> FitFigures(Viewport& viewport, std::span<const LocatedFigure> figures) {
    return Fit(viewport, [figures](const View& view) {
        BoundsCanvas bounds;
        return ExtentOf(figures, view, bounds);
    });
}

std::optional<std::string> FitFigures(Viewport& viewport, const DrawingFigures& figures,
                                      KeptExtents& kept) {
    return Fit(viewport, [&](const View& view) { return kept.At(figures, view); });
}
