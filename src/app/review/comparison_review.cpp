#include "app/review/comparison_review.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "app/inspection/inspection.h"
#include "app/review/side_names.h"
#include "app/view/drawing_fit.h"
#include "diff/comparison_redraw.h"
#include "model/text.h"
#include "qt_canvas/bounds_canvas.h"
#include "scene/drawing_extent.h"
#include "scene/scene_redraw.h"

Result<std::string> ComparisonReview::Read(MacroLibrarySource& library, const std::string& new_file,
                                           bool keep_old) {
    // Both drawings by their names alike, so that each change's words name them one way.
    const auto [old_name, new_name] = SideNames(old_file_, new_file);
    Result<ComparedDrawing> old_side =
        LoadComparedDrawing(old_name, old_file_, library, LineReader::Accept::RegularFiles);
    keep_old = keep_old && !old_side && Compared();
    if (!old_side && !keep_old) {
        return Failure{old_file_ + ": " + old_side.Reason()};
    }
    Result<ComparedDrawing> new_side =
        LoadComparedDrawing(new_name, new_file, library, LineReader::Accept::RegularFiles);
    if (!new_side) {
        return Failure{new_file + ": " + new_side.Reason()};
    }
    std::string said;
    if (!old_side && OldUnreadable()) {
        said = old_name + " cannot be read now (" + old_side.Reason() +
               "): its last reading is compared";
    }
    if (!old_side) {
        old_side_.file = old_name;  // its last reading, named as NEW is named now
    }
    new_file_ = new_file;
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
    reading_ = new_side_.library ? new_side_.library : old_side_.library;
    comparison_ = CompareDrawings(old_side_, new_side_);
    removed_drawn_ = RemovedAsDrawn(*comparison_);
    std::vector<Change> changes = DescribeChanges(*comparison_, old_side_, new_side_);
    // The same changes again (a library read anew to the same blocks): the one gone to stays.
    if (changes != changes_) {
        current_ = -1;
    }
    changes_ = std::move(changes);
    fitted_.reset();
}

void ComparisonReview::FollowLibrary(MacroLibrarySource& library) {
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
        side->library = side->drawing.MacroCalls.empty() ? nullptr : reading;
    }
    Compare();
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
    // The figures drawn from the change's line in its file, and, for a change of one thing on
    // both sides, from its line in OLD, as they show.
    std::vector<LocatedFigure> drawn;
    const auto add = [&](const std::vector<LocatedFigure>& figures,
                         const std::vector<std::size_t>& which, int32_t line) {
        for (const std::size_t index : which) {
            if (figures[index].line == line) {
                drawn.push_back(figures[index]);
            }
        }
    };
    const auto add_old = [&](int32_t line) {
        for (const LocatedFigure& figure : removed_drawn_) {
            if (figure.line == line) {
                drawn.push_back(figure);
            }
        }
        add(comparison_->old_figures, comparison_->old_again, line);
    };
    if (change.file == old_side_.file) {
        add_old(change.line);
    }
    if (change.was_line > 0 && change.was_file == old_side_.file) {
        add_old(change.was_line);
    }
    if (change.file == new_side_.file) {
        add(comparison_->new_figures, comparison_->added, change.line);
        add(comparison_->new_figures, comparison_->new_again, change.line);
        add(comparison_->new_figures, comparison_->same, change.line);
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
        all.Add(BoxOf(change, view));
    }
    return all;
}

