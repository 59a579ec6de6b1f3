#include "app/view/kept_extents.h"

#include <algorithm>

#include "qt_canvas/bounds_canvas.h"

namespace {

// Home asks for three views at most while the drawing area keeps its size; a few sizes are kept.
constexpr std::size_t kMostViews = 12;

bool SameView(const View& a, const View& b) {
    return a.Zoom == b.Zoom && a.PrinterZoom == b.PrinterZoom && a.ScrollX == b.ScrollX &&
           a.ScrollY == b.ScrollY;
}

}  // namespace

std::optional<DrawingExtent> KeptExtents::At(const DrawingFigures& figures, const View& view) {
    if (figures.Expansion() != expansion_) {
        measured_.clear();
        expansion_ = figures.Expansion();
    }
    // Figures no expansion made cannot be told apart: they are measured every time.
    const bool keep = expansion_ != 0;
    if (keep) {
        const auto found = std::find_if(measured_.begin(), measured_.end(),
                                        [&](const Measured& m) { return SameView(m.view, view); });
        if (found != measured_.end()) {
            return found->extent;
        }
    }
    BoundsCanvas bounds;
    std::optional<DrawingExtent> extent = ExtentOf(figures.All(), view, bounds);
    if (keep) {
        if (measured_.size() == kMostViews) {
            measured_.erase(measured_.begin());  // the view measured longest ago
        }
        measured_.push_back({view, extent});
    }
    return extent;
}
