#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "macro/macro_library.h"
#include "model/result.h"

// One thing the viewer will do with a drawing or its library that its writer may not expect.
struct Finding {
    enum class Severity { Note, Warning };

    std::string file;
    int line = 0;    // 1-based, as an editor counts them
    int column = 0;  // 1-based
    Severity severity = Severity::Warning;
    std::string name;  // stable, one per kind
    std::string message;
};

// A macro library as the checker reads it: once, the first time a placement or its own check
// asks for it, by the viewer's reading, which both the lookups of every drawing's placements and
// the library's own findings come from.
class CheckedLibrary {
  public:
    explicit CheckedLibrary(std::string path) : path_(std::move(path)) {}

    const std::string& Path() const { return path_; }
    // The library as the viewer reads it, or why it cannot be read.
    const Result<MacroLibrary>& Reading() const;
    // Its own findings: headers, numbers defined twice, body lines the viewer reads otherwise
    // than written; none when it cannot be read.
    const std::vector<Finding>& Findings() const;
    // Whether a check has needed it so far.
    bool WasNeeded() const { return reading_.has_value(); }

  private:
    std::string path_;
    mutable std::optional<Result<MacroLibrary>> reading_;
    mutable std::vector<Finding> findings_;
};

// The drawing's findings, read by the viewer's own reading of a drawing, once. Its placements
// are looked up in the library, which is read only when the drawing keeps a placement. Fails when
// the drawing cannot be read.
Result<std::vector<Finding>> CheckDrawing(const std::string& path, const CheckedLibrary& library);

// "FILE:LINE:COLUMN: warning: message [name]"
std::string AsText(const Finding& finding);
// One JSON object on one line.
std::string AsJson(const Finding& finding);
