/*
 * Builds the window's commands from one table: each command gets a window-wide QAction and a
 * second QAction on the drawing area for its area keys, and both run its handler inside the guard.
 * Update stores the state and, from the mode and what each command needs, sets which actions are
 * visible and enabled; attached buttons follow their action's enabled state through its changed
 * signal. Line, KeysOf and KeyList name keys through AllKeys. One event filter, on the window and
 * on the whole application, turns the Menu key into the drawing's menu and, through WhyNot, turns
 * a press of a blocked command's key into a message.
 */
#include "app/form/window_commands.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>
#include <algorithm>
#include <stdexcept>

// Each key is written in the platform's own notation and the keys are joined with ", ", so
// {Ctrl+O, Alt+L} becomes "Ctrl+O, Alt+L" and an empty list gives an empty string.
QString KeysText(const QList<QKeySequence>& keys) {
    QStringList words;
    for (const QKeySequence& key : keys) {
        words << key.toString(QKeySequence::NativeText);
    }
    return words.join(QStringLiteral(", "));
}

namespace {

// A field one types into keeps its own edit menu: cut, copy, paste.
bool IsTextField(const QObject* widget) {
    // A null widget is no text field, because qobject_cast of null yields null.
    return qobject_cast<const QLineEdit*>(widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(widget) != nullptr ||
           qobject_cast<const QTextEdit*>(widget) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(widget) != nullptr;
}

}  // namespace

QList<QKeySequence> AccessKeys(const QString& caption) {
    // The key Qt itself gives a button of this caption.
    const QKeySequence key = QKeySequence::mnemonic(caption);
    // "&Load" gives Alt+L; a caption with no '&' gives an empty list, so Line adds nothing for
    // that button.
    return key.isEmpty() ? QList<QKeySequence>() : QList<QKeySequence>{key};
}

WindowCommands::WindowCommands(QWidget& window, QWidget& area, std::vector<WindowCommand> commands,
                               std::function<void(const QString&)> say_why, Guard guard)
    : QObject(&window),
      window_(window),
      area_(area),
      commands_(std::move(commands)),
      say_why_(std::move(say_why)),
      guard_(std::move(guard)) {
    // The window filter sees key presses that reach the window, and the application filter sees
    // the context menu requests sent to any widget.
    window_.installEventFilter(this);
    // The menu the Menu key asks a focused widget for, wherever in the window it has the focus.
    qApp->installEventFilter(this);
    for (const WindowCommand& command : commands_) {
        // The handler is captured by value, and both actions of the command share this one runner,
        // so each path goes through the guard.
        const auto run = [this, handler = command.handler] { guard_(handler); };
        auto* action = new QAction(command.words, &window_);
        action->setShortcuts(command.keys);
        // With WindowShortcut, the keys work wherever the focus is inside the window.
        action->setShortcutContext(Qt::WindowShortcut);
        action->setShortcutVisibleInContextMenu(true);
        QObject::connect(action, &QAction::triggered, &window_, run);
        window_.addAction(action);
        actions_ << action;
        auto* in_area = new QAction(command.words, &area);
        in_area->setShortcuts(command.area_keys);
        // With WidgetShortcut, the area keys only fire while the drawing area itself has the
        // focus, so elsewhere the same keys still move a bar or a cursor.
        in_area->setShortcutContext(Qt::WidgetShortcut);
        QObject::connect(in_area, &QAction::triggered, &window_, run);
        area.addAction(in_area);
        area_actions_ << in_area;
    }
}

bool WindowCommands::RunsNow(const WindowCommand& command) const {
    switch (command.runs_in) {
        case RunsIn::AnyMode:
            return true;
        case RunsIn::Viewing:
            return state_.mode == WindowMode::Viewing;
        case RunsIn::Comparing:
            return state_.mode == WindowMode::Comparing;
    }
    return false;
}

bool WindowCommands::HasWhatItNeeds(const WindowCommand& command) const {
    switch (command.needs) {
        case Needs::Nothing:
            return true;
        case Needs::File:
            return state_.file;
        case Needs::Selection:
            return state_.selection;
        case Needs::Matches:
            return state_.matches;
        case Needs::SavedPicture:
            return state_.saved_picture;
    }
    return false;
}

void WindowCommands::Update(const CommandState& state) {
    state_ = state;
    // actions_ and area_actions_ hold one entry per command in table order, as the constructor
    // appends them, so index i names the same command in all three lists.
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        const WindowCommand& command = commands_[i];
        QAction* action = actions_[static_cast<qsizetype>(i)];
        // A command of another mode is not offered at all; one that lacks what it needs shows
        // greyed.
        action->setVisible(RunsNow(command));
        // The area action copies the window action's state, so a command's area keys stay dead
        // while it is disabled.
        action->setEnabled(RunsNow(command) && HasWhatItNeeds(command));
        area_actions_[static_cast<qsizetype>(i)]->setEnabled(action->isEnabled());
    }
}

QMenu& WindowCommands::ContextMenu() {
    // The menu is built once, on the first call; it holds the very actions Update changes, so
    // hiding and greying show in it without a rebuild.
    if (menu_ == nullptr) {
        menu_ = new QMenu(&window_);
        menu_->setAccessibleName(QStringLiteral("Drawing actions"));
        // A group with nothing visible leaves no separator: the menu folds them together.
        menu_->setSeparatorsCollapsible(true);
        // The loop starts at Figure, so commands in MenuGroup::None never reach the menu.
        for (int group = static_cast<int>(MenuGroup::Figure);
             group <= static_cast<int>(MenuGroup::Ending); ++group) {
            // A separator opens every group; collapsing removes the leading one and any doubles.
            menu_->addSeparator();
            for (std::size_t i = 0; i < commands_.size(); ++i) {
                if (commands_[i].menu == static_cast<MenuGroup>(group)) {
                    menu_->addAction(actions_[static_cast<qsizetype>(i)]);
                }
            }
        }
    }
    return *menu_;
}

