#pragma once

#include <exception>
#include <iostream>

// Runs a tool's work and turns what escapes it into one line on standard error, prefixed with
// the program's name, and the status the tool gives when it cannot do its work.
template <typename Run>
int GuardedMain(const char* program, int failure_status, Run run) {
    try {
        return run();
    } catch (const std::exception& error) {
        std::cerr << program << ": " << error.what() << '\n';
        return failure_status;
    }
}
