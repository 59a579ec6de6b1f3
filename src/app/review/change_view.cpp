#include "app/review/change_view.h"

#include <algorithm>

namespace {

// More steps than the zoom's limits hold, so that a change of any size is reached.
constexpr int kMostSteps = 80;
// What a change may take of the area, and how far past the whole comparison's fit the zoom may
// go: enough around it to tell where in the drawing it is.
constexpr double kMostShare = 1.0 / 3.0;
constexpr double kMostOverFitted = 4.0;

}  // namespace

void FocusOnChange(Viewport& viewport, const UnitBox& change, double fitted_zoom) {
    if (change.Empty() || viewport.Shows(change)) {
        return;  // no figure stands for it, or it shows whole where the reader is
    }
    const double most =
        std::min(viewport.FittingZoom(change, kMostShare), kMostOverFitted * fitted_zoom);
    for (int step = 0; step < kMostSteps && viewport.view.Zoom > most; ++step) {
        if (!viewport.StepZoom(ZoomDirection::Out)) {
            break;
        }
    }
    for (int step = 0; step < kMostSteps; ++step) {
        Viewport closer = viewport;
        if (!closer.StepZoom(ZoomDirection::In) || closer.view.Zoom > most) {
            break;
        }
        viewport = closer;
    }
    // Where the scroll range cannot centre it, the session zooms out to it and says so.
    viewport.CentreOn(change);
}

bool ViewAllChanges(Viewport& viewport, const UnitBox& all, const UnitBox& first) {
    if (all.Empty() || viewport.Shows(all)) {
        return false;
    }
    viewport.ZoomOutUntilFits(all, kMostSteps);
    if (!viewport.CentreOn(all)) {
        viewport.CentreOn(first);
    }
    return true;
}
