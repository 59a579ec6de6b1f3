#include "app/session/viewer_session.h"

#include <QFile>
#include <utility>

#include "app/review/change_view.h"
#include "app/session/file_follower.h"
#include "app/view/drawing_fit.h"
#include "app/view/going_to.h"
#include "qt_canvas/drawing_text.h"
#include "render/view_transform.h"
#include "scene/drawing_loader.h"

namespace {

bool Quiet(LoadConfirmation confirmation) {
    return confirmation == LoadConfirmation::Quiet || confirmation == LoadConfirmation::QuietAlone;
}

// A text smaller than this on the screen is zoomed in on until it can be read.
constexpr int32_t kReadableTextPixels = 8;

// Whether the file holds exactly these bytes: an editor's text just opened, or just saved, is no
// unsaved text. Read only when the sizes agree.
bool FileHolds(const std::string& file, std::string_view text) {
    QFile on_disk(QFile::decodeName(QByteArray::fromStdString(file)));
    if (on_disk.size() != static_cast<qint64>(text.size()) || !on_disk.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytes = on_disk.read(static_cast<qint64>(text.size()) + 1);
    return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())) == text;
}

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
    return {follower_->Bytes(), buffer_};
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
    if (source.buffer) {
        ReadBuffer(*source.buffer);
        return true;
    }
    const auto loaded = LoadDrawingCommand(host_, drawing_, viewport_.view, library_, source.file,
                                           LineReader::Accept::RegularFiles, confirmation);
    const bool read = loaded.Ok();
    if (!read && why != nullptr) {
        *why = loaded.Reason();
    }
    opened_words_ = read && Quiet(confirmation) ? LoadDoneLine(loaded.Value().done) : std::string();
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
    const bool opened = Load({path, {}}, confirmation, why);
    if (opened) {
        review_.reset();
        buffer_.reset();  // the editor's buffer was of the file before
        // Said before the file is followed: what following it says (such as why no editor's
        // line can reach this window) stays.
        emit Said({});
        follower_->Follow(path);
        Tell(opened_words_);
        told_since_opening_.clear();  // what is told from here on comes after the words
    } else {
        comparing_ = was_comparing;
    }
    emit StateChanged();
    return opened;
}

bool ViewerSession::ReadAgain() {
    if (buffer_ && !comparing_) {
        return true;  // the editor's text stays on show; the file is read when it goes
    }
    bool read = false;
    guard_([this, &read] {
        read = comparing_ ? ReadComparison(LoadConfirmation::Silent, follower_->Bytes())
                          : Load(Source(), LoadConfirmation::Silent, nullptr);
    });
    return read;
}

void ViewerSession::ShowBuffer(EditorBuffer buffer) {
    if (comparing_ || follower_->Bytes().empty()) {
        return;
    }
    buffer_ = std::move(buffer);
    guard_([this] { ReadBuffer(*buffer_); });
}

void ViewerSession::DropBuffer() {
    if (!buffer_) {
        return;
    }
    buffer_.reset();
    guard_([this] {
        if (!Load(Source(), LoadConfirmation::Silent, nullptr)) {
            // The editor's last text stays on show, its caption saying so, until the file reads.
            emit Said(FileNameOf(follower_->Bytes()) +
                      " cannot be read now: the picture is of the editor's last text until it can");
        }
    });
}

// One reading of the buffer's bytes, as the file's would be read, and one redraw; the line
// selected stays selected where it still draws, without moving the view.
void ViewerSession::ReadBuffer(const EditorBuffer& buffer) {
    const LocatedFigure* chosen = inspection_.Chosen(Figures());
    const int32_t selected_line = chosen == nullptr ? 0 : chosen->line;
    drawing_ = ReadDrawingBytes(buffer.text);
    inspection_.Drop();
    const std::string& file = follower_->Bytes();
    host_.SetCaption(LoadedCaption(file, drawing_) +
                     (FileHolds(file, buffer.text) ? "" : kUnsavedMark));
    emit DrawingRead();
    if (selected_line > 0 && !inspection_.SelectLine(Figures(), selected_line).Empty()) {
        SaySelection();
    } else if (selected_line > 0) {
        emit Said({});
    }
    emit StateChanged();
    emit PictureChanged();
}

