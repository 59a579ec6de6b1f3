#pragma once

#include "app/view/viewport.h"

// Where a comparison's view goes, in steps of the zoom buttons so that + and - go on from there.

// To one change, keeping what lies around it in sight: where it already shows whole, the view
// stays; else zoomed, as far in as it may, so that the change takes no more than a third of the
// drawing area each way and the zoom is at most four times the whole comparison's fitted zoom,
// and centred on it as far as the scroll range allows (going to it then zooms out until it shows).
// An empty box leaves the view as it is.
void FocusOnChange(Viewport& viewport, const UnitBox& change, double fitted_zoom);

// To all of them, as a comparison opens: the view stays where every change shows; else zoomed out
// until they all fit and centred on them, or, where the scroll range cannot reach that, on the
// first. False when the view stays.
bool ViewAllChanges(Viewport& viewport, const UnitBox& all, const UnitBox& first);
