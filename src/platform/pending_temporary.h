#pragma once

#include <string>

// The one temporary file a whole-file write has open at a time, removed by any signal that ends
// the program while it exists: the hangup, interrupt and termination signals, the timers', the
// user's, the limits', the real-time ones and a program fault alike.

// mkstemp of the template (its name ends in XXXXXX), the handlers set first, so that a signal
// finds the name before the file exists; the template becomes the file's name. The descriptor,
// or -1 with errno set.
int CreatePendingTemporary(std::string& name_template);

// The temporary file is gone, renamed into place or removed: no signal removes that name now.
void ForgetPendingTemporary();
