/*
 * Keeps a comparison of two drawings, OLD and NEW, and serves the review that steps through it.
 * Read loads both files and hands them to TakeSides, which runs Compare. Compare rebuilds
 * comparison_ and the change list changes_, and resets the position that GoToChange moves.
 * FollowLibrary reruns Compare when the macro library's reading changes. BoxOf, AllChanges,
 * FirstChange, GoToChange and Redraw's Both case all dereference comparison_, so a comparison must
 * exist before they are called.
 */
#include "app/comparison_review.h"

#include "app/inspection.h"
#include "diff/comparison_redraw.h"
#include "model/text.h"
#include "qt_canvas/bounds_canvas.h"
#include "scene/drawing_extent.h"
#include "scene/scene_redraw.h"

namespace {

// The line of a change as the list writes it, the file by its own name.
std::string ListLine(const Change& change) {
    // Reads as name:12: kind: text; a line of 0 or less leaves out the colon and the number.
    std::string line = FileNameOf(change.file);
    if (change.line > 0) {
        line.append(":").append(std::to_string(change.line));
    }
    return line + ": " + KindWord(change.kind) + ": " + change.what;
}

}  // namespace

Result<std::string> ComparisonReview::Read(MacroLibrarySource& library, const std::string& new_file,
                                           bool keep_old) {
    Result<ComparedDrawing> old_side =
        LoadComparedDrawing(old_file_, old_file_, library, LineReader::Accept::RegularFiles);
    // OLD's last reading is kept only when it was asked for, OLD failed to load now, and a
    // comparison already holds a reading; a successful OLD load ignores keep_old.
    keep_old = keep_old && !old_side && Compared();
    if (!old_side && !keep_old) {
        return Failure{old_file_ + ": " + old_side.Reason()};
    }
    Result<ComparedDrawing> new_side =
        LoadComparedDrawing(new_file, new_file, library, LineReader::Accept::RegularFiles);
    if (!new_side) {
        return Failure{new_file + ": " + new_side.Reason()};
    }
    std::string said;
    // Said only at the first failure in a row: OldUnreadable gives false until TakeSides takes a
    // readable OLD again, so repeated reloads don't repeat it. An empty result means nothing to
    // say.
    if (!old_side && OldUnreadable()) {
        said = FileNameOf(old_file_) + " cannot be read now (" + old_side.Reason() +
               "): its last reading is compared";
    }
    // With no OLD loaded, nullopt leaves old_side_ as it was, its earlier reading.
    TakeSides(old_side ? std::optional(std::move(old_side).Value()) : std::nullopt,
              std::move(new_side).Value());
    return said;
}

void ComparisonReview::TakeSides(std::optional<ComparedDrawing> old_side,
                                 ComparedDrawing new_side) {
    if (old_side) {
        old_side_ = std::move(*old_side);
        old_unreadable_ = false;
    }
    new_side_ = std::move(new_side);
    Compare();
}

bool ComparisonReview::OldUnreadable() {
    const bool first = !old_unreadable_;
    old_unreadable_ = true;
    return first;
}

void ComparisonReview::Compare() {
    // NEW's library if it has one; FollowLibrary compares this pointer to tell whether a reading
    // is new.
    reading_ = new_side_.library ? new_side_.library : old_side_.library;
    comparison_ = CompareDrawings(old_side_, new_side_);
    changes_ = DescribeChanges(*comparison_, old_side_, new_side_);
    // -1 means no change gone to, so the next GoToChange starts at an end of the new list.
    current_ = -1;
}

void ComparisonReview::FollowLibrary(MacroLibrarySource& library) {
    // Nothing to redo before any comparison, or when neither side has a library nor calls a macro.
    if (!comparison_ ||
        (!old_side_.library && !new_side_.library && old_side_.drawing.MacroCalls.empty() &&
         new_side_.drawing.MacroCalls.empty())) {
        return;
    }
    const std::shared_ptr<const MacroLibrary> reading = library.Reading();
    if (reading == reading_) {
        return;
    }
    for (ComparedDrawing* side : {&old_side_, &new_side_}) {
        // A side that calls no macro holds no library, so its drawing doesn't depend on the
        // reading.
        side->library = side->drawing.MacroCalls.empty() ? nullptr : reading;
    }
    Compare();
    // Set after Compare, which takes reading_ from the sides and gives null when no side calls a
    // macro; recording the reading followed keeps the same reading from comparing again.
    reading_ = reading;
}

void ComparisonReview::Redraw(const View& view, WindowHost& host) const {
    switch (showing_) {
        case Showing::Both:
            RedrawComparison(*comparison_, view, host, ComparisonColors{});
            return;
        case Showing::Old:
            ::RedrawAll(old_side_.drawing, view, old_side_.library.get(), host);
            return;
        case Showing::New:
            ::RedrawAll(new_side_.drawing, view, new_side_.library.get(), host);
            return;
    }
}

