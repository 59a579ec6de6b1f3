#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <string>
#include <vector>

#include "app/form/paint_box.h"
#include "app/form/tfrm_main.h"
#include "app/program/viewer_command_line.h"
#include "app/session/viewer_session.h"
#include "app/side_windows/findings_window.h"
#include "platform/byte_arguments.h"
#include "scripted_dialogs.h"
#include "window_fixture.h"

// Every figure gone to shows: a line named on the command line, a find's match, the next figure,
// a finding or a change that lies beyond where the scroll bars reach is zoomed out to from the
// nearest place they reach, as Home does, and the top row says so; one within reach is gone to
// as before, without a word. Zooming in about such a figure never carries it out of view.

namespace {

using WindowReachTest = WindowFixture;

// Near the origin, then far beyond the bars' reach on either side.
constexpr const char* kFarDrawing =
    "LI 0 0 100 50\n"                // 1
    "TE 10 10 near\n"                // 2
    "LI 5000 5000 5100 5050\n"       // 3
    "TE 5200 5200 faraway\n"         // 4
    "RV -4000 -4000 -3990 -3990\n";  // 5

const std::string kBeyond = " lies beyond where the scroll bars reach (-1000 to 1000)";
const std::string kZoomedOut =
    kBeyond + ": zoomed out to show it from the nearest place they reach";

UnitBox Box(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    return UnitBox{left, top, right, bottom};
}

bool Lit(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xffffff) != 0) {
                return true;
            }
        }
    }
    return false;
}

// Tab and Shift+Tab go to each figure in turn: the far ones are zoomed out to and said, the near
// ones come into view as before and the row says their line alone; one wholly left of and above
// the range, which no view shows, is said and the view stays.
TEST_F(WindowReachTest, TabReachesEveryFigureAndSaysWhenItZoomsOut) {
    window_->OpenFile(WriteFile("big.obx", kFarDrawing).string());
    Viewport& area = window_->Session().Area();
    const UnitBox none;
    const struct {
        Qt::KeyboardModifiers modifiers;
        UnitBox box;       // shown after the key; empty: not looked at
        std::string said;  // the whole row where it says the reach, else how it starts
    } steps[] = {
        {Qt::NoModifier, Box(0, 0, 100, 50), "big.obx:1: LI 0 0 100 50"},
        {Qt::NoModifier, none, "big.obx:2: TE 10 10"},
        {Qt::NoModifier, Box(5000, 5000, 5100, 5050), "the figure" + kZoomedOut},
        {Qt::ShiftModifier, none, "big.obx:2: TE 10 10"},
        {Qt::ShiftModifier, Box(0, 0, 100, 50), "big.obx:1: LI 0 0 100 50"},
        {Qt::ShiftModifier, none, "the figure" + kBeyond + ", where no view can show it"},
    };
    int index = 0;
    for (const auto& step : steps) {
        const View before = area.view;
        window_->pbScreen->setFocus();
        QTest::keyClick(window_->pbScreen, Qt::Key_Tab, step.modifiers);
        const std::string said = window_->StatusText().toStdString();
        const bool beyond = step.said.find(kBeyond) != std::string::npos;
        if (beyond) {
            EXPECT_EQ(said, step.said) << index;
        } else {
            EXPECT_THAT(said, testing::StartsWith(step.said)) << index;
        }
        if (!step.box.Empty()) {
            EXPECT_TRUE(area.Shows(step.box)) << index;
        }
        if (step.said.ends_with("show it")) {
            EXPECT_EQ(area.view.ScrollX, before.ScrollX) << index;
            EXPECT_EQ(area.view.Zoom, before.Zoom) << index;
        } else if (beyond) {
            EXPECT_LT(area.view.Zoom, before.Zoom) << index;
        }
        EXPECT_TRUE(Lit(window_->ScreenImage())) << index;
        if (beyond) {
            // The message gives way at the next key in the drawing area to the selection.
            QTest::keyClick(window_->pbScreen, Qt::Key_Shift);
            EXPECT_THAT(window_->StatusText().toStdString(), testing::StartsWith("big.obx:"));
        }
        ++index;
    }
}

