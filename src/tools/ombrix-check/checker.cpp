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
    return FindingsOfFile(path, {&opened.Value().drawing.notices, &opened.Value().placements}).rows;
}

const Result<std::shared_ptr<const MacroLibrary>>& CheckedLibrary::Reading() const {
    if (!reading_) {
        std::shared_ptr<const MacroLibrary> read = source_.Reading();
        if (read) {
            findings_ = FindingsOfFile(Path(), {&read->Notices()}).rows;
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
