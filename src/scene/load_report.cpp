#include "scene/load_report.h"

#include <algorithm>
#include <cstdint>
#include <utility>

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

// The findings of the notices but those of the kinds a sentence stands for.
std::size_t OtherFindings(const ReadingNotices& notices, const std::vector<NoticeKind>& said) {
    std::size_t others = 0;
    for (std::size_t k = 0; k < kNoticeKinds; ++k) {
        const auto kind = static_cast<NoticeKind>(k);
        if (std::find(said.begin(), said.end(), kind) == said.end()) {
            others += notices.Findings(kind);
        }
    }
    return others;
}

}  // namespace

LoadReport ReportOfLoad(const Drawing& drawing, const ReadingNotices& placements,
                        const MacroLibrary* library) {
    LoadReport report;
    // The kinds each reading's sentences stand for, every finding of them.
    std::vector<NoticeKind> said_of_placements;
    std::vector<NoticeKind> said_of_drawing;
    const auto say = [](std::vector<std::string>& lines, std::vector<NoticeKind>& said,
                        NoticeKind kind, std::string sentence) {
        lines.push_back(std::move(sentence));
        said.push_back(kind);
    };
    if (const ReadingNotice* unread = placements.First(NoticeKind::NoLibrary)) {
        say(report.notices, said_of_placements, NoticeKind::NoLibrary, unread->message);
    }
    if (library != nullptr && !drawing.MacroCalls.empty()) {
        // The library's own findings, as the checker reports them beside a drawing's placements.
        std::vector<NoticeKind> said_of_library;
        if (const ReadingNotice* cut = library->Notices().First(NoticeKind::FileCut)) {
            say(report.notices, said_of_library, NoticeKind::FileCut, cut->message);
        }
        report.other_findings += OtherFindings(library->Notices(), said_of_library);
    }
    if (const ReadingNotice* budget = placements.First(NoticeKind::FigureLimit)) {
        say(report.notices, said_of_placements, NoticeKind::FigureLimit,
            "the placements expand to " + std::to_string(budget->value) +
                " figures; a redraw draws the first " + std::to_string(kMaxExpandedFigures));
    }

    const ReadingNotices& read = drawing.notices;
    std::vector<std::string>& warnings = report.warnings;
    if (const ReadingNotice* stop = read.First(NoticeKind::PrimitiveLimit)) {
        say(warnings, said_of_drawing, NoticeKind::PrimitiveLimit,
            "reading stopped at the 1000th primitive; line " + std::to_string(stop->line) +
                " and everything after it were ignored");
    }
    if (const ReadingNotice* cut = read.First(NoticeKind::FileCut)) {
        report.cut = cut->message;
        say(warnings, said_of_drawing, NoticeKind::FileCut, cut->message);
    }
    if (const std::size_t ignored = read.Count(NoticeKind::PlacementLimit); ignored > 0) {
        say(warnings, said_of_drawing, NoticeKind::PlacementLimit,
            Counted(ignored, "placement after the 1000th", "placements after the 1000th") +
                " ignored");
    }
    if (const std::size_t long_lines = read.Count(NoticeKind::LongLine); long_lines > 0) {
        say(warnings, said_of_drawing, NoticeKind::LongLine,
            Counted(long_lines, "line of 1023 characters or more",
                    "lines of 1023 characters or more") +
                " read as several lines");
    }
    if (const std::size_t cut = read.Count(NoticeKind::LongText); cut > 0) {
        say(warnings, said_of_drawing, NoticeKind::LongText,
            Counted(cut, "text longer than 255 bytes", "texts longer than 255 bytes") + " cut");
    }
    const std::size_t nul_bytes = read.Count(NoticeKind::NulByte);
    const std::size_t control_bytes = read.Count(NoticeKind::ControlByte);
    if (nul_bytes > 0) {
        say(warnings, said_of_drawing, NoticeKind::NulByte,
            "the file holds " + Plural(nul_bytes, "NUL byte", "NUL bytes") +
                "; each ends what is read of its line, or of its piece of 1023 characters in a "
                "longer line");
    } else if (control_bytes > 0) {
        say(warnings, said_of_drawing, NoticeKind::ControlByte,
            "the file is not text: it holds " +
                Plural(control_bytes, "control byte", "control bytes"));
    }
    if (std::string missing = MissingMacros(placements); !missing.empty()) {
        say(warnings, said_of_placements, NoticeKind::MissingMacro, std::move(missing));
    }
    report.other_findings +=
        OtherFindings(read, said_of_drawing) + OtherFindings(placements, said_of_placements);
    return report;
}
