#include "model/findings.h"

#include <algorithm>
#include <iterator>

#include "model/terminal_text.h"
#include "model/text.h"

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

}  // namespace

ListedFindings FindingsOfFile(const std::string& path,
                              std::initializer_list<const ReadingNotices*> readings) {
    ListedFindings listed;
    std::vector<Finding>& findings = listed.rows;
    std::size_t unlisted = 0;
    for (const ReadingNotices* notices : readings) {
        unlisted += AddFindings(path, *notices, findings);
    }
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    if (findings.size() <= kListedFindings && unlisted == 0) {
        return listed;
    }
    const std::size_t kept = std::min(findings.size(), kListedFindings);
    std::vector<Finding> stops;
    std::copy_if(findings.begin() + static_cast<std::ptrdiff_t>(kept), findings.end(),
                 std::back_inserter(stops), StopsReading);
    const std::size_t more = findings.size() - kept - stops.size() + unlisted;
    const int line = kept < findings.size() ? findings[kept].line
                     : findings.empty()     ? 1
                                            : findings.back().line;
    findings.resize(kept);
    if (more > 0) {
        findings.push_back({path, line, 1, Severity::Note, std::string(kMoreFindings),
                            Plural(more, "more finding from here on is not listed",
                                   "more findings from here on are not listed")});
        listed.not_listed = more;
    }
    findings.insert(findings.end(), stops.begin(), stops.end());
    return listed;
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