void ViewerSession::Reload() {
    // Loaded again as Load loads, but said in the top row: the person asked for what they see.
    if (comparing_) {
        (void)ReadComparison(LoadConfirmation::Quiet, follower_->Bytes());
    } else if (!follower_->Bytes().empty()) {
        Open(follower_->Bytes(), LoadConfirmation::Quiet);
    }
}

void ViewerSession::Tell(const std::string& message) {
    if (!message.empty()) {
        told_since_opening_ = message;
        emit Told(message);
    }
}

void ViewerSession::TellOpened() {
    // "Done." alone adds nothing to a line gone to, which shows the drawing was read.
    if (opened_words_.empty() || opened_words_ == LoadDoneLine({})) {
        return;
    }
    const std::string since = told_since_opening_;
    Tell(since.empty() ? opened_words_ : opened_words_ + "  " + since);
    told_since_opening_ = since;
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
    buffer_.reset();
    follower_->Follow(new_path);
    emit StateChanged();
    ViewChanges();
    emit Said(ComparisonReview::Legend());
    return true;
}

bool ViewerSession::ReadComparison(LoadConfirmation confirmation, const std::string& new_file) {
    const bool boxes = confirmation == LoadConfirmation::Boxes;
    const bool quiet = confirmation == LoadConfirmation::Quiet;
    const Result<std::string> read = review_->Read(library_, new_file, !boxes && !quiet);
    if (!read) {
        if (boxes || quiet) {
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
    } else if (quiet) {
        Tell(LoadDoneLine({review_->Summary()}));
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
    const std::string reach = GoToBox(viewport_, stop->box, Placing::AsPlaced, "the change");
    emit ViewChanged();   // and the outline goes to this change
    emit StateChanged();  // the change gone to
    emit Said(stop->said);
    Tell(reach);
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
    SaySelected(had, selected);
}

void ViewerSession::SelectForMenuAt(double x, double y, double tolerance) {
    const bool had = inspection_.HasSelection();
    const bool selected =
        inspection_.SelectForMenuAt(Figures(), viewport_.view, x, y, tolerance, ScreenTextCell);
    SaySelected(had, selected);
}

void ViewerSession::SaySelected(bool had, bool selected) {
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
        const std::string reach = GoToBox(viewport_, box, Placing::Revealed, "the figure");
        emit ViewChanged();
        Tell(reach);
    }
}

void ViewerSession::SelectLine(int32_t line) {
    if (!SelectLineFigures(line)) {
        emit Said(FileNameOf(follower_->Bytes()) + ":" + std::to_string(line) + " draws nothing");
    }
}

void ViewerSession::FollowCursor(int32_t line) {
    if (!SelectLineFigures(line)) {
        ClearSelection();
    }
}

bool ViewerSession::SelectLineFigures(int32_t line) {
    const UnitBox box = inspection_.SelectLine(Figures(), line);
    if (box.Empty()) {
        return false;
    }
    SaySelection();
    emit StateChanged();
    const std::string reach = GoToBox(viewport_, box, Placing::Centred,
                                      FileNameOf(follower_->Bytes()) + ":" + std::to_string(line));
    emit ViewChanged();
    Tell(reach);
    return true;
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
    const std::string reach =
        GoToBox(viewport_, ShownBox(figure->shape, viewport_.view), Placing::Centred, "the match");
    // The match's place before what the selection says, as the top row shows the selection.
    const std::string selection =
        inspection_.SelectionText(Figures(), drawing_, follower_->Bytes());
    emit Said(selection);
    emit Said(inspection_.FoundText() + "  " + ShownOnScreen(selection).toStdString());
    emit StateChanged();
    emit ViewChanged();
    Tell(reach);
}

void ViewerSession::EndFind() {
    inspection_.EndFind();
    ClearSelection();
    emit StateChanged();
}
