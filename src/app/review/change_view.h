#pragma once

#include "app/view/viewport.h"

// Where a comparison's view goes, in steps of the zoom buttons so that + and - go on from there.

// To one change: zoomed in until its box fills at least a fifth of the drawing area along the
// side it fills most (out until it all shows, when it is larger), within the zoom's limits, and
// centred. An empty box leaves the view as it is.
void FocusOnChange(Viewport& viewport, const UnitBox& change);

// To all of them, as a comparison opens: the view stays where every change shows; else zoomed out
// until they all fit and centred on them, or, where the scroll range cannot reach that, on the
// first. False when the view stays.
bool ViewAllChanges(Viewport& viewport, const UnitBox& all, const UnitBox& first);
