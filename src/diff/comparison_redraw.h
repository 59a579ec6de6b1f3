#pragma once

#include "diff/comparison.h"
#include "render/canvas.h"
#include "render/drawing_surfaces.h"
#include "render/view_transform.h"

#include <vector>

// The colours of an overlay: what OLD alone draws, what NEW alone draws, what both draw.
struct ComparisonColors {
    Color removed{0xFF4040};
    Color added{0x40E040};
    Color same{0x808080};
};

// Clears the drawing area and draws the overlay as the view shows it: the figures both drawings
// draw, then those only OLD draws (as RemovedAsDrawn moves them), then those only NEW draws, each
// in its colour, figure by figure as the viewer draws them.
void RedrawComparison(const Comparison& comparison, const View& view, DrawingSurfaces& surfaces,
                      const ComparisonColors& colors);

// The figures only OLD draws as the overlay draws them, one for each of comparison.removed: a
// text that an added text would cover is moved down by a cell and a unit, below it, so that both
// read; the new text keeps its place, which is what NEW draws.
std::vector<LocatedFigure> RemovedAsDrawn(const Comparison& comparison);

// The figures the overlay draws, in the order it draws them: what a fit of the overlay frames.
std::vector<LocatedFigure> OverlayFigures(const Comparison& comparison);
// The figures one side alone draws: what a picture of the changes must hold.
std::vector<LocatedFigure> ChangedFigures(const Comparison& comparison);
