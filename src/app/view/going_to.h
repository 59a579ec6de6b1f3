#pragma once

#include <string>

#include "app/view/viewport.h"
#include "macro/drawing_figures.h"

// Where the view goes to show a figure gone to (a line, a match, the next figure, a finding, a
// change), the same for each way there.

// How the figure is placed before the scroll range is judged: centred, centred only when it does
// not all show already, or as the caller placed it.
enum class Placing { Centred, Revealed, AsPlaced };

// Brings the box into view as placing says. Where the scroll range cannot bring it into the area
// at this zoom, zoomed out from there until it shows from the nearest place the range reaches,
// as Home does, for a picture left black says nothing; a box wholly left of or above the range,
// which no view can show, leaves the view as it was. What the top row must say then, naming the
// figure as what; empty when it came into view plainly.
std::string GoToBox(Viewport& viewport, const UnitBox& box, Placing placing,
                    const std::string& what);

// " beyond where the scroll bars reach (-1000 to 1000)": how the top row names what the bars
// cannot bring into view.
std::string BeyondScrollReach();

// Why a zoom step in about the pointer was not taken: the scroll range ends short of keeping
// what is under it in the area.
std::string ZoomHeldByScrollReach();
