// Any bytes as a drawing and its macro library, checked as ombrix-check checks them: the first
// byte says where the drawing ends and the library begins.
#include "fuzz_support.h"
#include "scene/reading_findings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::size_t split = std::min<std::size_t>(size - 1, data[0] * 16u);
    const std::string drawing = AsFile(Bytes(data + 1, split), "drawing");
    const std::string library = AsFile(Bytes(data + 1 + split, size - 1 - split), "library");
    const CheckedLibrary checked_library(library);
    const Result<std::vector<Finding>> found = CheckDrawing(drawing, checked_library);
    Require(found.Ok() && checked_library.Reading().Ok(), "a regular file is always checked");
    for (const std::vector<Finding>* findings : {&found.Value(), &checked_library.Findings()}) {
        for (const Finding& finding : *findings) {
            Require(finding.line >= 1 && finding.column >= 1, "findings point into the file");
            Require(!AsText(finding).empty() && !AsJson(finding).empty(), "findings are written");
        }
    }
    return 0;
}
