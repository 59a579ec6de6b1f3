#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "app/form/paint_box.h"
#include "app/form/tfrm_main.h"
#include "app/form/zoom_box.h"
#include "window_fixture.h"

// Moving the view as a user does: the wheel, a drag, the zoom keys and the zoom box, the keyboard
// on the drawing area, a box zoomed to, and a distance measured over the picture.

namespace {

using ::testing::ElementsAre;

using WindowViewTest = WindowFixture;

using WindowViewTraceTest = TracedWindowFixture;

TEST_F(WindowViewTest, WheelAndDragMoveTheBars) {
    Wheel(-120, Qt::NoModifier);  // one notch towards the user: down
    EXPECT_EQ(window_->view.ScrollY, 3);
    EXPECT_EQ(window_->scrTopDown->value(), 3);
    Wheel(240, Qt::ShiftModifier);
    EXPECT_EQ(window_->view.ScrollX, -6);
    Wheel(60, Qt::ControlModifier);  // half a notch: nothing yet
    EXPECT_EQ(window_->view.Zoom, 4.0f);
    Wheel(60, Qt::ControlModifier);
    EXPECT_EQ(window_->view.Zoom, 6.0f);
    Wheel(-120, Qt::ControlModifier);
    EXPECT_EQ(window_->view.Zoom, 4.0f);

    // The picture follows the pointer: 40 pixels right at zoom 4 is 10 units to the left.
    Mouse(QEvent::MouseButtonPress, QPoint(100, 100), Qt::LeftButton);
    Mouse(QEvent::MouseMove, QPoint(140, 80), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, QPoint(140, 80), Qt::NoButton);
    EXPECT_EQ(window_->view.ScrollX, -16);
    EXPECT_EQ(window_->view.ScrollY, 8);
    EXPECT_EQ(window_->scrLeftRight->value(), -16);
}

// The drawing area has the keyboard from the start and after a click: arrows move the view a
// tenth of the area, Page Up and Down a page (with Shift across), Tab and Shift+Tab select the
// figures in drawing order, Enter opens the line, and Ctrl+Tab leaves the area.
TEST_F(WindowViewTest, TheKeyboardMovesTheView) {
    const QString path = Drawing("keys.obx", "LI 0 0 10 0\n; a remark\nLI 0 400 10 400\n");
    window_->OpenChosenFile(path);
    QApplication::setActiveWindow(window_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get(), kPatienceMilliseconds));
    EXPECT_EQ(QApplication::focusWidget(), window_->pbScreen);
    EXPECT_EQ(window_->pbScreen->focusPolicy(), Qt::StrongFocus);

    const struct {
        QKeyCombination keys;
        int32_t x;
        int32_t y;
    } moves[] = {
        {QKeyCombination(Qt::Key_Right), 13, 0},
        {QKeyCombination(Qt::Key_Down), 13, 8},
        {QKeyCombination(Qt::Key_PageDown), 13, 77},
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_PageDown), 130, 77},
        {QKeyCombination(Qt::ShiftModifier, Qt::Key_PageUp), 13, 77},
        {QKeyCombination(Qt::Key_PageUp), 13, 8},
        {QKeyCombination(Qt::Key_Up), 13, 0},
        {QKeyCombination(Qt::Key_Left), 0, 0},
    };
    for (const auto& move : moves) {
        QTest::keyClick(QApplication::focusWidget(), move.keys.key(),
                        move.keys.keyboardModifiers());
        EXPECT_EQ(window_->view.ScrollX, move.x);
        EXPECT_EQ(window_->view.ScrollY, move.y);
        EXPECT_EQ(window_->scrTopDown->value(), move.y);
    }

    // Tab: the figures in drawing order, the view brought to each; Shift+Tab back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(window_->StatusText(), "keys.obx:1: LI 0 0 10 0");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(window_->StatusText(), "keys.obx:3: LI 0 400 10 400");
    EXPECT_GT(window_->view.ScrollY, 300);  // it did not show: now it does
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(window_->StatusText(), "keys.obx:1: LI 0 0 10 0");
    EXPECT_EQ(QApplication::focusWidget(), window_->pbScreen);  // Tab stayed in the area

    // Enter opens the selected line in the editor.
    EXPECT_EQ(
        EditorOpens([] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }).second,
        "1");

    // Ctrl+Tab leaves the area; the arrows then move what has the focus, and a click on the
    // drawing gives it back the keyboard.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_NE(QApplication::focusWidget(), window_->pbScreen);
    window_->scrLeftRight->setFocus();
    const int32_t x = window_->view.ScrollX;
    QTest::keyClick(window_->scrLeftRight, Qt::Key_Right);
    EXPECT_EQ(window_->view.ScrollX, x + 1);
    QTest::mouseClick(window_->pbScreen, Qt::LeftButton, Qt::NoModifier, QPoint(400, 250));
    EXPECT_EQ(QApplication::focusWidget(), window_->pbScreen);
    // Enter with nothing selected says why.
    QTest::keyClick(window_->pbScreen, Qt::Key_Return);
    EXPECT_EQ(window_->StatusText(), "nothing is selected: click a figure first");
}

