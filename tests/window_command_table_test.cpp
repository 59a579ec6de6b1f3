#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <memory>
#include <stdexcept>

#include "app/form/tfrm_main.h"
#include "app/form/window_commands.h"
#include "scene/load_command.h"
#include "scripted_dialogs.h"
#include "test_support.h"

ScriptedDialogs& TestDialogs();

namespace {

// The rows' texts of a list in the key window.
QStringList Rows(const QWidget& window, const char* list_name) {
    QStringList rows;
    if (const auto* list = window.findChild<QListWidget*>(QString::fromLatin1(list_name))) {
        for (int i = 0; i < list->count(); ++i) {
            rows << list->item(i)->text();
        }
    }
    return rows;
}

// A window of three commands whose handlers throw, with the errors the guard caught.
struct ThrowingCommands {
    QWidget window;
    QWidget area{&window};
    QStringList caught;
    WindowCommands* commands = nullptr;

    ThrowingCommands() {
        const auto thrower = [](const char* what) {
            return [what] { throw std::runtime_error(what); };
        };
        using K = QKeySequence;
        commands = new WindowCommands(
            window, area,
            {{CommandId::Load,
              "Load...",
              {K(Qt::CTRL | Qt::Key_O)},
              RunsIn::AnyMode,
              Needs::Nothing,
              MenuGroup::Drawings,
              thrower("load")},
             {CommandId::SaveAs,
              "Save as...",
              {},
              RunsIn::AnyMode,
              Needs::Nothing,
              MenuGroup::Output,
              thrower("save as")},
             {CommandId::MoveLeft,
              "Move the view left",
              {},
              RunsIn::AnyMode,
              Needs::Nothing,
              MenuGroup::None,
              thrower("left"),
              {K(Qt::Key_Left)}}},
            [](const QString&) {},
            [this](const std::function<void()>& handler) {
                try {
                    handler();
                } catch (const std::exception& error) {
                    caught << QString::fromStdString(error.what());
                }
            });
    }
};

}  // namespace

// Whatever a command's handler throws ends in the window's guard, on every way of running it: its
// key's action, a button that runs it, the drawing area's own keys.
TEST(CommandTableTest, EveryHandlerRunsInsideTheGuard) {
    ThrowingCommands table;
    QPushButton save_as(QStringLiteral("Save &as"), &table.window);
    table.commands->AttachButtons({{&save_as, CommandId::SaveAs, true}});
    table.commands->Update({});
    table.commands->Actions()[0]->trigger();
    save_as.click();
    for (QAction* in_area : table.area.actions()) {
        in_area->trigger();
    }
    EXPECT_EQ(table.caught, QStringList({"load", "save as", "load", "save as", "left"}));
}

// A button's own key is the access key its caption marks, as Qt gives it the button: the button's
// tooltip and the key list name the same keys, and a button is joined to its command by the
// command, whatever its caption says.
TEST(CommandTableTest, AButtonsKeyIsTheAccessKeyOfItsCaption) {
    const struct {
        const char* caption;
        const char* line;  // the tooltip, and the command's line in the key list
    } cases[] = {
        {"&Load", "Load... (Ctrl+O, Alt+L)"},
        {"&Open", "Load... (Ctrl+O, Alt+O)"},
        {"Fish && &Chips", "Load... (Ctrl+O, Alt+C)"},
        {"R&&D", "Load... (Ctrl+O)"},  // an escaped '&' marks no key
        {"+", "Load... (Ctrl+O)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        ThrowingCommands table;
        QPushButton button(QString::fromUtf8(c.caption), &table.window);
        table.commands->AttachButtons({{&button, CommandId::Load}});
        EXPECT_EQ(button.toolTip().toStdString(), c.line);
        EXPECT_EQ(table.commands->KeyList().first().toStdString(), c.line);
        EXPECT_EQ(table.commands->Line(CommandId::Load).toStdString(), c.line);
    }
    ThrowingCommands table;
    EXPECT_EQ(table.commands->KeyList(),
              QStringList({"Load... (Ctrl+O)", "Move the view left (Left)"}));
}

class CommandTableWindowTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        TestDialogs().Reset();
        window_ = std::make_unique<TfrmMain>(TestDialogs(), (folder_ / "standard.mcr").string());
        window_->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        window_.reset();
        CoreTest::TearDown();
    }
    void Run(const QString& words) {
        for (QAction* action : window_->Commands().Actions()) {
            if (action->text() == words) {
                action->trigger();
            }
        }
    }
    std::unique_ptr<TfrmMain> window_;
};

// F1 names each button's keys as its tooltip does, the drawing area's way out, and what the
// pointer does over the drawing.
TEST_F(CommandTableWindowTest, TheKeyListNamesTheButtonsKeysAndThePointersGestures) {
    Run(QStringLiteral("Keys..."));
    const QStringList keys = Rows(*window_, "keyRows");
    for (const QPushButton* button : {window_->btnLoad, window_->btnSave, window_->btnSaveAs,
                                      window_->btnPrint, window_->btnZoomPlus}) {
        EXPECT_TRUE(keys.contains(button->toolTip())) << button->toolTip().toStdString();
    }
    EXPECT_TRUE(keys.contains("Leave the drawing area (Ctrl+Tab, Ctrl+Shift+Tab)"));
    const QString gestures = Rows(*window_, "gestureRows").join('\n');
    for (const char* gesture :
         {"(wheel)", "(Shift+wheel)", "(Ctrl+wheel)", "(drag)", "(right drag)", "(right click)",
          "(click, not comparing)", "(double click)", "(Shift+drag, not comparing)",
          "(Shift+Alt+drag)", "(drop its file on the window)"}) {
        EXPECT_TRUE(gestures.contains(QString::fromLatin1(gesture))) << gesture;
    }
}

// The keys a message names are the table's: the "Done." box's key to the findings runs Next
// finding, and what the top row says of OLD, NEW or both names that command's keys.
TEST_F(CommandTableWindowTest, MessagesNameTheKeysOfTheTable) {
    EXPECT_EQ(window_->Commands().KeysOf(CommandId::NextFinding), kNextFindingKey);
    EXPECT_EQ(window_->Commands().KeysOf(CommandId::PreviousFinding),
              QStringLiteral("Shift+") + kNextFindingKey);
    const std::string old_path = WriteFile("old.obx", "LI 0 10 50 10\n").string();
    ASSERT_TRUE(
        window_->OpenComparison(old_path, WriteFile("new.obx", "LI 0 20 50 20\n").string()));
    Run(QStringLiteral("OLD, NEW or both"));
    EXPECT_TRUE(window_->StatusText().endsWith(
        "(" + window_->Commands().KeysOf(CommandId::NextSide) + ": NEW alone)"))
        << window_->StatusText().toStdString();
}
