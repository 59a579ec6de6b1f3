#include "app/editing/editing_loop.h"
#include "app/editing/editor_launch.h"
#include "app/form/paint_box.h"
#include "app/form/tfrm_main.h"
#include "app/form/top_row.h"

// The window answers what a figure is and which line drew it, opens that line in the person's
// editor, says where the pointer is and measures. What is pointed at is the session's; the
// form only shows it.

namespace {

constexpr double kToleranceDevicePixels = 4.0;

}  // namespace

void TfrmMain::ShowPointer(QPointF at) {
    pointer_ = at;
    if (view.Zoom > 0.0f) {
        top_row_->ShowPlace(session_->Area().WholeUnitAt(at.x(), at.y()));
    }
}

void TfrmMain::SelectAt(QPointF at) {
    session_->SelectAt(at.x(), at.y(), kToleranceDevicePixels / pbScreen->devicePixelRatioF());
}

void TfrmMain::SelectForMenuAt(QPointF at) {
    session_->SelectForMenuAt(at.x(), at.y(),
                              kToleranceDevicePixels / pbScreen->devicePixelRatioF());
}

void TfrmMain::OpenSelectionInEditor(bool library_line) {
    const DrawingFigures& figures = Figures();
    const std::string said =
        OpenFigureLine(figures, drawing, session_->Inspected().Chosen(figures), session_->File(),
                       library_line, *this, Guarded(&TfrmMain::Say));
    if (!said.empty()) {
        top_row_->Tell(said);
    }
}

void TfrmMain::OpenChosenLine() {
    if (Comparing()) {
        loop_->OpenChangeLine(-1);
    } else {
        OpenSelectionInEditor(false);
    }
}

void TfrmMain::OpenLineAt(QPointF at) {
    if (Comparing()) {
        loop_->OpenChangeAt(at.x(), at.y(), kToleranceDevicePixels / pbScreen->devicePixelRatioF());
    } else {
        OpenSelectionInEditor(false);
    }
}

void TfrmMain::Measure(QPointF from, QPointF to, bool snap) {
    const double reach = snap ? kToleranceDevicePixels / pbScreen->devicePixelRatioF() : 0.0;
    session_->Measure({from.x(), from.y()}, {to.x(), to.y()}, reach);
}