UnitBox ComparisonReview::FirstChange(const View& view) const {
    for (const Change& change : changes_) {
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
    return GoToChangeAt(
        current_ < 0 ? (step > 0 ? 0 : count - 1) : ((current_ + step) % count + count) % count,
        view);
}

std::optional<ComparisonReview::Stop> ComparisonReview::GoToChangeAt(int index, const View& view) {
    const int count = static_cast<int>(changes_.size());
    if (index < 0 || index >= count) {
        return std::nullopt;
    }
    current_ = index;
    const Change& change = changes_[static_cast<std::size_t>(current_)];
    return Stop{std::to_string(current_ + 1) + "/" + std::to_string(count) + " " + ListLine(change),
                BoxOf(change, view)};
}

double ComparisonReview::FittedZoom(const Viewport& viewport) const {
    if (!comparison_) {
        return viewport.view.Zoom;
    }
    const std::pair<int, int> area(viewport.Width(), viewport.Height());
    if (!fitted_ || fitted_->first != area) {
        std::vector<LocatedFigure> both = comparison_->old_figures;
        both.insert(both.end(), comparison_->new_figures.begin(), comparison_->new_figures.end());
        Viewport fitting = viewport;
        const bool drawn = FitFigures(fitting, both).has_value();
        fitted_.emplace(area, drawn ? double{fitting.view.Zoom} : double{viewport.view.Zoom});
    }
    return fitted_->second;
}

int ComparisonReview::ChangeAt(UnitPoint place, double reach, const View& view) const {
    int found = -1;
    double least = 0.0;
    for (std::size_t index = 0; index < changes_.size(); ++index) {
        const UnitBox box = BoxOf(changes_[index], view);
        if (box.Empty() || place.x < static_cast<double>(box.left) - reach ||
            place.x > static_cast<double>(box.right) + reach ||
            place.y < static_cast<double>(box.top) - reach ||
            place.y > static_cast<double>(box.bottom) + reach) {
            continue;
        }
        const double area = (static_cast<double>(box.right) - static_cast<double>(box.left)) *
                            (static_cast<double>(box.bottom) - static_cast<double>(box.top));
        if (found < 0 || area < least) {
            found = static_cast<int>(index);
            least = area;
        }
    }
    return found;
}

std::optional<ComparisonReview::SourceLine> ComparisonReview::LineOf(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= changes_.size()) {
        return std::nullopt;
    }
    const Change& change = changes_[static_cast<std::size_t>(index)];
    // The sides' names stand for the files the user named; any other file (the library) is
    // named by its path.
    std::string file = change.file;
    if (change.file == old_side_.file) {
        file = old_file_;
    } else if (change.file == new_side_.file && !new_file_.empty()) {
        file = new_file_;
    }
    return SourceLine{file, std::max(int32_t{1}, change.line)};
}

std::string ComparisonReview::ListLine(const Change& change) const {
    // The sides as named alike; the library by its own name.
    const bool side = change.file == old_side_.file || change.file == new_side_.file;
    return ChangeLine(change, side ? change.file : FileNameOf(change.file), change.what);
}

std::vector<std::string> ComparisonReview::ListLines() const {
    std::vector<std::string> lines;
    lines.reserve(changes_.size());
    for (const Change& change : changes_) {
        lines.push_back(ListLine(change));
    }
    return lines;
}

std::vector<Shape> ComparisonReview::Outline(const View& view) const {
    if (current_ < 0 || showing_ != Showing::Both) {
        return {};
    }
    const UnitBox box = BoxOf(changes_[static_cast<std::size_t>(current_)], view);
    if (box.Empty()) {
        return {};
    }
    // Clear of the change by a few pixels at any zoom, and at least a unit.
    constexpr double kClearPixels = 4.0;
    const double clear = std::max(1.0, std::ceil(PixelMapping(view).Units(kClearPixels)));
    const auto at = [](double value) {
        return static_cast<int32_t>(std::clamp(value, double{INT32_MIN}, double{INT32_MAX}));
    };
    Shape outline;
    outline.figure = Figure::EmptyRectangle;
    outline.x1 = at(static_cast<double>(box.left) - clear);
    outline.y1 = at(static_cast<double>(box.top) - clear);
    outline.x2 = at(static_cast<double>(box.right) + clear);
    outline.y2 = at(static_cast<double>(box.bottom) + clear);
    return {outline};
}

std::string ComparisonReview::ShowNextSide(const std::string& keys) {
    showing_ = showing_ == Showing::Both  ? Showing::Old
               : showing_ == Showing::Old ? Showing::New
                                          : Showing::Both;
    const auto next = [&keys](const std::string& side) {
        return keys.empty() ? std::string() : " (" + keys + ": " + side + ")";
    };
    return showing_ == Showing::Both  ? "showing both: " + Legend() + next("OLD alone")
           : showing_ == Showing::Old ? "showing OLD alone: " + old_side_.file + next("NEW alone")
                                      : "showing NEW alone: " + new_side_.file + next("both");
}
