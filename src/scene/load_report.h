#pragma once

#include <string>
#include <vector>

#include "macro/macro_library.h"
#include "model/drawing.h"
#include "model/reading_notice.h"

// What a load says of a drawing and of the reading of its library, worded once from the notices
// of both readings and of its placements, one sentence each, without a full stop.
struct LoadReport {
    // What the placements do not draw for want of the library or within its limits: the "Done."
    // box shows them.
    std::vector<std::string> notices;
    // What the rules did to the drawing on the way in, counted by kind, and the macros its
    // placements name that the library lacks: for tools that report them.
    std::vector<std::string> warnings;
    // The file was longer than the reading takes: the box says so too; empty when it was not.
    std::string cut;
    // How many more findings the checker reports of the drawing, its placements and the library
    // they read than those behind the sentences above.
    std::size_t other_findings = 0;
    // What the "Done." box says below "Done.", one sentence each, once the load has worded it.
    std::vector<std::string> done;
};
LoadReport ReportOfLoad(const Drawing& drawing, const ReadingNotices& placements,
                        const MacroLibrary* library);
