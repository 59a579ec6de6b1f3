#pragma once

#include <optional>
#include <span>
#include <string>

#include "app/view/kept_extents.h"
#include "app/view/viewport.h"
#include "macro/drawing_figures.h"

// Home: the units the figures cover (texts by their cells, as the export tool's --fit frames
// them) fill the drawing area but for a tenth on each side, centred. Measured at the zoom they
// will be shown at, as texts keep their size at a small zoom: fitted from the start view, so the
// same whatever the view was. Nothing, with the view as it was, when nothing is
// drawn; else what the top row must say: nothing when the whole shows, or that the scroll range
// does not reach all of it, and the view shows what it reaches.
std::optional<std::string> FitFigures(Viewport& viewport, std::span<const LocatedFigure> figures);
// The same for the window's figures, their extents at each view measured once and kept.
std::optional<std::string> FitFigures(Viewport& viewport, const DrawingFigures& figures,
                                      KeptExtents& kept);
