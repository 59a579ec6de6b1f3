#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTest>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "app/form/paint_box.h"
#include "app/form/tfrm_main.h"
#include "app/form/zoom_box.h"
#include "window_fixture.h"

// How a user reaches each command: its keys, menu rows and tooltips from the window's one table,
// the key list, and what a screen reader hears of each control.

namespace {

using WindowKeysTest = WindowFixture;

TEST_F(WindowKeysTest, KeysReachTheButtonsHandlers) {
    const struct {
        QKeyCombination keys;
        float zoom;
    } cases[] = {
        {Qt::ControlModifier | Qt::Key_Plus, 6.0f},
        {Qt::ControlModifier | Qt::Key_Equal, 6.0f},
        {Qt::ControlModifier | Qt::Key_Minus, 2.6666667461395263671875f},
    };
    for (const auto& c : cases) {
        window_->view.Zoom = 4.0f;
        QTest::keyClick(window_.get(), c.keys.key(), c.keys.keyboardModifiers());
        EXPECT_EQ(window_->view.Zoom, c.zoom);
        EXPECT_EQ(window_->txtZoom->text().toStdString(), ZoomText(c.zoom, '.'));
    }
    QTest::keyClick(window_.get(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(TestDialogs().print_dialogs, 1);
    // Right on the horizontal bar goes right.
    window_->scrLeftRight->setFocus();
    const int32_t scrolled = window_->view.ScrollX;  // the zoom keys keep the middle in place
    QTest::keyClick(window_->scrLeftRight, Qt::Key_Right);
    EXPECT_EQ(window_->view.ScrollX, scrolled + 1);
    QTest::keyClick(window_.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window_->isVisible());
}

// Every key, menu row and tooltip comes from the window's one table of commands: no key is bound
// twice or beside it, the context menu offers what runs in the current mode (greyed where a
// selection is needed and missing), and the key list (F1) lists and filters them all.
TEST_F(WindowKeysTest, KeysMenuRowsAndTooltipsComeFromOneTable) {
    EXPECT_TRUE(window_->findChildren<QShortcut*>().isEmpty());
    std::set<QString> bound;
    for (const QAction* action : window_->actions()) {
        for (const QKeySequence& key : action->shortcuts()) {
            EXPECT_TRUE(bound.insert(key.toString()).second) << key.toString().toStdString();
        }
    }
    EXPECT_EQ(window_->btnLoad->toolTip(), "Load... (Ctrl+O, Alt+L)");
    EXPECT_EQ(window_->btnZoomPlus->toolTip(), "Zoom in (Ctrl++, Ctrl+=, +)");

    // The menu of each mode is the table's rows that run in it, each with its keys.
    const auto menu_rows = [this] {
        window_->scrTopDown->setFocus();  // wherever the focus is, but in a text field
        QTest::keyClick(window_.get(), Qt::Key_F10, Qt::ShiftModifier);
        auto* menu = window_->findChild<QMenu*>();
        EXPECT_NE(menu, nullptr);
        std::map<std::string, bool> rows;  // words and keys, enabled
        if (menu != nullptr) {
            EXPECT_TRUE(menu->isVisible());
            for (const QAction* row : menu->actions()) {
                if (row->isVisible() && !row->isSeparator()) {
                    rows[(row->text() + " " + KeysText(row->shortcuts())).toStdString()] =
                        row->isEnabled();
                }
            }
            menu->close();
        }
        return rows;
    };
    const auto table_rows = [this](RunsIn other_mode) {
        std::set<std::string> rows;
        for (const WindowCommand& command : window_->Commands().Commands()) {
            if (command.menu != MenuGroup::None && command.runs_in != other_mode) {
                rows.insert((command.words + " " + KeysText(command.keys)).toStdString());
            }
        }
        return rows;
    };
    const auto keys_of = [](const std::map<std::string, bool>& rows) {
        std::set<std::string> keys;
        for (const auto& [row, enabled] : rows) {
            keys.insert(row);
        }
        return keys;
    };
    WriteLibrary("[1]\nRP 95 95 105 105\n");
    const QString old_path = Drawing("old.obx", "LI 0 10 50 10\n");
    window_->OpenChosenFile(old_path);
    std::map<std::string, bool> viewing = menu_rows();
    EXPECT_EQ(keys_of(viewing), table_rows(RunsIn::Comparing));
    for (const char* row : {"Load... Ctrl+O", "Print... Ctrl+P", "Zoom in Ctrl++, Ctrl+=, +",
                            "Zoom out Ctrl+-, -", "Fit the whole drawing Home", "Reload F5",
                            "Find next F3", "Find previous Shift+F3", "Quit Ctrl+Q"}) {
        EXPECT_TRUE(viewing.contains(row)) << row;
    }
    EXPECT_FALSE(viewing["Open the line in the editor Ctrl+E"]);  // nothing is selected
    EXPECT_TRUE(viewing["Load... Ctrl+O"]);

    ASSERT_TRUE(window_->OpenComparison(old_path.toStdString(),
                                        Drawing("new.obx", "LI 0 20 50 20\n").toStdString()));
    const std::map<std::string, bool> comparing = menu_rows();
    EXPECT_EQ(keys_of(comparing), table_rows(RunsIn::Viewing));
    EXPECT_TRUE(comparing.at("Next change Alt+Down, F7"));
    EXPECT_FALSE(comparing.contains("Find... Ctrl+F"));

    // In a text field, its own edit menu stays.
    window_->txtZoom->setFocus();
    QTest::keyClick(window_->txtZoom, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_FALSE(window_->findChild<QMenu*>()->isVisible());
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();  // the field's own menu
    }

    QTest::keyClick(window_.get(), Qt::Key_F1);
    auto* list = window_->findChild<QListWidget*>(QStringLiteral("keyRows"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    window_->findChild<QLineEdit*>(QStringLiteral("keyFilter"))->setText("zoom");
    QStringList shown;
    for (int i = 0; i < list->count(); ++i) {
        if (!list->item(i)->isHidden()) {
            shown << list->item(i)->text();
        }
    }
    EXPECT_EQ(shown, QStringList({"Zoom in (Ctrl++, Ctrl+=, +)", "Zoom out (Ctrl+-, -)"}));
}

// Read through Qt's accessibility interface, as a screen reader reads the window: every control
// has a name and a description saying what it does; the drawing area is named after the file,
// described by the top row's text, and takes the focus.
TEST_F(WindowKeysTest, ScreenReadersHearWhatEachControlDoes) {
    const auto said = [](QWidget* control, QAccessible::Text what) {
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(control);
        return read != nullptr ? read->text(what) : QStringLiteral("(none)");
    };
    const struct {
        QWidget* control;
        const char* name;
    } controls[] = {
        {window_->btnZoomPlus, "Zoom in"},
        {window_->btnZoomMinus, "Zoom out"},
        {window_->txtZoom, "Zoom factor"},
        {window_->scrLeftRight, "Horizontal scroll"},
        {window_->scrTopDown, "Vertical scroll"},
        {window_->btnLoad, "Load"},
        {window_->btnPrint, "Print"},
        {window_->btnSave, "Save"},
        {window_->btnSaveAs, "Save as"},
    };
    for (const auto& c : controls) {
        EXPECT_EQ(said(c.control, QAccessible::Name), c.name);
        EXPECT_FALSE(said(c.control, QAccessible::Description).isEmpty()) << c.name;
    }
    const QString path = Drawing("heard.obx", "LI 0 10 50 10\n");
    window_->OpenChosenFile(path);
    EXPECT_EQ(said(window_->pbScreen, QAccessible::Name), "Drawing " + path);
    QTest::mouseClick(window_->pbScreen, Qt::LeftButton, Qt::NoModifier, QPoint(100, 40));
    EXPECT_EQ(said(window_->pbScreen, QAccessible::Description), "heard.obx:1: LI 0 10 50 10");
    QAccessibleInterface* area = QAccessible::queryAccessibleInterface(window_->pbScreen);
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->state().focusable);
}

}  // namespace
