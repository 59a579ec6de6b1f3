#include "ending_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <csignal>
#include <utility>

namespace {

// The handler's one way out: a byte on a pipe, all it can safely do.
int signal_pipe[2] = {-1, -1};

volatile std::sig_atomic_t caught_before = 0;

// A second signal ends the server at once: the loop that was to end it may be stuck.
void Caught(int signal) {
    if (caught_before != 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    caught_before = 1;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t wrote = ::write(signal_pipe[1], &number, 1);
}

}  // namespace

void EndOnSignals(QObject* context, std::function<void(int)> ended) {
    if (::pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;  // the signals end the server at once, as without this
    }
    auto* notifier = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [ended = std::move(ended)] {
        unsigned char number = 0;
        if (::read(signal_pipe[0], &number, 1) == 1) {
            ended(number);
        }
    });
    struct sigaction action {};
    action.sa_handler = Caught;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : std::array{SIGTERM, SIGINT, SIGHUP}) {
        ::sigaction(signal, &action, nullptr);
    }
}
