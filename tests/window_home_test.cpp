#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRect>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/form/paint_box.h"
#include "app/form/tfrm_main.h"
#include "app/view/drawing_fit.h"
#include "qt_canvas/bounds_canvas.h"
#include "scene/drawing_extent.h"
#include "scene/drawing_loader.h"
#include "scripted_dialogs.h"
#include "test_support.h"
#include "window_fixture.h"

// Home: it frames the whole drawing one way whatever the view before it, as the export tool's
// --fit does, draws once, and says so when the scroll bars cannot reach the drawing.

namespace {

using WindowHomeTraceTest = TracedWindowFixture;

using WindowHomeTest = WindowFixture;

// Home and each keystroke of a find change the view and the matches once and draw once, however
// large the drawing; the texts are searched as they show, ignoring case.
TEST_F(WindowHomeTraceTest, HomeAndAFindKeystrokeDrawOnce) {
    std::string macro = "[1]\n";
    for (int i = 0; i < 200; ++i) {
        macro += "LI " + std::to_string(i % 50) + " 0 " + std::to_string(i % 50) + " 40\n";
    }
    WriteLibrary(macro + "TE 0 50 Valve\n");
    std::string drawing;
    for (int i = 0; i < 40; ++i) {
        drawing +=
            "MC " + std::to_string(i % 8 * 100) + " " + std::to_string(i / 8 * 100) + " 0 0 1\n";
    }
    const std::filesystem::path path = WriteFile("big.obx", drawing + "TE 900 900 valves\n");
    Show();
    window_->OpenFile(path.string());
    TakeTrace();
    QTest::keyClick(window_.get(), Qt::Key_Home);
    EXPECT_EQ(Count(TakeTrace(), "screen Repaint"), 1);
    QTest::keyClick(window_.get(), Qt::Key_Home);  // the same view again: drawn once again
    EXPECT_EQ(Count(TakeTrace(), "screen Repaint"), 1);

    QTest::keyClick(window_.get(), Qt::Key_F, Qt::ControlModifier);
    auto* field = window_->findChild<QLineEdit*>("txtFind");
    ASSERT_NE(field, nullptr);
    TakeTrace();
    const struct {
        Qt::Key key;
        const char* said;
    } keystrokes[] = {
        {Qt::Key_V, "1 of 41"},  {Qt::Key_A, "1 of 41"},        {Qt::Key_L, "1 of 41"},
        {Qt::Key_V, "1 of 41"},  {Qt::Key_E, "1 of 41"},        {Qt::Key_S, "1 of 1"},
        {Qt::Key_X, "no match"}, {Qt::Key_Backspace, "1 of 1"},
    };
    for (const auto& k : keystrokes) {
        QTest::keyClick(field, k.key);
        EXPECT_EQ(Count(TakeTrace(), "screen Repaint"), 1) << field->text().toStdString();
        EXPECT_TRUE(window_->StatusText().startsWith(k.said))
            << window_->StatusText().toStdString();
    }
}

// Home on a drawing the scroll bars cannot reach shows what they reach and says so; a zoom too
// small for plain digits reads right in the zoom box.
TEST_F(WindowHomeTraceTest, HomeBeyondTheScrollRangeSaysSo) {
    Show();
    const struct {
        const char* drawing;
        const char* said;
        const char* zoom;
    } cases[] = {
        {"LI 0 0 100 50\n", "", nullptr},
        {"LI 5000 5000 5100 5050\n",
         "the drawing lies beyond where the scroll bars reach (-1000 to 1000): Home shows it "
         "from the nearest place they reach",
         nullptr},
        {"LI -2147483648 0 2147483647 0\n",
         "part of the drawing lies beyond where the scroll bars reach (-1000 to 1000): Home "
         "shows the part they reach",
         "1E-6"},
    };
    for (const auto& c : cases) {
        window_->OpenFile(WriteFile("far.obx", c.drawing).string());
        QTest::keyClick(window_.get(), Qt::Key_Home);
        EXPECT_EQ(window_->StatusText().toStdString(), c.said) << c.drawing;
        if (c.zoom != nullptr) {
            EXPECT_EQ(window_->txtZoom->text(), c.zoom);
        }
        // Something of the drawing shows.
        const QImage& image = window_->ScreenImage();
        bool lit = false;
        for (int y = 0; y < image.height() && !lit; ++y) {
            for (int x = 0; x < image.width() && !lit; ++x) {
                lit = (image.pixel(x, y) & 0xffffff) != 0;
            }
        }
        EXPECT_TRUE(lit) << c.drawing << " at zoom " << window_->txtZoom->text().toStdString()
                         << " scroll " << window_->view.ScrollX << "," << window_->view.ScrollY;
    }
    // Wholly left of and above where the bars end, no view shows any of it, and Home says so.
    window_->OpenFile(WriteFile("far.obx", "LI -5000 -5000 -4900 -4950\n").string());
    QTest::keyClick(window_.get(), Qt::Key_Home);
    EXPECT_EQ(window_->StatusText().toStdString(),
              "the drawing lies beyond where the scroll bars reach (-1000 to 1000), where no view "
              "can show it");
}

// Home and the export tool's --fit frame a drawing alike: after Home the window shows the whole
// extent, the tool's fitted picture at the window's view is exactly the window's pixels within
// it, and nothing lit lies outside it. A text at each edge reaches past its point by its cell.
TEST_F(WindowHomeTest, HomeAndTheFittedPictureCoverTheSameUnits) {
    const struct {
        const char* name;
        const char* drawing;
    } cases[] = {
        {"line", "LI 0 0 100 40\n"},
        {"dot", "SA 10 10\nSA 30 20\n"},
        {"empty ellipse", "EV 0 0 90 20\n"},
        {"filled ellipse", "EP 0 0 3 60\n"},
        {"empty rectangle", "RV 0 0 100 50\n"},
        {"filled rectangle", "RP 5 5 60 30\n"},
        {"empty triangle", "PV 0 0 100 3 0 6 0 0\n"},
        {"filled triangle", "PP 0 0 50 80 100 0 0 0\n"},
        {"curve", "BE 0 0 30 60 70 -60 100 0\n"},
        {"text alone", "TE 0 0 Ombrix\n"},
        {"text at the right edge", "RV 0 0 100 50\nTE 95 20 right edge\n"},
        {"text at the left edge", "RV 0 0 100 50\nTE -30 20 left\n"},
        {"text at the top edge", "RV 0 0 100 50\nTE 40 -4 top\n"},
        {"text at the bottom edge", "RV 0 0 100 50\nTE 40 49 bottom\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Drawing("fit.obx", c.drawing);
        window_->OpenChosenFile(path);
        QTest::keyClick(window_.get(), Qt::Key_Home);
        const View& view = window_->view;
        BoundsCanvas bounds;
        const std::optional<DrawingExtent> home = ExtentOf(window_->Figures().All(), view, bounds);
        ASSERT_TRUE(home.has_value());
        const PixelBox& box = home->pixels;
        const QImage shown = window_->ScreenImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_GE(box.left, 0);
        EXPECT_GE(box.top, 0);
        EXPECT_LE(box.right, shown.width());
        EXPECT_LE(box.bottom, shown.height());
        const QRect within(static_cast<int>(box.left), static_cast<int>(box.top),
                           static_cast<int>(box.right - box.left),
                           static_cast<int>(box.bottom - box.top));
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (!within.contains(x, y) && (shown.pixel(x, y) & 0xFFFFFFu) != 0) {
                    ADD_FAILURE() << "lit outside Home's box at " << x << "," << y;
                    y = shown.height();
                    break;
                }
            }
        }
        const std::string png = (folder_ / "fit.png").string();
        QProcess tool;
        tool.start(OMBRIX_RENDER_TOOL,
                   {path, "-o", QString::fromStdString(png), "--fit", "--margin", "0", "--scale",
                    QString::number(static_cast<double>(view.Zoom), 'g', 9), "--scroll",
                    QString::number(view.ScrollX) + "," + QString::number(view.ScrollY)});
        ASSERT_TRUE(tool.waitForFinished(kPatienceMilliseconds));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        const QImage fitted =
            QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(fitted.size(), within.size());
        EXPECT_TRUE(fitted == shown.copy(within));
        // In drawing units: the window's view shows the whole of Home's box.
        const UnitBox& units = home->units;
        EXPECT_GE(units.left, view.ScrollX);
        EXPECT_GE(units.top, view.ScrollY);
        EXPECT_LE(static_cast<double>(units.right + 1 - view.ScrollX) * view.Zoom,
                  shown.width() + 1.0);
        EXPECT_LE(static_cast<double>(units.bottom + 1 - view.ScrollY) * view.Zoom,
                  shown.height() + 1.0);
    }
}