// A line named on the command line (an editor's forward search), a find and a finding (F4) beyond
// the reach are zoomed out to and said; within reach, nothing is said of it.
TEST_F(WindowReachTest, ALineAFindAndAFindingReachTheirFigure) {
    const std::string path = WriteFile("big.obx", kFarDrawing).string();
    std::string problem;
    OpenFromCommandLine(*window_,
                        *ParseViewerCommandLine(ArgumentList("ombrix", {path + ":3"}), problem));
    Viewport& area = window_->Session().Area();
    EXPECT_EQ(window_->StatusText().toStdString(), "big.obx:3" + kZoomedOut);
    EXPECT_TRUE(area.Shows(Box(5000, 5000, 5100, 5050)));
    EXPECT_TRUE(TestDialogs().boxes.empty());  // forward search opens without the box

    // Within reach: centred, and the row says the line.
    window_->SelectLine(1);
    EXPECT_EQ(window_->StatusText().toStdString(), "big.obx:1: LI 0 0 100 50");
    EXPECT_TRUE(area.Shows(Box(0, 0, 100, 50)));

    // A find's match beyond the reach: its anchor comes into the area.
    area.Take(Viewport::Step::Start);
    QTest::keyClick(window_.get(), Qt::Key_F, Qt::ControlModifier);
    auto* field = window_->findChild<QLineEdit*>("txtFind");
    ASSERT_NE(field, nullptr);
    QTest::keyClicks(field, "faraway");
    EXPECT_EQ(window_->StatusText().toStdString(), "the match" + kZoomedOut);
    const UnitPoint anchor = area.PixelOf({5200, 5200});
    EXPECT_GE(anchor.x, 0);
    EXPECT_LE(anchor.x, area.Width());
    EXPECT_GE(anchor.y, 0);
    EXPECT_LE(anchor.y, area.Height());
    QTest::keyClick(field, Qt::Key_Escape);

    // A finding on a far line: a missing field, drawn to the fourth field's 0.
    const std::string findings =
        WriteFile("found.obx", "LI 0 0 10 10\nLI 6000 6000 6100\n").string();
    window_->OpenFile(findings);
    QTest::keyClick(window_.get(), Qt::Key_F4);
    auto* list = window_->findChild<FindingsWindow*>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Current(), 0);
    EXPECT_EQ(window_->StatusText().toStdString(), "found.obx:2" + kZoomedOut);
    EXPECT_TRUE(area.Shows(Box(6000, 0, 6100, 6000)));
}

// A change beyond the reach (F7) is zoomed out to and said; the view shows it.
TEST_F(WindowReachTest, AChangeBeyondTheReachIsZoomedOutTo) {
    const std::string old_path = WriteFile("old.obx", "LI 0 0 50 0\n").string();
    const std::string new_path =
        WriteFile("new.obx", "LI 0 0 50 0\nRP 7000 3000 7020 3020\n").string();
    ASSERT_TRUE(window_->OpenComparison(old_path, new_path));
    QTest::keyClick(window_.get(), Qt::Key_F7);
    EXPECT_EQ(window_->StatusText().toStdString(), "the change" + kZoomedOut);
    EXPECT_TRUE(window_->Session().Area().Shows(Box(7000, 3000, 7020, 3020)));
    EXPECT_TRUE(Lit(window_->ScreenImage()));
}

// After Home on a drawing beyond the reach, Ctrl with the wheel over the figure zooms in only as
// far as keeps it in view, and then says why it zooms no further; out it always goes. Over what
// the range can keep under the pointer, it zooms in as before.
TEST_F(WindowReachTest, TheWheelNeverCarriesAFigureBeyondTheReachOutOfView) {
    window_->OpenFile(
        WriteFile("far.obx", "LI 5000 5000 5100 5050\nLI 1000 1000 1010 1010\n").string());
    QTest::keyClick(window_.get(), Qt::Key_Home);
    Viewport& area = window_->Session().Area();
    const auto wheel_at = [&](UnitPoint unit, int delta) {
        const UnitPoint pixel = area.PixelOf(unit);
        const QPointF at(pixel.x, pixel.y);
        QWheelEvent wheel(at, window_->pbScreen->mapToGlobal(at), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window_->pbScreen, &wheel);
    };
    const UnitPoint middle{5050, 5025};
    ASSERT_TRUE(area.Shows(Box(5000, 5000, 5100, 5050)));
    const float fitted = area.view.Zoom;
    for (int notch = 0; notch < 4; ++notch) {
        wheel_at(middle, 120);
        EXPECT_TRUE(area.Shows(Box(5050, 5025, 5050, 5025))) << notch;
    }
    EXPECT_THAT(window_->StatusText().toStdString(), testing::StartsWith("no zoom in here"));
    wheel_at(middle, -120);
    EXPECT_LT(area.view.Zoom, fitted);
    // Over the line near the range's corner the wheel zooms in, and it stays under the pointer.
    const float before = area.view.Zoom;
    wheel_at({1005, 1005}, 120);
    EXPECT_GT(area.view.Zoom, before);
    EXPECT_TRUE(area.Shows(Box(1005, 1005, 1005, 1005)));
}

}  // namespace
