#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRubberBand>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <cmath>

#include "app/paint_box.h"
#include "app/tfrm_main.h"
#include "render/float_to_str.h"
#include "render/zoom_step.h"

// The view: zoom steps and a chosen zoom, a new view put on the bars with one redraw, and the
// gestures over the drawing area that move it. Every conversion goes through the viewport.

namespace {

constexpr int kNotch = 120;  // eighths of a degree in one wheel notch

char DecimalSeparator() {
    const QString point = QLocale().decimalPoint();
    return point == QStringLiteral(",") ? ',' : '.';
}

}  // namespace

void TfrmMain::StepZoom(bool zoom_in) {
    StepZoomOnly(zoom_in);
    RedrawAll();
}

void TfrmMain::StepZoomOnly(bool zoom_in) {
    if (::StepZoom(view, zoom_in ? ZoomDirection::In : ZoomDirection::Out, DecimalSeparator())) {
        ShowZoomBox();
    }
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

bool TfrmMain::WheelOverDrawing(QWheelEvent* event) {
    const QPoint angle = event->angleDelta();
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    if (event->modifiers() & Qt::ControlModifier) {
        gesture_.wheel_zoom += delta;
        for (; gesture_.wheel_zoom >= kNotch; gesture_.wheel_zoom -= kNotch) {
            Dispatch(&TfrmMain::btnZoomPlusClick, btnZoomPlus);
        }
        for (; gesture_.wheel_zoom <= -kNotch; gesture_.wheel_zoom += kNotch) {
            Dispatch(&TfrmMain::btnZoomMinusClick, btnZoomMinus);
        }
        return true;
    }
    // A notch moves the bar as its arrows do three times, away from the turn of the wheel.
    QScrollBar* bar = (event->modifiers() & Qt::ShiftModifier) ? scrLeftRight : scrTopDown;
    gesture_.wheel_scroll += delta;
    const int notches = gesture_.wheel_scroll / kNotch;
    gesture_.wheel_scroll -= notches * kNotch;
    if (notches != 0) {
        bar->setValue(bar->value() - notches * 3 * bar->singleStep());
    }
    return true;
}

bool TfrmMain::DragOverDrawing(QMouseEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (event->button() != Qt::LeftButton) {
                return false;
            }
            gesture_.dragging = true;
            gesture_.pressed_at = event->position();
            gesture_.drag_bar_x = scrLeftRight->value();
            gesture_.drag_bar_y = scrTopDown->value();
            return true;
        case QEvent::MouseMove: {
            if (!gesture_.dragging || !(event->buttons() & Qt::LeftButton) || !(view.Zoom > 0.0f)) {
                return false;
            }
            // The point under the pointer stays under it: pixels moved, in drawing units.
            const QPoint moved = event->position().toPoint() - gesture_.pressed_at.toPoint();
            const double units_x = std::round(moved.x() / static_cast<double>(view.Zoom));
            const double units_y = std::round(moved.y() / static_cast<double>(view.Zoom));
            const auto bounded = [](double value) {
                return static_cast<int>(std::clamp(value, -1e6, 1e6));
            };
            scrLeftRight->setValue(bounded(gesture_.drag_bar_x - units_x));
            scrTopDown->setValue(bounded(gesture_.drag_bar_y - units_y));
            return true;
        }
        case QEvent::MouseButtonRelease:
            gesture_.dragging = false;
            return event->button() == Qt::LeftButton;
        default:
            return false;
    }
}

bool TfrmMain::ClickOverDrawing(QMouseEvent* event) {
    switch (event->type()) {
        case QEvent::MouseMove:
            if (event->buttons() & Qt::RightButton) {
                if (gesture_.box != nullptr && gesture_.box->isVisible()) {
                    gesture_.box->setGeometry(
                        QRectF(gesture_.pressed_at, event->position()).normalized().toRect());
                }
                return true;
            }
            if (gesture_.measuring && (event->buttons() & Qt::LeftButton)) {
                Run([this, at = event->position()] { MeasureTo(at); });
                return true;
            }
            ShowPointer(event->position());
            return false;
        case QEvent::MouseButtonPress:
            gesture_.pressed_at = event->position();
            if (event->button() == Qt::RightButton) {
                StartBox(event->position());
                return true;
            }
            gesture_.measuring = event->button() == Qt::LeftButton &&
                                 (event->modifiers() & Qt::ShiftModifier) && !Comparing();
            if (event->button() == Qt::LeftButton && !gesture_.measuring &&
                inspection_.HasMeasure()) {
                Run([this] { ClearMeasure(); });  // the next click ends a measurement
            }
            return gesture_.measuring;
        case QEvent::MouseButtonRelease: {
            if (event->button() == Qt::RightButton) {
                bool boxed = false;
                Run([this, &boxed, at = event->position()] { boxed = EndBox(at); });
                if (!boxed) {
                    commands_->ContextMenu().popup(event->globalPosition().toPoint());
                }
                return true;
            }
            if (gesture_.measuring) {
                gesture_.measuring = false;
                return true;
            }
            // A click, not a drag: what lies there is selected.
            const QPointF moved = event->position() - gesture_.pressed_at;
            if (event->button() == Qt::LeftButton && !Comparing() &&
                std::abs(moved.x()) + std::abs(moved.y()) <= 3.0) {
                Run([this, at = event->position()] { SelectAt(at); });
            }
            return false;
        }
        case QEvent::MouseButtonDblClick:
            if (event->button() == Qt::LeftButton && !Comparing()) {
                Run([this] { OpenSelectionInEditor(false); });
                return true;
            }
            return false;
        default:
            return false;
    }
}

void TfrmMain::StartBox(QPointF at) {
    if (gesture_.box == nullptr) {
        gesture_.box = new QRubberBand(QRubberBand::Rectangle, pbScreen);
        gesture_.box->setAccessibleName(QStringLiteral("Zoom box"));
    }
    gesture_.box->setGeometry(QRect(at.toPoint(), QSize()));
    gesture_.box->show();
}

bool TfrmMain::EndBox(QPointF at) {
    if (gesture_.box == nullptr || !gesture_.box->isVisible()) {
        return false;
    }
    gesture_.box->hide();
    const QRectF box = QRectF(gesture_.pressed_at, at).normalized();
    if (box.width() < 4 && box.height() < 4) {
        return false;  // no box: a click
    }
    // The box's drawing units fill the drawing area, as near as the scroll bars allow.
    viewport_.ZoomToPixels(box.left(), box.top(), box.right(), box.bottom());
    ShowZoomBox();
    ApplyView();
    return true;
}