// Home frames a drawing one way whatever the view before it, and the pointer's place follows
// every move of the view, a comparison's included.
TEST_F(WindowHomeTest, HomeFramesOneWayAndThePlaceFollowsEveryView) {
    // The example's texts and symbols: measured from another view, they once fitted otherwise.
    std::ifstream library(OMBRIX_EXAMPLES "/standard.mcr", std::ios::binary);
    WriteLibrary(std::string(std::istreambuf_iterator<char>(library), {}));
    window_->OpenChosenFile(QStringLiteral(OMBRIX_EXAMPLES "/symbols.obx"));
    const auto home_from = [this](const std::function<void()>& before) {
        before();
        QTest::keyClick(window_.get(), Qt::Key_Home);
        return std::tuple(window_->view.Zoom, window_->view.ScrollX, window_->view.ScrollY);
    };
    const auto first = home_from([] {});
    EXPECT_EQ(home_from([this] { window_->view = View{}; }), first);
    EXPECT_EQ(home_from([this] {
                  QTest::keyClick(window_.get(), Qt::Key_PageDown);
                  QTest::keyClick(window_.get(), Qt::Key_Right);
              }),
              first);
    EXPECT_EQ(home_from([this] {
                  QTest::keyClick(window_.get(), Qt::Key_Plus, Qt::ControlModifier);
                  QTest::keyClick(window_.get(), Qt::Key_Plus, Qt::ControlModifier);
              }),
              first);

    const QString old_path = Drawing("old.obx", "LI 0 10 50 10\nLI 600 500 650 500\n");
    const QString new_path = Drawing("new.obx", "LI 0 10 50 10\nLI 600 520 650 520\n");
    ASSERT_TRUE(window_->OpenComparison(old_path.toStdString(), new_path.toStdString()));
    // Zoomed in about the middle, past where the first change shows.
    for (int step = 0; step < 4; ++step) {
        QTest::keyClick(window_.get(), Qt::Key_Plus, Qt::ControlModifier);
    }
    Mouse(QEvent::MouseMove, QPoint(100, 100), Qt::NoButton);
    const QString before = Place();
    QTest::keyClick(window_.get(), Qt::Key_F7);  // the view goes to the first change
    const UnitPoint unit{window_->view.ScrollX + 100.0 / window_->view.Zoom,
                         window_->view.ScrollY + 100.0 / window_->view.Zoom};
    EXPECT_NE(Place(), before);
    EXPECT_EQ(Place(),
              QString::number(std::floor(unit.x)) + ", " + QString::number(std::floor(unit.y)));
}

}  // namespace

