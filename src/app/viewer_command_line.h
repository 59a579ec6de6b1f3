#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

// ombrix [--library FILE] [DRAWING]
// ombrix [--library FILE] --compare OLD NEW
struct ViewerCommandLine {
    QString drawing;      // empty: none; NEW of a comparison
    QString compare_old;  // OLD of a comparison; empty: none
    QString library;      // empty: standard.mcr beside the program
    QString find;         // --find TEXT: opens on its first match
    bool help = false;
    bool version = false;
};

extern const char* const kViewerUsage;
extern const char* const kViewerVersion;

// The command line, or the problem with it in words.
std::optional<ViewerCommandLine> ParseViewerCommandLine(const QStringList& arguments,
                                                        std::string& problem);

// Why no window can be opened here, or nothing: the platform Qt would choose needs a display
// that the environment does not name.
std::optional<std::string> MissingDisplay();

// A drawing named as FILE:LINE or FILE:LINE:COL, the form ombrix-check and ombrix-diff print: the
// file and the line, when the argument itself names no file but what stands before the numbers
// does; else the argument as it is and line 0.
struct FileAndLine {
    std::string file;
    int32_t line = 0;
};
FileAndLine SplitFileAndLine(const std::string& argument,
                             const std::function<bool(const std::string&)>& exists);

class TfrmMain;

// Opens in the window what the command line names: a comparison, or a drawing, on the figures of
// its line when named as FILE:LINE and on the first match of --find; relative names from where
// the viewer was started.
void OpenFromCommandLine(TfrmMain& form, const ViewerCommandLine& line);