const WindowCommand& WindowCommands::Command(CommandId id) const {
    const auto found =
        std::find_if(commands_.begin(), commands_.end(),
                     [id](const WindowCommand& command) { return command.id == id; });
    // Any id without a row in the table is a programming error, so it throws logic_error.
    if (found == commands_.end()) {
        throw std::logic_error("the window's commands have no row for a command it names");
    }
    return *found;
}

QList<QKeySequence> WindowCommands::AllKeys(const WindowCommand& command) const {
    QList<QKeySequence> keys = command.keys;
    for (const CommandButton& button : buttons_) {
        if (button.command == command.id) {
            // Each attached button for this command adds its own access key, so a command with two
            // buttons can list two.
            keys << AccessKeys(button.button->text());
        }
    }
    return keys + command.area_keys;
}

QString WindowCommands::KeysOf(CommandId id) const {
    return KeysText(AllKeys(Command(id)));
}

QString WindowCommands::Line(CommandId id) const {
    const WindowCommand& command = Command(id);
    const QList<QKeySequence> keys = AllKeys(command);
    // For example "Load..." with Ctrl+O and Alt+L gives "Load... (Ctrl+O, Alt+L)"; a command with
    // no keys gives only its words.
    return keys.isEmpty() ? command.words : command.words + " (" + KeysText(keys) + ")";
}

void WindowCommands::AttachButtons(const std::vector<CommandButton>& buttons) {
    // The buttons are appended first, so Line below already counts each button's own access key in
    // its tooltip.
    buttons_.insert(buttons_.end(), buttons.begin(), buttons.end());
    for (const CommandButton& attached : buttons) {
        QAbstractButton* button = attached.button;
        button->setToolTip(Line(attached.command));
        for (std::size_t i = 0; i < commands_.size(); ++i) {
            if (commands_[i].id != attached.command) {
                continue;
            }
            QAction* action = actions_[static_cast<qsizetype>(i)];
            const auto follow = [button, action] { button->setEnabled(action->isEnabled()); };
            QObject::connect(action, &QAction::changed, button, follow);
            // Running it once matches the button to the action's present state before any change
            // arrives.
            follow();
            if (attached.runs_command) {
                QObject::connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
            }
        }
    }
}

QStringList WindowCommands::KeyList() const {
    QStringList lines;
    for (const WindowCommand& command : commands_) {
        if (!AllKeys(command).isEmpty()) {
            lines << Line(command.id);
        }
    }
    return lines;
}

QString WindowCommands::WhyNot(const QKeySequence& keys) const {
    for (const WindowCommand& command : commands_) {
        // Area keys count only while the area has the focus, as their WidgetShortcut context does.
        const bool in_area = area_.hasFocus() && command.area_keys.contains(keys);
        const bool on_button = std::any_of(buttons_.begin(), buttons_.end(), [&](const auto& b) {
            return b.command == command.id && AccessKeys(b.button->text()).contains(keys);
        });
        // A command is skipped if it does not take this key, if it belongs to another mode (it is
        // hidden there), or if it could run now; the first remaining command with a message
        // decides.
        if (!(command.keys.contains(keys) || in_area || on_button) || !RunsNow(command) ||
            HasWhatItNeeds(command)) {
            continue;
        }
        switch (command.needs) {
            case Needs::Selection:
                return state_.mode == WindowMode::Comparing
                           ? QStringLiteral(
                                 "no change is gone to yet: go to one first, or double-click one")
                           : QStringLiteral("nothing is selected: click a figure first");
            case Needs::File:
                return QStringLiteral("no drawing is open: load one first");
            case Needs::SavedPicture:
                return QStringLiteral("nothing saved yet: Save as (%1) chooses the file first")
                    .arg(KeysOf(CommandId::SaveAs));
            // These cases give no message, so the search goes on to later commands.
            case Needs::Nothing:
            case Needs::Matches:
                break;
        }
    }
    return {};
}

void WindowCommands::PopUpMenu(QPoint global) {
    // When a text field has the focus, it gets a keyboard menu request at its centre, so it opens
    // its own edit menu.
    if (QWidget* field = QApplication::focusWidget(); IsTextField(field)) {
        const QPoint at = field->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, at, field->mapToGlobal(at));
        QApplication::sendEvent(field, &event);
        return;
    }
    ContextMenu().popup(global);
}

bool WindowCommands::eventFilter(QObject* watched, QEvent* event) {
    // The Menu key: some systems send the focused widget a menu request of its own beside the
    // key (a scroll bar would open its "Scroll here" menu); in the window, all but a text field
    // get the drawing's menu instead.
    if (event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        auto* widget = qobject_cast<QWidget*>(watched);
        // The request passes on for non-widgets, for text fields and for widgets outside this
        // window.
        if (widget == nullptr || IsTextField(widget) ||
            !(widget == &window_ || window_.isAncestorOf(widget))) {
            return false;
        }
        // When the menu is already open, the request is swallowed rather than opening the menu a
        // second time.
        if (!ContextMenu().isVisible()) {
            guard_(Command(CommandId::DrawingActions).handler);
        }
        return true;
    }
    // A key whose command is disabled reaches the window as a plain key press.
    if (watched == &window_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The sequence keeps the modifiers, so Ctrl+O is matched as Ctrl+O; when a reason is
        // given, the key is consumed.
        if (const QString why = WhyNot(QKeySequence(key->keyCombination())); !why.isEmpty()) {
            say_why_(why);
            return true;
        }
    }
    return false;
}
