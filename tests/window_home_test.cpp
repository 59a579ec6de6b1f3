#include <QAction>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <string>

#include "app/form/paint_box.h"
#include "app/form/tfrm_main.h"
#include "app/view/drawing_fit.h"
#include "scene/drawing_loader.h"
#include "scripted_dialogs.h"
#include "test_support.h"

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
