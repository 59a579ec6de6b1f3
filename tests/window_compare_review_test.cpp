#include <QListWidget>
#include <QMouseEvent>
#include <QTest>
#include <filesystem>
#include <string>
#include <utility>

#include "app/form/paint_box.h"
#include "app/form/tfrm_main.h"
#include "app/review/side_names.h"
#include "window_fixture.h"

// Reviewing a comparison from the keyboard and the pointer: a change gone to keeps what lies
// around it in sight, its line opens in the editor from the keys, a double click and the list of
// changes, and both drawings are named one way.

namespace {

// Two drawings of one frame: OLD has a dot in the middle and a long line low down, NEW neither.
constexpr const char* kOldFrame = "LI 0 0 400 0\nLI 0 300 400 300\nSA 200 150\nLI 20 280 380 280\n";
constexpr const char* kNewFrame = "LI 0 0 400 0\nLI 0 300 400 300\n";

class CompareReview : public WindowFixture {
  protected:
    // Whether the drawing units from (left, top) to (right, bottom) all show in the drawing area.
    bool Shows(double left, double top, double right, double bottom) const {
        const View& v = window_->view;
        return (left - v.ScrollX) * v.Zoom >= 0 && (top - v.ScrollY) * v.Zoom >= 0 &&
               (right - v.ScrollX) * v.Zoom <= window_->pbScreen->width() &&
               (bottom - v.ScrollY) * v.Zoom <= window_->pbScreen->height();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window_.get(), key, modifiers);
    }
    // Ctrl+wheel about the area's corner: far in, the middle of the drawing out of sight.
    void ZoomFarIntoTheCorner() {
        for (int notch = 0; notch < 8; ++notch) {
            Wheel(120, Qt::ControlModifier);
        }
    }
    void DoubleClick(QPointF at) {
        QMouseEvent twice(QEvent::MouseButtonDblClick, at, window_->pbScreen->mapToGlobal(at),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_->pbScreen, &twice);
        QCoreApplication::processEvents();
    }
    // The pixel of the drawing area where a drawing unit shows.
    QPointF PixelOf(double x, double y) const {
        const View& v = window_->view;
        return {(x - v.ScrollX) * v.Zoom, (y - v.ScrollY) * v.Zoom};
    }
};

// F7 keeps the change's surroundings in sight: a change that shows whole leaves the view as it
// is; else the zoom goes as far in as leaves the change a third of the area each way at most and
// stays within four times the whole comparison's fitted zoom, and the change shows whole.
TEST_F(CompareReview, GoingToAChangeKeepsWhatLiesAroundIt) {
    ASSERT_TRUE(window_->OpenComparison(Drawing("old.obx", kOldFrame).toStdString(),
                                        Drawing("new.obx", kNewFrame).toStdString()));
    const int width = window_->pbScreen->width();
    const int height = window_->pbScreen->height();
    // Both sides draw the same frame: Home fits the whole comparison.
    Key(Qt::Key_Home);
    const float fitted = window_->view.Zoom;
    const View home = window_->view;
    ASSERT_TRUE(Shows(0, 0, 400, 300));

    Key(Qt::Key_F7);
    EXPECT_THAT(window_->StatusText().toStdString(),
                testing::StartsWith("1/2 old.obx:3: removed: SA 200 150"));
    EXPECT_EQ(window_->view.Zoom, home.Zoom);
    EXPECT_EQ(window_->view.ScrollX, home.ScrollX);
    EXPECT_EQ(window_->view.ScrollY, home.ScrollY);

    // A line 360 units long: a third of the width at most, and a step more would pass it.
    ZoomFarIntoTheCorner();
    ASSERT_GT(window_->view.Zoom, 10 * fitted);
    ASSERT_FALSE(Shows(20, 279, 380, 281));
    Key(Qt::Key_F7);
    EXPECT_THAT(window_->StatusText().toStdString(),
                testing::StartsWith("2/2 old.obx:4: removed: LI 20 280 380 280"));
    EXPECT_TRUE(Shows(20, 279, 381, 281));
    EXPECT_LE(360 * window_->view.Zoom, width / 3.0);
    EXPECT_GT(366 * 1.5 * window_->view.Zoom, width / 3.0);

    // A dot: the zoom is held at four times the fit, a step of 1.5 short of it at most, and
    // the dot is in the middle.
    ZoomFarIntoTheCorner();
    ASSERT_FALSE(Shows(199, 149, 201, 151));
    Key(Qt::Key_F7);
    EXPECT_THAT(window_->StatusText().toStdString(), testing::StartsWith("1/2 old.obx:3:"));
    EXPECT_LE(window_->view.Zoom, 4 * fitted * 1.0001);
    EXPECT_GT(window_->view.Zoom, 4 * fitted / 1.5);
    EXPECT_TRUE(Shows(198, 148, 202, 152));
    const QPointF middle = PixelOf(200, 150);
    EXPECT_NEAR(middle.x(), width / 2.0, 2 * window_->view.Zoom + 1);
    EXPECT_NEAR(middle.y(), height / 2.0, 2 * window_->view.Zoom + 1);
}

