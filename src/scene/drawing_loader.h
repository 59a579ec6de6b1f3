#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "macro/macro_library.h"
#include "macro/placement_notices.h"
#include "model/drawing.h"
#include "model/line_reader.h"
#include "model/reading_notice.h"
#include "model/result.h"
#include "scene/load_report.h"

// The file's drawing: its records, its caption line and the notices of its reading. Reading ends
// at the end of the file or with the 1000th primitive. Draws nothing and shows nothing; the
// Failure says why the file could not be opened or read.
Result<Drawing> LoadDrawing(const std::string& file_name,
                            LineReader::Accept accept = LineReader::Accept::RegularFiles);

// The drawing these bytes hold, read as a file holding them is read: an editor's unsaved text.
Drawing ReadDrawingBytes(std::string_view bytes);

// A drawing opened with its library: the reading of the library its placements take (null when
// it has none, or when the library cannot be read: library_failure says why), what the placements
// find in that reading, and what a load says of both.
struct OpenedDrawing {
    Drawing drawing;
    std::shared_ptr<const MacroLibrary> library;
    std::string library_failure;
    ReadingNotices placements;
    LoadReport report;
};

// Every way of opening a drawing goes through here: the viewer's Load, its compare mode, the
// export tool, the diff and the checker. The library is read once, and only when a placement
// needs it. Fails when the drawing cannot be read.
Result<OpenedDrawing> OpenDrawing(const std::string& file_name, MacroLibrarySource& library,
                                  LineReader::Accept accept = LineReader::Accept::RegularFiles,
                                  PlacedBodies bodies = PlacedBodies::NotJudged);
// The same for a drawing already read.
OpenedDrawing OpenedWithLibrary(Drawing drawing, MacroLibrarySource& library,
                                PlacedBodies bodies = PlacedBodies::NotJudged);
