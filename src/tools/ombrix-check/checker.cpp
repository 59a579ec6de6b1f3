#include "checker.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "macro/macro_library.h"
#include "macro/placement_notices.h"
#include "model/drawing.h"
#include "model/line_reader.h"
#include "model/reading_notice.h"
#include "model/terminal_text.h"
#include "scene/drawing_loader.h"

namespace {

using Severity = Finding::Severity;

// The notices of one reading of a file as findings, and how many more it counted than it
// listed. The reader lists the first bytes of a file it reports and only counts the others, as
// it always has: they are no findings of their own.
std::size_t AddFindings(const std::string& path, const ReadingNotices& notices,
                        std::vector<Finding>& findings) {
    std::size_t listed_bytes = 0;
    for (const ReadingNotice& notice : notices.List()) {
        listed_bytes += IsByteKind(notice.kind) ? 1U : 0U;
        findings.push_back({path, notice.line, notice.column,
                            IsNote(notice.kind) ? Severity::Note : Severity::Warning,
                            std::string(NoticeName(notice.kind)), notice.message});
    }
    std::size_t all_bytes = 0;
    for (const NoticeKind kind :
         {NoticeKind::LoneCarriageReturn, NoticeKind::EndByte, NoticeKind::NulByte,
          NoticeKind::ControlByte, NoticeKind::TextControlByte}) {
        all_bytes += notices.Count(kind);
    }
    return notices.Unlisted() - (all_bytes - listed_bytes);
}

bool StopsReading(const Finding& finding) {
    return finding.name == NoticeName(NoticeKind::PrimitiveLimit) ||
           finding.name == NoticeName(NoticeKind::FileCut);
}

// Keeps the first kMaxFindings findings of a file in the order of its lines and says how many
// more there were, so that no file makes the report long. Where reading stopped is said always:
// it comes after everything else the file holds.
constexpr std::size_t kMaxFindings = 1000;
void Bound(const std::string& path, std::vector<Finding>& findings, std::size_t unlisted) {
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    if (findings.size() <= kMaxFindings && unlisted == 0) {
        return;
    }
    const std::size_t kept = std::min(findings.size(), kMaxFindings);
    std::vector<Finding> stops;
    std::copy_if(findings.begin() + static_cast<std::ptrdiff_t>(kept), findings.end(),
                 std::back_inserter(stops), StopsReading);
    const std::size_t more = findings.size() - kept - stops.size() + unlisted;
    const int line = kept < findings.size() ? findings[kept].line
                     : findings.empty()     ? 1
                                            : findings.back().line;
    findings.resize(kept);
    if (more > 0) {
        findings.push_back({path, line, 1, Severity::Note, "more-findings",
                            std::to_string(more) + " more findings from here on are not listed"});
    }
    findings.insert(findings.end(), stops.begin(), stops.end());
}

}  // namespace

Result<std::vector<Finding>> CheckDrawing(const std::string& path, const CheckedLibrary& library) {
    const Result<OpenedDrawing> opened =
        OpenDrawing(path, library.Source(), LineReader::Accept::RegularFiles, PlacedBodies::Judged);
    if (!opened) {
        return Failure{opened.Reason()};
    }
    return FindingsOf(path, opened.Value());
}

std::vector<Finding> FindingsOf(const std::string& path, const OpenedDrawing& opened) {
    std::vector<Finding> findings;
    std::size_t unlisted = AddFindings(path, opened.drawing.notices, findings);
    unlisted += AddFindings(path, opened.placements, findings);
    Bound(path, findings, unlisted);
    return findings;
}

std::vector<Finding> LibraryFindings(const std::string& path, const MacroLibrary& library) {
    std::vector<Finding> findings;
    Bound(path, findings, AddFindings(path, library.Notices(), findings));
    return findings;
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

std::string AsText(const Finding& f) {
    return Shown(f.file) + ':' + std::to_string(f.line) + ':' + std::to_string(f.column) + ": " +
           (f.severity == Severity::Note ? "note" : "warning") + ": " + Shown(f.message) + " [" +
           f.name + ']';
}

std::string AsJson(const Finding& f) {
    return "{\"file\": " + JsonString(f.file) + ", \"line\": " + std::to_string(f.line) +
           ", \"column\": " + std::to_string(f.column) + ", \"severity\": \"" +
           (f.severity == Severity::Note ? "note" : "warning") +
           "\", \"name\": " + JsonString(f.name) + ", \"message\": " + JsonString(f.message) + "}";
}
