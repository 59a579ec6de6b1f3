#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include "app/paint_box.h"
#include "app/pointer_gestures.h"
#include "app/tfrm_main.h"
#include "render/float_to_str.h"
#include "render/zoom_step.h"

// The view: zoom steps and a chosen zoom, a new view put on the bars with one redraw, and what
// the gestures over the drawing area ask of it. Every conversion goes through the viewport.

namespace {

char DecimalSeparator() {
    const QString point = QLocale().decimalPoint();
    return point == QStringLiteral(",") ? ',' : '.';
}

}  // namespace

void TfrmMain::StepZoom(bool zoom_in) {
    if (::StepZoom(view, zoom_in ? ZoomDirection::In : ZoomDirection::Out, DecimalSeparator())) {
        ShowZoomBox();
    }
    RedrawAll();
}

void TfrmMain::ShowZoomBox() {
    txtZoom->setText(QString::fromStdString(FloatToStr(view.Zoom, DecimalSeparator())));
    txtZoom->setCursorPosition(0);  // a long number shows its first digits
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
    UnitBox box;
    for (const LocatedFigure& figure : Figures().All()) {
        box.Add(figure.shape);
    }
    if (box.Empty()) {
        return;  // nothing is drawn
    }
    // A margin of a tenth; texts reach a little further than their point.
    viewport_.Fit(box, 4.0, 0.9);
    ShowZoomBox();
    ApplyView();
}

void TfrmMain::ZoomToBox(QRectF box) {
    // The box's drawing units fill the drawing area, as near as the scroll bars allow.
    viewport_.ZoomToPixels(box.left(), box.top(), box.right(), box.bottom());
    ShowZoomBox();
    ApplyView();
}

void TfrmMain::AddPointerGestures() {
    GestureActions actions;
    actions.zoom_step = [this](bool zoom_in) {
        zoom_in ? Dispatch(&TfrmMain::btnZoomPlusClick, btnZoomPlus)
                : Dispatch(&TfrmMain::btnZoomMinusClick, btnZoomMinus);
    };
    actions.pointer_at = [this](QPointF at) { ShowPointer(at); };
    actions.click_at = [this](QPointF at) { Run([this, at] { SelectAt(at); }); };
    actions.double_click = [this] { Run([this] { OpenSelectionInEditor(false); }); };
    actions.measure = [this](QPointF from, QPointF to) {
        Run([this, from, to] { Measure(from, to); });
    };
    actions.end_measure = [this] { Run([this] { ClearMeasure(); }); };
    actions.zoom_to_box = [this](QRectF box) { Run([this, box] { ZoomToBox(box); }); };
    actions.menu_at = [this](QPoint at) { commands_->ContextMenu().popup(at); };
    actions.inspecting = [this] { return !Comparing(); };
    actions.measured = [this] { return inspection_.HasMeasure(); };
    new PointerGestures(*pbScreen, *scrLeftRight, *scrTopDown, std::move(actions),
                        [this] { return view.Zoom; });
}
