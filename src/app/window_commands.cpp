#include "app/window_commands.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>

QString KeysText(const QList<QKeySequence>& keys) {
    QStringList words;
    for (const QKeySequence& key : keys) {
        words << key.toString(QKeySequence::NativeText);
    }
    return words.join(QStringLiteral(", "));
}

WindowCommands::WindowCommands(QWidget& window, std::vector<WindowCommand> commands,
                               std::function<void(const QString&)> say_why)
    : QObject(&window),
      window_(window),
      commands_(std::move(commands)),
      say_why_(std::move(say_why)) {
    window_.installEventFilter(this);
    for (const WindowCommand& command : commands_) {
        auto* action = new QAction(command.words, &window_);
        action->setShortcuts(command.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        action->setShortcutVisibleInContextMenu(true);
        QObject::connect(action, &QAction::triggered, &window_, command.handler);
        window_.addAction(action);
        actions_ << action;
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
    }
    return false;
}

void WindowCommands::Update(const CommandState& state) {
    state_ = state;
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        const WindowCommand& command = commands_[i];
        QAction* action = actions_[static_cast<qsizetype>(i)];
        // A command of another mode is not offered at all; one that lacks what it needs shows
        // greyed.
        action->setVisible(RunsNow(command));
        action->setEnabled(RunsNow(command) && HasWhatItNeeds(command));
    }
}

QMenu& WindowCommands::ContextMenu() {
    if (menu_ == nullptr) {
        menu_ = new QMenu(&window_);
        menu_->setAccessibleName(QStringLiteral("Drawing actions"));
        for (std::size_t i = 0; i < commands_.size(); ++i) {
            if (commands_[i].in_menu) {
                menu_->addAction(actions_[static_cast<qsizetype>(i)]);
            }
        }
    }
    return *menu_;
}

QString WindowCommands::Tooltip(const QString& words, const QList<QKeySequence>& extra) const {
    QList<QKeySequence> keys;
    for (const WindowCommand& command : commands_) {
        if (command.words == words) {
            keys = command.keys;
        }
    }
    keys << extra;
    return keys.isEmpty() ? words : words + " (" + KeysText(keys) + ")";
}

QStringList WindowCommands::KeyList() const {
    QStringList lines;
    for (const WindowCommand& command : commands_) {
        if (!command.keys.isEmpty()) {
            lines << command.words + " (" + KeysText(command.keys) + ")";
        }
    }
    return lines;
}

QString WindowCommands::WhyNot(const QKeySequence& keys) const {
    for (const WindowCommand& command : commands_) {
        if (!command.keys.contains(keys) || !RunsNow(command) || HasWhatItNeeds(command)) {
            continue;
        }
        if (command.needs == Needs::Selection) {
            return QStringLiteral("nothing is selected: click a figure first");
        }
    }
    return {};
}

void WindowCommands::PopUpMenu(QPoint global) {
    if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        const QPoint at = field->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, at, field->mapToGlobal(at));
        QApplication::sendEvent(field, &event);
        return;
    }
    ContextMenu().popup(global);
}

bool WindowCommands::eventFilter(QObject* watched, QEvent* event) {
    // A key whose command is disabled reaches the window as a plain key press.
    if (watched == &window_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (const QString why = WhyNot(QKeySequence(key->keyCombination())); !why.isEmpty()) {
            say_why_(why);
            return true;
        }
    }
    return false;
}
