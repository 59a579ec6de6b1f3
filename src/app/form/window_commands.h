#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <vector>

class QAbstractButton;
class QAction;
class QMenu;
class QWidget;

// What the window is doing: the modes a command can run in.
enum class WindowMode { Viewing, Comparing };
enum class RunsIn { AnyMode, Viewing, Comparing };
// What a command needs besides its mode.
enum class Needs { Nothing, File, Selection, Matches, SavedPicture };

// Where a command sits in the drawing's context menu: the groups in this order, a separator
// between each and the next; what applies to the figure under the pointer comes first.
enum class MenuGroup { None, Figure, Changes, View, Find, Drawings, Output, Windows, Ending };

// Which command a row is: buttons, messages and the key list name a command by it, never by its
// words.
enum class CommandId {
    Load,
    Reload,
    RecentDrawings,
    SaveAs,
    SaveAgain,
    Print,
    PrintPreview,
    ZoomIn,
    ZoomOut,
    StartView,
    FitWholeDrawing,
    Find,
    FindNext,
    FindPrevious,
    OpenLine,
    OpenLibraryLine,
    NextFinding,
    PreviousFinding,
    LibrarySymbols,
    NextDrawing,
    PreviousDrawing,
    CopyPicture,
    Paper,
    NextChange,
    PreviousChange,
    NextSide,
    ChangeList,
    CopyTopRow,
    Clear,
    DrawingActions,
    SelectNextFigure,
    SelectPreviousFigure,
    MoveLeft,
    MoveRight,
    MoveUp,
    MoveDown,
    PageUp,
    PageDown,
    PageLeft,
    PageRight,
    Quit,
    Keys,
};

// The window's state as the commands see it.
struct CommandState {
    WindowMode mode = WindowMode::Viewing;
    bool file = false;
    bool selection = false;  // a figure selected; comparing, a change gone to
    bool matches = false;
    bool saved_picture = false;  // a Save as to save again
};

// One command of the window: its words, its keys (the first is the one menus show), where it
// runs, the group of the drawing's context menu that offers it (None: not offered), what it does,
// and the keys that run it only while the drawing area has the focus (keys that elsewhere move a
// bar or a cursor).
struct WindowCommand {
    CommandId id;
    QString words;
    QList<QKeySequence> keys;
    RunsIn runs_in = RunsIn::AnyMode;
    Needs needs = Needs::Nothing;
    MenuGroup menu = MenuGroup::None;
    std::function<void()> handler;
    QList<QKeySequence> area_keys = {};
};

// A button of the form that stands for a command: its tooltip names the command's keys and its
// own (the access key its caption marks with '&'), it is greyed while the command cannot run, and
// a press of its own key then says why as the command's keys do. A button without a handler of
// its own runs the command.
struct CommandButton {
    QAbstractButton* button;
    CommandId command;
    bool runs_command = false;
};

// The window's commands from one table: a QAction each, added to the window so that its keys work
// wherever the focus is; the drawing's context menu; the tooltips that name a command's keys; and
// the list of every key. Which command is enabled follows the state given to Update, nothing else.
class WindowCommands : public QObject {
  public:
    // Runs a command's handler so that what it throws is shown, not let through Qt's events.
    using Guard = std::function<void(const std::function<void()>& handler)>;

    // say_why: where a command's key that does nothing now says why; area: the drawing area,
    // where the commands' area keys work; guard: what every handler runs inside.
    WindowCommands(QWidget& window, QWidget& area, std::vector<WindowCommand> commands,
                   std::function<void(const QString& why)> say_why, Guard guard);

    void Update(const CommandState& state);
    // The context menu of the current mode: every command that runs in it, by groups in their
    // order, each group in table order.
    QMenu& ContextMenu();
    // Opens it there; in a text field, the field's own edit menu instead.
    void PopUpMenu(QPoint global);
    // "Load... (Ctrl+O, Alt+L)": the command's words and every key that runs it, its buttons'
    // access keys and the drawing area's keys too; the key list and the buttons' tooltips alike.
    QString Line(CommandId id) const;
    void AttachButtons(const std::vector<CommandButton>& buttons);
    // Every command with a key, one line each, as the key list shows them.
    QStringList KeyList() const;
    // Every key that runs the command, as Line names them: "Ctrl+O, Alt+L".
    QString KeysOf(CommandId id) const;
    // Why a command whose key was pressed does not run now; empty when no command has the key or
    // nothing stops it.
    QString WhyNot(const QKeySequence& keys) const;

    const std::vector<WindowCommand>& Commands() const { return commands_; }
    const QList<QAction*>& Actions() const { return actions_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    const WindowCommand& Command(CommandId id) const;
    // The command's keys, those of the buttons that stand for it, then its drawing area's keys.
    QList<QKeySequence> AllKeys(const WindowCommand& command) const;
    bool RunsNow(const WindowCommand& command) const;
    bool HasWhatItNeeds(const WindowCommand& command) const;

    QWidget& window_;
    QWidget& area_;
    std::vector<WindowCommand> commands_;
    QList<QAction*> actions_;       // one per command, in table order
    QList<QAction*> area_actions_;  // one per command, for its area keys
    std::vector<CommandButton> buttons_;
    QMenu* menu_ = nullptr;
    CommandState state_;
    std::function<void(const QString&)> say_why_;
    Guard guard_;
};

// A command's keys as the menus write them: "Ctrl+O, Alt+L".
QString KeysText(const QList<QKeySequence>& keys);
// The access key a button's caption marks with '&' ("&Load": Alt+L); none where it marks none.
QList<QKeySequence> AccessKeys(const QString& caption);
