#include "app/session/viewer_session.h"

#include <utility>

#include "app/review/change_view.h"
#include "app/session/file_follower.h"
#include "app/view/drawing_fit.h"
#include "qt_canvas/drawing_text.h"
#include "render/view_transform.h"

namespace {

// A text smaller than this on the screen is zoomed in on until it can be read.
constexpr int32_t kReadableTextPixels = 8;

}  // namespace

ViewerSession::ViewerSession(WindowHost& host, const std::string& library_file, Guard guard,
                             QObject* parent)
    : QObject(parent),
      host_(host),
      guard_(std::move(guard)),
      library_(library_file),
      follower_(new FileFollower(this, [this] { return ReadAgain(); })) {
    follower_->WhenFollowing([this](const QString& name) { emit FileFollowed(name); });
    follower_->WhenReadAgain([this] { emit FileReadAgain(); });
}

DrawingSource ViewerSession::Source() const {
    return {follower_->Bytes()};
}

const std::string& ViewerSession::File() const {
    return follower_->Bytes();
}

const DrawingFigures& ViewerSession::Figures() {
    const DrawingFigures& figures =
        figures_.For(drawing_, library_.ReadingFor(drawing_), library_.Path());
    // The figures a selection or a find names belong to the reading they were made of.
    if (inspection_.Follow(figures)) {
        emit Said({});
        emit StateChanged();
    }
    return figures;
}

std::optional<std::string> ViewerSession::FitWholeDrawing() {
    return FitFigures(viewport_, Figures(), extents_);
}

bool ViewerSession::Load(const DrawingSource& source, LoadConfirmation confirmation,
                         std::string* why) {
    const auto loaded = LoadDrawingCommand(host_, drawing_, viewport_.view, library_, source.file,
                                           LineReader::Accept::RegularFiles, confirmation);
    const bool read = loaded.Ok();
    if (!read && why != nullptr) {
        *why = loaded.Reason();
    }
    if (read) {
        emit DrawingRead();
    }
    // What was selected or found names figures of the reading before.
    if (read && inspection_.Drop()) {
        emit Said({});
    }
    emit StateChanged();
    return read;
}

bool ViewerSession::Open(const std::string& path, LoadConfirmation confirmation, std::string* why) {
    emit Opening(path);
    // Opening a drawing ends a comparison, unless the drawing cannot be read.
    const bool was_comparing = std::exchange(comparing_, false);
    const bool opened = Load({path}, confirmation, why);
    if (opened) {
        review_.reset();
        // Said before the file is followed: what following it says (such as why no editor's
        // line can reach this window) stays.
        emit Said({});
        follower_->Follow(path);
    } else {
        comparing_ = was_comparing;
    }
    emit StateChanged();
    return opened;
}

bool ViewerSession::ReadAgain() {
    bool read = false;
    guard_([this, &read] {
        read = comparing_ ? ReadComparison(LoadConfirmation::Silent, follower_->Bytes())
                          : Load(Source(), LoadConfirmation::Silent, nullptr);
    });
    return read;
}

void ViewerSession::Reload() {
    if (comparing_) {
        (void)ReadComparison(LoadConfirmation::Boxes, follower_->Bytes());
    } else if (!follower_->Bytes().empty()) {
        Open(follower_->Bytes(), LoadConfirmation::Boxes);
    }
}

// A comparison: NEW is the session's own drawing, with its view and library, and OLD is read
// beside it with the same library. What the review holds is the review's.
bool ViewerSession::OpenComparison(const std::string& old_path, const std::string& new_path) {
    std::optional<ComparisonReview> before = std::move(review_);
    const bool was_comparing = std::exchange(comparing_, true);
    review_.emplace(old_path);
    if (!ReadComparison(LoadConfirmation::Boxes, new_path)) {
        review_ = std::move(before);
        comparing_ = was_comparing;
        emit StateChanged();
        return false;
    }
    follower_->Follow(new_path);
    emit StateChanged();
    ViewChanges();
    emit Said(ComparisonReview::Legend());
    return true;
}

bool ViewerSession::ReadComparison(LoadConfirmation confirmation, const std::string& new_file) {
    const bool boxes = confirmation == LoadConfirmation::Boxes;
    const Result<std::string> read = review_->Read(library_, new_file, !boxes);
    if (!read) {
        if (boxes) {
            ShowLoadFailure(host_, read.Reason());
        }
        return false;
    }
    if (!read.Value().empty()) {
        emit Said(read.Value());
    }
    drawing_ = review_->NewDrawing();
    emit DrawingRead();
    host_.SetCaption("Ombrix: compare " + review_->OldFile() + " with " + new_file);
    emit PictureChanged();
    if (boxes) {
        ShowLoadDone(host_, {review_->Summary()});
    }
    return true;
}

