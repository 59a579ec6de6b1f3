#include "app/review/change_view.h"

namespace {

// More steps than the zoom's limits hold, so that a change of any size is reached.
constexpr int kMostSteps = 80;
constexpr double kLeastShare = 0.2;

}  // namespace

void FocusOnChange(Viewport& viewport, const UnitBox& change) {
    if (change.Empty()) {
        return;  // no figure stands for it: the view stays
    }
    // A step of 1.5 past a fifth still leaves the change well inside the area.
    for (int step = 0;
         step < kMostSteps && viewport.view.Zoom < viewport.FittingZoom(change, kLeastShare);
         ++step) {
        if (!viewport.StepZoom(ZoomDirection::In)) {
            break;
        }
    }
    viewport.ZoomOutUntilFits(change, kMostSteps);
    UnitBox ends = change;
    ++ends.right;  // the last unit ends a unit further
    ++ends.bottom;
    viewport.CentreOn(ends);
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
