#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "render/view_transform.h"

// The one mapping between a drawing area's pixels and drawing units, as every part takes it.

namespace {

TEST(PixelMapping, PixelsAndUnitsGoBothWaysAtEveryZoom) {
    const struct {
        float zoom;
        int32_t scroll_x;
        int32_t scroll_y;
    } cases[] = {
        {static_cast<float>(std::pow(1.5, -3)), 0, 0},  // three steps out
        {4.0f, 0, 0},                                   // the start-up view
        {13.5f, -250, 40},                              // three steps in, scrolled
        {8.0f, 1000, -1000},  // the start zoom at a device pixel ratio of 2, at the bars' ends
    };
    for (const auto& c : cases) {
        View view;
        view.Zoom = c.zoom;
        view.ScrollX = c.scroll_x;
        view.ScrollY = c.scroll_y;
        const PixelMapping mapping(view);
        for (const double pixel : {0.0, 0.5, 7.0, 520.5, -3.25}) {
            const double x = mapping.UnitX(pixel);
            const double y = mapping.UnitY(pixel);
            EXPECT_DOUBLE_EQ(x, c.scroll_x + pixel / c.zoom) << c.zoom;
            EXPECT_DOUBLE_EQ(y, c.scroll_y + pixel / c.zoom) << c.zoom;
            EXPECT_NEAR(mapping.PixelX(x), pixel, 1e-9) << c.zoom;
            EXPECT_NEAR(mapping.PixelY(y), pixel, 1e-9) << c.zoom;
            // A distance takes no scroll off, either way.
            EXPECT_NEAR(mapping.Pixels(mapping.Units(pixel)), pixel, 1e-9) << c.zoom;
        }
        // The drawing's corner at the scroll shows at the area's corner.
        EXPECT_EQ(mapping.PixelX(c.scroll_x), 0.0);
        EXPECT_EQ(mapping.PixelY(c.scroll_y), 0.0);
    }
}

TEST(PixelMapping, AZoomThatIsNoNumberAboveZeroMapsNoDistance) {
    for (const float zoom : {0.0f, -4.0f, std::numeric_limits<float>::quiet_NaN()}) {
        View view;
        view.Zoom = zoom;
        view.ScrollX = 12;
        EXPECT_EQ(PixelMapping(view).Units(100.0), 0.0) << zoom;
        EXPECT_EQ(PixelMapping(view).UnitX(100.0), 12.0) << zoom;
        EXPECT_EQ(PixelMapping(zoom).Units(-1.0), 0.0) << zoom;
    }
}

TEST(PixelMapping, AZoomAloneMapsDistancesWithoutAScroll) {
    const PixelMapping at_two(2.0f);
    EXPECT_EQ(at_two.UnitX(10.0), 5.0);
    EXPECT_EQ(at_two.PixelY(5.0), 10.0);
}

}  // namespace
