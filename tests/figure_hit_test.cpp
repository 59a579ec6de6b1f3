#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macro/drawing_figures.h"
#include "scene/drawing_loader.h"
#include "scene/figure_hit.h"
#include "test_support.h"

namespace {

using FigureHitTest = CoreTest;

// Every text cell 6 pixels a character wide and 10 high, whatever its font: enough to place it.
TextCell FixedCell(std::string_view text, int32_t) {
    return {6.0 * static_cast<double>(text.size()), 10.0};
}

// What a click at a point of the drawing area finds, at the start-up view (4 pixels per unit):
// outlines within 4 pixels, filled figures anywhere inside, texts anywhere in their cell, the
// last drawn first, and figures of placements as well as primitives.
TEST_F(FigureHitTest, TheFiguresUnderAPointLastDrawnFirst) {
    WriteLibrary("[1]\nRV 90 90 110 110\n");
    const Result<Drawing> loaded = LoadDrawing(WriteFile("hit.obx",
                                                         "LI 0 10 50 10\n"           // line 1
                                                         "RV 0 20 20 40\n"           // line 2
                                                         "RP 30 20 50 40\n"          // line 3
                                                         "EV 60 0 100 40\n"          // line 4
                                                         "EP 110 0 130 20\n"         // line 5
                                                         "PP 0 50 20 50 0 70 0 0\n"  // line 6
                                                         "TE 40 50 label\n"          // line 7
                                                         "SA 80 60\n"                // line 8
                                                         "BE 100 50 110 40 120 60 130 50\n"  // 9
                                                         "LI 30 30 50 30\n"     // line 10
                                                         "MC 200 200 0 0 1\n")  // line 11
                                                   .string());
    ASSERT_TRUE(loaded);
    const DrawingFigures figures(loaded.Value(), library_->Reading(), library_->Path());
    const View view;
    const auto lines_at = [&](double x, double y) {
        std::vector<int32_t> lines;
        for (const std::size_t index : FiguresAt(figures.All(), view, x, y, 4.0, FixedCell)) {
            lines.push_back(figures.All()[index].line);
        }
        return lines;
    };
    const struct {
        const char* name;
        double x, y;
        std::vector<int32_t> lines;
    } cases[] = {
        {"on a line", 100, 40, {1}},
        {"3 pixels off a line", 100, 43, {1}},
        {"5 pixels off a line", 100, 45, {}},
        {"on an empty box's edge", 40, 81, {2}},
        {"inside an empty box", 40, 120, {}},
        {"inside a filled box", 150, 110, {3}},
        {"on an empty ellipse's outline", 240, 80, {4}},
        {"inside an empty ellipse", 320, 80, {}},
        {"inside a filled ellipse", 480, 40, {5}},
        {"inside a filled triangle", 10, 210, {6}},
        {"in a text's cell", 175, 205, {7}},
        {"on a dot", 320, 240, {8}},
        {"on a curve's end", 400, 200, {9}},
        {"a line over a filled box: the last drawn first", 160, 120, {10, 3}},
        {"a placement's figure, at the placement's line", 760, 800, {11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lines_at(c.x, c.y), c.lines);
    }
    // The library's line of a placement's figure is known too.
    const std::vector<std::size_t> placed =
        FiguresAt(figures.All(), view, 760, 800, 4.0, FixedCell);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(figures.All()[placed[0]].library_line, 2);
}

}  // namespace
