#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <string>

#include "app/form/paint_box.h"
#include "app/form/tfrm_main.h"
#include "window_fixture.h"

// Selecting figures: a click names its line in the top row, a placement is selected as one thing,
// and a selection ends with the reading it was made of.

namespace {

using WindowSelectionTest = WindowFixture;

// The pointer's place shows in a place of its own whatever else the row says; what does not fit
// is left out at the end, so FILE:LINE and the command stay whole; a placed figure is named by
// its placement, the macro's header, and the library's line with the placed coordinates after.
TEST_F(WindowSelectionTest, TheTopRowTellsTheTruth) {
    WriteLibrary("[1] Resistor\nLI 0 0 1 1\nRV 95 98 105 102\n");
    const QString path = Drawing("row.obx", "LI 0 10 50 10\nMC 50 25 0 0 1\n");
    window_->OpenChosenFile(path);
    Mouse(QEvent::MouseMove, QPoint(30, 30), Qt::NoButton);
    QTest::mouseClick(window_->pbScreen, Qt::LeftButton, Qt::NoModifier, QPoint(100, 40));
    EXPECT_EQ(window_->StatusText(), "row.obx:1: LI 0 10 50 10");
    Mouse(QEvent::MouseMove, QPoint(101, 43), Qt::NoButton);
    EXPECT_EQ(Place(), "25, 10");  // while something is selected too
    const auto* place = window_->findChild<QLabel*>(QStringLiteral("lblPlace"));
    const auto* status = window_->findChild<QLabel*>(QStringLiteral("lblStatus"));
    EXPECT_FALSE(status->geometry().intersects(place->geometry()));

    // The resistor's body line is drawn about the placement: 95..105 becomes 45..55.
    QTest::mouseClick(window_->pbScreen, Qt::LeftButton, Qt::NoModifier, QPoint(180, 100));
    const QString whole = window_->StatusText();
    EXPECT_EQ(whole,
              "row.obx:2: MC 50 25 0 0 1 [1] Resistor; standard.mcr:3: RV 95 98 105 102, "
              "placed RV 45 23 55 27");
    EXPECT_EQ(status->toolTip(), whole);
    // However narrow the row, what shows is the start of the whole: the end goes first.
    window_->resize(800, window_->height());
    QCoreApplication::processEvents();
    const QString wide = status->text();
    EXPECT_TRUE(wide.startsWith("row.obx:2: MC 50 25 0 0 1 [1] Resistor; standard.mcr:3: RV"))
        << wide.toStdString();
    window_->resize(600, window_->height());
    QCoreApplication::processEvents();
    const QString narrow = status->text();
    EXPECT_LT(narrow.size(), wide.size());
    EXPECT_TRUE(whole.startsWith(narrow.chopped(1))) << narrow.toStdString();
    EXPECT_FALSE(Place().isEmpty());
}

// A click on a placed figure selects the placement: all it drew highlighted, the stroke clicked
// marked more strongly; FILE:LINE and #N highlight the same; Ctrl+Shift+E opens the clicked
// stroke's library line.
TEST_F(WindowSelectionTest, SelectingAPlacementMeansOneThing) {
    WriteLibrary("[1] Pair\nLI 90 100 110 100\nLI 90 104 110 104\n");
    window_->OpenChosenFile(Drawing("pair.obx", "MC 50 50 0 0 1\nMC 50 64 0 0 1\n"));
    // The colour at a drawing unit, wherever the view has gone.
    const auto colour = [this](int x, int y) {
        const View& view = window_->view;
        return window_->ScreenImage().pixel(
                   static_cast<int>((x - view.ScrollX) * double{view.Zoom}),
                   static_cast<int>((y - view.ScrollY) * double{view.Zoom})) &
               0xffffff;
    };
    const QRgb highlight = 0xffb000, strong = 0x00d0ff, plain = colour(50, 64);
    // The first placement's strokes lie at y 50 and 54, the second's at 64 and 68.
    QTest::mouseClick(window_->pbScreen, Qt::LeftButton, Qt::NoModifier, QPoint(200, 216));
    EXPECT_EQ(colour(50, 54), strong);
    EXPECT_EQ(colour(50, 50), highlight);
    EXPECT_EQ(colour(50, 64), plain);

    window_->SelectLine(1);
    EXPECT_EQ(colour(50, 54), highlight);
    EXPECT_EQ(colour(50, 50), highlight);
    EXPECT_EQ(colour(50, 64), plain);

    QTest::keyClick(window_.get(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(window_->findChild<QLineEdit*>("txtFind"), "#1");
    EXPECT_THAT(window_->StatusText().toStdString(), testing::StartsWith("1 of 2  pair.obx:1: "));
    EXPECT_EQ(colour(50, 54), strong);  // the placement gone to, every figure of it
    EXPECT_EQ(colour(50, 50), strong);
    EXPECT_EQ(colour(50, 64), highlight);  // the other match
    QTest::keyClick(window_.get(), Qt::Key_Escape);
    window_->scrLeftRight->setValue(0);
    window_->scrTopDown->setValue(0);

    const auto [file, line] = EditorOpens([this] {
        QTest::mouseClick(window_->pbScreen, Qt::LeftButton, Qt::NoModifier, QPoint(200, 216));
        QTest::keyClick(window_.get(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    });
    EXPECT_EQ(file, (folder_ / "standard.mcr").string());
    EXPECT_EQ(line, "3");
}

// A selection belongs to the reading it was made of: once the file is read again, Ctrl+E names no
// figure of the old reading.
TEST_F(WindowSelectionTest, ASelectionEndsWhenTheFileIsReadAgain) {
    const QString path = Drawing("again.obx", "LI 0 0 10 0\nLI 0 10 50 10\n");
    window_->OpenChosenFile(path);
    Mouse(QEvent::MouseButtonPress, QPoint(100, 40), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, QPoint(100, 40), Qt::NoButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(window_->StatusText(), "again.obx:2: LI 0 10 50 10");
    WriteFile("again.obx", "LI 0 0 10 0\n");
    EXPECT_TRUE(QTest::qWaitFor([this] { return window_->drawing.PrimitiveCount() == 1; },
                                kPatienceMilliseconds));
    QTest::keyClick(window_.get(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(window_->StatusText(), "nothing is selected: click a figure first");
}

// A selected wire stands out: its highlight is two pixels wide at least, over the line as drawn,
// and on paper it is dark enough to read against white (at least 3:1), in another hue than the
// drawing's black.
TEST_F(WindowSelectionTest, ASelectedWireShowsOnBlackAndOnWhite) {
    window_->OpenChosenFile(Drawing("wire.obx", "LI 10 20 60 20\n"));
    const View& view = window_->view;
    const int across = static_cast<int>((35 - view.ScrollX) * double{view.Zoom});
    const int at = static_cast<int>((20 - view.ScrollY) * double{view.Zoom});
    // How many pixels of the column through the wire's middle have the colour; how far apart
    // the first and the last lie.
    const auto column = [&](QRgb wanted) {
        const QImage& image = window_->ScreenImage();
        int count = 0;
        for (int y = std::max(at - 8, 0); y < std::min(at + 8, image.height()); ++y) {
            count += (image.pixel(across, y) & 0xffffff) == wanted ? 1 : 0;
        }
        return count;
    };
    const auto luminance = [](QRgb colour) {
        const auto linear = [](int channel) {
            const double c = channel / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) +
               0.0722 * linear(qBlue(colour));
    };
    ASSERT_EQ(column(0xffffff), 1);  // the wire, one pixel wide
    QTest::mouseClick(window_->pbScreen, Qt::LeftButton, Qt::NoModifier, QPoint(across, at));
    ASSERT_EQ(window_->StatusText(), "wire.obx:1: LI 10 20 60 20");
    EXPECT_GE(column(0xffb000), 2);

    QTest::keyClick(window_.get(), Qt::Key_I, Qt::ControlModifier);
    ASSERT_TRUE(window_->Session().Inspected().HasSelection());
    EXPECT_EQ(column(0xffb000), 0);
    const QRgb on_paper = window_->ScreenImage().pixel(across, at) & 0xffffff;
    EXPECT_GE(column(on_paper), 2);
    EXPECT_GE(1.05 / (luminance(on_paper) + 0.05), 3.0) << std::hex << on_paper;
    EXPECT_NE(qRed(on_paper), qBlue(on_paper));  // a hue, not a grey beside the black
}

}  // namespace
