#include <QColor>
#include <QDialog>
#include <QImage>
#include <QListWidget>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/form/paint_box.h"
#include "app/form/tfrm_main.h"
#include "window_fixture.h"

// Comparing two drawings in the window: one overlay that follows NEW, reviewed change by change
// from the keys and from the list of changes.

namespace {

using WindowComparisonTest = WindowFixture;

TEST_F(WindowComparisonTest, AComparisonIsOneOverlayThatFollowsTheNewFile) {
    WriteLibrary("[1]\nRP 95 95 105 105\n");
    const QString old_path = Drawing("old.obx", "LI 0 10 50 10\nMC 20 30 0 0 1\n");
    const QString new_path = Drawing("new.obx", "LI 0 10 50 10\nMC 20 40 0 0 1\n");
    ASSERT_TRUE(window_->OpenComparison(old_path.toStdString(), new_path.toStdString()));
    EXPECT_EQ(window_->Caption(),
              "Ombrix: compare " + old_path.toStdString() + " with " + new_path.toStdString());
    // The box counts changes as ombrix-diff lists them: one placement moved is one change.
    EXPECT_EQ(TestDialogs().boxes.back().informative, "1 change: 1 changed.");
    const auto pixel = [this](int x, int y) { return window_->ScreenImage().pixelColor(x, y); };
    EXPECT_EQ(pixel(80, 40), QColor(0x808080));   // the line both draw
    EXPECT_EQ(pixel(80, 110), QColor(0xFF4040));  // the box where it was
    EXPECT_EQ(pixel(80, 170), QColor(0x40E040));  // the box where it is now

    // NEW is watched: moved back, the box is drawn by both.
    WriteFile("new.obx", "LI 0 10 50 10\n; moved back\nMC 20 30 0 0 1\n");
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return pixel(80, 110) == QColor(0x808080); }, kPatienceMilliseconds));
    EXPECT_EQ(pixel(80, 170), QColor(Qt::black));

    // A drawing that cannot be read changes nothing; opening a drawing ends the comparison.
    EXPECT_FALSE(window_->OpenComparison(old_path.toStdString(),
                                         (Drawing("gone.obx", "") + ".missing").toStdString()));
    EXPECT_EQ(TestDialogs().boxes.back().text, "Error in loading...");
    EXPECT_TRUE(window_->Comparing());
    window_->OpenChosenFile(old_path);
    EXPECT_FALSE(window_->Comparing());
    EXPECT_EQ(pixel(80, 110), QColor(Qt::white));
}

// The compare mode is a review: it opens where the changes are, goes from one change to the
// next from the keyboard, naming each as the list does, shows either side alone, and keeps
// OLD's last reading when OLD can no longer be read while NEW goes on showing its edits.
TEST_F(WindowComparisonTest, AComparisonIsReviewedChangeByChange) {
    WriteLibrary("[1]\nRP 95 95 105 105\n");
    const QString old_path = Drawing("old.obx", "LI 0 10 50 10\nLI 600 500 650 500\n");
    const QString new_path = Drawing("new.obx", "LI 0 10 50 10\nLI 600 520 650 520\nSA 700 700\n");
    ASSERT_TRUE(window_->OpenComparison(old_path.toStdString(), new_path.toStdString()));
    EXPECT_EQ(TestDialogs().boxes.back().informative, "3 changes: 1 removed, 2 added.");
    // Far off the start-up view, the changes are brought into it, zoomed out in steps of 1.5.
    EXPECT_LT(window_->view.Zoom, 4.0f);
    const auto lit = [this](QRgb colour) {
        const QImage& image = window_->ScreenImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) == colour) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(lit(qRgb(0xFF, 0x40, 0x40)));
    EXPECT_TRUE(lit(qRgb(0x40, 0xE0, 0x40)));

    const auto key = [this](int pressed, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(window_.get(), static_cast<Qt::Key>(pressed), modifiers);
    };
    // F8: OLD alone in the viewer's white, NEW alone, both again.
    key(Qt::Key_F8, Qt::NoModifier);
    EXPECT_THAT(window_->StatusText().toStdString(), testing::StartsWith("showing OLD alone"));
    EXPECT_FALSE(lit(qRgb(0xFF, 0x40, 0x40)));
    EXPECT_TRUE(lit(qRgb(0xFF, 0xFF, 0xFF)));
    key(Qt::Key_F8, Qt::NoModifier);
    EXPECT_THAT(window_->StatusText().toStdString(), testing::StartsWith("showing NEW alone"));
    key(Qt::Key_F8, Qt::NoModifier);
    EXPECT_THAT(window_->StatusText().toStdString(), testing::StartsWith("showing both"));

    key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(window_->StatusText().toStdString(), "1/3 old.obx:2: removed: LI 600 500 650 500");
    key(Qt::Key_F7, Qt::NoModifier);
    EXPECT_EQ(window_->StatusText().toStdString(), "2/3 new.obx:2: added: LI 600 520 650 520");
    key(Qt::Key_F7, Qt::ShiftModifier);
    EXPECT_THAT(window_->StatusText().toStdString(), testing::StartsWith("1/3 "));
    key(Qt::Key_Up, Qt::AltModifier);
    EXPECT_THAT(window_->StatusText().toStdString(), testing::StartsWith("3/3 "));

    // OLD gone: its last reading stays, an edit of NEW still shows, and the window says so.
    std::filesystem::remove(folder_ / "old.obx");
    WriteFile("new.obx", "LI 0 10 50 10\nLI 600 500 650 500\n");
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return window_->StatusText().contains("cannot be read now"); },
                        kPatienceMilliseconds));
    EXPECT_TRUE(window_->Comparing());
    EXPECT_FALSE(lit(qRgb(0xFF, 0x40, 0x40)));
    EXPECT_FALSE(lit(qRgb(0x40, 0xE0, 0x40)));
}