// The wheel zooms about the pointer and the zoom keys about the middle: the unit there stays
// there, and the top row's place follows every zoom, scroll and fit at once; Ctrl+0 goes back to
// the start view.
TEST_F(WindowViewTest, ZoomKeepsYourPlace) {
    window_->OpenChosenFile(Drawing("place.obx", "LI 0 0 200 0\nLI 0 0 0 100\n"));
    const auto unit_at = [this](QPointF at) {
        return QPointF(window_->view.ScrollX + at.x() / window_->view.Zoom,
                       window_->view.ScrollY + at.y() / window_->view.Zoom);
    };
    const QPointF pointer(300, 120);
    Mouse(QEvent::MouseMove, pointer.toPoint(), Qt::NoButton);
    EXPECT_EQ(Place(), "75, 30");
    const QPointF under = unit_at(pointer);
    for (const int delta : {120, 120, 120, -120, -120, -120, -120}) {
        QWheelEvent wheel(pointer, window_->pbScreen->mapToGlobal(pointer), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(window_->pbScreen, &wheel);
        EXPECT_NEAR(unit_at(pointer).x(), under.x(), 1.0) << window_->view.Zoom;
        EXPECT_NEAR(unit_at(pointer).y(), under.y(), 1.0) << window_->view.Zoom;
        EXPECT_EQ(window_->txtZoom->text().toStdString(), ZoomText(window_->view.Zoom, '.'));
        // The top row says the unit under the pointer as it is now.
        const QPointF now = unit_at(pointer);
        EXPECT_EQ(Place(), QString("%1, %2").arg(std::floor(now.x())).arg(std::floor(now.y())));
    }
    EXPECT_FLOAT_EQ(window_->view.Zoom, 4.0f / 1.5f);

    // The keys, plain or with Ctrl, keep the middle; the buttons step as they always have.
    const QPointF middle(521 / 2.0, 305 / 2.0);
    for (const QKeyCombination keys :
         {QKeyCombination(Qt::Key_Plus), QKeyCombination(Qt::ControlModifier, Qt::Key_Plus),
          QKeyCombination(Qt::Key_Minus), QKeyCombination(Qt::ControlModifier, Qt::Key_Minus)}) {
        const QPointF before = unit_at(middle);
        const float zoom = window_->view.Zoom;
        QTest::keyClick(window_->pbScreen, keys.key(), keys.keyboardModifiers());
        EXPECT_NE(window_->view.Zoom, zoom);
        EXPECT_NEAR(unit_at(middle).x(), before.x(), 1.0);
        EXPECT_NEAR(unit_at(middle).y(), before.y(), 1.0);
    }
    // A scroll moves what is under the pointer: the top row follows.
    window_->scrTopDown->setValue(window_->scrTopDown->value() + 10);
    const QPointF scrolled = unit_at(pointer);
    EXPECT_EQ(Place(),
              QString("%1, %2").arg(std::floor(scrolled.x())).arg(std::floor(scrolled.y())));

    QTest::keyClick(window_.get(), Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(window_->view.Zoom, 4.0f);
    EXPECT_EQ(window_->view.ScrollX, 0);
    EXPECT_EQ(window_->view.ScrollY, 0);
    EXPECT_EQ(window_->scrTopDown->value(), 0);
    EXPECT_EQ(window_->txtZoom->text(), "4");
    EXPECT_EQ(Place(), "75, 30");
    QTest::mouseClick(window_->btnZoomPlus, Qt::LeftButton);
    EXPECT_EQ(window_->view.ScrollX, 0);  // the button: about the top left corner
    EXPECT_EQ(Place(), "50, 20");
}

// The zoom box says the zoom from the start; a factor typed and Enter applies it about the
// middle, what is no factor is refused, and Esc puts the zoom back.
TEST_F(WindowViewTest, TheZoomBoxTellsTheTruth) {
    EXPECT_EQ(window_->txtZoom->text(), "4");
    const auto type = [this](const QString& text, Qt::Key end) {
        window_->txtZoom->setFocus();
        window_->txtZoom->selectAll();
        QTest::keyClicks(window_->txtZoom, text);
        QTest::keyClick(window_->txtZoom, end);
    };
    type("2", Qt::Key_Return);
    EXPECT_EQ(window_->view.Zoom, 2.0f);
    EXPECT_EQ(window_->txtZoom->text(), "2");
    // The middle stayed: 260 pixels were 65 units, now they are 130.
    EXPECT_EQ(window_->view.ScrollX, 65 - 130);
    EXPECT_EQ(window_->scrLeftRight->value(), 65 - 130);
    EXPECT_TRUE(window_->pbScreen->hasFocus());  // back to the drawing

    type("abc", Qt::Key_Return);
    EXPECT_EQ(window_->view.Zoom, 2.0f);
    EXPECT_EQ(window_->txtZoom->text(), "2");
    EXPECT_EQ(window_->StatusText(),
              "\"abc\" is no zoom factor: type a number above 0, such as 2.5");
    type("0", Qt::Key_Enter);
    EXPECT_EQ(window_->view.Zoom, 2.0f);

    type("7", Qt::Key_Escape);
    EXPECT_EQ(window_->txtZoom->text(), "2");
    EXPECT_EQ(window_->view.Zoom, 2.0f);
    type("1e30", Qt::Key_Return);  // beyond what the view draws: as far as it goes
    EXPECT_EQ(window_->view.Zoom, 1e6f);
    EXPECT_EQ(window_->txtZoom->text(), "1000000");
}

// A right drag draws a box and zooms to it; Shift with a left drag measures, in drawing units,
// with the line drawn over the picture until Esc; Home fits the whole drawing.
TEST_F(WindowViewTest, ZoomToABoxMeasureAndFit) {
    const QString path = Drawing("measure.obx", "LI 0 0 100 0\nLI 0 0 0 60\n");
    window_->OpenChosenFile(path);
    const auto send = [this](QEvent::Type type, QPointF at, Qt::MouseButton button,
                             Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
        QMouseEvent event(type, at, window_->pbScreen->mapToGlobal(at), button, buttons, modifiers);
        QCoreApplication::sendEvent(window_->pbScreen, &event);
    };
    // Shift and a left drag from (0, 0) to (30, 40) units at zoom 4.
    send(QEvent::MouseButtonPress, {0, 0}, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    send(QEvent::MouseMove, {120, 160}, Qt::NoButton, Qt::LeftButton, Qt::ShiftModifier);
    send(QEvent::MouseButtonRelease, {120, 160}, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
    EXPECT_EQ(window_->StatusText(), "dx 30, dy 40, length 50");
    EXPECT_EQ(window_->view.ScrollX, 0);  // a measurement moves nothing
    QTest::keyClick(window_.get(), Qt::Key_Escape);
    EXPECT_TRUE(window_->StatusText().isEmpty());

    // A right drag over 10 by 10 units zooms until they fill the drawing area.
    send(QEvent::MouseButtonPress, {40, 40}, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    send(QEvent::MouseMove, {80, 80}, Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    send(QEvent::MouseButtonRelease, {80, 80}, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_NEAR(window_->view.Zoom, 4.0f * 305.0f / 40.0f, 0.5f);

    QTest::keyClick(window_.get(), Qt::Key_Home);
    // 100 by 60 units in 521 by 305 pixels, with a margin.
    EXPECT_GT(window_->view.Zoom, 2.0f);
    EXPECT_LT(window_->view.Zoom, 4.5f);
    // Exactly fitted: the units the figures cover (101 by 61, the last ones included) fill the
    // tighter side to eight tenths, and their middle stands in the middle of the drawing area.
    // That zoom happens to be the start-up one: the centring below tells the two views apart.
    const double width = window_->pbScreen->width();
    const double height = window_->pbScreen->height();
    EXPECT_NEAR(window_->view.Zoom, 0.8 * std::min(width / 101.0, height / 61.0), 1e-4);
    const auto on_screen = [this](int32_t unit, int32_t scroll) {
        return static_cast<double>(unit - scroll) * window_->view.Zoom;
    };
    const double zoom = window_->view.Zoom;
    EXPECT_NEAR(on_screen(50, window_->view.ScrollX), width / 2, zoom);
    EXPECT_NEAR(on_screen(30, window_->view.ScrollY), height / 2, zoom);
    EXPECT_GE(on_screen(0, window_->view.ScrollX), 0);
    EXPECT_LE(on_screen(100, window_->view.ScrollX), width);
    EXPECT_GE(on_screen(0, window_->view.ScrollY), 0);
    EXPECT_LE(on_screen(60, window_->view.ScrollY), height);
}

// A measurement's ends snap to the nearest point a figure is drawn through within 4 pixels;
// with Alt held they do not; both ends are marked until Esc.
TEST_F(WindowViewTest, MeasureSnapsToFiguresAndMarksItsEnds) {
    window_->OpenChosenFile(Drawing("snap.obx", "LI 0 0 100 0\nLI 40 30 60 30\n"));
    const auto drag = [this](QPointF from, QPointF to, Qt::KeyboardModifiers modifiers) {
        const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButton button,
                              Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, window_->pbScreen->mapToGlobal(at), button, buttons,
                              modifiers);
            QCoreApplication::sendEvent(window_->pbScreen, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    };
    const auto marked = [this] {
        int found = 0;
        const QImage& image = window_->ScreenImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                found += (image.pixel(x, y) & 0xffffff) == 0x00d0ff ? 1 : 0;
            }
        }
        return found;
    };
    // (40, 30) is at pixel (160, 120): 3.6 pixels away snaps, Alt keeps the unit under the
    // pointer, 5 pixels away is out of reach.
    drag({1, 1}, {163, 118}, Qt::ShiftModifier);
    EXPECT_EQ(window_->StatusText(), "dx 40, dy 30, length 50");
    EXPECT_GT(marked(), 0);
    drag({1, 1}, {163, 118}, Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(window_->StatusText(), "dx 40, dy 29, length 49.41");
    drag({1, 1}, {165, 120}, Qt::ShiftModifier);
    EXPECT_EQ(window_->StatusText(), "dx 41, dy 30, length 50.8");
    QTest::keyClick(window_.get(), Qt::Key_Escape);
    EXPECT_EQ(marked(), 0);
}

TEST_F(WindowViewTraceTest, ZoomButtonsStepShowAndRedraw) {
    Show();
    EXPECT_EQ(window_->txtZoom->text(), "4");
    window_->txtZoom->setText("10");  // the box is never read
    TakeTrace();
    const struct {
        QPushButton* TfrmMain::*button;
        const char* text;
        float printer_zoom;
    } steps[] = {
        {&TfrmMain::btnZoomPlus, "6", 30.0f},
        {&TfrmMain::btnZoomMinus, "4", 20.0f},
        {&TfrmMain::btnZoomMinus, "2.667", 13.333333969116211f},
        {&TfrmMain::btnZoomMinus, "1.778", 8.88888931274414f},
        {&TfrmMain::btnZoomPlus, "2.667", 13.333333969116211f},
    };
    for (const auto& step : steps) {
        QTest::mouseClick(window_.get()->*step.button, Qt::LeftButton);
        EXPECT_EQ(window_->txtZoom->text(), step.text);
        EXPECT_EQ(window_->view.PrinterZoom, step.printer_zoom);
        EXPECT_EQ(Count(TakeTrace(), "screen Repaint"), 1);
    }
    EXPECT_EQ(window_->view.ScrollX, 0);

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTest::mouseClick(window_->btnZoomPlus, Qt::LeftButton);
    EXPECT_EQ(window_->txtZoom->text(), "4");
    QTest::mouseClick(window_->btnZoomMinus, Qt::LeftButton);
    EXPECT_EQ(window_->txtZoom->text(), "2,667");
}

TEST_F(WindowViewTraceTest, ScrollBarsMoveThePictureOnChangesOnly) {
    WriteFile("line.obx", "LI 0 0 10 0\n");
    Show();
    TestDialogs().next_file = QString::fromStdString((folder_ / "line.obx").string());
    window_->btnLoadClick(nullptr);
    TakeTrace();

    window_->scrLeftRight->setValue(-1000);
    EXPECT_EQ(window_->view.ScrollX, -1000);
    EXPECT_THAT(TakeFigures(), ElementsAre("screen MoveTo 4000 0", "screen LineTo 4040 0"));
    window_->scrLeftRight->triggerAction(QAbstractSlider::SliderSingleStepSub);  // at its end
    EXPECT_THAT(TakeTrace(), ElementsAre());

    window_->scrTopDown->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(window_->view.ScrollY, 100);
    EXPECT_THAT(TakeFigures(), ElementsAre("screen MoveTo 4000 -400", "screen LineTo 4040 -400"));
    window_->scrTopDown->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(window_->view.ScrollY, 101);
}

}  // namespace
