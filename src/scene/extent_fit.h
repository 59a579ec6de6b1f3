#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "scene/drawing_extent.h"

// What figures cover scales with the zoom but for the truncation of each point to a pixel and for
// texts, whose cells keep whole pixels (and their least size at a small zoom): a zoom taken from
// one measure is near enough that a second measure mostly settles it. Where texts decide, it may
// not settle at all, so each fit is bounded by its goal:
enum class FitGoal {
    // Until a measure asks for the zoom it was taken at, at most kSettleMeasures measures. Where
    // texts decide, the zoom asked wanders round the one that would fit rather than nearing it,
    // so more measures would cost time without fitting better: Home answers a key at once.
    Settle,
    // Until a measure lies within the room, at most kWithinMeasures measures. The first zoom is
    // the one asked; each later one kWithinShrink smaller than asked, as the texts' whole-pixel
    // cells can leave a measure a pixel over its room at the zoom asked: the zoom only falls, so
    // every measure nears the room, and a drawing of texts alone that can never fit stops at the
    // bound.
    Within,
};
inline constexpr int kSettleMeasures = 3;
inline constexpr int kWithinMeasures = 12;
inline constexpr double kWithinShrink = 0.999;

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

// What the figures to fit cover at a view: one measure.
using ExtentMeasure = std::function<std::optional<DrawingExtent>(const View& view)>;

// The one fitting of what figures cover, each measure taken by `measure` (where extents are kept,
// a measure already taken is not taken again): measure at the view, rescale to the zoom the measure
// asks for, measure again, until the measure is right, the zoom asked is the one measured at or
// no number above 0, or the goal's measures are taken. Only the zoom of the start view changes.
// Throws DrawingRangeError where a redraw at a view measured would.
FittedExtent FitExtent(const ExtentMeasure& measure, const View& start, FitGoal goal,
                       const ZoomAsked& asked);
// The same, measuring these figures on a fresh canvas of `canvas` each time.
FittedExtent FitExtent(std::span<const LocatedFigure> figures, const View& start, FitGoal goal,
                       const MeasuringCanvasMaker& canvas, const ZoomAsked& asked);