std::string ComparisonReview::Summary() const {
    // Indexed by the kind's value; notes are counted here but left out of the total of changes.
    std::size_t counted[5] = {};
    for (const Change& change : changes_) {
        ++counted[static_cast<std::size_t>(change.kind)];
    }
    const std::size_t notes = counted[static_cast<std::size_t>(Change::Kind::Note)];
    const std::size_t total = changes_.size() - notes;
    std::string summary;
    if (total == 0) {
        summary = "The two drawings draw the same picture";
    } else {
        summary = Plural(total, "change", "changes") + ":";
        const std::pair<Change::Kind, const char*> kinds[] = {{Change::Kind::Removed, "removed"},
                                                              {Change::Kind::Added, "added"},
                                                              {Change::Kind::Changed, "changed"},
                                                              {Change::Kind::Trouble, "trouble"}};
        // Kinds with no count are left out; the first follows the colon after a space, the rest
        // after commas, so 2 removed and 1 added give " 2 removed, 1 added".
        const char* separator = " ";
        for (const auto& [kind, word] : kinds) {
            if (const std::size_t count = counted[static_cast<std::size_t>(kind)]; count > 0) {
                summary.append(separator).append(std::to_string(count)).append(" ").append(word);
                separator = ", ";
            }
        }
    }
    if (notes > 0) {
        summary += "; " + Plural(notes, "note", "notes");
    }
    return summary;
}

UnitBox ComparisonReview::BoxOf(const Change& change, const View& view) const {
    // The figures drawn from the change's line in its file, as they show.
    std::vector<LocatedFigure> drawn;
    const auto add = [&](const std::vector<LocatedFigure>& figures,
                         const std::vector<std::size_t>& which) {
        for (const std::size_t index : which) {
            if (figures[index].line == change.line) {
                drawn.push_back(figures[index]);
            }
        }
    };
    // Both tests hold when the two sides are the same file, and figures are then gathered from
    // both.
    if (change.file == old_side_.file) {
        add(comparison_->old_figures, comparison_->removed);
        add(comparison_->old_figures, comparison_->old_again);
    }
    if (change.file == new_side_.file) {
        add(comparison_->new_figures, comparison_->added);
        add(comparison_->new_figures, comparison_->new_again);
        add(comparison_->new_figures, comparison_->same);
    }
    BoundsCanvas bounds;
    const std::optional<DrawingExtent> extent = ExtentOf(drawn, view, bounds);
    if (!extent) {
        return {};
    }
    // Whole units: the last one drawn on ends a unit further.
    UnitBox box = extent->units;
    ++box.right;
    ++box.bottom;
    return box;
}

UnitBox ComparisonReview::AllChanges(const View& view) const {
    UnitBox all;
    for (const Change& change : changes_) {
        // The union of every change's box; a change whose line draws nothing gives an empty box.
        all.Add(BoxOf(change, view));
    }
    return all;
}

UnitBox ComparisonReview::FirstChange(const View& view) const {
    for (const Change& change : changes_) {
        // Changes whose line draws nothing are passed over; when none draws, the box is empty.
        if (const UnitBox box = BoxOf(change, view); !box.Empty()) {
            return box;
        }
    }
    return {};
}

std::optional<ComparisonReview::Stop> ComparisonReview::GoToChange(int step, const View& view) {
    if (changes_.empty()) {
        return std::nullopt;
    }
    const int count = static_cast<int>(changes_.size());
    // Before any change is gone to, a forward step starts at the first and a backward one at the
    // last; after that the index wraps both ways, adding count to keep a negative remainder in
    // range: with 4 changes at index 0, step -1 gives (-1 % 4 + 4) % 4 = 3.
    current_ =
        current_ < 0 ? (step > 0 ? 0 : count - 1) : ((current_ + step) % count + count) % count;
    const Change& change = changes_[static_cast<std::size_t>(current_)];
    return Stop{std::to_string(current_ + 1) + "/" + std::to_string(count) + " " + ListLine(change),
                BoxOf(change, view)};
}

std::string ComparisonReview::ShowNextSide() {
    // Cycles both, OLD alone, NEW alone, then both again; the text returned names what the next F8
    // shows.
    showing_ = showing_ == Showing::Both  ? Showing::Old
               : showing_ == Showing::Old ? Showing::New
                                          : Showing::Both;
    return showing_ == Showing::Both ? "showing both: OLD red, NEW green, both grey (F8: OLD alone)"
           : showing_ == Showing::Old
               ? "showing OLD alone: " + FileNameOf(old_side_.file) + " (F8: NEW alone)"
               : "showing NEW alone: " + FileNameOf(new_side_.file) + " (F8: both)";
}
