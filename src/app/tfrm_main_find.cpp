
#include "app/find_field.h"
#include "app/form_definition.h"
#include "app/tfrm_main.h"
#include "app/top_row.h"
#include "render/view_transform.h"

// Find: a field in the top row; the texts of the drawing, placed symbols' included, as the
// window shows them, and the placements of a macro (#N). The matches are the inspection's.

namespace {

// A text smaller than this on the screen is zoomed in on until it can be read.
constexpr int32_t kReadableTextPixels = 8;

}  // namespace

void TfrmMain::AddFindField() {
    txtFind = new FindField(*this, kFreeRowLeft, kFreeRowTop,
                            {[this](const QString& text) { Run([this, text] { Find(text); }); },
                             [this](int step) { Run([this, step] { GoToFound(step); }); },
                             [this] { Run([this] { CloseFind(); }); }});
}

void TfrmMain::OpenFind() {
    txtFind->show();
    txtFind->raise();
    txtFind->setFocus();
    txtFind->selectAll();
    top_row_->Layout();
}

void TfrmMain::CloseFind() {
    if (txtFind->isVisible()) {
        txtFind->hide();
        inspection_.EndFind();
        top_row_->Layout();
    }
    ClearSelection();
    UpdateActions();
}

void TfrmMain::Find(const QString& query) {
    if (txtFind->text() != query) {
        txtFind->setText(query);
    }
    if (inspection_.Find(Figures(), drawing, query) == 0) {
        inspection_.ClearSelection();
        Say(query.isEmpty() ? std::string() : "0 of 0");
        UpdateActions();
        RedrawAll();
        return;
    }
    GoToFound(1);
}

void TfrmMain::GoToFound(int step) {
    const LocatedFigure* figure = inspection_.GoToFound(Figures(), step);
    if (figure == nullptr) {
        return;
    }
    if (figure->shape.figure == Figure::Text &&
        viewport_.ZoomInUntilTall(5, kReadableTextPixels, 20)) {
        ShowZoomBox();
    }
    UnitBox anchor;
    anchor.left = anchor.right = figure->shape.x1;
    anchor.top = anchor.bottom = figure->shape.y1;
    viewport_.CentreOn(anchor);
    SaySelection();
    Say(inspection_.FoundText() + "  " + StatusText().toStdString());
    UpdateActions();
    ApplyView();
}
