#include "scene/reading_findings.h"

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

namespace {

// A drawing's own notices and what its placements find, as one file's findings.
ListedFindings DrawingFindings(const std::string& path, const Drawing& drawing,
                               const ReadingNotices& placements) {
    return FindingsOfFile(path, {&drawing.notices, &placements});
}

ListedFindings ListedLibraryFindings(const std::string& path, const MacroLibrary& library) {
    return FindingsOfFile(path, {&library.Notices()});
}

}  // namespace

std::vector<Finding> FindingsOf(const std::string& path, const OpenedDrawing& opened) {
    return DrawingFindings(path, opened.drawing, opened.placements).rows;
}

std::vector<Finding> LibraryFindings(const std::string& path, const MacroLibrary& library) {
    return ListedLibraryFindings(path, library).rows;
}

ListedReading FindingsOfReading(const std::string& drawing_file, const Drawing& drawing,
                                MacroLibrarySource& library) {
    const std::shared_ptr<const MacroLibrary> reading = library.ReadingFor(drawing);
    // The placements are judged only where the library was looked at: else none needs it.
    const ReadingNotices placements =
        library.WasRead()
            ? PlacementNotices(drawing, reading.get(), library.Path(), library.Failure())
            : ReadingNotices{};
    ListedReading listed{DrawingFindings(drawing_file, drawing, placements), {}};
    if (reading) {
        listed.library = ListedLibraryFindings(library.Path(), *reading);
    }
    return listed;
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
