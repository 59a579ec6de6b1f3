#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "scene/drawing_extent.h"

// How many times a fit measures the figures at most. What they cover scales with the zoom but for
// the truncation of each point to a pixel and for texts, whose cells keep whole pixels (and their
// least size at a small zoom): a zoom taken from one measure is near enough that two or three
// measures settle it, and the rest only bound a drawing of texts alone that never settles.
inline constexpr int kFitRounds = 12;
// A fit that must stay within its room takes the zoom its first measure asks for, and each later
// zoom this much smaller than asked: the texts' whole-pixel cells can leave a measure a pixel
// over its room at the zoom asked, never at a thousandth less.
inline constexpr double kWithinShrink = 0.999;

enum class FitGoal {
    Settle,  // until a measure asks for the zoom it was taken at
    Within,  // until a measure lies within the room: each zoom after the first kWithinShrink less
};

// The zoom a measure asks for, from what the figures cover at the view it was taken at and the
// round (0 for the first); nothing when that measure is right as it is.
using ZoomAsked =
    std::function<std::optional<double>(const DrawingExtent& extent, const View& view, int round)>;
// A canvas that has measured nothing yet, for one measure.
using MeasuringCanvasMaker = std::function<std::unique_ptr<MeasuringCanvas>()>;

struct FittedExtent {
    View view;                            // the view the last measure was taken at
    std::optional<DrawingExtent> extent;  // what the figures cover there; nothing when nothing
};

// The one fitting of what figures cover: measure at the view, rescale to the zoom the measure
// asks for, measure again, until the measure is right, the zoom asked is the one measured at or
// no number above 0, or kFitRounds measures are taken. Only the zoom of the start view changes.
// Throws DrawingRangeError where a redraw at a view measured would.
FittedExtent FitExtent(std::span<const LocatedFigure> figures, const View& start, FitGoal goal,
                       const MeasuringCanvasMaker& canvas, const ZoomAsked& asked);
