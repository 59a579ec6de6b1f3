#include "app/form/tfrm_main.h"
#include "app/review/change_view.h"
#include "app/session/file_follower.h"
#include "app/side_windows/change_list.h"

// The window showing two drawings as one overlay, a review of what changed: NEW is the window's
// own drawing, with its view and library, and OLD is read beside it with the same library. What
// the review holds is the review's; the form reads the sides and shows it.

bool TfrmMain::OpenComparison(const std::string& old_path, const std::string& new_file) {
    std::optional<ComparisonReview> before = std::move(review_);
    const WindowMode mode = std::exchange(mode_, WindowMode::Comparing);
    review_.emplace(old_path);
    if (!ReadComparison(LoadConfirmation::Boxes, new_file)) {
        review_ = std::move(before);
        mode_ = mode;
        UpdateActions();
        return false;
    }
    follower_->Follow(new_file);
    UpdateActions();
    ViewChanges();
    Say(ComparisonReview::Legend());
    return true;
}

bool TfrmMain::ReadComparison(LoadConfirmation confirmation, const std::string& new_name) {
    const bool boxes = confirmation == LoadConfirmation::Boxes;
    const Result<std::string> read = review_->Read(library, new_name, !boxes);
    if (!read) {
        if (boxes) {
            ShowLoadFailure(*this, read.Reason());
        }
        return false;
    }
    if (!read.Value().empty()) {
        Say(read.Value());
    }
    drawing = review_->NewDrawing();
    FollowChangeList(*this, review_->ListLines(), review_->Current());
    SetCaption("Ombrix: compare " + review_->OldFile() + " with " + new_name);
    RedrawAll();
    if (boxes) {
        ShowLoadDone(*this, {review_->Summary()});
    }
    return true;
}

void TfrmMain::ViewChanges() {
    if (ViewAllChanges(viewport_, review_->AllChanges(view), review_->FirstChange(view))) {
        ApplyView();
    }
}

void TfrmMain::GoToChange(int step, bool at_index) {
    if (!Comparing()) {
        return;
    }
    const auto stop =
        at_index ? review_->GoToChangeAt(step, view) : review_->GoToChange(step, view);
    if (!stop) {
        return;
    }
    FocusOnChange(viewport_, stop->box);
    ApplyView();  // and the outline goes to this change
    MarkChangeRow(*this, review_->Current());
    Say(stop->said);
}

void TfrmMain::ShowNextSide() {
    if (!Comparing()) {
        return;
    }
    Say(review_->ShowNextSide(commands_->KeysOf(CommandId::NextSide).toStdString()));
    RedrawAll();
}
