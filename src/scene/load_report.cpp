#include "scene/load_report.h"

#include <algorithm>
#include <cstdint>

#include "model/text.h"

namespace {

// "N things were" or "1 thing was".
std::string Counted(std::size_t count, const char* one, const char* many) {
    return Plural(count, one, many) + (count == 1 ? " was" : " were");
}

// The macro numbers the placements name that the library has no block for, each once, in order.
std::string MissingMacros(const ReadingNotices& placements) {
    std::vector<int64_t> missing;
    for (const ReadingNotice& notice : placements.List()) {
        if (notice.kind == NoticeKind::MissingMacro) {
            missing.push_back(notice.value);
        }
    }
    std::sort(missing.begin(), missing.end());
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    if (missing.empty()) {
        return {};
    }
    std::string numbers;
    for (std::size_t i = 0; i < missing.size() && i < 10; ++i) {
        numbers.append(i == 0 ? "" : ", ").append(std::to_string(missing[i]));
    }
    if (missing.size() > 10) {
        numbers += ", ...";
    }
    return "placements name " + Plural(missing.size(), "macro", "macros") +
           " the library lacks: " + numbers + "; they draw nothing";
}

}  // namespace

LoadReport ReportOfLoad(const Drawing& drawing, const ReadingNotices& placements,
                        const MacroLibrary* library) {
    LoadReport report;
    if (const ReadingNotice* unread = placements.First(NoticeKind::NoLibrary)) {
        report.notices.push_back(unread->message);
    }
    if (library != nullptr && !drawing.MacroCalls.empty()) {
        if (const ReadingNotice* cut = library->Notices().First(NoticeKind::FileCut)) {
            report.notices.push_back(cut->message);
        }
    }
    if (const ReadingNotice* budget = placements.First(NoticeKind::FigureLimit)) {
        report.notices.push_back("the placements expand to " + std::to_string(budget->value) +
                                 " figures; a redraw draws the first " +
                                 std::to_string(kMaxExpandedFigures));
    }

    const ReadingNotices& read = drawing.notices;
    std::vector<std::string>& warnings = report.warnings;
    if (const ReadingNotice* stop = read.First(NoticeKind::PrimitiveLimit)) {
        warnings.push_back("reading stopped at the 1000th primitive; line " +
                           std::to_string(stop->line) + " and everything after it were ignored");
    }
    if (const ReadingNotice* cut = read.First(NoticeKind::FileCut)) {
        report.cut = cut->message;
        warnings.push_back(cut->message);
    }
    if (const std::size_t ignored = read.Count(NoticeKind::PlacementLimit); ignored > 0) {
        warnings.push_back(
            Counted(ignored, "placement after the 1000th", "placements after the 1000th") +
            " ignored");
    }
    if (const std::size_t long_lines = read.Count(NoticeKind::LongLine); long_lines > 0) {
        warnings.push_back(Counted(long_lines, "line of 1023 characters or more",
                                   "lines of 1023 characters or more") +
                           " read as several lines");
    }
    if (const std::size_t cut = read.Count(NoticeKind::LongText); cut > 0) {
        warnings.push_back(
            Counted(cut, "text longer than 255 bytes", "texts longer than 255 bytes") + " cut");
    }
    const std::size_t nul_bytes = read.Count(NoticeKind::NulByte);
    const std::size_t control_bytes = read.Count(NoticeKind::ControlByte);
    if (nul_bytes > 0) {
        warnings.push_back("the file holds " + Plural(nul_bytes, "NUL byte", "NUL bytes") +
                           "; each ends what is read of its line, or of its piece of 1023 "
                           "characters in a longer line");
    } else if (control_bytes > 0) {
        warnings.push_back("the file is not text: it holds " +
                           Plural(control_bytes, "control byte", "control bytes"));
    }
    if (std::string missing = MissingMacros(placements); !missing.empty()) {
        warnings.push_back(std::move(missing));
    }
    return report;
}
