#include "app/editing/editor_launch.h"

#include <unistd.h>

#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <algorithm>

#include "app/editing/editor_channel.h"
#include "app/inspection/inspection.h"
#include "platform/byte_arguments.h"
#include "platform/detached_start.h"
#include "platform/editor_command.h"

namespace {

// Editors that open a window of their own; any other is started in a terminal when the viewer
// has none.
bool OpensAWindow(const std::string& program) {
    static const QStringList kWindowed = {"gedit",  "kate", "kwrite", "mousepad",
                                          "pluma",  "xed",  "gvim",   "code",
                                          "codium", "subl", "geany",  "gnome-text-editor"};
    return kWindowed.contains(QFileInfo(ArgumentText(program)).fileName());
}

// An environment variable's words as a shell splits them, each the bytes it is.
std::vector<std::string> Words(const QByteArray& command) {
    std::vector<std::string> words;
    for (const QString& word : QProcess::splitCommand(ArgumentText(command.toStdString()))) {
        words.push_back(ArgumentBytes(word));
    }
    return words;
}

// VISUAL before EDITOR, either only when it names something: set empty, it is unset.
QByteArray EditorVariable() {
    const QByteArray visual = qgetenv("VISUAL");
    return QProcess::splitCommand(QString::fromLatin1(visual)).isEmpty() ? qgetenv("EDITOR")
                                                                         : visual;
}

// Starts an editor of its own on the line: what happened, for the top row.
std::string StartEditor(const std::string& file, const std::string& path, int32_t line,
                        int32_t column, QObject& owner,
                        const std::function<void(const std::string&)>& later) {
    const std::string place = FileNameOf(file) + ":" + std::to_string(line);
    std::vector<std::string> arguments;
    if (const QByteArray custom = qgetenv("OMBRIX_EDITOR"); !custom.isEmpty()) {
        // Latin-1 both ways: every byte of the name is the byte it was.
        for (const QString& word : EditorCommand(ArgumentText(custom.toStdString()),
                                                 ArgumentText(path), line, std::max(column, 1))) {
            arguments.push_back(ArgumentBytes(word));
        }
        if (arguments.empty()) {
            return "OMBRIX_EDITOR names no command";
        }
    } else if (const QByteArray editor = EditorVariable(); !Words(editor).empty()) {
        // The convention of vi, Emacs, nano, gedit and kate.
        arguments = Words(editor);
        arguments.push_back("+" + std::to_string(line));
        arguments.push_back(path);
        if (!OpensAWindow(arguments.front()) && ::isatty(STDIN_FILENO) != 1) {
            arguments.insert(arguments.begin(), {"x-terminal-emulator", "-e"});
        }
    } else {
        OpenOnDesktop(path, owner, [later, file](const std::string& why) {
            later("cannot open " + file +
                  ": no editor is set (OMBRIX_EDITOR, VISUAL, EDITOR) and " + why);
        });
        return {};
    }
    // Detached: the viewer never waits for the editor.
    if (std::string why; !StartDetached(arguments, why)) {
        return "cannot start the editor " + arguments.front() + " for " + place + ": " + why;
    }
    return "opened " + place + " in " + arguments.front();
}

}  // namespace

std::string OpenLineInEditor(const std::string& file, int32_t line, QObject& owner,
                             const std::function<void(const std::string&)>& later, int32_t column) {
    const std::string path = AbsoluteName(file);
    // The editor already open on the file first: no second editor on the same text.
    std::string why_refused;
    const ShowOutcome shown = ShowInRunningEditor({path, line, column}, why_refused);
    if (shown == ShowOutcome::Shown) {
        return "line " + std::to_string(line) + " of " + FileNameOf(file) +
               " is shown in the editor";
    }
    std::string started = StartEditor(file, path, line, column, owner, later);
    if (shown == ShowOutcome::Refused && !started.empty()) {
        return started + " (the editor that has it open refused: " + why_refused + ")";
    }
    return started;
}

std::string OpenFigureLine(const DrawingFigures& figures, const Drawing& drawing,
                           const LocatedFigure* figure, const std::string& drawing_file,
                           bool library_line, QObject& owner,
                           const std::function<void(const std::string&)>& later) {
    if (figure == nullptr) {
        return "nothing is selected: click a figure first";
    }
    if (!library_line) {
        const auto placement = static_cast<std::size_t>(figure->placement);
        const int32_t column =
            figure->placement >= 0 && placement < drawing.placement_columns.size()
                ? std::max(drawing.placement_columns[placement], 1)
                : 1;
        return OpenLineInEditor(drawing_file, figure->line, owner, later, column);
    }
    if (figure->placement < 0) {
        return "the selected figure is no placement's: it has no library line";
    }
    return OpenLineInEditor(figures.LibraryPath(), figure->library_line, owner, later, 1);
}
