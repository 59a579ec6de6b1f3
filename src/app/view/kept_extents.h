#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "macro/drawing_figures.h"
#include "render/view_transform.h"
#include "scene/drawing_extent.h"

// The extents of the window's figures at the views they were measured at. The figures do not
// change between two Homes, and Home measures them at the same few views each time, so each view's
// extent is measured once while the figures are the same expansion; new figures (another reading,
// a changed library) are measured anew. An extent depends on nothing else: the texts' cells follow
// the view's zoom.
class KeptExtents {
  public:
    // The extent of these figures at this view, as ExtentOf measures it: measured at the first
    // ask, then kept. Throws where ExtentOf does, keeping nothing then.
    std::optional<DrawingExtent> At(const DrawingFigures& figures, const View& view);

  private:
    struct Measured {
        View view;
        std::optional<DrawingExtent> extent;
    };
    uint64_t expansion_ = 0;
    std::vector<Measured> measured_;
};
