#include <QLineEdit>
#include <QLocale>
#include <QString>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "app/form/zoom_box.h"
#include "app/inspection/inspection.h"
#include "app/review/comparison_review.h"
#include "app/view/going_to.h"
#include "app/view/text_index.h"
#include "app/view/viewport.h"
#include "qt_canvas/bounds_canvas.h"
#include "render/primitive_renderer.h"
#include "scene/drawing_extent.h"
#include "scene/drawing_loader.h"
#include "test_support.h"

// The window's parts without a window: the viewport's geometry, what the inspection holds across
// readings, and the review's walk through the changes.

namespace {

UnitBox Box(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    return UnitBox{left, top, right, bottom};
}

TEST(Viewport, PixelsAndUnitsGoBothWaysAtEveryZoom) {
    const struct {
        float zoom;
        int scroll_x;
        int scroll_y;
    } cases[] = {
        {static_cast<float>(std::pow(1.5, -3)), 0, 0},  // three steps out
        {4.0f, 0, 0},                                   // the start-up view
        {13.5f, -250, 40},                              // three steps in, scrolled
        {4.0f, 1000, -1000},                            // at the ends of the bars
    };
    for (const auto& c : cases) {
        Viewport viewport;
        viewport.SetArea(521, 305);
        viewport.view.Zoom = c.zoom;
        viewport.view.ScrollX = c.scroll_x;
        viewport.view.ScrollY = c.scroll_y;
        for (const UnitPoint pixel :
             {UnitPoint{0, 0}, UnitPoint{520.5, 304.5}, UnitPoint{7, 300}}) {
            const UnitPoint unit = viewport.UnitAt(pixel.x, pixel.y);
            EXPECT_NEAR(unit.x, c.scroll_x + pixel.x / c.zoom, 1e-9) << c.zoom;
            const UnitPoint back = viewport.PixelOf(unit);
            EXPECT_NEAR(back.x, pixel.x, 1e-6) << c.zoom;
            EXPECT_NEAR(back.y, pixel.y, 1e-6) << c.zoom;
            const UnitPoint whole = viewport.WholeUnitAt(pixel.x, pixel.y);
            EXPECT_EQ(whole.x, std::floor(unit.x));
            EXPECT_EQ(whole.y, std::floor(unit.y));
        }
    }
}

TEST(Viewport, CentresFitsAndZoomsToABox) {
    Viewport viewport;
    viewport.SetArea(521, 305);
    viewport.view.Zoom = 4.0f;
    // A box that fits is centred and shows whole.
    EXPECT_TRUE(viewport.CentreOn(Box(100, 100, 120, 110)));
    EXPECT_EQ(viewport.view.ScrollX, static_cast<int32_t>(std::floor(110 - 521 / 8.0)));
    EXPECT_TRUE(viewport.Shows(Box(100, 100, 120, 110)));
    // Beyond the scroll bars' reach: as near as they go, and it does not show.
    EXPECT_FALSE(viewport.CentreOn(Box(5000, 0, 5010, 10)));
    EXPECT_EQ(viewport.view.ScrollX, 1000);
    // Fitting takes the share of the area along the bounding side.
    viewport.Fit(Box(0, 0, 100, 10), 0.9);  // whole units: 101 of them across
    EXPECT_NEAR(viewport.view.Zoom, 0.9 * 521 / 101.0, 1e-5);
    EXPECT_TRUE(viewport.Shows(Box(0, 0, 100, 10)));
    EXPECT_FLOAT_EQ(viewport.view.PrinterZoom, viewport.view.Zoom * 5);
    // The units under a dragged box fill the area.
    viewport.view.Zoom = 4.0f;
    viewport.view.ScrollX = 0;
    viewport.view.ScrollY = 0;
    viewport.ZoomToPixels(40, 40, 80, 60);
    EXPECT_NEAR(viewport.view.Zoom, 4.0 * std::min(521 / 40.0, 305 / 20.0), 1e-4);
    // Centred as near as the whole units of the bars allow.
    const UnitPoint middle = viewport.UnitAt(521 / 2.0, 305 / 2.0);
    EXPECT_NEAR(middle.x, 15, 1.0);
    EXPECT_NEAR(middle.y, 12.5, 1.0);
    // A chosen zoom stays within what the view can draw.
    viewport.SetZoom(1e-30);
    EXPECT_GT(viewport.view.Zoom, 0.0f);
    viewport.SetZoom(1e30);
    EXPECT_TRUE(std::isfinite(viewport.view.Zoom));
}

// The wheel zooms about the pointer: the drawing unit under it stays under it, within the one
// unit the whole-unit scroll allows, notch after notch and back, wherever the pointer is.
TEST(Viewport, AZoomAboutAPointKeepsTheUnitUnderIt) {
    const struct {
        float zoom;
        ZoomDirection first;  // six notches this way, then six back
    } starts[] = {{4.0f, ZoomDirection::In}, {13.5f, ZoomDirection::Out}};
    const UnitPoint pointers[] = {{0, 0}, {520, 304}, {260.5, 152.5}, {13, 290}, {401, 17}};
    for (const auto& start : starts) {
        for (const UnitPoint pointer : pointers) {
            Viewport viewport;
            viewport.SetArea(521, 305);
            viewport.SetZoom(start.zoom);
            viewport.view.ScrollX = 100;
            viewport.view.ScrollY = -50;
            const UnitPoint under = viewport.UnitAt(pointer.x, pointer.y);
            const ZoomDirection back =
                start.first == ZoomDirection::In ? ZoomDirection::Out : ZoomDirection::In;
            for (int notch = 0; notch < 12; ++notch) {
                ASSERT_TRUE(viewport.StepZoomAbout(pointer, notch < 6 ? start.first : back));
                const UnitPoint now = viewport.UnitAt(pointer.x, pointer.y);
                EXPECT_LE(std::abs(now.x - under.x), 1.0) << pointer.x << " notch " << notch;
                EXPECT_LE(std::abs(now.y - under.y), 1.0) << pointer.y << " notch " << notch;
            }
            EXPECT_FLOAT_EQ(viewport.view.Zoom, start.zoom);
        }
    }
    // Where the scroll range ends, the view stops there.
    Viewport viewport;
    viewport.SetArea(521, 305);
    viewport.view.ScrollX = 1000;
    viewport.SetZoomAbout(0.01, {0, 0});
    EXPECT_EQ(viewport.view.ScrollX, 1000);
    viewport.SetZoomAbout(4.0, {520, 0});
    EXPECT_EQ(viewport.view.ScrollX, 1000);
}

// Going to a figure: within reach it is centred or revealed without a word; beyond it the view
// zooms out from the nearest place the range reaches until the figure shows, or shows the part it
// reaches of one past both ends; one wholly left of or above the range leaves the view as it was.
TEST(Viewport, AFigureGoneToShowsWhereverItLies) {
    const std::string beyond = " lies beyond where the scroll bars reach (-1000 to 1000)";
    const struct {
        UnitBox box;
        Placing placing;
        std::string said;
        bool shows;  // all of the box in the area afterwards
    } cases[] = {
        {Box(300, 200, 310, 210), Placing::Centred, "", true},
        {Box(1100, 1020, 1110, 1030), Placing::Centred, "", true},  // off-centre at the end
        {Box(0, 0, 50, 20), Placing::Revealed, "", true},
        {Box(5000, 5000, 5100, 5050), Placing::Centred,
         "it" + beyond + ": zoomed out to show it from the nearest place they reach", true},
        {Box(900, 40, 900, 40000), Placing::Revealed,
         "it" + beyond + ": zoomed out to show it from the nearest place they reach", true},
        // Larger than the area, its middle within reach: centred, a part showing, as before.
        {Box(-2147483648LL, 0, 2147483647LL, 0), Placing::Centred, "", false},
        {Box(-5000, 3000, 5000, 3000), Placing::Centred,
         "it" + beyond + ": zoomed out to show the part they reach", false},
        {Box(-4000, -4000, -3990, -3990), Placing::Centred,
         "it" + beyond + ", where no view can show it", false},
        {Box(-4000, 300, -3990, 310), Placing::AsPlaced,
         "it" + beyond + ", where no view can show it", false},
    };
    for (const auto& c : cases) {
        Viewport viewport;
        viewport.SetArea(521, 305);
        viewport.view.ScrollX = 10;
        viewport.view.ScrollY = 20;
        const View before = viewport.view;
        EXPECT_EQ(GoToBox(viewport, c.box, c.placing, "it"), c.said) << c.box.left;
        EXPECT_EQ(viewport.Shows(c.box), c.shows) << c.box.left;
        if (c.said.ends_with("show it")) {
            EXPECT_EQ(viewport.view.Zoom, before.Zoom);
            EXPECT_EQ(viewport.view.ScrollX, before.ScrollX);
            EXPECT_EQ(viewport.view.ScrollY, before.ScrollY);
        } else if (!c.said.empty()) {
            EXPECT_LT(viewport.view.Zoom, before.Zoom) << c.box.left;
            EXPECT_TRUE(viewport.ShowsPart(c.box)) << c.box.left;
        } else {
            EXPECT_EQ(viewport.view.Zoom, before.Zoom) << c.box.left;
        }
    }
}

// A zoom step in about a pixel whose unit the scroll range cannot keep there is not taken when it
// would carry the unit out of the area, and says so; one that keeps it in the area is taken, and
// a step out always is.
TEST(Viewport, AZoomInAboutAPointBeyondTheReachKeepsItInView) {
    Viewport viewport;
    viewport.SetArea(521, 305);
    viewport.SetZoom(0.1);
    viewport.view.ScrollX = 1000;
    viewport.view.ScrollY = 1000;
    bool beyond_reach = false;
    // Near the right edge: the unit there, past 1000, would leave the area at 1.5 times the zoom.
    EXPECT_FALSE(viewport.StepZoomAbout({500, 100}, ZoomDirection::In, &beyond_reach));
    EXPECT_TRUE(beyond_reach);
    EXPECT_FLOAT_EQ(viewport.view.Zoom, 0.1f);
    EXPECT_EQ(viewport.view.ScrollX, 1000);
    // Near the corner the range ends at: it moves, but stays in the area.
    EXPECT_TRUE(viewport.StepZoomAbout({100, 100}, ZoomDirection::In, &beyond_reach));
    EXPECT_FALSE(beyond_reach);
    EXPECT_TRUE(viewport.ShowsPart(Box(1000 + 1000, 1000 + 1000, 1000 + 1000, 1000 + 1000)));
    EXPECT_TRUE(viewport.StepZoomAbout({500, 100}, ZoomDirection::Out, &beyond_reach));
    EXPECT_FALSE(beyond_reach);
}

// The keys' steps: a tenth of the area, a page less a tenth, at least a unit, within the range;
// the start view; a zoom step about the middle.
TEST(Viewport, TheKeysStepTheView) {
    Viewport viewport;
    viewport.SetArea(521, 305);
    const struct {
        Viewport::Step step;
        int32_t x;
        int32_t y;
    } steps[] = {
        {Viewport::Step::Right, 13, 0},     {Viewport::Step::Down, 13, 8},
        {Viewport::Step::PageDown, 13, 77}, {Viewport::Step::PageRight, 130, 77},
        {Viewport::Step::PageLeft, 13, 77}, {Viewport::Step::PageUp, 13, 8},
        {Viewport::Step::Up, 13, 0},        {Viewport::Step::Left, 0, 0},
        {Viewport::Step::Up, 0, -8},
    };
    for (const auto& s : steps) {
        viewport.Take(s.step);
        EXPECT_EQ(viewport.view.ScrollX, s.x);
        EXPECT_EQ(viewport.view.ScrollY, s.y);
    }
    viewport.SetZoom(1000.0);  // a tenth of the area is less than a unit: a unit
    viewport.Take(Viewport::Step::Right);
    EXPECT_EQ(viewport.view.ScrollX, 1);
    viewport.view.ScrollX = 1000;
    viewport.Take(Viewport::Step::Right);
    EXPECT_EQ(viewport.view.ScrollX, 1000);
    viewport.Take(Viewport::Step::Start);
    EXPECT_EQ(viewport.view.Zoom, 4.0f);
    EXPECT_EQ(viewport.view.ScrollX, 0);
    EXPECT_EQ(viewport.view.ScrollY, 0);
    const UnitPoint middle = viewport.UnitAt(260.5, 152.5);
    viewport.Take(Viewport::Step::ZoomIn);
    EXPECT_EQ(viewport.view.Zoom, 6.0f);
    EXPECT_NEAR(viewport.UnitAt(260.5, 152.5).x, middle.x, 1.0);
    EXPECT_NEAR(viewport.UnitAt(260.5, 152.5).y, middle.y, 1.0);
}

TEST(ZoomBox, ReadsAFactorAsThePersonWritesIt) {
    const struct {
        const char* typed;
        std::optional<double> zoom;
    } cases[] = {
        {"2", 2.0},  {" 2.5 ", 2.5}, {"0.125", 0.125}, {"1e3", 1000.0}, {"0", {}},  {"-3", {}},
        {"abc", {}}, {"", {}},       {"inf", {}},      {"nan", {}},     {"2x", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadZoom(QString::fromLatin1(c.typed)), c.zoom) << c.typed;
    }
    // A zoom too small for plain digits shows in three significant digits, and reads back.
    QLineEdit box;
    for (const auto& [zoom, shown] :
         {std::pair{1e-6f, "1E-6"}, std::pair{9.99e-7f, "9.99E-7"}, std::pair{2.5e-5f, "2.5E-5"},
          std::pair{1e-4f, "0.0001"}, std::pair{4.0f, "4"}}) {
        ShowZoom(box, zoom);
        EXPECT_EQ(box.text(), shown);
        EXPECT_NEAR(ReadZoom(box.text()).value_or(0.0), zoom, zoom * 0.01);
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ShowZoom(box, 9.99e-7f);
    EXPECT_EQ(box.text(), "9,99E-7");
    EXPECT_EQ(ReadZoom(QStringLiteral("2,5")), 2.5);
    EXPECT_EQ(ReadZoom(QStringLiteral("1.5")), 1.5);  // the C way is read too
    QLocale::setDefault(QLocale::c());
}

// A measuring canvas that counts the lines drawn through it.
class CountingBounds : public BoundsCanvas {
  public:
    void LineTo(int32_t x, int32_t y) override {
        ++lines;
        BoundsCanvas::LineTo(x, y);
    }
    int lines = 0;
};

// A large drawing's extent is measured at its edges alone, and is the extent measuring every
// figure gives: whatever figure lies at an edge, a line, a box, an ellipse, a curve or a text.
TEST(DrawingExtent, ALargeDrawingIsMeasuredAtItsEdgesAlone) {
    const auto shape = [](Figure figure, std::array<int32_t, 8> p, std::string_view text = {}) {
        return Shape{figure, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], text};
    };
    const Shape edges[] = {
        shape(Figure::Line, {4000, 10, 4000, 20}),
        shape(Figure::FilledRectangle, {-50, -60, -40, -30}),
        shape(Figure::EmptyEllipse, {100, 5000, 400, 5001}),
        shape(Figure::Bezier, {10, 10, 6000, -900, 20, 20, 30, 30}),
        shape(Figure::Text, {2000, 2000}, "a rather long text at the edge"),
        shape(Figure::Line, {200, 200, 200, 200}),  // nothing near an edge: inside
    };
    for (const Shape& edge : edges) {
        std::vector<LocatedFigure> figures;
        for (int i = 0; i < 10000; ++i) {
            figures.push_back({shape(Figure::Line, {i % 100 * 10, i / 100 * 10, i % 100 * 10 + 5,
                                                    i / 100 * 10 + 5}),
                               i + 1});
        }
        figures.push_back({edge, 10001});
        for (const float zoom : {0.01f, 0.25f, 4.0f}) {
            View view;
            view.Zoom = zoom;
            CountingBounds edges_alone;
            const std::optional<DrawingExtent> fast = ExtentOf(figures, view, edges_alone);
            BoundsCanvas every;
            const ShapeDrawer drawer(view, every, every, false);
            for (const LocatedFigure& figure : figures) {
                drawer.DrawPrimitive(figure.shape);
            }
            ASSERT_TRUE(fast && every.Extents());
            EXPECT_EQ(fast->pixels.left, every.Extents()->left) << zoom;
            EXPECT_EQ(fast->pixels.top, every.Extents()->top) << zoom;
            EXPECT_EQ(fast->pixels.right, every.Extents()->right) << zoom;
            EXPECT_EQ(fast->pixels.bottom, every.Extents()->bottom) << zoom;
            if (edge.figure == Figure::Line && zoom >= 0.25f) {
                EXPECT_LT(edges_alone.lines, 2000) << zoom;  // the edges, not the 10,000
            }
        }
    }
}

class InspectionTest : public CoreTest {
  protected:
    // The figures of a drawing as the window keeps them, read from a file of that text.
    const DrawingFigures& Read(const std::string& text) {
        const std::filesystem::path path = WriteFile("inspect.obx", text);
        drawing_ = LoadDrawing(path.string()).Value();
        figures_ = std::make_unique<DrawingFigures>(drawing_, library_->ReadingFor(drawing_),
                                                    library_->Path());
        return *figures_;
    }
    static TextCell Cell(std::string_view text, int32_t height) {
        return {static_cast<double>(text.size()) * height, static_cast<double>(height)};
    }
    std::unique_ptr<DrawingFigures> figures_;
};

// A find searches the texts as the window shows them, ignoring case, each text on its own: a
// match never runs from one text into the next, typed on or not.
TEST_F(InspectionTest, FindSearchesEachTextAsItShows) {
    const DrawingFigures& figures =
        Read("TE 0 0 ab\nTE 0 10 cd\nTE 0 20 Caf\xe9\nLI 0 0 1 1\nTE 0 30 ABCD\n");
    TextIndex index;
    const struct {
        QString query;
        std::vector<std::size_t> found;
    } cases[] = {
        {"bc", {4}},
        {"ab", {0, 4}},
        {QString::fromUtf8("CAFÉ"), {2}},
        {"d", {1, 4}},
        // A letter typed on looks in the texts that held what was typed before.
        {"cd", {1, 4}},
        {"bcd", {4}},
        {"dc", {}},
        {"", {}},
        {"abcd", {4}},
        {"abcde", {}},
        {"abc", {4}},
        // Typed on and taken back again.
        {"a", {0, 2, 4}},
        {"ab", {0, 4}},
        {"abd", {}},
        {"ab", {0, 4}},
        {"a", {0, 2, 4}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(index.Matching(figures, c.query), c.found) << c.query.toStdString();
    }
}

TEST_F(InspectionTest, ASelectionAndMatchesEndWithTheirReading) {
    WriteLibrary("[1] Dot\nRP 0 0 4 4\n");
    View view;  // zoom 4, scroll 0, 0
    Inspection inspection;
    const DrawingFigures& first = Read("LI 0 10 50 10\nTE 0 20 Amp\nMC 60 60 0 0 1\n");
    ASSERT_TRUE(inspection.SelectAt(first, view, 100, 40, 4, Cell));
    EXPECT_EQ(inspection.SelectionText(first, drawing_, "/x/inspect.obx"),
              "inspect.obx:1: LI 0 10 50 10");
    EXPECT_EQ(inspection.Find(first, drawing_, QStringLiteral("amp")), 1u);
    ASSERT_NE(inspection.GoToFound(first, 1), nullptr);
    EXPECT_EQ(inspection.FoundText(), "1 of 1");
    // The same reading followed again keeps what is held.
    EXPECT_FALSE(inspection.Follow(first));
    EXPECT_TRUE(inspection.HasSelection());
    // The file read again: its figures are others, however alike.
    const DrawingFigures& again = Read("LI 0 10 50 10\nTE 0 20 Amp\nMC 60 60 0 0 1\n");
    EXPECT_TRUE(inspection.Follow(again));
    EXPECT_FALSE(inspection.HasSelection());
    EXPECT_FALSE(inspection.HasMatches());
    EXPECT_EQ(inspection.Chosen(again), nullptr);
    EXPECT_TRUE(inspection.Overlay(again, 4.0f).Empty());
}

// The matches go round both ways: back from the first is the last, never a place before the
// first; a text edited and moved to another line is found at its new line once read again.
TEST_F(InspectionTest, FindGoesRoundAndFollowsAMovedText) {
    Inspection inspection;
    const DrawingFigures& first = Read("TE 0 0 lamp 1\nTE 0 10 fuse\nLI 0 0 1 1\nTE 0 20 lamp 2\n");
    ASSERT_EQ(inspection.Find(first, drawing_, QStringLiteral("lamp")), 2u);
    EXPECT_EQ(inspection.GoToFound(first, 1)->line, 1);
    EXPECT_EQ(inspection.GoToFound(first, -1)->line, 4);
    EXPECT_EQ(inspection.FoundText(), "2 of 2");
    EXPECT_EQ(inspection.GoToFound(first, 1)->line, 1);
    EXPECT_EQ(inspection.FoundText(), "1 of 2");

    const DrawingFigures& again = Read("TE 0 10 fuse\nLI 0 0 1 1\nTE 0 0 lamps 1\n");
    ASSERT_EQ(inspection.Find(again, drawing_, QStringLiteral("lamp")), 1u);
    EXPECT_EQ(inspection.GoToFound(again, -1)->line, 3);
    EXPECT_EQ(inspection.SelectionText(again, drawing_, "/x/inspect.obx"),
              "inspect.obx:3: TE 0 0 \"lamps 1\"");
}

TEST_F(InspectionTest, ClicksGoDownThroughFiguresAndFindNamesPlacements) {
    WriteLibrary("[7] Box\nRV 100 100 110 110\n");  // a body is drawn about 100, 100
    View view;
    Inspection inspection;
    const DrawingFigures& figures =
        Read("RP 0 0 20 20\nLI 0 5 20 5\nMC 40 0 0 0 7\nMC 80 0 0 0 7\nMC 120 0 0 0 3\n");
    // Two figures under one place: the last drawn first, then the one under it, then round.
    ASSERT_TRUE(inspection.SelectAt(figures, view, 40, 20, 4, Cell));
    EXPECT_EQ(inspection.Chosen(figures)->line, 2);
    ASSERT_TRUE(inspection.SelectAt(figures, view, 40, 20, 4, Cell));
    EXPECT_EQ(inspection.Chosen(figures)->line, 1);
    ASSERT_TRUE(inspection.SelectAt(figures, view, 40, 20, 4, Cell));
    EXPECT_EQ(inspection.Chosen(figures)->line, 2);
    // Nowhere: the selection goes.
    EXPECT_FALSE(inspection.SelectAt(figures, view, 500, 300, 4, Cell));
    EXPECT_FALSE(inspection.HasSelection());
    // #N: each placement of macro N once; a macro the library lacks places nothing.
    EXPECT_EQ(inspection.Find(figures, drawing_, QStringLiteral("#7")), 2u);
    EXPECT_EQ(inspection.Find(figures, drawing_, QStringLiteral("#3")), 0u);
    EXPECT_EQ(inspection.Find(figures, drawing_, QStringLiteral("#x")), 0u);
    // A line's figures, with their box.
    const UnitBox box = inspection.SelectLine(figures, 4);
    EXPECT_EQ(box.left, 80);
    EXPECT_EQ(box.right, 90);
    EXPECT_TRUE(inspection.SelectLine(figures, 99).Empty());
    // A measurement in whole units.
    inspection.Measure({0, 0}, {3, 4});
    EXPECT_EQ(inspection.MeasureText(), "dx 3, dy 4, length 5");
    EXPECT_TRUE(inspection.ClearMeasure());
    EXPECT_FALSE(inspection.ClearMeasure());
}

// Tab goes through the figures in drawing order and round; what draws nothing is passed over.
TEST_F(InspectionTest, TheNextFigureInDrawingOrder) {
    WriteLibrary("[1] Dot\nRP 0 0 4 4\n");
    Inspection inspection;
    const DrawingFigures& figures = Read("LI 0 0 10 0\nMC 20 20 0 0 9\nRP 0 5 5 9\nTE 0 20 A\n");
    std::vector<int32_t> lines;
    for (int i = 0; i < 4; ++i) {
        ASSERT_FALSE(inspection.SelectNext(figures, 1).Empty());
        lines.push_back(inspection.Chosen(figures)->line);
    }
    EXPECT_EQ(lines, (std::vector<int32_t>{1, 3, 4, 1}));
    ASSERT_FALSE(inspection.SelectNext(figures, -1).Empty());
    EXPECT_EQ(inspection.Chosen(figures)->line, 4);
    inspection.ClearSelection();
    ASSERT_FALSE(inspection.SelectNext(figures, -1).Empty());  // none chosen: from the end
    EXPECT_EQ(inspection.Chosen(figures)->line, 4);
    const DrawingFigures& empty = Read("");
    EXPECT_TRUE(inspection.SelectNext(empty, 1).Empty());
}

class ReviewTest : public CoreTest {
  protected:
    ComparedDrawing Side(const std::string& name, const std::string& text) {
        const std::string path = WriteFile(name, text).string();
        return LoadComparedDrawing(path, path, *library_, LineReader::Accept::RegularFiles).Value();
    }
};

TEST_F(ReviewTest, ChangesAreWalkedRoundAndSidesInTurn) {
    ComparisonReview review(WriteFile("old.obx", "").string());
    review.TakeSides(Side("old.obx", "LI 0 0 10 0\nLI 0 5 10 5\n"),
                     Side("new.obx", "LI 0 0 10 0\nLI 100 5 110 5\nRP 200 0 210 10\n"));
    EXPECT_EQ(review.Summary(), "3 changes: 1 removed, 2 added");
    std::vector<std::string> said;
    for (int i = 0; i < 4; ++i) {
        said.push_back(review.GoToChange(1, View{})->said.substr(0, 2));
    }
    // After the last comes the first again; before the first, the last.
    EXPECT_EQ(said, (std::vector<std::string>{"1/", "2/", "3/", "1/"}));
    EXPECT_EQ(review.GoToChange(-1, View{})->said.substr(0, 2), "3/");
    const UnitBox all = review.AllChanges(View{});
    EXPECT_EQ(all.left, 0);
    EXPECT_EQ(all.right, 210);
    EXPECT_EQ(review.ShowNextSide().substr(0, 17), "showing OLD alone");
    EXPECT_EQ(review.ShowNextSide().substr(0, 17), "showing NEW alone");
    EXPECT_EQ(review.ShowNextSide().substr(0, 12), "showing both");
    // Without OLD's new reading, its last reading stays and is said once.
    EXPECT_TRUE(review.OldUnreadable());
    EXPECT_FALSE(review.OldUnreadable());
    review.TakeSides(std::nullopt, Side("new.obx", "LI 0 0 10 0\nLI 0 5 10 5\n"));
    EXPECT_EQ(review.Summary(), "The two drawings draw the same picture");
    EXPECT_FALSE(review.GoToChange(1, View{}).has_value());
}

}  // namespace
