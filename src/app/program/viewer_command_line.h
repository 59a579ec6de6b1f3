#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

// ombrix [--library FILE] [--find TEXT] [--new-window] [DRAWING | DRAWING:LINE[:COL]]
// ombrix [--library FILE] --compare OLD NEW
// The names are the bytes of the arguments, each byte the Latin-1 character of its value
// (ArgumentBytes gives them back); the text to find is read as text, as the find field reads it.
struct ViewerCommandLine {
    QString drawing;          // empty: none; NEW of a comparison
    int32_t line = 0;         // DRAWING:LINE; 0: none
    QString compare_old;      // OLD of a comparison; empty: none
    QString library;          // empty: standard.mcr beside the program
    QString find;             // --find TEXT: opens on its first match
    bool new_window = false;  // even when a window shows the drawing already
    bool help = false;
    bool version = false;
};

// The --help text, from the table the command line is read on.
const std::string& ViewerUsage();
extern const char* const kViewerVersion;

// The command line, or the problem with it in words. DRAWING:LINE is told from a drawing of
// that name by whether the file exists.
std::optional<ViewerCommandLine> ParseViewerCommandLine(const QStringList& arguments,
                                                        std::string& problem);

// Why no window can be opened here, or nothing: the platform Qt would choose needs a display
// that the environment does not name.
std::optional<std::string> MissingDisplay();

// A drawing named as FILE:LINE or FILE:LINE:COL, the form ombrix-check and ombrix-diff print: the
// file and the line, when the argument itself names no file but what stands before the numbers
// does; else the argument as it is and line 0. A line of 0, with a sign or of more than nine
// digits before an existing file is refused: the problem names the file and the line.
struct FileAndLine {
    std::string file;
    int32_t line = 0;
    std::string problem;
};
FileAndLine SplitFileAndLine(const std::string& argument,
                             const std::function<bool(const std::string&)>& exists);

class ForwardServer;
class TfrmMain;

// Hands what the command line names to the window of this user that already shows the drawing,
// without starting a window here: true when that window took it. Never for a comparison, without
// a drawing, or with --new-window.
bool ForwardToOpenWindow(const ViewerCommandLine& line);
// The window's end of it: the window listens under the name of each drawing it shows.
ForwardServer& ServeForwardSearch(TfrmMain& form);

// Opens in the window what the command line names: a comparison, or a drawing, on the figures of
// its line when named as FILE:LINE and on the first match of --find; relative names from where
// the viewer was started, every name by its bytes. server: the window's end of the channel, which
// listens from the start when given.
void OpenFromCommandLine(TfrmMain& form, const ViewerCommandLine& line,
                         ForwardServer* server = nullptr);
