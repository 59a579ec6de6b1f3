#include "scene/extent_fit.h"

#include <limits>

FittedExtent FitExtent(const ExtentMeasure& measure, const View& start, FitGoal goal,
                       const ZoomAsked& asked) {
    const int most = goal == FitGoal::Within ? kWithinMeasures : kSettleMeasures;
    FittedExtent fitted{start, measure(start)};
    for (int round = 0; fitted.extent && round + 1 < most; ++round) {
        const std::optional<double> wanted = asked(*fitted.extent, fitted.view, round);
        if (!wanted) {
            break;
        }
        const double next =
            goal == FitGoal::Within && round > 0 ? *wanted * kWithinShrink : *wanted;
        // A zoom past the largest float has no view: the fit stays at the one it has.
        if (!(next > 0.0) || next > std::numeric_limits<float>::max() ||
            static_cast<float>(next) == fitted.view.Zoom) {
            break;
        }
        fitted.view.Zoom = static_cast<float>(next);
        fitted.view.UpdatePrinterZoom();
        fitted.extent = measure(fitted.view);
    }
    return fitted;
}

FittedExtent FitExtent(std::span<const LocatedFigure> figures, const View& start, FitGoal goal,
                       const MeasuringCanvasMaker& canvas, const ZoomAsked& asked) {
    return FitExtent(
        [&](const View& view) {
            const std::unique_ptr<MeasuringCanvas> measuring = canvas();
            return ExtentOf(figures, view, *measuring);
        },
        start, goal, asked);
}