// Ctrl+E, Enter in the drawing area, a double click on a change and Enter or a double click on a
// row of the list open the change's line: OLD's file and line for what OLD alone drew, NEW's for
// the rest. A placement given another macro on its line is one change, both drawings are named
// alike, by their folders where their names are the same.
TEST_F(CompareReview, AChangesLineOpensInTheEditor) {
    WriteLibrary("[1] resistor\nRV 95 98 105 102\n[3] fuse\nRV 95 98 105 102\nLI 95 100 105 100\n");
    std::filesystem::create_directories(folder_ / "old");
    const std::string old_path =
        Drawing("old/sheet.obx", "LI 0 0 400 0\nSA 200 150\nMC 160 62 3 0 1\n").toStdString();
    const std::string new_path =
        Drawing("sheet.obx", "LI 0 0 400 0\nMC 160 62 3 0 3\nLI 10 220 50 220\n").toStdString();
    ASSERT_TRUE(window_->OpenComparison(old_path, new_path));
    const auto [old_name, new_name] = SideNames(old_path, new_path);
    EXPECT_EQ(old_name, "old/sheet.obx");
    EXPECT_EQ(new_name, folder_.filename().string() + "/sheet.obx");
    // Before any change is gone to, the keys say how to choose one.
    window_->pbScreen->setFocus();
    QTest::keyClick(window_->pbScreen, Qt::Key_Return);
    EXPECT_EQ(window_->StatusText().toStdString(),
              "no change is gone to yet: go to one first, or double-click one");

    const std::pair<std::string, std::string> old_dot{old_path, "2"};
    const std::pair<std::string, std::string> new_macro{new_path, "2"};
    const std::pair<std::string, std::string> new_line{new_path, "3"};
    Key(Qt::Key_F7);
    EXPECT_EQ(window_->StatusText().toStdString(),
              "1/3 " + old_name + ":2: removed: SA 200 150 (dot)");
    EXPECT_EQ(EditorOpens([this] { Key(Qt::Key_E, Qt::ControlModifier); }), old_dot);
    Key(Qt::Key_F7);
    EXPECT_EQ(EditorOpens([this] {
                  window_->pbScreen->setFocus();
                  QTest::keyClick(window_->pbScreen, Qt::Key_Return);
              }),
              new_macro);
    Key(Qt::Key_F7);
    EXPECT_EQ(EditorOpens([this] { QTest::keyClick(window_->pbScreen, Qt::Key_Enter); }), new_line);

    // A double click on a change goes to it and opens it; elsewhere it says why nothing opened.
    Key(Qt::Key_Home);
    EXPECT_EQ(EditorOpens([this] { DoubleClick(PixelOf(200, 150)); }), old_dot);
    DoubleClick(PixelOf(300, 200));
    EXPECT_EQ(window_->StatusText().toStdString(),
              "nothing changed there: a double click on a change opens its line");

    // The list names both drawings alike, the macro changed on its line as one change, the
    // change gone to marked; Enter and a double click on a row open its change.
    Key(Qt::Key_F9);
    auto* rows = window_->findChild<QListWidget*>(QStringLiteral("changeRows"));
    ASSERT_NE(rows, nullptr);
    QStringList texts;
    for (int i = 0; i < rows->count(); ++i) {
        texts << rows->item(i)->text();
    }
    EXPECT_EQ(texts,
              QStringList({QString::fromStdString(old_name + ":2: removed: SA 200 150 (dot)"),
                           QString::fromStdString(new_name +
                                                  ":2: changed: MC 160 62 3 0 3: another macro, 3 "
                                                  "instead of 1 (was " +
                                                  old_name + ":3)"),
                           QString::fromStdString(new_name + ":3: added: LI 10 220 50 220")}));
    EXPECT_EQ(rows->currentRow(), 0);  // the double click went to the dot
    rows->setCurrentRow(2);
    EXPECT_EQ(EditorOpens([rows] { QTest::keyClick(rows, Qt::Key_Return); }), new_line);
    const QPoint second(20, rows->visualItemRect(rows->item(1)).center().y());
    EXPECT_EQ(EditorOpens([rows, second] {
                  QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier, second);
                  QMouseEvent twice(QEvent::MouseButtonDblClick, second,
                                    rows->viewport()->mapToGlobal(second), Qt::LeftButton,
                                    Qt::LeftButton, Qt::NoModifier);
                  QCoreApplication::sendEvent(rows->viewport(), &twice);
              }),
              new_macro);
}

// The two drawings by the names that tell them apart: the file names, or as many folders more as
// it takes, relative names as the folders they stand in.
TEST(SideNames, AsManyFoldersAsTellThemApart) {
    const std::string here = std::filesystem::current_path().filename().string();
    const struct {
        const char* old_file;
        const char* new_file;
        std::string old_name, new_name;
    } cases[] = {
        {"/d/old.obx", "new.obx", "old.obx", "new.obx"},
        {"/a/sheet.obx", "/b/sheet.obx", "a/sheet.obx", "b/sheet.obx"},
        {"/x/a/sheet.obx", "/y/a/sheet.obx", "x/a/sheet.obx", "y/a/sheet.obx"},
        {"/a/sheet.obx", "/b/a/sheet.obx", "/a/sheet.obx", "b/a/sheet.obx"},
        {"/tmp/q/sheet.obx", "sheet.obx", "q/sheet.obx", here + "/sheet.obx"},
        {"sheet.obx", "./sheet.obx", "sheet.obx", "sheet.obx"},
        {"/a/../b/sheet.obx", "/b/sheet.obx", "sheet.obx", "sheet.obx"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SideNames(c.old_file, c.new_file), std::pair(c.old_name, c.new_name))
            << c.old_file << " and " << c.new_file;
    }
}

}  // namespace
