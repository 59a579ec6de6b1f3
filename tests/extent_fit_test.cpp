/*
 * Tests FitExtent. It measures what the figures cover on a canvas from the given maker, then
 * passes the extent, the view and the round number to a callback and takes the zoom it returns for
 * the next measure. The fit stops when the callback returns nothing, 0, NaN, a value past float
 * range or the zoom just measured, or after kSettleMeasures or kWithinMeasures measures. Within
 * also shrinks each zoom after the first by kWithinShrink. The returned view and extent are those
 * of the last measure.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "qt_canvas/bounds_canvas.h"
#include "render/primitive_renderer.h"
#include "scene/extent_fit.h"

// The one fitting of what figures cover: measure, rescale, measure again, bounded by its goal, with
// one shrink for a fit that must stay within its room.

namespace {

// A single line figure, the only thing measured in most cases.
std::vector<LocatedFigure> OneLine() {
    return {{Shape{Figure::Line, 0, 0, 100000, 50, 0, 0, 0, 0, {}}, 1}};
}

// Counts the measures a fit takes.
struct Measures {
    // Each measure asks the maker for a fresh BoundsCanvas, so count is the number of measures.
    MeasuringCanvasMaker Maker() {
        return [this] {
            ++count;
            return std::make_unique<BoundsCanvas>();
        };
    }
    int count = 0;
};

TEST(FitExtent, SettlesWhenAMeasureAsksForTheZoomItWasTakenAt) {
    Measures measures;
    std::vector<float> asked_at;
    const FittedExtent fitted = FitExtent(OneLine(), View{}, FitGoal::Settle, measures.Maker(),
                                          [&](const DrawingExtent&, const View& view, int) {
                                              asked_at.push_back(view.Zoom);
                                              return std::optional(2.0);
                                          });
    EXPECT_EQ(measures.count, 2);
    EXPECT_EQ(asked_at, (std::vector<float>{kStartZoom, 2.0f}));
    EXPECT_EQ(fitted.view.Zoom, 2.0f);
    EXPECT_EQ(fitted.view.PrinterZoom, 2.0f * kPrinterScale);
    // What the figures cover at the zoom the fit ends at.
    View two;
    two.Zoom = 2.0f;
    BoundsCanvas bounds;
    // Measuring afresh at zoom 2 shows that the fit returns the extent of its last measure.
    const std::optional<DrawingExtent> there = ExtentOf(OneLine(), two, bounds);
    ASSERT_TRUE(fitted.extent && there);
    EXPECT_EQ(fitted.extent->pixels.right, there->pixels.right);
    EXPECT_EQ(fitted.extent->units.right, there->units.right);
}

TEST(FitExtent, EachGoalStopsAtItsBoundAndAFitWithinItsRoomShrinksEachZoomAfterTheFirst) {
    for (const FitGoal goal : {FitGoal::Settle, FitGoal::Within}) {
        Measures measures;
        std::vector<float> asked_at;
        // A measure that is never right: each asks for half the zoom it was taken at.
        const FittedExtent fitted =
            FitExtent(OneLine(), View{}, goal, measures.Maker(),
                      [&](const DrawingExtent&, const View& view, int round) {
                          // round counts the callback's earlier calls, starting from 0.
                          EXPECT_EQ(round, static_cast<int>(asked_at.size()));
                          asked_at.push_back(view.Zoom);
                          return std::optional(static_cast<double>(view.Zoom) / 2.0);
                      });
        const int most = goal == FitGoal::Within ? kWithinMeasures : kSettleMeasures;
        EXPECT_EQ(measures.count, most);
        // The last measure is taken but never asked about: its extent ends the fit.
        ASSERT_EQ(asked_at.size(), static_cast<std::size_t>(most - 1));
        double expected = kStartZoom;
        for (std::size_t round = 0; round < asked_at.size(); ++round) {
            EXPECT_EQ(asked_at[round], static_cast<float>(expected)) << round;
            // Each expected zoom is rounded to float before halving, matching the float
            // View::Zoom. With Within, round 0's zoom is only halved, and later ones are also
            // shrunk.
            expected = static_cast<float>(expected) / 2.0 *
                       (goal == FitGoal::Within && round > 0 ? kWithinShrink : 1.0);
        }
        EXPECT_EQ(fitted.view.Zoom, static_cast<float>(expected));
    }
}

TEST(FitExtent, StopsWhereNoMeasureIsRightOrNoZoomCanBeTaken) {
    const struct {
        const char* what;
        std::vector<LocatedFigure> figures;
        std::optional<double> asked;
        int measures;
        bool extent;
    } cases[] = {
        {"nothing drawn", {}, 1.0, 1, false},
        {"the first measure is right", OneLine(), std::nullopt, 1, true},
        {"a zoom of 0", OneLine(), 0.0, 1, true},
        {"no number", OneLine(), std::numeric_limits<double>::quiet_NaN(), 1, true},
        {"past the largest float", OneLine(), 1e300, 1, true},
        {"the zoom it has", OneLine(), static_cast<double>(kStartZoom), 1, true},
    };
    for (const auto& c : cases) {
        Measures measures;
        int asked = 0;
        const FittedExtent fitted = FitExtent(c.figures, View{}, FitGoal::Within, measures.Maker(),
                                              [&](const DrawingExtent&, const View&, int) {
                                                  ++asked;
                                                  return c.asked;
                                              });
        EXPECT_EQ(measures.count, c.measures) << c.what;
        // With nothing drawn the callback is never called; otherwise it is called once and its
        // answer ends the fit.
        EXPECT_EQ(asked, c.extent ? 1 : 0) << c.what;
        // A refused zoom leaves the starting view and keeps the first measure's extent.
        EXPECT_EQ(fitted.view.Zoom, kStartZoom) << c.what;
        EXPECT_EQ(fitted.extent.has_value(), c.extent) << c.what;
    }
}

}  // namespace
