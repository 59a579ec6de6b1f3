#pragma once

#include <optional>
#include <span>

#include "macro/drawing_figures.h"
#include "render/canvas.h"
#include "render/view_transform.h"

// What figures cover at a view: the view's pixels they paint, and the drawing units those pixels
// show (each unit a pixel of it shows, right and bottom included).
struct DrawingExtent {
    PixelBox pixels;
    UnitBox units;
};

// The extent of figures as the screen draws them at this view, measured by drawing them through
// measuring: a text covers its cell at the view's font height, a box leaves out its excluded
// edges, and whatever the canvas paints beyond a figure's points counts. Every fit of a whole
// drawing (the window's Home, the compare view, the export tool's --fit, --width and --height, the
// diff's overlay) frames this. Nothing when nothing shows; throws DrawingRangeError where a
// redraw at this view would.
std::optional<DrawingExtent> ExtentOf(std::span<const LocatedFigure> figures, const View& view,
                                      MeasuringCanvas& measuring);
