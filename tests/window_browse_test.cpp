#include <gmock/gmock.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <string>

#include "app/form/paint_box.h"
#include "app/form/tfrm_main.h"
#include "app/session/file_follower.h"
#include "app/session/viewer_session.h"
#include "app/side_windows/recent_files.h"
#include "scripted_dialogs.h"
#include "window_fixture.h"

// Browsing without a box per drawing: Load shows its "Done." box; the next and the previous
// drawing of the folder (N, P), a recent drawing and F5 say the same words in the top row, with
// F4 for the findings, and no box; a drawing that cannot be read still gets its box. N and P open
// a drawing at the view it was left at, else fitted as Home fits it.

namespace {

using WindowBrowseTest = WindowFixture;

// The "Done." box's words on one line, as the top row says them.
std::string OnOneLine(const ScriptedDialogs::Box& box) {
    QString details = box.informative;
    details.replace('\n', ' ');
    return (details.isEmpty() ? box.text : box.text + " " + details).toStdString();
}

TEST_F(WindowBrowseTest, OnlyLoadShowsTheDoneBoxAndTheOtherOpeningsSayItInTheTopRow) {
    WriteLibrary("[1] Dot\nRP 0 0 2 2\n");
    const std::string plain = WriteFile("a.obx", "LI 0 0 10 10\n").string();
    const std::string noticed = WriteFile("b.obx", "LI 0 0 5 5\nMC 20 20 0 0 9\n").string();
    const auto press = [&](Qt::Key key) {
        window_->pbScreen->setFocus();
        QTest::keyClick(window_->pbScreen, key);
    };
    const auto shown = [&] { return window_->findChild<FileFollower*>()->Bytes(); };

    // What Load's box says of each drawing.
    window_->OpenChosenFile(QFile::decodeName(QByteArray::fromStdString(noticed)));
    ASSERT_EQ(TestDialogs().boxes.size(), 1u);
    const std::string noticed_said = OnOneLine(TestDialogs().boxes.back());
    EXPECT_THAT(noticed_said, testing::HasSubstr("F4 goes to each in the window"));
    window_->OpenChosenFile(QFile::decodeName(QByteArray::fromStdString(plain)));
    ASSERT_EQ(TestDialogs().boxes.size(), 2u);
    EXPECT_EQ(OnOneLine(TestDialogs().boxes.back()), "Done.");
    TestDialogs().Reset();

    const struct {
        const char* how;
        std::function<void()> open;
        std::string file;
        std::string said;
    } openings[] = {
        {"N", [&] { press(Qt::Key_N); }, noticed, noticed_said},
        {"P", [&] { press(Qt::Key_P); }, plain, "Done."},
        {"Space", [&] { press(Qt::Key_Space); }, noticed, noticed_said},
        {"F5", [&] { press(Qt::Key_F5); }, noticed, noticed_said},
        {"a recent drawing",
         [&] {
             auto& recent = *window_->findChild<RecentFiles*>();
             recent.PopUp(window_->mapToGlobal(QPoint(8, 8)));
             auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
             ASSERT_NE(menu, nullptr);
             const QList<QAction*> rows = menu->actions();
             const auto row = std::find_if(rows.begin(), rows.end(), [&](const QAction* action) {
                 return QFile::encodeName(action->text()).toStdString() == plain;
             });
             ASSERT_NE(row, rows.end());
             (*row)->trigger();
             menu->close();
         },
         plain, "Done."},
    };
    for (const auto& opening : openings) {
        opening.open();
        EXPECT_EQ(shown(), opening.file) << opening.how;
        EXPECT_EQ(window_->StatusText().toStdString(), opening.said) << opening.how;
        EXPECT_TRUE(TestDialogs().boxes.empty()) << opening.how;
        // What it said gives way to the selection at the next key, as any message does.
        press(Qt::Key_Tab);
        EXPECT_THAT(
            window_->StatusText().toStdString(),
            testing::StartsWith(std::filesystem::path(opening.file).filename().string() + ":1: LI"))
            << opening.how;
    }

    // A drawing that cannot be read is still said in its box: F5 on a file gone.
    std::filesystem::remove(noticed);
    window_->OpenFile(plain, LoadConfirmation::Quiet);
    press(Qt::Key_N);  // b.obx is gone: a.obx is the last drawing
    EXPECT_EQ(window_->StatusText().toStdString(), "a.obx is the last drawing of its folder");
    std::filesystem::remove(plain);
    press(Qt::Key_F5);
    ASSERT_EQ(TestDialogs().boxes.size(), 1u);
    EXPECT_EQ(TestDialogs().boxes.back().text, "Error in loading...");
}

// F5 in compare mode reads both drawings again and says in the top row what the box said as the
// comparison opened.
TEST_F(WindowBrowseTest, ReloadingAComparisonSaysItsCountInTheTopRow) {
    const std::string old_path = WriteFile("old.obx", "LI 0 0 50 0\n").string();
    const std::string new_path = WriteFile("new.obx", "LI 0 0 50 0\nRP 70 30 90 40\n").string();
    ASSERT_TRUE(window_->OpenComparison(old_path, new_path));
    ASSERT_EQ(TestDialogs().boxes.size(), 1u);
    const std::string said = OnOneLine(TestDialogs().boxes.back());
    EXPECT_THAT(said, testing::StartsWith("Done. 1 change"));
    window_->pbScreen->setFocus();
    QTest::keyClick(window_->pbScreen, Qt::Key_F5);
    EXPECT_EQ(TestDialogs().boxes.size(), 1u);
    EXPECT_EQ(window_->StatusText().toStdString(), said);
    EXPECT_TRUE(window_->Comparing());
}

// N and P open a drawing at the view it was left at; one never opened is fitted as Home fits it,
// whatever the view of the drawing before.
TEST_F(WindowBrowseTest, NextAndPreviousOpenAtTheViewLeftElseFitted) {
    const std::string first = WriteFile("a.obx", "LI 0 0 10 10\n").string();
    WriteFile("b.obx", "LI 300 200 400 260\nRV 320 210 330 220\n");
    window_->OpenFile(first);
    View left;
    left.Zoom = 9.0f;
    left.ScrollX = 7;
    left.ScrollY = -3;
    left.UpdatePrinterZoom();
    window_->view = left;
    const auto press = [&](Qt::Key key) {
        window_->pbScreen->setFocus();
        QTest::keyClick(window_->pbScreen, key);
    };
    const auto same = [](const View& a, const View& b) {
        return a.Zoom == b.Zoom && a.ScrollX == b.ScrollX && a.ScrollY == b.ScrollY;
    };

    press(Qt::Key_N);  // b.obx, never opened: fitted
    const View fitted = window_->view;
    press(Qt::Key_Home);
    EXPECT_TRUE(same(window_->view, fitted))
        << fitted.Zoom << " " << fitted.ScrollX << "," << fitted.ScrollY;
    EXPECT_FALSE(same(fitted, left));
    EXPECT_EQ(window_->scrLeftRight->value(), fitted.ScrollX);  // the bars show it

    window_->scrLeftRight->setValue(250);  // b.obx left scrolled
    View b_left = fitted;
    b_left.ScrollX = 250;

    press(Qt::Key_P);  // a.obx at the view it was left at
    EXPECT_TRUE(same(window_->view, left))
        << window_->view.Zoom << " " << window_->view.ScrollX << "," << window_->view.ScrollY;
    EXPECT_EQ(window_->txtZoom->text(), "9");
    press(Qt::Key_N);  // b.obx at its own
    EXPECT_TRUE(same(window_->view, b_left))
        << window_->view.Zoom << " " << window_->view.ScrollX << "," << window_->view.ScrollY;
    EXPECT_EQ(window_->scrLeftRight->value(), 250);
}

}  // namespace