void ViewerSession::ViewChanges() {
    const View& view = viewport_.view;
    if (ViewAllChanges(viewport_, review_->AllChanges(view), review_->FirstChange(view))) {
        emit ViewChanged();
    }
}

void ViewerSession::GoToChange(int step, bool at_index) {
    if (!comparing_) {
        return;
    }
    const View& view = viewport_.view;
    const auto stop =
        at_index ? review_->GoToChangeAt(step, view) : review_->GoToChange(step, view);
    if (!stop) {
        return;
    }
    FocusOnChange(viewport_, stop->box, review_->FittedZoom(viewport_));
    emit ViewChanged();   // and the outline goes to this change
    emit StateChanged();  // the change gone to
    emit Said(stop->said);
}

int ViewerSession::ChangeAt(double x, double y, double tolerance) const {
    if (!comparing_ || !review_) {
        return -1;
    }
    return review_->ChangeAt(viewport_.UnitAt(x, y), viewport_.Mapping().Units(tolerance),
                             viewport_.view);
}

void ViewerSession::ShowNextSide(const std::string& keys) {
    if (!comparing_) {
        return;
    }
    emit Said(review_->ShowNextSide(keys));
    emit PictureChanged();
}

void ViewerSession::SaySelection() {
    emit Said(inspection_.SelectionText(Figures(), drawing_, follower_->Bytes()));
}

void ViewerSession::SelectAt(double x, double y, double tolerance) {
    const bool had = inspection_.HasSelection();
    const bool selected =
        inspection_.SelectAt(Figures(), viewport_.view, x, y, tolerance, ScreenTextCell);
    emit StateChanged();
    if (selected || had) {
        if (selected) {
            SaySelection();
        } else {
            emit Said({});
        }
        emit PictureChanged();
    }
}

void ViewerSession::SelectNextFigure(int step) {
    if (const UnitBox box = inspection_.SelectNext(Figures(), step); !box.Empty()) {
        SaySelection();
        emit StateChanged();
        viewport_.Reveal(box);
        emit ViewChanged();
    }
}

void ViewerSession::SelectLine(int32_t line) {
    const UnitBox box = inspection_.SelectLine(Figures(), line);
    if (box.Empty()) {
        emit Said(FileNameOf(follower_->Bytes()) + ":" + std::to_string(line) + " draws nothing");
        return;
    }
    SaySelection();
    emit StateChanged();
    viewport_.CentreOn(box);
    emit ViewChanged();
}

void ViewerSession::ClearSelection() {
    if (inspection_.ClearSelection()) {
        emit Said({});
        emit StateChanged();
        emit PictureChanged();
    }
}

void ViewerSession::Measure(UnitPoint from, UnitPoint to, double reach) {
    inspection_.MeasureAt(Figures(), viewport_, from, to, reach);
    emit Said(inspection_.MeasureText());
    emit PictureChanged();
}

void ViewerSession::ClearMeasure() {
    if (inspection_.ClearMeasure()) {
        emit Said({});
        emit PictureChanged();
    }
}

std::size_t ViewerSession::Find(const QString& query) {
    const std::size_t found = inspection_.Find(Figures(), drawing_, query);
    emit Searched(query, found > 0 || query.isEmpty());
    if (found == 0) {
        inspection_.ClearSelection();
        emit Said(query.isEmpty() ? std::string() : "no match");
        emit StateChanged();
        emit PictureChanged();
        return 0;
    }
    GoToFound(1);
    return found;
}

void ViewerSession::GoToFound(int step) {
    const LocatedFigure* figure = inspection_.GoToFound(Figures(), step);
    if (figure == nullptr) {
        return;
    }
    if (figure->shape.figure == Figure::Text) {
        viewport_.ZoomInUntilTall(kTextCellUnits, kReadableTextPixels, 20);
    }
    viewport_.CentreOn(ShownBox(figure->shape, viewport_.view));
    // The match's place before what the selection says, as the top row shows the selection.
    const std::string selection =
        inspection_.SelectionText(Figures(), drawing_, follower_->Bytes());
    emit Said(selection);
    emit Said(inspection_.FoundText() + "  " + ShownOnScreen(selection).toStdString());
    emit StateChanged();
    emit ViewChanged();
}

void ViewerSession::EndFind() {
    inspection_.EndFind();
    ClearSelection();
    emit StateChanged();
}
