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

// The drawing at the view as the window draws it, or antialiased as a print job does.
QImage Picture(const Drawing& drawing, const View& view, const MacroLibrary* library, QSize size,
               bool antialias) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QPainterCanvas::Defaults defaults = QPainterCanvas::kScreenDefaults;
    defaults.antialias = antialias;
    QPainterCanvas canvas(defaults);
    canvas.Attach(&painter);
    HeadlessHost host(nullptr);
    host.AttachScreenImage(canvas, [&image] { image.fill(Qt::black); });
    RedrawAll(drawing, view, library, host);
    canvas.Detach();
    painter.end();
    return image;
}

// The drawing at a few zooms, in one frame for both sides.
std::vector<QImage> Pixels(const Drawing& drawing) {
    std::vector<QImage> pictures;
    for (const char* steps : {"", "--", "+"}) {
        View view;
        for (const char* step = steps; *step != '\0'; ++step) {
            StepZoom(view, *step == '+' ? ZoomDirection::In : ZoomDirection::Out, '.');
        }
        pictures.push_back(Picture(drawing, view, nullptr, QSize(400, 300), false));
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

// A line written from its other end, in each direction (a vertical one upwards too), draws the
// same pixels and is the same picture; one unit longer it is neither.
TEST_F(DiffPixelsTest, ALineFromItsOtherEndIsTheSamePicture) {
    MacroLibrarySource library((folder_ / "none.mcr").string());
    const struct {
        const char* line;
        const char* other;
        bool same;
    } cases[] = {
        {"LI 10 10 10 30", "LI 10 30 10 10", true}, {"LI 10 10 30 10", "LI 30 10 10 10", true},
        {"LI 10 10 30 30", "LI 30 30 10 10", true}, {"LI 10 30 30 10", "LI 30 10 10 30", true},
        {"LI 5 6 5 7", "LI 5 7 5 6", true},         {"LI 10 10 10 30", "LI 10 31 10 10", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " / " + c.other);
        const Result<ComparedDrawing> old_side =
            LoadComparedDrawing("old", WriteFile("old.obx", std::string(c.line) + '\n').string(),
                                library, LineReader::Accept::RegularFiles);
        const Result<ComparedDrawing> new_side =
            LoadComparedDrawing("new", WriteFile("new.obx", std::string(c.other) + '\n').string(),
                                library, LineReader::Accept::RegularFiles);
        ASSERT_TRUE(old_side && new_side);
        EXPECT_EQ(CompareDrawings(old_side.Value(), new_side.Value()).SamePicture(), c.same);
        EXPECT_EQ(Pixels(old_side.Value().drawing) == Pixels(new_side.Value().drawing), c.same);
    }
}

// The drawing at zooms from the least at which hiding is claimed to well above it, each view
// scrolled so that the figures under test lie in the picture: as the window and the export tool
// draw it, and antialiased, as a print job does.
std::vector<QImage> PixelsAtZooms(const Drawing& drawing, const MacroLibrary* library) {
    std::vector<QImage> pictures;
    const struct {
        float zoom;
        int32_t scroll;
        bool antialias;
    } views[] = {{1.0f, -10, false}, {1.5f, -10, false}, {2.25f, -3, false},
                 {4.0f, 0, false},   {7.3f, 5, false},   {17.0f, 12, false},
                 {1.0f, -10, true},  {2.25f, -3, true},  {5.0f, 2, true}};
    for (const auto& [zoom, scroll, antialias] : views) {
        View view;
        view.Zoom = zoom;
        view.UpdatePrinterZoom();
        view.ScrollX = scroll;
        view.ScrollY = scroll;
        pictures.push_back(Picture(drawing, view, library, QSize(640, 480), antialias));
    }
    return pictures;
}

// A figure one side alone draws inside a fill of its own draws nothing that shows: the pair is
// the same picture, said in a note naming the fill, exactly where the pixels agree at every zoom
// tried. One that touches the fill's edge, reaches out of it or comes near enough for its pen
// or antialiasing to show is a change, and where the pixels differ they must.
TEST_F(DiffPixelsTest, AFigureInsideAFillIsNoChangeAndNothingElseIs) {
    WriteLibrary("{ 1 plate\n[1] Plate\nRP 100 100 140 120\n");
    ASSERT_TRUE(library_->Reading());
    enum Verdict { kHidden, kShows, kChangedButMayNotShow };
    const struct {
        const char* fill;
        const char* figure;
        Verdict verdict;
    } cases[] = {
        // Inside each kind of fill, drawn after it (white on white) and before it.
        {"RP 10 10 50 30", "LI 20 20 30 20", kHidden},
        {"RP 10 10 50 30", "RV 20 18 40 22", kHidden},
        {"RP 0 0 60 40", "EV 15 10 45 30", kHidden},
        {"RP 0 0 60 40", "BE 10 10 50 10 10 30 50 30", kHidden},
        {"RP 0 0 60 40", "SA 30 20", kHidden},
        {"RP 0 0 80 40", "TE 20 15 R1", kHidden},
        {"RP 0 0 60 40", "PP 20 10 40 10 30 30", kHidden},
        {"EP 0 0 60 40", "LI 25 20 35 20", kHidden},
        {"EP 0 0 60 40", "RP 22 15 38 25", kHidden},
        {"PP 0 0 60 0 0 60", "LI 8 8 20 8", kHidden},
        {"PP 60 0 0 60 0 0", "SA 12 12", kHidden},
        // Touching or crossing an edge, partly outside, or outside.
        {"RP 10 10 50 30", "LI 5 20 30 20", kShows},
        {"RP 10 10 50 30", "LI 20 20 60 20", kShows},
        {"RP 10 10 50 30", "LI 20 30 40 30", kShows},
        {"EP 0 0 60 40", "LI 2 2 10 10", kShows},
        {"PP 0 0 60 0 0 60", "LI 30 30 50 50", kShows},
        {"RP 0 0 30 20", "TE 5 5 a text longer than its plate", kShows},
        {"RP 10 10 50 30", "RV 5 5 55 35", kShows},
        // On an edge, or near one: within the reach of a pen and antialiasing at the least zoom.
        {"RP 10 10 50 30", "LI 10 20 30 20", kChangedButMayNotShow},
        {"RP 10 10 50 30", "LI 20 12 30 12", kChangedButMayNotShow},
        {"EP 0 0 60 40", "SA 5 20", kChangedButMayNotShow},
        {"PP 0 0 60 0 0 60", "LI 28 29 29 28", kChangedButMayNotShow},
    };
    const std::string placed = "MC 10 10 0 0 1\n";
    for (const auto& c : cases) {
        for (const bool figure_first : {false, true}) {
            for (const bool fill_placed : {false, true}) {
                if (fill_placed && std::string(c.fill) != "RP 10 10 50 30") {
                    continue;  // the library's plate stands for that one fill
                }
                const std::string fill = fill_placed ? placed : std::string(c.fill) + "\n";
                const std::string figure = std::string(c.figure) + "\n";
                const std::string before = fill;
                const std::string after = figure_first ? figure + fill : fill + figure;
                const Result<ComparedDrawing> old_side =
                    LoadComparedDrawing("old", WriteFile("old.obx", before).string(), *library_,
                                        LineReader::Accept::RegularFiles);
                const Result<ComparedDrawing> new_side =
                    LoadComparedDrawing("new", WriteFile("new.obx", after).string(), *library_,
                                        LineReader::Accept::RegularFiles);
                ASSERT_TRUE(old_side && new_side);
                const Comparison comparison = CompareDrawings(old_side.Value(), new_side.Value());
                const std::vector<Change> changes =
                    DescribeChanges(comparison, old_side.Value(), new_side.Value());
                const bool pixels_same =
                    PixelsAtZooms(old_side.Value().drawing, old_side.Value().library.get()) ==
                    PixelsAtZooms(new_side.Value().drawing, new_side.Value().library.get());
                const std::string where = std::string(c.fill) + " / " + c.figure +
                                          (figure_first ? ", figure first" : "") +
                                          (fill_placed ? ", fill placed" : "");
                EXPECT_EQ(comparison.SamePicture(), c.verdict == kHidden) << where;
                if (comparison.SamePicture()) {
                    EXPECT_TRUE(pixels_same) << where;
                    ASSERT_EQ(changes.size(), 1u) << where;
                    EXPECT_EQ(changes[0].kind, Change::Kind::Note);
                    const std::string fill_line = figure_first ? "new:2" : "new:1";
                    EXPECT_NE(changes[0].what.find("draws nothing visible: inside the fill of " +
                                                   fill_line),
                              std::string::npos)
                        << changes[0].what;
                }
                if (c.verdict == kShows) {
                    EXPECT_FALSE(pixels_same) << where;
                }
            }
        }
    }
}

// The proof is conservative at random: a random figure added before or after a random fill, and
// said to draw nothing visible, leaves every pixel as it was at every zoom tried.
TEST_F(DiffPixelsTest, WhatIsSaidHiddenIsHiddenAtEveryZoomTried) {
    std::mt19937 random(31);
    const auto number = [&random](unsigned below) { return std::to_string(random() % below); };
    int hidden = 0;
    for (int round = 0; round < 300; ++round) {
        const std::string fills[] = {
            "RP " + number(20) + ' ' + number(20) + ' ' + std::to_string(40 + random() % 40) + ' ' +
                std::to_string(30 + random() % 40),
            "EP " + number(20) + ' ' + number(20) + ' ' + std::to_string(50 + random() % 30) + ' ' +
                std::to_string(40 + random() % 30),
            "PP " + number(10) + ' ' + number(10) + ' ' + std::to_string(60 + random() % 20) + ' ' +
                number(20) + ' ' + number(30) + ' ' + std::to_string(60 + random() % 20) + " 0 0",
        };
        const std::string& fill = fills[random() % 3];
        // Mostly where the fills are, so that many are hidden and some only just not.
        const auto x = [&] { return std::to_string(12 + random() % 40); };
        const auto y = [&] { return std::to_string(10 + random() % 30); };
        const std::string p = x() + ' ' + y() + ' ';
        const std::string q = x() + ' ' + y() + ' ';
        const std::string figures[] = {"LI " + p + q,
                                       "RV " + p + q,
                                       "EV " + p + q,
                                       "SA " + p,
                                       "TE " + p + "R" + number(9),
                                       "BE " + p + q + p + q};
        const std::string figure = figures[random() % 6];
        const std::string after =
            random() % 2 == 0 ? fill + '\n' + figure + '\n' : figure + '\n' + fill + '\n';
        MacroLibrarySource none((folder_ / "none.mcr").string());
        const Result<ComparedDrawing> old_side =
            LoadComparedDrawing("old", WriteFile("old.obx", fill + '\n').string(), none,
                                LineReader::Accept::RegularFiles);
        const Result<ComparedDrawing> new_side = LoadComparedDrawing(
            "new", WriteFile("new.obx", after).string(), none, LineReader::Accept::RegularFiles);
        ASSERT_TRUE(old_side && new_side);
        if (!CompareDrawings(old_side.Value(), new_side.Value()).SamePicture()) {
            continue;
        }
        ++hidden;
        EXPECT_EQ(PixelsAtZooms(old_side.Value().drawing, nullptr),
                  PixelsAtZooms(new_side.Value().drawing, nullptr))
            << after;
    }
    EXPECT_GE(hidden, 40);  // the proof was put to the test
}

}  // namespace
