#pragma once

class QWidget;

// SIGTERM and SIGINT close the window as the user would and end the program at any moment, a
// message box open or not, so it ends cleanly when the desktop session or a terminal asks it
// to. A second signal ends it at once.
void CloseOnTerminationSignals(QWidget& window);

// Whether a signal asked the program to end; the main loop is then not to be started.
bool TerminationRequested();
