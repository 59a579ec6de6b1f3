#include "app/view/going_to.h"

std::string GoToBox(Viewport& viewport, const UnitBox& box, Placing placing,
                    const std::string& what) {
    if (box.Empty()) {
        return {};
    }
    const View before = viewport.view;
    switch (placing) {
        case Placing::Centred:
            viewport.CentreOn(box);
            break;
        case Placing::Revealed:
            viewport.Reveal(box);
            break;
        case Placing::AsPlaced:
            break;
    }
    // A box larger than the area shows in part once centred: the range reached it.
    if (viewport.Shows(box) || viewport.CentringReaches(box)) {
        return {};
    }
    const View placed = viewport.view;
    const bool whole = viewport.Reach(box);
    const std::string beyond = what + " lies" + BeyondScrollReach();
    if (!whole && !viewport.ShowsPart(box)) {
        // Left of or above where the bars end: no view of theirs shows any of it.
        viewport.view = before;
        return beyond + ", where no view can show it";
    }
    // The zoom may already have been small enough: then the view only moved.
    const bool zoomed_out = viewport.view.Zoom < placed.Zoom;
    if (whole) {
        return beyond + (zoomed_out ? ": zoomed out to show it from the nearest place they reach"
                                    : ": shown from the nearest place they reach");
    }
    return beyond + (zoomed_out ? ": zoomed out to show the part they reach"
                                : ": the part they reach shown");
}

namespace {

std::string ScrollRange() {
    return "(" + std::to_string(-kScrollReach) + " to " + std::to_string(kScrollReach) + ")";
}

}  // namespace

std::string BeyondScrollReach() {
    return " beyond where the scroll bars reach " + ScrollRange();
}

std::string ZoomHeldByScrollReach() {
    return "no zoom in here: the scroll bars reach no further " + ScrollRange() +
           ", and zooming in would carry what is under the pointer out of view; Home frames the "
           "drawing";
}
