#include "app/output/termination_signals.h"

#include <sys/socket.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <csignal>

namespace {

int signal_pipe[2] = {-1, -1};
bool termination_requested = false;
volatile std::sig_atomic_t taken[NSIG];

void OnSignal(int signal) {
    // Whatever the program is doing, the next one ends it. The handler stays in place until
    // then: a whole-file write may have wrapped it, to remove its temporary file first.
    if (taken[signal] != 0) {
        struct sigaction ending {};
        ending.sa_handler = SIG_DFL;
        sigemptyset(&ending.sa_mask);
        ::sigaction(signal, &ending, nullptr);
        ::raise(signal);
        return;
    }
    taken[signal] = 1;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signal_pipe[0], &byte, 1);
}

}  // namespace

void CloseOnTerminationSignals(QWidget& window) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signal_pipe) != 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(signal_pipe[1], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(signal_pipe[1], &byte, 1);
        termination_requested = true;
        window.close();
        // Every event loop ends, a message box's too: closing the window alone leaves the
        // program waiting in an open box.
        QCoreApplication::exit(0);
    });
    for (const int signal : {SIGTERM, SIGINT}) {
        taken[signal] = 0;
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool TerminationRequested() {
    return termination_requested;
}
