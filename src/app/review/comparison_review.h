#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/view/viewport.h"
#include "diff/comparison.h"
#include "macro/drawing_figures.h"
#include "model/result.h"
#include "render/view_transform.h"
#include "scene/window_host.h"

// A review of what changed from one drawing to another: both sides as last read, what they draw
// against each other, the change gone to and the side shown. The comparison is made when a side or
// the library's reading changes, never at a redraw. It knows nothing of the window.
class ComparisonReview {
  public:
    enum class Showing { Both, Old, New };

    explicit ComparisonReview(std::string old_file) : old_file_(std::move(old_file)) {}

    // OLD as the user named it.
    const std::string& OldFile() const { return old_file_; }
    // True once both sides were read and compared.
    bool Compared() const { return comparison_.has_value(); }
    // Reads both sides again, OLD as named and NEW from new_file, with the library, and compares
    // them. With keep_old, OLD's last reading stays when OLD cannot be read now, so that edits of
    // NEW still show; that is said once (the sentence, else empty) until OLD is read again. Fails
    // with "FILE: reason" when a side cannot be read.
    Result<std::string> Read(MacroLibrarySource& library, const std::string& new_file,
                             bool keep_old);
    // A new reading of both sides; without OLD, its last reading stays.
    void TakeSides(std::optional<ComparedDrawing> old_side, ComparedDrawing new_side);
    // OLD could not be read again: true the first time, so that it is said once until it is read.
    bool OldUnreadable();
    const Drawing& NewDrawing() const { return new_side_.drawing; }

    // An edit of the library is a change of both sides: where either places macros or was drawn
    // with a reading, both take its new reading and are compared again.
    void FollowLibrary(MacroLibrarySource& library);
    // The overlay, or one side alone.
    void Redraw(const View& view, WindowHost& host) const;

    // What the "Done." box says: the changes counted as the list counts them.
    std::string Summary() const;
    // The box of every change, and of the first, in drawing units, as they show at the view.
    UnitBox AllChanges(const View& view) const;
    UnitBox FirstChange(const View& view) const;

    // The next or the previous change after the one gone to, round the end: its words for the
    // top row and its box (empty for a change no figure stands for). Nothing when none changed.
    struct Stop {
        std::string said;
        UnitBox box;
    };
    std::optional<Stop> GoToChange(int step, const View& view);
    // The change at this index of the list, as GoToChange goes there.
    std::optional<Stop> GoToChangeAt(int index, const View& view);
    // The zoom at which the whole comparison, what either side draws, fills the area as Home
    // fills it with a drawing; the viewport's own when nothing is drawn.
    double FittedZoom(const Viewport& viewport) const;
    // The change whose figures, as they show at the view, lie within reach (in drawing units) of
    // the place, the smallest where several do; -1 for none.
    int ChangeAt(UnitPoint place, double reach, const View& view) const;
    // Where the change at this index stands: the file to open, by the name the user gave it, and
    // its line (the first for a change of a whole drawing). NEW's line for what NEW draws or a
    // change of one thing on both sides, OLD's for what OLD alone drew. Nothing for no such index.
    struct SourceLine {
        std::string file;
        int32_t line = 1;
    };
    std::optional<SourceLine> LineOf(int index) const;
    // The index of the change last gone to; -1 before the first.
    int Current() const { return current_; }
    // Every change in the words of the list, one line each, both drawings named alike.
    std::vector<std::string> ListLines() const;
    // An outline around the change gone to, a few pixels clear of it, to draw over the picture;
    // nothing before one is gone to or when no figure stands for it.
    std::vector<Shape> Outline(const View& view) const;
    // What the colours of the overlay mean.
    static std::string Legend() { return "OLD red, NEW green, both grey"; }
    // OLD alone, NEW alone and both in turn: what the top row says of it, and what the keys
    // given show next where there are any.
    std::string ShowNextSide(const std::string& keys = {});

  private:
    void Compare();
    UnitBox BoxOf(const Change& change, const View& view) const;
    std::string ListLine(const Change& change) const;

    std::string old_file_;
    std::string new_file_;  // NEW as last read, as named; empty before a reading
    ComparedDrawing old_side_;
    ComparedDrawing new_side_;
    std::optional<Comparison> comparison_;
    std::vector<Change> changes_;
    std::vector<LocatedFigure> removed_drawn_;     // where the overlay draws what OLD alone draws
    std::shared_ptr<const MacroLibrary> reading_;  // the one the comparison was made with
    int current_ = -1;                             // the change last gone to
    // The fitted zoom measured for an area of this size, until the comparison is made again.
    mutable std::optional<std::pair<std::pair<int, int>, double>> fitted_;
    Showing showing_ = Showing::Both;
    bool old_unreadable_ = false;  // said once, until OLD is read again
};
