// A page is offered only the figures that can paint on it: what it leaves out would have drawn
// nothing, so every page's pixels are those of the whole drawing drawn on it.
#include "qt_canvas/figure_reach.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <fstream>

#include "canvas/canvas_filters.h"
#include "qt_canvas/qpainter_canvas.h"
#include "render/drawing_surfaces.h"
#include "scene/drawing_loader.h"
#include "scene/scene_redraw.h"

namespace {

// Figures on, across and just off the edges of a 120 x 80 page at each shift: texts whose cells
// reach in from outside, lines crossing the page, a box around it, curves and polygons.
constexpr const char* kDrawing =
    "TE 10 10 left\n"
    "TE -15 10 reaching in from the left side\n"
    "TE -60 40 a long text that reaches in from the left of the page at any zoom\n"
    "TE 20 -3 above\n"
    "LI -500 40 900 45\n"
    "LI 0 0 0 0\n"
    "RV -1000 -1000 2000 2000\n"
    "EP 100 60 160 90\n"
    "PP 130 70 200 75 140 120 0 0\n"
    "BE 119 0 150 -50 170 200 300 10\n"
    "SA 60 70\n"
    "TE 240 150 far off\n"
    "LI 2000 2000 2100 2100\n";

QImage Page(const DrawingFigures& figures, const View& view, int64_t dx, int64_t dy,
            const FigureReach* reach, std::size_t* offered) {
    QImage page(120, 80, QImage::Format_RGB32);
    page.fill(Qt::black);
    QPainter painter(&page);
    QPainterCanvas canvas(QPainterCanvas::kScreenDefaults);
    canvas.Attach(&painter);
    ShiftedCanvas shifted(canvas, dx, dy);
    CanvasSurfaces surfaces(shifted);
    if (reach != nullptr) {
        const std::vector<uint32_t> chosen = reach->Reaching(canvas, dx, dy);
        *offered = chosen.size();
        RedrawChosen(figures, chosen, view, surfaces);
    } else {
        RedrawAll(figures, view, surfaces);
    }
    canvas.Detach();
    return page;
}

TEST(FigureReach, APageLeavesOutOnlyFiguresThatDrawNothingOnIt) {
    QTemporaryDir folder;
    const std::string file = (folder.path() + "/edges.obx").toStdString();
    std::ofstream(file) << kDrawing;
    Result<Drawing> drawing = LoadDrawing(file);
    ASSERT_TRUE(drawing);
    const DrawingFigures figures(drawing.Value(), nullptr);
    const std::size_t all = figures.All().size();
    for (const float zoom : {1.0f, 0.5f, 3.0f}) {
        View view;
        view.Zoom = zoom;
        const FigureReach reach(figures, view);
        std::size_t fewest = all;
        for (const auto& [dx, dy] : std::initializer_list<std::pair<int64_t, int64_t>>{
                 {0, 0}, {-100, 0}, {-230, -140}, {60, 20}, {-2000, -2000}, {500, 500}}) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", page at " << dx << "," << dy);
            std::size_t offered = 0;
            EXPECT_EQ(Page(figures, view, dx, dy, &reach, &offered),
                      Page(figures, view, dx, dy, nullptr, nullptr));
            fewest = std::min(fewest, offered);
        }
        EXPECT_LT(fewest, all) << "some page is offered fewer figures than the drawing has";
    }
}

}  // namespace
