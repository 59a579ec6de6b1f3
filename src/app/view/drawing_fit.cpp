#include "app/view/drawing_fit.h"

#include <algorithm>
#include <optional>

#include "app/view/going_to.h"
#include "qt_canvas/bounds_canvas.h"
#include "scene/extent_fit.h"

namespace {

constexpr double kShare = 0.8;

// Home, with what the figures cover at a view as `measure` gives it.
std::optional<std::string> Fit(Viewport& viewport, const ExtentMeasure& measure) {
    // From the start view, so that Home frames a drawing one way whatever the view before.
    const FittedExtent fitted =
        FitExtent(measure, View{}, FitGoal::Settle,
                  [&viewport](const DrawingExtent& extent, const View&, int) {
                      return std::optional(std::clamp(viewport.FittingZoom(extent.units, kShare),
                                                      kLeastZoom, kMostZoom));
                  });
    const std::optional<DrawingExtent>& extent = fitted.extent;
    if (!extent) {
        return std::nullopt;
    }
    if (viewport.Fit(extent->units, kShare)) {
        return std::string();
    }
    const std::string reach = BeyondScrollReach();
    if (viewport.Reach(extent->units)) {
        return "the drawing lies" + reach + ": Home shows it from the nearest place they reach";
    }
    // Wholly left of or above where the bars end, no view of theirs shows any of it.
    return viewport.ShowsPart(extent->units)
               ? "part of the drawing lies" + reach + ": Home shows the part they reach"
               : "the drawing lies" + reach + ", where no view can show it";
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
