#include "checker.h"

#include "macro/macro_library.h"
#include "macro/placement_notices.h"
#include "model/drawing.h"
#include "model/line_reader.h"
#include "scene/drawing_loader.h"

Result<std::vector<Finding>> CheckDrawing(const std::string& path, const CheckedLibrary& library) {
    const Result<OpenedDrawing> opened =
        OpenDrawing(path, library.Source(), LineReader::Accept::RegularFiles, PlacedBodies::Judged);
    if (!opened) {
        return Failure{opened.Reason()};
    }
    return FindingsOf(path, opened.Value());
}

std::vector<Finding> FindingsOf(const std::string& path, const OpenedDrawing& opened) {
    return FindingsOfFile(path, {&opened.drawing.notices, &opened.placements}).rows;
}

std::vector<Finding> LibraryFindings(const std::string& path, const MacroLibrary& library) {
    return FindingsOfFile(path, {&library.Notices()}).rows;
}

const Result<std::shared_ptr<const MacroLibrary>>& CheckedLibrary::Reading() const {
    if (!reading_) {
        std::shared_ptr<const MacroLibrary> read = source_.Reading();
        if (read) {
            findings_ = LibraryFindings(Path(), *read);
            reading_.emplace(std::move(read));
        } else {
            reading_.emplace(Failure{source_.Failure()});
        }
    }
    return *reading_;
}

const std::vector<Finding>& CheckedLibrary::Findings() const {
    Reading();
    return findings_;
}
