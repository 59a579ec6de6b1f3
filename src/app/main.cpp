#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>
#include <iostream>

#include "app/first_frame.h"
#include "app/ombrix_application.h"
#include "app/paint_box.h"
#include "app/recent_files.h"
#include "app/termination_signals.h"
#include "app/tfrm_main.h"
#include "app/viewer_command_line.h"
#include "model/terminal_text.h"
#include "platform/byte_arguments.h"
#include "platform/viewer_dialogs.h"

namespace {

// A file named on the command line, from where the viewer was started, as bytes.
std::string AbsolutePath(const std::string& path) {
    if (path.starts_with('/')) {
        return path;
    }
    const QByteArray here = QFile::encodeName(QDir::currentPath());
    return here.toStdString() + "/" + path;
}

}  // namespace

int main(int argc, char** argv) {
    // As bytes: a file name that is not valid UTF-8 opens as any other.
    const QStringList arguments =
        ArgumentList("ombrix", std::vector<std::string>(argv + 1, argv + argc));
    std::string problem;
    const std::optional<ViewerCommandLine> line = ParseViewerCommandLine(arguments, problem);
    if (!line) {
        SayOnStandardError("ombrix", problem + "; see --help");
        return 2;
    }
    if (line->help || line->version) {
        std::cout << (line->help ? kViewerUsage : kViewerVersion) << (line->help ? "" : "\n");
        return 0;
    }
    if (const std::optional<std::string> missing = MissingDisplay()) {
        SayOnStandardError("ombrix", *missing);
        return 1;
    }
    QtViewerDialogs dialogs;
    OmbrixApplication application(argc, argv, dialogs);
    try {
        TfrmMain form(dialogs, ArgumentBytes(line->library));
        CloseOnTerminationSignals(form);
        QuitAfterFirstFrameIfAsked(*form.pbScreen);
        form.findChild<RecentFiles*>()->RestoreSize();
        form.show();
        const auto named = [](const QString& argument) {
            return QFile::decodeName(
                QByteArray::fromStdString(AbsolutePath(ArgumentBytes(argument))));
        };
        if (!line->compare_old.isEmpty()) {
            form.OpenComparison(named(line->compare_old), named(line->drawing));
        } else if (!line->drawing.isEmpty()) {
            const FileAndLine named_line = SplitFileAndLine(
                AbsolutePath(ArgumentBytes(line->drawing)), [](const std::string& path) {
                    return QFileInfo::exists(QFile::decodeName(QByteArray::fromStdString(path)));
                });
            form.OpenFile(named_line.file);
            if (named_line.line > 0 && form.drawing.identity != 0) {
                form.SelectLine(named_line.line);
            }
            if (!line->find.isEmpty() && form.drawing.identity != 0) {
                form.Find(line->find);
            }
        }
        // A signal during the start-up (in the box of the file argument) ends it here: the main
        // loop would forget a quit asked for before it started.
        if (!TerminationRequested()) {
            application.exec();
        }
    } catch (const std::exception& error) {
        application.ShowException(error);
    }
    return 0;
}
