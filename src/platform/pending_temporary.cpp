#include "platform/pending_temporary.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstring>

namespace {

char pending_temporary[PATH_MAX + 1];
volatile std::sig_atomic_t temporary_pending = 0;

// Every signal whose default ends the program and that a handler may take; SIGKILL and SIGSTOP
// cannot be taken, and the rest (SIGCHLD, SIGCONT, SIGWINCH, SIGURG) end nothing.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,
                                  SIGBUS,  SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE,
                                  SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM,
                                  SIGPROF, SIGIO,   SIGPWR,    SIGSYS};

// What each signal did before the writer took it: the writer removes its file and then does
// that, so that a program's own handling (a window that closes cleanly) goes on as before.
struct sigaction before_writer[NSIG];

bool Ending(int signal) {
    if (signal >= SIGRTMIN && signal <= SIGRTMAX) {
        return true;
    }
    for (const int ending : kEndingSignals) {
        if (ending == signal) {
            return true;
        }
    }
    return false;
}

void RemovePendingAndHandOn(int signal, siginfo_t* info, void* context) {
    if (temporary_pending != 0) {
        ::unlink(pending_temporary);
    }
    const struct sigaction& previous = before_writer[signal];
    if ((previous.sa_flags & SA_SIGINFO) != 0) {
        previous.sa_sigaction(signal, info, context);
    } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
        previous.sa_handler(signal);
    } else {
        // The default ends the program: it is restored and the signal raised again, to arrive
        // as this handler returns.
        ::sigaction(signal, &previous, nullptr);
        ::raise(signal);
    }
}

bool IsOurs(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) != 0 && action.sa_sigaction == RemovePendingAndHandOn;
}

// At every write, not once: a handler set since the last write (a window's, set after a
// print) is wrapped in turn instead of taking the writer's place.
void TakeEndingSignals() {
    for (int signal = 1; signal < NSIG; ++signal) {
        if (!Ending(signal)) {
            continue;
        }
        struct sigaction current {};
        // A signal the program ignores stays ignored: the write then fails and says so.
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN ||
            IsOurs(current)) {
            continue;
        }
        struct sigaction action {};
        action.sa_sigaction = RemovePendingAndHandOn;
        action.sa_flags = SA_SIGINFO | (current.sa_flags & (SA_RESTART | SA_ONSTACK));
        action.sa_mask = current.sa_mask;
        // Taken while no signal can reach the old handler's slot half-written.
        sigset_t all;
        sigset_t before;
        sigfillset(&all);
        ::pthread_sigmask(SIG_BLOCK, &all, &before);
        before_writer[signal] = current;
        ::sigaction(signal, &action, nullptr);
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }
}

}  // namespace

int CreatePendingTemporary(std::string& name_template) {
    if (name_template.size() > PATH_MAX) {
        errno = ENAMETOOLONG;
        return -1;
    }
    TakeEndingSignals();
    std::memcpy(pending_temporary, name_template.c_str(), name_template.size() + 1);
    temporary_pending = 1;
    const int fd = ::mkstemp(pending_temporary);
    if (fd < 0) {
        temporary_pending = 0;
        return -1;
    }
    name_template = pending_temporary;
    return fd;
}

void ForgetPendingTemporary() {
    temporary_pending = 0;
}
