#pragma once

#include <cstdint>
#include <vector>

#include "macro/drawing_figures.h"
#include "render/canvas.h"
#include "render/view_transform.h"

class QPainterCanvas;

// Where each figure's points lie at one view, in device pixels, text cells by their bound: a
// page of a large drawing is offered only the figures that can paint on it, instead of every
// figure being mapped and turned away again for each page.
class FigureReach {
  public:
    FigureReach() = default;
    FigureReach(const DrawingFigures& figures, const View& view);

    // The indices into figures.All(), ascending, of the figures that could paint on the device
    // canvas is attached to, with the view shifted by (dx, dy) pixels as a page shifts it.
    std::vector<uint32_t> Reaching(const QPainterCanvas& canvas, int64_t dx, int64_t dy) const;

  private:
    struct Reach {
        uint32_t figure;
        PixelBox box;
    };
    std::vector<Reach> reaches_;  // figures that draw something, in drawing order
};
