#pragma once

#include <csignal>
#include <exception>
#include <string_view>

#include "model/terminal_text.h"

// Runs a tool's work and turns what escapes it into one line on standard error, prefixed with
// the program's name, and the status the tool gives when it cannot do its work.
template <typename Run>
int GuardedMain(std::string_view program, int failure_status, Run run) {
    // A file-size limit (ulimit -f) fails the write that passes it, which says so ("File too
    // large") and leaves nothing half-written, instead of ending the tool without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        return run();
    } catch (const std::exception& error) {
        SayOnStandardError(program, error.what());
        return failure_status;
    }
}
