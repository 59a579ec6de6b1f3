#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <string>

#include "app/form/paint_box.h"
#include "app/form/tfrm_main.h"
#include "window_fixture.h"

// Finding texts: Ctrl+F goes from match to match, texts searched as they show, and the match gone
// to is drawn unlike the others.

namespace {

using WindowFindTest = WindowFixture;

// Ctrl+F finds texts as the window shows them, ignoring case, placed symbols' texts included at
// their placement's line; Enter and F3 go on, Shift+Enter and Shift+F3 back, "#N" finds the
// placements of macro N, and Esc closes the field and the highlights.
TEST_F(WindowFindTest, FindGoesFromMatchToMatch) {
    WriteLibrary("[1]\nTE 100 100 R-label\n[2]\nSA 100 100\n");
    const QString path =
        Drawing("find.obx", "TE 0 0 r1\nTE 10 0 caf\xe9 R2\nMC 50 50 0 0 1\nMC 300 300 0 0 2\n");
    window_->OpenChosenFile(path);
    const QImage before = window_->ScreenImage().copy();
    QTest::keyClick(window_.get(), Qt::Key_F, Qt::ControlModifier);
    QLineEdit* field = window_->findChild<QLineEdit*>("txtFind");
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isVisible());
    QTest::keyClicks(field, "r");
    EXPECT_THAT(window_->StatusText().toStdString(),
                testing::StartsWith("1 of 3  find.obx:1: TE 0 0"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_THAT(window_->StatusText().toStdString(), testing::StartsWith("2 of 3  "));
    QTest::keyClick(window_.get(), Qt::Key_F3);
    EXPECT_THAT(window_->StatusText().toStdString(),
                testing::StartsWith("3 of 3  find.obx:3: MC 50 50 0 0 1"));
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_THAT(window_->StatusText().toStdString(), testing::StartsWith("2 of 3  "));
    QTest::keyClick(window_.get(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_THAT(window_->StatusText().toStdString(), testing::StartsWith("1 of 3  "));
    // Back from the first goes round to the last, and on from the last to the first.
    QTest::keyClick(window_.get(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_THAT(window_->StatusText().toStdString(),
                testing::StartsWith("3 of 3  find.obx:3: MC 50 50 0 0 1"));
    QTest::keyClick(window_.get(), Qt::Key_F3);
    EXPECT_THAT(window_->StatusText().toStdString(),
                testing::StartsWith("1 of 3  find.obx:1: TE 0 0"));

    field->clear();
    QTest::keyClicks(field, "CAF\u00c9");
    EXPECT_THAT(window_->StatusText().toStdString(), testing::StartsWith("1 of 1  "));
    field->clear();
    QTest::keyClicks(field, "#2");
    EXPECT_THAT(window_->StatusText().toStdString(),
                testing::StartsWith("1 of 1  find.obx:4: MC 300 300 0 0 2"));
    field->clear();
    QTest::keyClicks(field, "nothing here");
    EXPECT_EQ(window_->StatusText(), "no match");

    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(field->isVisible());
    window_->view = View{};
    window_->Reload();
    EXPECT_EQ(window_->ScreenImage(), before);
}

// The match gone to is drawn unlike the others; no match colours the field; going to a text
// brings the middle of its cell to the middle of the area.
TEST_F(WindowFindTest, FindMarksTheCurrentMatch) {
    window_->OpenChosenFile(
        Drawing("marks.obx", "TE 0 0 one\nTE 0 20 another\nTE 300 200 a rather long label\n"));
    const auto count = [this](QRgb wanted) {
        int found = 0;
        const QImage& image = window_->ScreenImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                found += (image.pixel(x, y) & 0xffffff) == wanted ? 1 : 0;
            }
        }
        return found;
    };
    QTest::keyClick(window_.get(), Qt::Key_F, Qt::ControlModifier);
    auto* field = window_->findChild<QLineEdit*>("txtFind");
    const QColor normal = field->palette().color(QPalette::Base);
    QTest::keyClicks(field, "o");
    EXPECT_THAT(window_->StatusText().toStdString(), testing::StartsWith("1 of 3  "));
    EXPECT_GT(count(0x00d0ff), 0);  // the current one
    EXPECT_GT(count(0xffb000), 0);  // the other

    QTest::keyClicks(field, "zzz");
    EXPECT_EQ(window_->StatusText(), "no match");
    EXPECT_NE(field->palette().color(QPalette::Base), normal);
    EXPECT_EQ(count(0x00d0ff), 0);
    field->clear();
    QTest::keyClicks(field, "long label");
    EXPECT_EQ(field->palette().color(QPalette::Base), normal);
    // The middle of the area shows the text's cell, not its starting point.
    const double middle_x = window_->view.ScrollX + 521 / 2.0 / window_->view.Zoom;
    const double middle_y = window_->view.ScrollY + 305 / 2.0 / window_->view.Zoom;
    EXPECT_GT(middle_x, 300 + 5);
    EXPECT_GT(middle_y, 200);
    EXPECT_LT(middle_y, 200 + 5);
}

}  // namespace
