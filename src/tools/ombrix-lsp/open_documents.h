#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "macro/macro_library.h"
#include "scene/drawing_loader.h"
#include "scene/reading_findings.h"

// A drawing or a macro library an editor has open: the text of its buffer, saved or not, and
// one reading of that text by the programs' own reading.
struct OpenDocument {
    enum class Kind { Drawing, Library };

    std::string uri;
    std::string path;  // the local file's name, as bytes
    Kind kind = Kind::Drawing;
    int64_t version = 0;
    std::string text;                             // UTF-8, as the editor sent it
    std::optional<OpenedDrawing> drawing;         // a drawing's reading
    std::shared_ptr<const MacroLibrary> library;  // a library's reading of its own text
    std::vector<Finding> findings;                // what ombrix-check says of the text
};

// Every buffer the editors have open, in one place: what the server answers from, and what a
// window showing the same file may follow.
class OpenDocuments {
  public:
    explicit OpenDocuments(std::string library_path) : library_(std::move(library_path)) {}

    // Keeps the text as the document's and reads it; a library by a name ending in .mcr,
    // anything else as a drawing.
    const OpenDocument& Put(const std::string& uri, const std::string& path, int64_t version,
                            std::string text);
    void Close(const std::string& uri) { documents_.erase(uri); }
    const OpenDocument* Find(const std::string& uri) const;
    const std::map<std::string, OpenDocument>& All() const { return documents_; }
    // The library the drawings' placements are read from, as on disk.
    MacroLibrarySource& Library() { return library_; }

  private:
    MacroLibrarySource library_;
    std::map<std::string, OpenDocument> documents_;
};
