#include "model/reading_notice.h"

#include <algorithm>
#include <iterator>
#include <ranges>

namespace {

struct KindWords {
    NoticeKind kind;
    std::string_view name;
    bool note;
};

constexpr std::array<KindWords, kNoticeKinds> kKinds{{
    {NoticeKind::LoneCarriageReturn, "lone-cr", false},
    {NoticeKind::EndByte, "end-byte", false},
    {NoticeKind::NulByte, "nul-byte", false},
    {NoticeKind::ControlByte, "control-character", false},
    {NoticeKind::TextControlByte, "control-character", false},
    {NoticeKind::FileCut, "file-cut", false},
    {NoticeKind::LongLine, "long-line", false},
    {NoticeKind::ByteOrderMark, "byte-order-mark", false},
    {NoticeKind::UnknownCommand, "unknown-command", false},
    {NoticeKind::NotANumber, "not-a-number", false},
    {NoticeKind::Wraps, "wraps", false},
    {NoticeKind::OutOfRange, "out-of-range", false},
    {NoticeKind::MissingField, "missing-field", false},
    {NoticeKind::SurplusField, "surplus-field", false},
    {NoticeKind::SwallowedText, "swallowed-text", false},
    {NoticeKind::BlankInWord, "blank-in-word", false},
    {NoticeKind::LongText, "long-text", false},
    {NoticeKind::Encoding, "encoding", true},
    {NoticeKind::CaptionReplaced, "caption-replaced", true},
    {NoticeKind::PlacementLimit, "placement-limit", false},
    {NoticeKind::PrimitiveLimit, "primitive-limit", false},
    {NoticeKind::Orientation, "orientation", false},
    {NoticeKind::Mirror, "mirror", false},
    {NoticeKind::NoLibrary, "no-library", false},
    {NoticeKind::MissingMacro, "missing-macro", false},
    {NoticeKind::FigureLimit, "figure-limit", false},
    {NoticeKind::HeaderNumber, "header-number", false},
    {NoticeKind::BadHeader, "bad-header", false},
    {NoticeKind::NotDrawable, "not-drawable", false},
    {NoticeKind::PlacementInBody, "placement-in-body", false},
    {NoticeKind::DuplicateMacro, "duplicate-macro", false},
    {NoticeKind::EmptyBody, "empty-body", false},
}};

constexpr bool EachKindAtItsPlace() {
    for (std::size_t i = 0; i < kNoticeKinds; ++i) {
        if (static_cast<std::size_t>(kKinds[i].kind) != i) {
            return false;
        }
    }
    return true;
}
static_assert(EachKindAtItsPlace());

}  // namespace

std::string_view NoticeName(NoticeKind kind) {
    return kKinds[static_cast<std::size_t>(kind)].name;
}

bool IsNote(NoticeKind kind) {
    return kKinds[static_cast<std::size_t>(kind)].note;
}

bool IsByteKind(NoticeKind kind) {
    return kind == NoticeKind::LoneCarriageReturn || kind == NoticeKind::EndByte ||
           kind == NoticeKind::NulByte || kind == NoticeKind::ControlByte ||
           kind == NoticeKind::TextControlByte;
}

std::size_t ReadingNotices::Findings(NoticeKind kind) const {
    return IsByteKind(kind)
               ? static_cast<std::size_t>(std::ranges::count(list_, kind, &ReadingNotice::kind))
               : Count(kind);
}

const ReadingNotice* ReadingNotices::First(NoticeKind kind) const {
    const auto found = std::ranges::find(list_, kind, &ReadingNotice::kind);
    return found == list_.end() ? nullptr : &*found;
}

void ReadingNotices::TakeBackLast(NoticeKind kind, bool listed) {
    --counts_[static_cast<std::size_t>(kind)];
    if (!listed) {
        --unlisted_;
        return;
    }
    const auto last = std::ranges::find(list_.rbegin(), list_.rend(), kind, &ReadingNotice::kind);
    if (last != list_.rend()) {
        list_.erase(std::next(last).base());
    }
}
