#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <random>
#include <string>
#include <vector>

#include "canvas/headless_host.h"
#include "diff/comparison.h"
#include "qt_canvas/qpainter_canvas.h"
#include "render/zoom_step.h"
#include "scene/scene_redraw.h"
#include "test_support.h"

namespace {

using DiffPixelsTest = CoreTest;

// One line of a drawing, and the same figure written otherwise where the pixels stay.
struct Figure {
    std::string line;
    std::string same_pixels;
};

int Coordinate(std::mt19937& random) {
    return static_cast<int>(random() % 60);
}

Figure RandomFigure(std::mt19937& random) {
    const int a = Coordinate(random), b = Coordinate(random), c = Coordinate(random),
              d = Coordinate(random), e = Coordinate(random), f = Coordinate(random);
    const auto s = [](int v) { return std::to_string(v); };
    switch (random() % 8) {
        case 0:
            return {"LI " + s(a) + ' ' + s(b) + ' ' + s(c) + ' ' + s(d),
                    "LI " + s(c) + ' ' + s(d) + ' ' + s(a) + ' ' + s(b)};
        case 1:
            return {"RV " + s(a) + ' ' + s(b) + ' ' + s(c) + ' ' + s(d),
                    "RV " + s(c) + ' ' + s(b) + ' ' + s(a) + ' ' + s(d)};
        case 2:
            return {"EP " + s(a) + ' ' + s(b) + ' ' + s(c) + ' ' + s(d),
                    "EP " + s(c) + ' ' + s(d) + ' ' + s(a) + ' ' + s(b)};
        case 3:
            return {"PV " + s(a) + ' ' + s(b) + ' ' + s(c) + ' ' + s(d) + ' ' + s(e) + ' ' + s(f) +
                        " 0 0",
                    "PV " + s(c) + ' ' + s(d) + ' ' + s(e) + ' ' + s(f) + ' ' + s(a) + ' ' + s(b) +
                        " 9 9"};
        case 4:
            return {"TE " + s(a) + ' ' + s(b) + " caf\xe9",
                    "TE " + s(a) + ' ' + s(b) + " caf\xc3\xa9"};
        case 5:
            return {"SA " + s(a) + ' ' + s(b), "SA " + s(a) + ' ' + s(b)};
        case 6:
            return {"BE " + s(a) + ' ' + s(b) + ' ' + s(c) + ' ' + s(d) + ' ' + s(e) + ' ' + s(f) +
                        ' ' + s(b) + ' ' + s(a),
                    "BE " + s(a) + ' ' + s(b) + ' ' + s(c) + ' ' + s(d) + ' ' + s(e) + ' ' + s(f) +
                        ' ' + s(b) + ' ' + s(a)};
        default:
            return {"RV " + s(a) + ' ' + s(b) + ' ' + s(a) + ' ' + s(d),  // draws nothing
                    "; nothing"};
    }
}

// The drawing at a few zooms, in one frame for both sides.
std::vector<QImage> Pixels(const Drawing& drawing) {
    std::vector<QImage> pictures;
    for (const char* steps : {"", "--", "+"}) {
        View view;
        for (const char* step = steps; *step != '\0'; ++step) {
            StepZoom(view, *step == '+' ? ZoomDirection::In : ZoomDirection::Out, '.');
        }
        QImage image(400, 300, QImage::Format_RGB32);
        QPainter painter(&image);
        QPainterCanvas canvas(QPainterCanvas::kScreenDefaults);
        canvas.Attach(&painter);
        HeadlessHost host(nullptr);
        host.AttachScreenImage(canvas, [&image] { image.fill(Qt::black); });
        RedrawAll(drawing, view, nullptr, host);
        canvas.Detach();
        painter.end();
        pictures.push_back(image);
    }
    return pictures;
}

// The exit status follows the pixels: random revisions of random drawings, each either written
// otherwise to the same pixels (other corners, other ends, another first vertex, another order,
// a figure drawn again, a text re-encoded, a figure that draws nothing) or changed in one
// number, are "the same picture" exactly when their pixels are at every zoom tried.
TEST_F(DiffPixelsTest, TheSamePictureExactlyWhenThePixelsAre) {
    std::mt19937 random(2026);
    MacroLibrarySource library((folder_ / "none.mcr").string());
    int same = 0;
    int different = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<Figure> figures;
        for (int i = 0, n = 2 + static_cast<int>(random() % 6); i < n; ++i) {
            figures.push_back(RandomFigure(random));
        }
        std::string before;
        std::vector<std::string> after_lines;
        for (const Figure& figure : figures) {
            before += figure.line + '\n';
            after_lines.push_back(random() % 2 == 0 ? figure.line : figure.same_pixels);
        }
        if (random() % 3 == 0) {
            after_lines.push_back(figures.front().line);  // drawn again
        }
        if (random() % 2 == 0) {
            // One number changed by one unit: at zoom 4 that moves pixels, unless the figure
            // draws nothing or is the same figure elsewhere.
            std::string& line = after_lines[random() % after_lines.size()];
            const std::size_t space = line.find(' ');
            if (space != std::string::npos && line[0] != ';') {
                line.insert(space + 1, "1");
            }
        }
        std::shuffle(after_lines.begin(), after_lines.end(), random);
        std::string after;
        for (const std::string& line : after_lines) {
            after += line + '\n';
        }
        const Result<ComparedDrawing> old_side =
            LoadComparedDrawing("old", WriteFile("old.obx", before).string(), library,
                                LineReader::Accept::RegularFiles);
        const Result<ComparedDrawing> new_side = LoadComparedDrawing(
            "new", WriteFile("new.obx", after).string(), library, LineReader::Accept::RegularFiles);
        ASSERT_TRUE(old_side && new_side);
        const bool said_same = CompareDrawings(old_side.Value(), new_side.Value()).SamePicture();
        const bool pixels_same =
            Pixels(old_side.Value().drawing) == Pixels(new_side.Value().drawing);
        EXPECT_EQ(said_same, pixels_same) << "before:\n" << before << "after:\n" << after;
        (pixels_same ? same : different) += 1;
    }
    // Both verdicts were put to the test.
    EXPECT_GE(same, 80);
    EXPECT_GE(different, 80);
}

}  // namespace
