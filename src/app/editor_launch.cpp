#include "app/editor_launch.h"

#include <unistd.h>

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>

#include "app/inspection.h"
#include "platform/editor_command.h"

namespace {

// Editors that open a window of their own; any other is started in a terminal when the viewer
// has none.
bool OpensAWindow(const QString& program) {
    static const QStringList kWindowed = {"gedit",  "kate", "kwrite", "mousepad",
                                          "pluma",  "xed",  "gvim",   "code",
                                          "codium", "subl", "geany",  "gnome-text-editor"};
    return kWindowed.contains(QFileInfo(program).fileName());
}

}  // namespace

std::string OpenLineInEditor(const std::string& file, int32_t line) {
    const QString path = QFile::decodeName(QByteArray::fromStdString(file));
    const QString number = QString::number(line);
    QStringList arguments;
    if (const QByteArray custom = qgetenv("OMBRIX_EDITOR"); !custom.isEmpty()) {
        arguments = EditorCommand(QString::fromLocal8Bit(custom), path, line, 1);
    } else if (const QByteArray editor =
                   qEnvironmentVariableIsSet("VISUAL") ? qgetenv("VISUAL") : qgetenv("EDITOR");
               !editor.isEmpty()) {
        // The convention of vi, Emacs, nano, gedit and kate.
        arguments = QProcess::splitCommand(QString::fromLocal8Bit(editor));
        arguments << "+" + number << path;
        if (!arguments.isEmpty() && !OpensAWindow(arguments.front()) &&
            ::isatty(STDIN_FILENO) != 1) {
            arguments.prepend("-e");
            arguments.prepend("x-terminal-emulator");
        }
    } else {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
            return "cannot open " + file +
                   ": no editor is set (OMBRIX_EDITOR, VISUAL, EDITOR) and "
                   "the desktop opens no program for it";
        }
        return {};
    }
    if (arguments.isEmpty()) {
        return "OMBRIX_EDITOR names no command";
    }
    const QString program = arguments.takeFirst();
    // Detached: the viewer never waits for the editor.
    if (!QProcess::startDetached(program, arguments)) {
        return "cannot start the editor " + program.toStdString() + " for " + FileNameOf(file) +
               ":" + std::to_string(line);
    }
    return "opened " + FileNameOf(file) + ":" + std::to_string(line) + " in " +
           program.toStdString();
}

std::string OpenFigureLine(const DrawingFigures& figures, const LocatedFigure* figure,
                           const std::string& drawing_file, bool library_line) {
    if (figure == nullptr) {
        return "nothing is selected: click a figure first";
    }
    if (!library_line) {
        return OpenLineInEditor(drawing_file, figure->line);
    }
    if (figure->placement < 0) {
        return "the selected figure is no placement's: it has no library line";
    }
    return OpenLineInEditor(figures.LibraryPath(), figure->library_line);
}
