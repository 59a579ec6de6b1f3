#pragma once

#include "macro/macro_library.h"
#include "model/drawing.h"
#include "render/view_transform.h"
#include "render/window_host.h"

// Clears the drawing area and draws every primitive, then every macro placement, as the view
// shows them; placements expand from library, and draw nothing without one.
void RedrawAll(const Drawing& drawing, const View& view, const MacroLibrary* library,
               DrawingSurfaces& surfaces);
