// Writes one file as the window does, for export_signals_test.sh: its termination handling set
// first, then a picture's worth of bytes written as Save as writes them. Exits 0 when written, 1
// when not, 3 when a signal closed the window.
#include <QApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>
#include <iostream>
#include <string>

#include "app/output/termination_signals.h"
#include "platform/output_file.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: window_writer FILE\n";
        return 2;
    }
    QApplication application(argc, argv);
    QWidget window;
    CloseOnTerminationSignals(window);
    window.show();
    const Result<WrittenFile> written =
        WriteOutputFile(argv[1], std::string(1 << 20, 'x'), OtherFiles::kRefused);
    // A write that failed was ended by the signal, whose closing of the window is on its way:
    // waited for (bounded only against a hang), as a slow or sanitized build may be late with it.
    // A write that was whole gives a late signal a moment.
    QTimer wake;
    wake.start(10);
    const QDeadlineTimer patience(written ? 1000 : 60000);
    while (!TerminationRequested() && !patience.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    if (TerminationRequested()) {
        return 3;
    }
    if (!written) {
        std::cerr << written.Reason() << '\n';
        return 1;
    }
    return 0;
}
