
#include "app/form/find_field.h"
#include "app/form/tfrm_main.h"
#include "app/form/top_row.h"
#include "render/view_transform.h"

// Find: a field in the top row; the texts of the drawing, placed symbols' included, as the
// window shows them, and the placements of a macro (#N). The matches are the inspection's.

namespace {

// A text smaller than this on the screen is zoomed in on until it can be read.
constexpr int32_t kReadableTextPixels = 8;

}  // namespace

void TfrmMain::OpenFind() {
    txtFind->Open();
    top_row_->Layout();
}

void TfrmMain::CloseFind() {
    if (txtFind->isVisible()) {
        txtFind->hide();
        top_row_->Layout();
    }
    inspection_.EndFind();  // a find without the field too: --find, another ombrix, the library
    ClearSelection();
    UpdateActions();
}

void TfrmMain::Find(const QString& query) {
    if (txtFind->text() != query) {
        txtFind->setText(query);
    }
    const std::size_t found = inspection_.Find(Figures(), drawing, query);
    txtFind->ShowFound(found > 0 || query.isEmpty());
    if (found == 0) {
        inspection_.ClearSelection();
        Say(query.isEmpty() ? std::string() : "no match");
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
    if (figure->shape.figure == Figure::Text) {
        viewport_.ZoomInUntilTall(kTextCellUnits, kReadableTextPixels, 20);
    }
    viewport_.CentreOn(ShownBox(figure->shape, view));
    SaySelection();
    Say(inspection_.FoundText() + "  " + StatusText().toStdString());
    UpdateActions();
    ApplyView();
}
