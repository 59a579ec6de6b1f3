#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "app/view/kept_extents.h"
#include "qt_canvas/bounds_canvas.h"
#include "scene/drawing_loader.h"

// The extent Home frames, kept per expansion of the figures and per view: whatever is asked, in
// whatever order, it is what a measure of the figures at that view gives now.

namespace {

std::optional<std::tuple<int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t>>
Fields(const std::optional<DrawingExtent>& extent) {
    if (!extent) {
        return std::nullopt;
    }
    return std::tuple{extent->pixels.left,   extent->pixels.top,  extent->pixels.right,
                      extent->pixels.bottom, extent->units.left,  extent->units.top,
                      extent->units.right,   extent->units.bottom};
}

auto Measured(const DrawingFigures& figures, const View& view) {
    BoundsCanvas bounds;
    return Fields(ExtentOf(figures.All(), view, bounds));
}

View ViewAt(float zoom, int32_t x, int32_t y) {
    View view;
    view.Zoom = zoom;
    view.UpdatePrinterZoom();
    view.ScrollX = x;
    view.ScrollY = y;
    return view;
}

// A placed macro with a text, whose cell keeps its size in pixels as the zoom shrinks, so the
// extent in units differs at each zoom.
const std::shared_ptr<const MacroLibrary>& Library() {
    static const auto library = std::make_shared<const MacroLibrary>(
        MacroLibrary::FromBytes("[1]\nLI 0 0 40 20\nTE 40 20 a label\nEP 0 0 10 30\n"));
    return library;
}

}  // namespace

TEST(KeptExtentsTest, EachViewGivesWhatAMeasureThereGivesAskedInAnyOrder) {
    const Drawing drawing = ReadDrawingBytes("LI -5 -5 3 3\nMC 100 50 0 0 1\nMC 0 200 90 1 1\n");
    const DrawingFigures figures(drawing, Library());
    const View views[] = {ViewAt(4.0f, 0, 0), ViewAt(0.05f, 0, 0), ViewAt(37.5f, 10, -20),
                          ViewAt(0.7f, -300, 40), ViewAt(4.0f, 1, 0)};
    KeptExtents kept;
    for (int round = 0; round < 2; ++round) {
        for (const View& view : views) {
            EXPECT_EQ(Fields(kept.At(figures, view)), Measured(figures, view))
                << "round " << round << ", zoom " << view.Zoom << ", scroll " << view.ScrollX;
        }
    }
    // Nothing drawn shows nothing, and stays so.
    const Drawing empty = ReadDrawingBytes("");
    const DrawingFigures none(empty, nullptr);
    EXPECT_EQ(Fields(kept.At(none, views[0])), std::nullopt);
    EXPECT_EQ(Fields(kept.At(none, views[0])), std::nullopt);
}

// Other figures, a new expansion of the same drawing against another reading of its library, or
// figures no expansion made, are never given the extent kept for the figures before.
TEST(KeptExtentsTest, OtherFiguresAreMeasuredAnew) {
    const View view = ViewAt(4.0f, 0, 0);
    const Drawing small = ReadDrawingBytes("LI 0 0 10 10\n");
    const Drawing placed = ReadDrawingBytes("MC 0 0 0 0 1\n");
    const DrawingFigures first(small, nullptr);
    const DrawingFigures second(ReadDrawingBytes("LI 0 0 90 40\n"), nullptr);
    const DrawingFigures narrow(
        placed, std::make_shared<const MacroLibrary>(MacroLibrary::FromBytes("[1]\nLI 0 0 5 5\n")));
    const DrawingFigures wide(placed, std::make_shared<const MacroLibrary>(
                                          MacroLibrary::FromBytes("[1]\nLI 0 0 500 5\n")));
    KeptExtents kept;
    for (const DrawingFigures* figures : {&first, &second, &first, &narrow, &wide, &narrow}) {
        EXPECT_EQ(Fields(kept.At(*figures, view)), Measured(*figures, view));
    }
    DrawingFigures taken(small, nullptr);
    EXPECT_EQ(Fields(kept.At(taken, view)), Measured(taken, view));
    std::ignore = std::move(taken).TakeAll();
    EXPECT_EQ(taken.Expansion(), 0u);
    EXPECT_EQ(Fields(kept.At(taken, view)), std::nullopt);  // its figures are gone
    EXPECT_NE(first.Expansion(), second.Expansion());
    EXPECT_EQ(DrawingFigures(first).Expansion(), first.Expansion());
}