// Home frames the figures as they are at each press, as a fit measured afresh from the files frames
// them: its extent is kept between two presses, but never past a change of the figures (the
// drawing reopened, its library changed) or of the drawing area.

namespace {

// Home as its key runs it, whichever window has the keyboard.
void PressHome(TfrmMain& window) {
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->shortcut() == QKeySequence(Qt::Key_Home)) {
            action->trigger();
            return;
        }
    }
    ADD_FAILURE() << "no command runs at Home";
}

class HomeTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        TestDialogs().Reset();
    }

    // The view Home gives from the files as they are now, measured afresh in an area this size.
    View FreshHome(const std::string& drawing, const PaintBox& area) {
        MacroLibrarySource library((folder_ / "standard.mcr").string());
        Result<OpenedDrawing> opened = OpenDrawing(drawing, library);
        EXPECT_TRUE(opened.Ok()) << opened.Reason();
        if (!opened.Ok()) {
            return View{};
        }
        const DrawingFigures figures(opened.Value().drawing, opened.Value().library);
        Viewport fitted;
        fitted.SetArea(area.width(), area.height());
        EXPECT_TRUE(FitFigures(fitted, figures.All()).has_value());
        return fitted.view;
    }
};

void ExpectSameView(const View& shown, const View& fresh, const char* after) {
    EXPECT_EQ(shown.Zoom, fresh.Zoom) << after;
    EXPECT_EQ(shown.ScrollX, fresh.ScrollX) << after;
    EXPECT_EQ(shown.ScrollY, fresh.ScrollY) << after;
}

}  // namespace

TEST_F(HomeTest, HomeFramesTheFiguresAsTheyAreAtEachPress) {
    WriteLibrary("[1]\nLI 0 0 10 10\nTE 10 10 label\n");
    const std::string drawing = WriteFile("home.obx", "MC 0 0 0 0 1\nLI 0 0 5 5\n").string();
    TfrmMain window(TestDialogs(), (folder_ / "standard.mcr").string());
    window.show();
    QCoreApplication::processEvents();
    window.OpenFile(drawing);

    const struct {
        const char* change;
        std::function<void()> make;
    } steps[] = {
        {"the first press", [] {}},
        {"a zoom step", [&] { window.btnZoomPlus->click(); }},
        {"the library grown", [&] { WriteLibrary("[1]\nLI 0 0 400 120\nTE 400 120 label\n"); }},
        {"the drawing reopened with other figures",
         [&] {
             WriteFile("home.obx", "MC 0 0 0 0 1\nLI -300 -90 5 5\n");
             window.OpenFile(drawing);
         }},
        {"the window resized",
         [&] {
             window.resize(window.width() + 200, window.height() + 90);
             QCoreApplication::processEvents();
         }},
    };
    for (const auto& step : steps) {
        step.make();
        PressHome(window);
        ExpectSameView(window.view, FreshHome(drawing, *window.pbScreen), step.change);
    }
}
