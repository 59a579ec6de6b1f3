#pragma once

#include <string>

#include "macro/macro_library.h"
#include "model/drawing.h"
#include "model/reading_notice.h"

// What the drawing's placements find in one reading of its library, each said at the line of the
// placement it concerns: a library that cannot be read (why: reason), a macro it lacks, the
// figure a redraw's budget ends at, and a body that lands where the start-up view cannot map it
// or only by wrapping around 32 bits (only when asked: it takes a pass over every placed figure).
// library is null when it cannot be read.
enum class PlacedBodies { Judged, NotJudged };
ReadingNotices PlacementNotices(const Drawing& drawing, const MacroLibrary* library,
                                const std::string& library_path, const std::string& reason,
                                PlacedBodies bodies = PlacedBodies::Judged);
