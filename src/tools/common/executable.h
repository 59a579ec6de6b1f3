#pragma once

#include <string>

// The running program's own file, where the default macro library lies beside it; argv0 when
// the system does not say.
std::string ExecutablePath(const char* argv0);
