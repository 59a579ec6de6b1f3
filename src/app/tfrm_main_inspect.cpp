#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <cmath>

#include "app/editor_launch.h"
#include "app/file_follower.h"
#include "app/find_field.h"
#include "app/form_definition.h"
#include "app/paint_box.h"
#include "app/tfrm_main.h"
#include "app/top_row.h"
#include "qt_canvas/drawing_text.h"
#include "render/float_to_str.h"

// The window answers what a figure is and which line drew it, opens that line in the person's
// editor, says where the pointer is and measures. What is pointed at is the inspection's; the
// form only shows it.

namespace {

constexpr double kToleranceDevicePixels = 4.0;

}  // namespace

void TfrmMain::ShowPointer(QPointF at) {
    if (inspection_.HasSelection() || Comparing() || !(view.Zoom > 0.0f)) {
        return;
    }
    const UnitPoint unit = viewport_.WholeUnitAt(at.x(), at.y());
    Say(FloatToStr(unit.x, '.') + ", " + FloatToStr(unit.y, '.'));
}

void TfrmMain::SelectAt(QPointF at) {
    const bool had = inspection_.HasSelection();
    const double tolerance = kToleranceDevicePixels / pbScreen->devicePixelRatioF();
    if (!inspection_.SelectAt(Figures(), view, at.x(), at.y(), tolerance, ScreenTextCell)) {
        if (had) {
            Say({});
            RedrawAll();
        }
        UpdateActions();
        return;
    }
    SaySelection();
    UpdateActions();
    RedrawAll();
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

void TfrmMain::DrawOverPicture() {
    if (const std::vector<Shape> shapes = inspection_.Overlay(Figures()); !shapes.empty()) {
        surfaces_.DrawOverPicture(shapes, view);
        pbScreen->update();
    }
}

void TfrmMain::OpenSelectionInEditor(bool library_line) {
    const DrawingFigures& figures = Figures();
    const LocatedFigure* figure = inspection_.Chosen(figures);
    if (figure == nullptr) {
        Say("nothing is selected: click a figure first");
        return;
    }
    if (library_line && figure->placement < 0) {
        Say("the selected figure is no placement's: it has no library line");
        return;
    }
    const std::string said = library_line
                                 ? OpenLineInEditor(figures.LibraryPath(), figure->library_line)
                                 : OpenLineInEditor(follower_->Bytes(), figure->line);
    if (!said.empty()) {
        Say(said);
    }
}

void TfrmMain::Measure(QPointF from, QPointF to) {
    inspection_.Measure(viewport_.WholeUnitAt(from.x(), from.y()),
                        viewport_.WholeUnitAt(to.x(), to.y()));
    Say(inspection_.MeasureText());
    RedrawAll();
}

void TfrmMain::ClearMeasure() {
    if (inspection_.ClearMeasure()) {
        Say({});
        RedrawAll();
    }
}

void TfrmMain::CopyStatus() {
    if (!StatusText().isEmpty()) {
        QGuiApplication::clipboard()->setText(StatusText());
    }
}

void TfrmMain::Say(const std::string& text) {
    top_row_->Say(text);
}

QString TfrmMain::StatusText() const {
    return top_row_->Text();
}
