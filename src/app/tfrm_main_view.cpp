#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include "app/drawing_fit.h"
#include "app/paint_box.h"
#include "app/pointer_gestures.h"
#include "app/tfrm_main.h"
#include "app/zoom_box.h"
#include "qt_canvas/bounds_canvas.h"
#include "render/zoom_step.h"
#include "scene/drawing_extent.h"

// The view: zoom steps and a chosen zoom, a new view put on the bars with one redraw, and what
// the gestures over the drawing area ask of it. Every conversion goes through the viewport.

void TfrmMain::StepZoom(bool zoom_in) {
    if (::StepZoom(view, zoom_in ? ZoomDirection::In : ZoomDirection::Out, '.')) {
        ShowZoom(*txtZoom, view.Zoom);
    }
    RedrawAll();
}

void TfrmMain::ApplyView() {
    // The bars show the view; held, so that they do not redraw it once each.
    {
        const QSignalBlocker hold_x(scrLeftRight);
        const QSignalBlocker hold_y(scrTopDown);
        scrLeftRight->setValue(view.ScrollX);
        scrTopDown->setValue(view.ScrollY);
    }
    RedrawAll();
}

void TfrmMain::FitWholeDrawing() {
    if (FitFigures(viewport_, Figures().All())) {
        ShowZoom(*txtZoom, view.Zoom);
        ApplyView();
    }
}

void TfrmMain::ZoomToBox(QRectF box) {
    // The box's drawing units fill the drawing area, as near as the scroll bars allow.
    viewport_.ZoomToPixels(box.left(), box.top(), box.right(), box.bottom());
    ShowZoom(*txtZoom, view.Zoom);
    ApplyView();
}

void TfrmMain::AddPointerGestures() {
    GestureActions actions;
    actions.zoom_step = [this](bool zoom_in) {
        zoom_in ? Dispatch(&TfrmMain::btnZoomPlusClick, btnZoomPlus)
                : Dispatch(&TfrmMain::btnZoomMinusClick, btnZoomMinus);
    };
    actions.pointer_at = [this](QPointF at) { ShowPointer(at); };
    actions.click_at = Guarded(&TfrmMain::SelectAt);
    actions.double_click = [this] { Run([this] { OpenSelectionInEditor(false); }); };
    actions.measure = Guarded(&TfrmMain::Measure);
    actions.end_measure = Guarded(&TfrmMain::ClearMeasure);
    actions.zoom_to_box = Guarded(&TfrmMain::ZoomToBox);
    actions.menu_at = [this](QPoint at) { commands_->ContextMenu().popup(at); };
    actions.inspecting = [this] { return !Comparing(); };
    actions.measured = [this] { return inspection_.HasMeasure(); };
    new PointerGestures(*pbScreen, *scrLeftRight, *scrTopDown, std::move(actions),
                        [this] { return view.Zoom; });
}
