#pragma once

#include <string>
#include <vector>

#include "macro/macro_library.h"
#include "model/drawing.h"
#include "model/line_reader.h"
#include "model/result.h"
#include "render/view_transform.h"
#include "scene/load_report.h"
#include "scene/window_host.h"

// The viewer's Load after its dialog, into a window that shows drawing through view: the file is
// read and becomes drawing, the caption names the file and adds the caption line that shows, the
// scene is drawn with the library and "Done." confirms it (Silent: no box at all, as for a file
// that changed on disk and is read again). A file that cannot be read changes nothing: "Error in
// loading..." shows the reason, which the Failure carries too. The window, the export tool and
// every other way of opening a drawing go through here.
// DoneBox: the "Done." box alone; a file that cannot be read is said by the caller.
// Quiet: no "Done." box: what it would say is in the report, for the window to say where it does
// not stop the person (walking a folder, a drawing opened again); a file that cannot be read
// still gets its box. QuietAlone: that, and a file that cannot be read is said by the caller.
enum class LoadConfirmation { Boxes, Silent, DoneBox, Quiet, QuietAlone };

// The window's key to its next finding, which the "Done." box names; Shift with it goes back.
inline constexpr const char* kNextFindingKey = "F4";

// What a load says, worded once for every way of loading: the caption that names the file and
// adds the caption line that shows, the "Error in loading..." box with its reason, and the
// "Done." box whose details are the sentences given, each ended with a full stop.
std::string LoadedCaption(const std::string& file_name, const Drawing& drawing);
// The sentence of the "Done." box that names the library a drawing's placements are drawn from.
std::string LibraryInUse(const std::string& library_path);
void ShowLoadFailure(WindowHost& window, const std::string& reason);
void ShowLoadDone(WindowHost& window, const std::vector<std::string>& sentences);
// The "Done." box's words on one line: "Done." and its sentences, each ended with a full stop.
std::string LoadDoneLine(const std::vector<std::string>& sentences);

Result<LoadReport> LoadDrawingCommand(WindowHost& window, Drawing& drawing, const View& view,
                                      MacroLibrarySource& library, const std::string& file_name,
                                      LineReader::Accept accept = LineReader::Accept::RegularFiles,
                                      LoadConfirmation confirmation = LoadConfirmation::Boxes);
