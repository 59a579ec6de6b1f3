#include <QFile>
#include <QFileInfo>
#include <exception>
#include <iostream>

#include "app/first_frame.h"
#include "app/ombrix_application.h"
#include "app/paint_box.h"
#include "app/termination_signals.h"
#include "app/tfrm_main.h"
#include "app/viewer_command_line.h"
#include "platform/viewer_dialogs.h"

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    std::string problem;
    const std::optional<ViewerCommandLine> line = ParseViewerCommandLine(arguments, problem);
    if (!line) {
        std::cerr << "ombrix: " << problem << "; see --help\n";
        return 2;
    }
    if (line->help || line->version) {
        std::cout << (line->help ? kViewerUsage : kViewerVersion) << (line->help ? "" : "\n");
        return 0;
    }
    if (const std::optional<std::string> missing = MissingDisplay()) {
        std::cerr << "ombrix: " << *missing << '\n';
        return 1;
    }
    QtViewerDialogs dialogs;
    OmbrixApplication application(argc, argv, dialogs);
    try {
        TfrmMain form(dialogs, QFile::encodeName(line->library).toStdString());
        CloseOnTerminationSignals(form);
        QuitAfterFirstFrameIfAsked(*form.pbScreen);
        form.show();
        if (!line->compare_old.isEmpty()) {
            form.OpenComparison(QFileInfo(line->compare_old).absoluteFilePath(),
                                QFileInfo(line->drawing).absoluteFilePath());
        } else if (!line->drawing.isEmpty()) {
            form.OpenChosenFile(QFileInfo(line->drawing).absoluteFilePath());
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
