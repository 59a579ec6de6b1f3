#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Every rule a reading of a drawing or of the macro library applies that its writer may not
// expect, each a kind of its own. The reading reports each where it applies it; the load box,
// the export tool's warnings and the checker's findings all present the same notices.
enum class NoticeKind : uint8_t {
    // The bytes, as the line reader takes them.
    LoneCarriageReturn,
    EndByte,
    NulByte,
    ControlByte,      // a byte below 0x20 that no text holds
    TextControlByte,  // VT, FF and DEL: text files hold them now and then
    FileCut,          // reading stopped after its byte limit
    // A line, as its command reads it.
    LongLine,
    ByteOrderMark,
    UnknownCommand,
    NotANumber,
    Wraps,
    OutOfRange,
    MissingField,
    SurplusField,
    SwallowedText,
    BlankInWord,
    LongText,
    Encoding,
    // What a drawing keeps of its lines.
    CaptionReplaced,
    PlacementLimit,
    PrimitiveLimit,
    Orientation,
    Mirror,
    // What the placements find in the library.
    NoLibrary,
    MissingMacro,
    FigureLimit,
    // The library's own blocks.
    HeaderNumber,
    BadHeader,
    NotDrawable,
    PlacementInBody,
    DuplicateMacro,
    EmptyBody,
};
inline constexpr std::size_t kNoticeKinds = static_cast<std::size_t>(NoticeKind::EmptyBody) + 1;

// Stable, one per kind but for the two control bytes, which users know as one: what a user
// filters by.
std::string_view NoticeName(NoticeKind kind);
// A note is what was meant and still reads otherwise than written; a warning, what changes the
// picture against what the line says.
bool IsNote(NoticeKind kind);

// The bytes the line reader lists the first few of and only counts the others of: those others are
// no findings of their own.
bool IsByteKind(NoticeKind kind);

// One rule applied to one place of a file: the 1-based line and byte column an editor shows, and
// the value the presentations count or name (a byte, a macro's number), 0 where none.
struct ReadingNotice {
    NoticeKind kind;
    int32_t line;
    int32_t column;
    int64_t value;
    std::string message;  // one sentence, in the reading's own words, without a full stop
};

// What one reading of one file reported: the first notices, in the order the reading applied
// them, and every notice counted by kind. The list is bounded, so that no file makes a reading
// large or slow; a notice past the bound is counted and its words are never made.
class ReadingNotices {
  public:
    static constexpr std::size_t kMaxListed = 2000;

    // Lists the notice while there is room, its message made by words() only then, and says
    // whether it did; where reading stopped is listed always.
    template <typename Words>
    bool Add(NoticeKind kind, int32_t line, int32_t column, int64_t value, Words&& words) {
        ++counts_[static_cast<std::size_t>(kind)];
        if (list_.size() < kMaxListed || kind == NoticeKind::PrimitiveLimit ||
            kind == NoticeKind::FileCut) {
            list_.push_back({kind, line, column, value, words()});
            return true;
        }
        ++unlisted_;
        return false;
    }
    // Counts a notice without listing it.
    void CountOnly(NoticeKind kind) {
        ++counts_[static_cast<std::size_t>(kind)];
        ++unlisted_;
    }

    std::span<const ReadingNotice> List() const { return list_; }
    std::span<ReadingNotice> List() { return list_; }
    std::size_t Count(NoticeKind kind) const { return counts_[static_cast<std::size_t>(kind)]; }
    // Counted but not listed.
    std::size_t Unlisted() const { return unlisted_; }
    // How many findings of this kind the checker reports of these notices: every notice, listed or
    // not, but for the bytes only those listed.
    std::size_t Findings(NoticeKind kind) const;
    // The first listed notice of this kind, or nothing.
    const ReadingNotice* First(NoticeKind kind) const;

    // Takes back the last notice of this kind that was reported, listed or not: a reading
    // that read a piece only to learn it must stop does not read it.
    void TakeBackLast(NoticeKind kind, bool listed);

  private:
    std::vector<ReadingNotice> list_;
    std::array<std::size_t, kNoticeKinds> counts_{};
    std::size_t unlisted_ = 0;
};
