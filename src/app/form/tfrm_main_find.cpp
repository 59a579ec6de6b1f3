#include "app/form/find_field.h"
#include "app/form/tfrm_main.h"
#include "app/form/top_row.h"

// Find: a field in the top row; the texts of the drawing, placed symbols' included, as the
// window shows them, and the placements of a macro (#N). The matches are the session's.

void TfrmMain::OpenFind() {
    txtFind->Open();
    top_row_->Layout();
}

void TfrmMain::CloseFind() {
    if (txtFind->isVisible()) {
        txtFind->hide();
        top_row_->Layout();
    }
    session_->EndFind();  // a find without the field too: --find, another ombrix, the library
}

void TfrmMain::Find(const QString& query) {
    session_->Find(query);  // the field shows the query and whether it matched, as it is told
}
