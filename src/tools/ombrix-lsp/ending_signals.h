#pragma once

#include <functional>

class QObject;

// SIGTERM, SIGINT and SIGHUP end the server through its event loop, so that it closes its
// channels and removes its sockets' names as at any other end: ended is called on the loop's
// thread with the signal's number. A second signal ends it at once. Set up once, before the
// loop starts.
void EndOnSignals(QObject* context, std::function<void(int signal)> ended);
