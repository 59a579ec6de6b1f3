#include <QLineEdit>
#include <QScrollBar>
#include <cmath>

#include "app/editing/editor_launch.h"
#include "app/form/find_field.h"
#include "app/form/form_definition.h"
#include "app/form/paint_box.h"
#include "app/form/tfrm_main.h"
#include "app/form/top_row.h"
#include "app/session/file_follower.h"
#include "qt_canvas/drawing_text.h"

// The window answers what a figure is and which line drew it, opens that line in the person's
// editor, says where the pointer is and measures. What is pointed at is the inspection's; the
// form only shows it.

namespace {

constexpr double kToleranceDevicePixels = 4.0;

}  // namespace

void TfrmMain::ShowPointer(QPointF at) {
    pointer_ = at;
    if (view.Zoom > 0.0f) {
        top_row_->ShowPlace(viewport_.WholeUnitAt(at.x(), at.y()));
    }
}

void TfrmMain::SelectAt(QPointF at) {
    const bool had = inspection_.HasSelection();
    const double tolerance = kToleranceDevicePixels / pbScreen->devicePixelRatioF();
    const bool selected =
        inspection_.SelectAt(Figures(), view, at.x(), at.y(), tolerance, ScreenTextCell);
    UpdateActions();
    if (selected || had) {
        selected ? SaySelection() : Say({});
        RedrawAll();
    }
}

void TfrmMain::SelectNextFigure(int step) {
    if (const UnitBox box = inspection_.SelectNext(Figures(), step); !box.Empty()) {
        SaySelection();
        UpdateActions();
        viewport_.Reveal(box);
        ApplyView();
    }
}

void TfrmMain::SelectLine(int32_t line) {
    const UnitBox box = inspection_.SelectLine(Figures(), line);
    if (box.Empty()) {
        Say(FileNameOf(follower_->Bytes()) + ":" + std::to_string(line) + " draws nothing");
        return;
    }
    SaySelection();
    UpdateActions();
    viewport_.CentreOn(box);
    ApplyView();
}

void TfrmMain::ClearSelection() {
    if (inspection_.ClearSelection()) {
        Say({});
        UpdateActions();
        RedrawAll();
    }
}

void TfrmMain::SaySelection() {
    Say(inspection_.SelectionText(Figures(), drawing, follower_->Bytes()));
}

void TfrmMain::OpenSelectionInEditor(bool library_line) {
    const DrawingFigures& figures = Figures();
    const std::string said =
        OpenFigureLine(figures, inspection_.Chosen(figures), follower_->Bytes(), library_line,
                       *this, Guarded(&TfrmMain::Say));
    if (!said.empty()) {
        top_row_->Tell(said);
    }
}

void TfrmMain::Measure(QPointF from, QPointF to, bool snap) {
    const double reach = snap ? kToleranceDevicePixels / pbScreen->devicePixelRatioF() : 0.0;
    inspection_.MeasureAt(Figures(), viewport_, {from.x(), from.y()}, {to.x(), to.y()}, reach);
    Say(inspection_.MeasureText());
    RedrawAll();
}

void TfrmMain::ClearMeasure() {
    if (inspection_.ClearMeasure()) {
        Say({});
        RedrawAll();
    }
}
