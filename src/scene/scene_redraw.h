#pragma once

#include <cstdint>
#include <span>

#include "macro/drawing_figures.h"
#include "macro/macro_library.h"
#include "model/drawing.h"
#include "render/drawing_surfaces.h"
#include "render/view_transform.h"

// Clears the drawing area and draws every primitive, then every macro placement, as the view
// shows them, from the figures expanded once from the drawing and its library.
void RedrawAll(const DrawingFigures& figures, const View& view, DrawingSurfaces& surfaces);

// The same, drawing only the figures at these indices of figures.All(), ascending: for a part
// of a large drawing that the other figures cannot reach.
void RedrawChosen(const DrawingFigures& figures, std::span<const uint32_t> chosen, const View& view,
                  DrawingSurfaces& surfaces);

// The same as RedrawAll, expanding the drawing's placements from library for this redraw alone;
// they draw nothing without one.
void RedrawAll(const Drawing& drawing, const View& view, const MacroLibrary* library,
               DrawingSurfaces& surfaces);
