#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <map>
#include <string>
#include <vector>

#include "app/form/paint_box.h"
#include "app/form/tfrm_main.h"
#include "app/form/zoom_box.h"
#include "window_fixture.h"

// The drawing's menu: a right click selects what lies under the pointer and the menu starts with
// what applies to it, the rest in groups; the Menu key opens it wherever the focus is but in a
// text field.

namespace {

class WindowContextMenuTest : public WindowFixture {
  protected:
    QMenu* DrawingMenu() const {
        for (QMenu* menu : window_->findChildren<QMenu*>()) {
            if (menu->accessibleName() == QStringLiteral("Drawing actions")) {
                return menu;
            }
        }
        return nullptr;
    }
    // The pixel of the drawing area where a drawing unit shows.
    QPoint PixelOf(int x, int y) const {
        const View& view = window_->view;
        return {static_cast<int>((x - view.ScrollX) * double{view.Zoom}),
                static_cast<int>((y - view.ScrollY) * double{view.Zoom})};
    }
    void RightClick(QPoint at) {
        QTest::mouseClick(window_->pbScreen, Qt::RightButton, Qt::NoModifier, at);
        ASSERT_TRUE(QTest::qWaitFor([this] { return DrawingMenu() && DrawingMenu()->isVisible(); },
                                    kPatienceMilliseconds));
    }
    // The rows shown, in order, a separator as "-", as the menu folds them: none at either end
    // and none twice in a row.
    QStringList Rows() const {
        QStringList rows;
        for (const QAction* action : DrawingMenu()->actions()) {
            if (!action->isVisible()) {
                continue;
            }
            if (action->isSeparator()) {
                if (!rows.isEmpty() && rows.back() != "-") {
                    rows << "-";
                }
            } else {
                rows << action->text();
            }
        }
        if (!rows.isEmpty() && rows.back() == "-") {
            rows.removeLast();
        }
        return rows;
    }
    bool Enabled(const QString& words) const {
        for (const QAction* action : DrawingMenu()->actions()) {
            if (action->text() == words) {
                return action->isEnabled();
            }
        }
        return false;
    }
    void CloseMenu() {
        DrawingMenu()->close();
        QTRY_VERIFY(!DrawingMenu()->isVisible());
    }
};

TEST_F(WindowContextMenuTest, ARightClickSelectsWhatLiesThereAndTheMenuStartsWithIt) {
    // Two wires crossing at (25, 10), a rectangle away from both.
    window_->OpenChosenFile(Drawing("menu.obx", "LI 0 10 50 10\nLI 25 0 25 20\nRV 60 30 80 40\n"));
    const QString open_line = QStringLiteral("Open the line in the editor");

    RightClick(PixelOf(70, 30));
    EXPECT_EQ(window_->StatusText(), "menu.obx:3: RV 60 30 80 40");
    EXPECT_TRUE(Enabled(open_line));
    const QStringList rows = Rows();
    ASSERT_GE(rows.size(), 4);
    EXPECT_EQ(rows.mid(0, 4), QStringList({open_line, "Open the library's line",
                                           "Copy what the top row says", "-"}));
    // Then the rest in the table's groups, each group whole and apart from the next.
    std::map<QString, MenuGroup> group_of;
    for (const WindowCommand& command : window_->Commands().Commands()) {
        group_of[command.words] = command.menu;
    }
    std::vector<MenuGroup> groups;
    bool apart = true;
    for (const QString& row : rows) {
        if (row == "-") {
            apart = true;
            continue;
        }
        const MenuGroup group = group_of.at(row);
        if (!groups.empty()) {
            EXPECT_EQ(apart, group != groups.back()) << row.toStdString();
            EXPECT_GE(group, groups.back()) << row.toStdString();
        }
        groups.push_back(group);
        apart = false;
    }
    EXPECT_GE(rows.count("-"), 5);
    CloseMenu();

    // Where two figures lie, clicks go down through them; a right click keeps the one chosen.
    const QPoint crossing = PixelOf(25, 10);
    QTest::mouseClick(window_->pbScreen, Qt::LeftButton, Qt::NoModifier, crossing);
    QTest::mouseClick(window_->pbScreen, Qt::LeftButton, Qt::NoModifier, crossing);
    const QString chosen = window_->StatusText();
    ASSERT_TRUE(chosen.startsWith("menu.obx:")) << chosen.toStdString();
    RightClick(crossing);
    EXPECT_EQ(window_->StatusText(), chosen);
    CloseMenu();

    // Where nothing lies, nothing stays selected: the figure's rows show greyed.
    RightClick(PixelOf(90, 60));
    EXPECT_FALSE(window_->Session().Inspected().HasSelection());
    EXPECT_FALSE(Enabled(open_line));
    CloseMenu();
}

// The Menu key on a focused scroll bar opens the drawing's menu, though the system asks the bar
// for its own ("Scroll here") as well; a text field keeps its own edit menu.
TEST_F(WindowContextMenuTest, TheMenuKeyOpensTheDrawingsMenuButInATextField) {
    window_->OpenChosenFile(Drawing("keys.obx", "LI 0 10 50 10\n"));
    QApplication::setActiveWindow(window_.get());
    // A menu of another widget would wait in its own loop: this notes and closes it.
    bool other_menu = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* popup = QApplication::activePopupWidget();
        if (popup != nullptr && popup != DrawingMenu()) {
            other_menu = true;
            popup->close();
        }
    });
    closer.start(20);
    for (QWidget* focused :
         {static_cast<QWidget*>(window_->scrTopDown), static_cast<QWidget*>(window_->scrLeftRight),
          static_cast<QWidget*>(window_->btnLoad)}) {
        SCOPED_TRACE(focused->objectName().toStdString());
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_Menu);
        QContextMenuEvent asked(QContextMenuEvent::Keyboard, focused->rect().center(),
                                focused->mapToGlobal(focused->rect().center()));
        QApplication::sendEvent(focused, &asked);
        ASSERT_NE(DrawingMenu(), nullptr);
        EXPECT_TRUE(DrawingMenu()->isVisible());
        EXPECT_FALSE(other_menu);
        CloseMenu();
    }

    window_->txtZoom->setFocus();
    QContextMenuEvent asked(QContextMenuEvent::Keyboard, window_->txtZoom->rect().center(),
                            window_->txtZoom->mapToGlobal(window_->txtZoom->rect().center()));
    QApplication::sendEvent(window_->txtZoom, &asked);
    EXPECT_TRUE(QTest::qWaitFor([&] { return other_menu; }, kPatienceMilliseconds));
    EXPECT_FALSE(DrawingMenu() != nullptr && DrawingMenu()->isVisible());
}

}  // namespace
