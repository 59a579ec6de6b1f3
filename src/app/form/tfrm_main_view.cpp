#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

#include "app/form/paint_box.h"
#include "app/form/tfrm_main.h"
#include "app/form/top_row.h"
#include "app/view/going_to.h"
#include "app/view/pointer_gestures.h"
#include "render/zoom_step.h"

// The view: zoom steps and a chosen zoom, a new view put on the bars with one redraw, and what
// the gestures over the drawing area ask of it. Every conversion goes through the viewport.

void TfrmMain::StepZoom(bool zoom_in) {
    session_->Area().StepZoom(zoom_in ? ZoomDirection::In : ZoomDirection::Out);
    controls_->ShowZoom();
    RedrawAll();
}

void TfrmMain::FitWholeDrawing() {
    if (const std::optional<std::string> said = session_->FitWholeDrawing()) {
        ApplyView();
        if (!said->empty()) {
            Say(*said);
        }
    }
}

void TfrmMain::ZoomToBox(QRectF box) {
    // The box's drawing units fill the drawing area, as near as the scroll bars allow.
    session_->Area().ZoomToPixels(box.left(), box.top(), box.right(), box.bottom());
    ApplyView();
}

void TfrmMain::AddPointerGestures() {
    GestureActions actions;
    actions.zoom_step = [this](bool zoom_in, QPointF at) {
        const auto direction = zoom_in ? ZoomDirection::In : ZoomDirection::Out;
        Run([&] {
            bool beyond_reach = false;
            ChangeView([&](Viewport& area) {
                area.StepZoomAbout({at.x(), at.y()}, direction, &beyond_reach);
            });
            if (beyond_reach) {
                top_row_->Tell(ZoomHeldByScrollReach());
            }
        });
    };
    actions.pointer_at = [this](QPointF at) { ShowPointer(at); };
    actions.click_at = Guarded(&TfrmMain::SelectAt);
    actions.double_click = Guarded(&TfrmMain::OpenLineAt);
    actions.measure = Guarded(&TfrmMain::Measure);
    actions.end_measure = Guarded(&ViewerSession::ClearMeasure);
    actions.zoom_to_box = Guarded(&TfrmMain::ZoomToBox);
    actions.menu_select_at = Guarded(&TfrmMain::SelectForMenuAt);
    actions.menu_at = [this](QPoint at) { commands_->ContextMenu().popup(at); };
    actions.inspecting = [this] { return !Comparing(); };
    actions.measured = [this] { return session_->Inspected().HasMeasure(); };
    new PointerGestures(*pbScreen, *scrLeftRight, *scrTopDown, std::move(actions),
                        [this] { return view; });
}
