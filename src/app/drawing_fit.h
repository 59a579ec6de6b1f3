#pragma once

#include <span>

#include "app/viewport.h"
#include "macro/drawing_figures.h"

// Home: the units the figures cover (texts by their cells, as the export tool's --fit frames
// them) fill the drawing area but for a tenth on each side, centred. Measured at the zoom they
// will be shown at, as texts keep their size at a small zoom: a few rounds from the start view
// settle it, the same whatever the view was. False, with the view as it was, when nothing is drawn.
bool FitFigures(Viewport& viewport, std::span<const LocatedFigure> figures);
