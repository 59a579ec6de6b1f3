#include <QFile>
#include <QScrollBar>
#include <algorithm>
#include <limits>

#include "app/paint_box.h"
#include "app/tfrm_main.h"
#include "diff/comparison.h"
#include "diff/comparison_redraw.h"
#include "model/text.h"
#include "qt_canvas/bounds_canvas.h"
#include "scene/drawing_extent.h"
#include "scene/scene_redraw.h"

// The window showing two drawings as one overlay, a review of what changed: NEW is the window's
// own drawing, with its view and library, and OLD is read beside it with the same library. The
// comparison is made when a side or the library's reading changes, never at a redraw.

namespace {

// What the "Done." box says of a comparison: its changes counted as the list counts them.
std::string Summary(const std::vector<Change>& changes) {
    std::size_t counted[5] = {};
    for (const Change& change : changes) {
        ++counted[static_cast<std::size_t>(change.kind)];
    }
    const std::size_t notes = counted[static_cast<std::size_t>(Change::Kind::Note)];
    const std::size_t total = changes.size() - notes;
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

// The line of a change as the list writes it, the file by its own name.
std::string ListLine(const Change& change) {
    std::string line = TfrmMain::FileNameOf(change.file);
    if (change.line > 0) {
        line.append(":").append(std::to_string(change.line));
    }
    return line + ": " + KindWord(change.kind) + ": " + change.what;
}

// The box around the figures a change stands for, in drawing units at the view: those drawn
// from its line in its file; empty for a change no figure stands for.
UnitBox BoxOf(const Change& change, const Comparison& comparison, const std::string& old_file,
              const std::string& new_file, const View& view) {
    std::vector<LocatedFigure> drawn;
    const auto add = [&](const std::vector<LocatedFigure>& figures,
                         const std::vector<std::size_t>& which) {
        for (const std::size_t index : which) {
            if (figures[index].line == change.line) {
                drawn.push_back(figures[index]);
            }
        }
    };
    if (change.file == old_file) {
        add(comparison.old_figures, comparison.removed);
        add(comparison.old_figures, comparison.old_again);
    }
    if (change.file == new_file) {
        add(comparison.new_figures, comparison.added);
        add(comparison.new_figures, comparison.new_again);
        add(comparison.new_figures, comparison.same);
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

}  // namespace

bool TfrmMain::OpenComparison(const QString& old_path, const QString& new_path) {
    auto compared = std::make_unique<ComparedOld>();
    compared->file = old_path;
    std::swap(comparison_, compared);
    std::string shown = QFile::encodeName(new_path).toStdString();
    std::swap(current_bytes_, shown);
    if (!ReadComparison(LoadConfirmation::Boxes)) {
        std::swap(comparison_, compared);
        std::swap(current_bytes_, shown);
        return false;
    }
    WatchFile(current_bytes_);
    ViewChanges();
    return true;
}

bool TfrmMain::ReadComparison(LoadConfirmation confirmation) {
    const bool boxes = confirmation == LoadConfirmation::Boxes;
    const std::string old_name = QFile::encodeName(comparison_->file).toStdString();
    const std::string new_name = current_bytes_;
    Result<ComparedDrawing> old_side =
        LoadComparedDrawing(old_name, old_name, library, LineReader::Accept::RegularFiles);
    // OLD read before, and now not: its last reading stays, so that edits of NEW still show.
    const bool keep_old = !old_side && !boxes && comparison_->comparison.has_value();
    Result<ComparedDrawing> new_side =
        old_side || keep_old
            ? LoadComparedDrawing(new_name, new_name, library, LineReader::Accept::RegularFiles)
            : Failure{};
    if ((!old_side && !keep_old) || !new_side) {
        if (boxes) {
            const std::string& file = old_side ? new_name : old_name;
            ShowLoadFailure(*this,
                            file + ": " + (old_side ? new_side.Reason() : old_side.Reason()));
        }
        return false;
    }
    if (old_side) {
        comparison_->old_side = std::move(old_side).Value();
        comparison_->old_unreadable = false;
    } else if (!comparison_->old_unreadable) {
        comparison_->old_unreadable = true;
        Say(FileNameOf(old_name) + " cannot be read now (" + old_side.Reason() +
            "): its last reading is compared");
    }
    comparison_->new_side = std::move(new_side).Value();
    drawing = comparison_->new_side.drawing;
    Compare();
    SetCaption("Ombrix: compare " + old_name + " with " + new_name);
    RedrawAll();
    if (boxes) {
        ShowLoadDone(*this, {Summary(comparison_->changes)});
    }
    return true;
}

void TfrmMain::Compare() {
    ComparedOld& compared = *comparison_;
    compared.reading =
        compared.new_side.library ? compared.new_side.library : compared.old_side.library;
    compared.comparison = CompareDrawings(compared.old_side, compared.new_side);
    compared.changes = DescribeChanges(*compared.comparison, compared.old_side, compared.new_side);
    compared.current = -1;
}

void TfrmMain::RedrawComparedDrawings() {
    ComparedOld& compared = *comparison_;
    // An edit of the library is a change of both sides.
    if (compared.old_side.library || compared.new_side.library ||
        !compared.old_side.drawing.MacroCalls.empty() ||
        !compared.new_side.drawing.MacroCalls.empty()) {
        if (const std::shared_ptr<const MacroLibrary> reading = library.Reading();
            reading != compared.reading) {
            for (ComparedDrawing* side : {&compared.old_side, &compared.new_side}) {
                side->library = side->drawing.MacroCalls.empty() ? nullptr : reading;
            }
            Compare();
            compared.reading = reading;
        }
    }
    switch (compared.showing) {
        case ComparedOld::Showing::Both:
            RedrawComparison(*compared.comparison, view, *this, ComparisonColors{});
            return;
        case ComparedOld::Showing::Old:
            ::RedrawAll(compared.old_side.drawing, view, compared.old_side.library.get(), *this);
            return;
        case ComparedOld::Showing::New:
            ::RedrawAll(compared.new_side.drawing, view, compared.new_side.library.get(), *this);
            return;
    }
}

bool TfrmMain::CentreOn(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    const double zoom = view.Zoom;
    const double width = pbScreen->width() / zoom;
    const double height = pbScreen->height() / zoom;
    const auto scroll = [](double middle, double span) {
        const double wanted = std::floor(middle - span / 2.0);
        return static_cast<int>(std::clamp(wanted, -1000.0, 1000.0));
    };
    const int x = scroll((static_cast<double>(left) + static_cast<double>(right)) / 2.0, width);
    const int y = scroll((static_cast<double>(top) + static_cast<double>(bottom)) / 2.0, height);
    // Through the bars, as a drag of them would: their handlers redraw.
    scrLeftRight->setValue(x);
    scrTopDown->setValue(y);
    view.ScrollX = x;
    view.ScrollY = y;
    return static_cast<double>(left) >= x && static_cast<double>(right) <= x + width &&
           static_cast<double>(top) >= y && static_cast<double>(bottom) <= y + height;
}

void TfrmMain::ViewChanges() {
    const ComparedOld& compared = *comparison_;
    UnitBox all;
    UnitBox first;
    for (const Change& change : compared.changes) {
        const UnitBox box = BoxOf(change, *compared.comparison, compared.old_side.file,
                                  compared.new_side.file, view);
        if (first.Empty()) {
            first = box;
        }
        all.Add(box);
    }
    if (all.Empty()) {
        return;
    }
    const auto shows = [&](const UnitBox& box) {
        const double zoom = view.Zoom;
        const double left = (static_cast<double>(box.left) - view.ScrollX) * zoom;
        const double top = (static_cast<double>(box.top) - view.ScrollY) * zoom;
        const double right = (static_cast<double>(box.right) - view.ScrollX) * zoom;
        const double bottom = (static_cast<double>(box.bottom) - view.ScrollY) * zoom;
        return left >= 0 && top >= 0 && right <= pbScreen->width() && bottom <= pbScreen->height();
    };
    if (shows(all)) {
        return;  // the changes show where the view is: it stays
    }
    const auto fits = [&](const UnitBox& box) {
        return static_cast<double>(box.right - box.left) * view.Zoom <= pbScreen->width() &&
               static_cast<double>(box.bottom - box.top) * view.Zoom <= pbScreen->height();
    };
    for (int step = 0; step < 40 && !fits(all); ++step) {
        StepZoomOnly(false);
    }
    if (!CentreOn(all.left, all.top, all.right, all.bottom)) {
        CentreOn(first.left, first.top, first.right, first.bottom);
    }
    RedrawAll();
}

void TfrmMain::GoToChange(int step) {
    if (!comparison_ || comparison_->changes.empty()) {
        return;
    }
    ComparedOld& compared = *comparison_;
    const int count = static_cast<int>(compared.changes.size());
    compared.current = compared.current < 0 ? (step > 0 ? 0 : count - 1)
                                            : ((compared.current + step) % count + count) % count;
    const Change& change = compared.changes[static_cast<std::size_t>(compared.current)];
    const UnitBox box =
        BoxOf(change, *compared.comparison, compared.old_side.file, compared.new_side.file, view);
    if (!box.Empty()) {
        CentreOn(box.left, box.top, box.right, box.bottom);
        RedrawAll();
    }
    Say(std::to_string(compared.current + 1) + "/" + std::to_string(count) + " " +
        ListLine(change));
}

void TfrmMain::ShowNextSide() {
    if (!comparison_) {
        return;
    }
    using Showing = ComparedOld::Showing;
    Showing& showing = comparison_->showing;
    showing = showing == Showing::Both  ? Showing::Old
              : showing == Showing::Old ? Showing::New
                                        : Showing::Both;
    Say(showing == Showing::Both ? "showing both: OLD red, NEW green, both grey (F8: OLD alone)"
        : showing == Showing::Old
            ? "showing OLD alone: " + comparison_->old_side.file + " (F8: NEW alone)"
            : "showing NEW alone: " + comparison_->new_side.file + " (F8: both)");
    RedrawAll();
}
