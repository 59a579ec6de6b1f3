#include <exception>
#include <iostream>

#include "app/form/paint_box.h"
#include "app/form/tfrm_main.h"
#include "app/output/termination_signals.h"
#include "app/program/first_frame.h"
#include "app/program/ombrix_application.h"
#include "app/program/viewer_command_line.h"
#include "app/side_windows/recent_files.h"
#include "model/terminal_text.h"
#include "platform/byte_arguments.h"
#include "platform/viewer_dialogs.h"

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
        std::cout << (line->help ? ViewerUsage().c_str() : kViewerVersion)
                  << (line->help ? "" : "\n");
        return 0;
    }
    // An open window that shows the drawing takes it, and no window starts here.
    if (ForwardToOpenWindow(*line)) {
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
        ForwardServer& server = ServeForwardSearch(form);
        QuitAfterFirstFrameIfAsked(*form.pbScreen);
        form.Recent().RestoreSize();
        form.show();
        OpenFromCommandLine(form, *line, &server);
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
