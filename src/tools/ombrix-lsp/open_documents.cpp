#include "open_documents.h"

#include <utility>

namespace {

bool EndsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

const OpenDocument& OpenDocuments::Put(const std::string& uri, const std::string& path,
                                       int64_t version, std::string text) {
    OpenDocument& document = documents_[uri];
    document.uri = uri;
    document.path = path;
    document.version = version;
    document.text = std::move(text);
    document.kind =
        EndsWith(path, ".mcr") ? OpenDocument::Kind::Library : OpenDocument::Kind::Drawing;
    if (document.kind == OpenDocument::Kind::Library) {
        document.drawing.reset();
        document.library =
            std::make_shared<const MacroLibrary>(MacroLibrary::FromBytes(document.text));
        document.findings = LibraryFindings(path, *document.library);
    } else {
        document.library.reset();
        // Placed bodies are judged, as the checker judges them, so the findings are its own.
        document.drawing =
            OpenedWithLibrary(ReadDrawingBytes(document.text), library_, PlacedBodies::Judged);
        document.findings = FindingsOf(path, *document.drawing);
    }
    return document;
}

const OpenDocument* OpenDocuments::Find(const std::string& uri) const {
    const auto found = documents_.find(uri);
    return found == documents_.end() ? nullptr : &found->second;
}
