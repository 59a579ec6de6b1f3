#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "macro/macro_library.h"
#include "model/findings.h"
#include "model/result.h"
#include "scene/drawing_loader.h"

// The findings of a reading, composed once for ombrix-check's report, the language server's
// diagnostics and the viewer's findings window.

// A macro library as the checker reads it, by the viewer's reading: the lookups of every
// drawing's placements read it when a placement first needs it, and its own findings come from
// its first reading.
class CheckedLibrary {
  public:
    explicit CheckedLibrary(std::string path) : source_(std::move(path)) {}

    const std::string& Path() const { return source_.Path(); }
    // The library as the viewer reads it, or why it cannot be read.
    const Result<std::shared_ptr<const MacroLibrary>>& Reading() const;
    // Its own findings: headers, numbers defined twice, body lines the viewer reads otherwise
    // than written; none when it cannot be read.
    const std::vector<Finding>& Findings() const;
    // Whether a check has needed it so far.
    bool WasNeeded() const { return source_.WasRead(); }
    // Where the drawings' placements are read from.
    MacroLibrarySource& Source() const { return source_; }

  private:
    mutable MacroLibrarySource source_;
    mutable std::optional<Result<std::shared_ptr<const MacroLibrary>>> reading_;
    mutable std::vector<Finding> findings_;
};

// The drawing's findings, read by the viewer's own reading of a drawing, once. Its placements
// are looked up in the library, which is read only when the drawing keeps a placement. Fails when
// the drawing cannot be read.
Result<std::vector<Finding>> CheckDrawing(const std::string& path, const CheckedLibrary& library);

// The findings of a drawing already opened with its library, named path: a file's, or the unsaved
// text of an editor's buffer.
std::vector<Finding> FindingsOf(const std::string& path, const OpenedDrawing& opened);
// A library's own findings, of one reading of it named path.
std::vector<Finding> LibraryFindings(const std::string& path, const MacroLibrary& library);

// What the viewer's own reading of a drawing finds, listed as ombrix-check lists the same
// reading: the drawing's findings with what its placements find in the library (looked at only
// when a placement needs it), then the library's own where a placement needed it and it could be
// read. Each file is bounded alike.
struct ListedReading {
    ListedFindings drawing;
    ListedFindings library;
};
ListedReading FindingsOfReading(const std::string& drawing_file, const Drawing& drawing,
                                MacroLibrarySource& library);