// Reviewing a comparison: the legend from the start; a view that holds every change, both places
// of a moved symbol; each change gone to outlined, the view kept where it shows whole; a text
// edited in place as one change; and the list of changes beside the window, where a click goes to
// its change and the change gone to is marked.
TEST_F(WindowComparisonTest, AComparisonsChangesAreFramedOutlinedAndListed) {
    WriteLibrary("[1]\nRP 95 95 105 105\n");
    const QString old_path = Drawing("old.obx", "LI 0 10 50 10\nTE 20 40 R1\nMC 150 150 0 0 1\n");
    const QString new_path = Drawing("new.obx", "LI 0 10 50 10\nTE 20 40 R2\nMC 240 150 0 0 1\n");
    ASSERT_TRUE(window_->OpenComparison(old_path.toStdString(), new_path.toStdString()));
    EXPECT_EQ(TestDialogs().boxes.back().informative, "2 changes: 2 changed.");
    EXPECT_EQ(window_->StatusText().toStdString(), "OLD red, NEW green, both grey");
    const int width = window_->pbScreen->width();
    const int height = window_->pbScreen->height();
    const auto shows = [&](double left, double top, double right, double bottom) {
        const View& v = window_->view;
        return (left - v.ScrollX) * v.Zoom >= 0 && (top - v.ScrollY) * v.Zoom >= 0 &&
               (right - v.ScrollX) * v.Zoom <= width && (bottom - v.ScrollY) * v.Zoom <= height;
    };
    // Both places of the moved symbol, and the text.
    EXPECT_TRUE(shows(145, 145, 246, 156));
    EXPECT_TRUE(shows(20, 40, 30, 45));
    // Pixels of a colour, and of its shades where antialiasing blends it into the black.
    const auto count = [this](QRgb colour) {
        const QImage& image = window_->ScreenImage();
        int pixels = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                const int bright = std::max({qRed(p), qGreen(p), qBlue(p)});
                const int scale = std::max({qRed(colour), qGreen(colour), qBlue(colour)});
                const auto near = [&](int a, int b) {
                    return std::abs(a * scale - b * bright) < 24 * 255;
                };
                pixels += bright > 0x60 && near(qRed(p), qRed(colour)) &&
                                  near(qGreen(p), qGreen(colour)) && near(qBlue(p), qBlue(colour))
                              ? 1
                              : 0;
            }
        }
        return pixels;
    };
    const QRgb outline = qRgb(0x00, 0xD0, 0xFF);
    EXPECT_EQ(count(outline), 0);
    const auto key = [this](int pressed, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(window_.get(), static_cast<Qt::Key>(pressed), modifiers);
    };

    const float opening_zoom = window_->view.Zoom;
    key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_THAT(window_->StatusText().toStdString(),
                testing::StartsWith("1/2 new.obx:2: changed: TE 20 40 \"R2\": text edited from "
                                    "\"R1\" (was "));
    // The new text, and the old one drawn a cell and a unit below it so that both read: 11 units
    // tall together, all of it shown already, so the view stays.
    EXPECT_EQ(window_->view.Zoom, opening_zoom);
    EXPECT_TRUE(shows(20, 40, 25, 51));
    EXPECT_GT(count(outline), 20);

    key(Qt::Key_F7, Qt::NoModifier);
    EXPECT_THAT(window_->StatusText().toStdString(),
                testing::StartsWith("2/2 new.obx:3: changed: MC 240 150 0 0 1: moved by 90,0"));
    // Both places, 101 units across, show whole at the zoom the review had.
    EXPECT_TRUE(shows(145, 145, 246, 156));
    EXPECT_EQ(window_->view.Zoom, opening_zoom);
    EXPECT_GT(count(qRgb(0xFF, 0x40, 0x40)), 0);
    EXPECT_GT(count(qRgb(0x40, 0xE0, 0x40)), 0);
    EXPECT_GT(count(outline), 200);

    // F9: the list beside the window, one row a change, the one gone to marked.
    key(Qt::Key_F9, Qt::NoModifier);
    auto* list = window_->findChild<QDialog*>(QStringLiteral("changeList"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    auto* rows = list->findChild<QListWidget*>(QStringLiteral("changeRows"));
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->count(), 2);
    EXPECT_THAT(rows->item(0)->text().toStdString(),
                testing::StartsWith("new.obx:2: changed: TE 20 40 \"R2\""));
    EXPECT_EQ(rows->currentRow(), 1);
    // A click on the first row goes there.
    const QRect first = rows->visualItemRect(rows->item(0));
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
    EXPECT_THAT(window_->StatusText().toStdString(), testing::StartsWith("1/2 new.obx:2:"));
    EXPECT_TRUE(shows(20, 40, 21, 45));
    // The list follows the keys, and an edit of NEW.
    key(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(rows->currentRow(), 1);
    WriteFile("new.obx", "LI 0 10 50 10\nTE 20 40 R1\nMC 150 150 0 0 1\nLI 0 0 9 9\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return rows->count() == 1; }, kPatienceMilliseconds));
    EXPECT_EQ(rows->item(0)->text().toStdString(), "new.obx:4: added: LI 0 0 9 9");
    // Opening a drawing ends the comparison, and its list with it.
    window_->OpenChosenFile(new_path);
    EXPECT_FALSE(window_->Comparing());
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(rows->count(), 0);
}

}  // namespace
