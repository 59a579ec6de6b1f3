/*
 * Turns raw pointer events over the drawing area into gestures. Installed as the area's event
 * filter, it sends wheel events to Wheel and each mouse event first to Click and then, if Click
 * leaves it, to Drag; a true result keeps the event from the area. Click and Drag share
 * pressed_at_, which Click records on every press and Drag measures its moves from, so Click must
 * see each press first. What the window does goes out through the GestureActions callbacks, and
 * scrolling is done by setting the two scroll bars' values.
 */
#include "app/view/pointer_gestures.h"

#include "app/view/viewport.h"

#include <QMouseEvent>
#include <QRubberBand>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kNotch = 120;  // eighths of a degree in one wheel notch

}  // namespace

QStringList PointerGestureList() {
    // Worded from what the handlers below do; selecting and measuring are for a drawing viewed,
    // not for a comparison.
    return {
        QStringLiteral("Scroll up and down (wheel), across (Shift+wheel)"),
        QStringLiteral("Zoom in or out about the pointer (Ctrl+wheel)"),
        QStringLiteral("Move the view with the picture (drag)"),
        QStringLiteral("Zoom to a box (right drag)"),
        QStringLiteral("Drawing actions for what lies under the pointer (right click)"),
        QStringLiteral("Select what lies under the pointer (click, not comparing)"),
        QStringLiteral("Open the figure's line, or the change's when comparing, in the editor "
                       "(double click)"),
        QStringLiteral("Measure, each end snapped to a figure near it (Shift+drag, not comparing)"),
        QStringLiteral("Measure, each end where the pointer is (Shift+Alt+drag)"),
        QStringLiteral("End the measurement (click)"),
    };
}

// The area is the QObject parent, so the filter is deleted with the area; the two bars and the
// area are held by reference and must outlive it.
PointerGestures::PointerGestures(QWidget& area, QScrollBar& across, QScrollBar& down,
                                 GestureActions actions, std::function<View()> view)
    : QObject(&area),
      area_(area),
      across_(across),
      down_(down),
      actions_(std::move(actions)),
      view_(std::move(view)) {
    // Without mouse tracking, moves arrive only while a button is held, and pointer_at would never
    // hear of a bare hover.
    area_.setMouseTracking(true);
    area_.installEventFilter(this);
}

bool PointerGestures::eventFilter(QObject* watched, QEvent* event) {
    // Only the area is filtered; returning false passes anything else on untouched.
    if (watched != &area_) {
        return false;
    }
    switch (event->type()) {
        case QEvent::Wheel:
            return Wheel(static_cast<QWheelEvent*>(event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // A measurement, a zoom box and a click come first; else the drag moves the view.
            return Click(mouse) || Drag(mouse);
        }
        default:
            return false;
    }
}

bool PointerGestures::Wheel(QWheelEvent* event) {
    const QPoint angle = event->angleDelta();
    // A vertical turn takes precedence; a turn with only a horizontal part (a tilt wheel or a
    // sideways swipe) is read as the same delta.
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    if (event->modifiers() & Qt::ControlModifier) {
        wheel_zoom_ += delta;
        // Partial turns add up across events: three trackpad events of 40 make one zoom step, and
        // one event of 240 makes two, each about the same pointer position.
        for (; wheel_zoom_ >= kNotch; wheel_zoom_ -= kNotch) {
            actions_.zoom_step(true, event->position());
        }
        for (; wheel_zoom_ <= -kNotch; wheel_zoom_ += kNotch) {
            actions_.zoom_step(false, event->position());
        }
        return true;
    }
    // A notch moves the bar as its arrows do three times, away from the turn of the wheel.
    QScrollBar& bar = (event->modifiers() & Qt::ShiftModifier) ? across_ : down_;
    wheel_scroll_ += delta;
    // Integer division truncates toward zero, so the remainder keeps the turn's sign: -200 gives
    // -1 notch and leaves -80 for the next event.
    const int notches = wheel_scroll_ / kNotch;
    wheel_scroll_ -= notches * kNotch;
    if (notches != 0) {
        // A positive delta lowers the bar's value, so turning the wheel forwards scrolls up, or
        // left with Shift.
        bar.setValue(bar.value() - notches * 3 * bar.singleStep());
    }
    return true;
}

// Returns true when a zoom box, a measurement, a right click or a double click takes the event;
// false lets Drag treat it as a possible view move.
bool PointerGestures::Click(QMouseEvent* event) {
    switch (event->type()) {
        case QEvent::MouseMove:
            if (event->buttons() & Qt::RightButton) {
                if (box_ != nullptr && box_->isVisible()) {
                    box_->setGeometry(QRectF(pressed_at_, event->position()).normalized().toRect());
                }
                return true;
            }
            if (measuring_ && (event->buttons() & Qt::LeftButton)) {
                actions_.measure(pressed_at_, event->position(),
                                 !(event->modifiers() & Qt::AltModifier));
                return true;
            }
            // A move with no box or measurement under way reports the hover position and still
            // goes on to Drag, which moves the view if a plain left drag is in progress.
            actions_.pointer_at(event->position());
            return false;
        case QEvent::MouseButtonPress:
            pressed_at_ = event->position();
            if (event->button() == Qt::RightButton) {
                // The rubber band is made at the first right press, parented to the area, and kept
                // hidden between boxes for reuse.
                if (box_ == nullptr) {
                    box_ = new QRubberBand(QRubberBand::Rectangle, &area_);
                    box_->setAccessibleName(QStringLiteral("Zoom box"));
                }
                box_->setGeometry(QRect(pressed_at_.toPoint(), QSize()));
                box_->show();
                return true;
            }
            // Shift with a left press starts a measurement only while inspecting; any other left
            // press ends a measurement that shows, and the same press may then go on to select or
            // drag.
            measuring_ = event->button() == Qt::LeftButton &&
                         (event->modifiers() & Qt::ShiftModifier) && actions_.inspecting();
            if (event->button() == Qt::LeftButton && !measuring_ && actions_.measured()) {
                actions_.end_measure();
            }
            // False for a plain left press lets Drag start moving the view from that same press.
            return measuring_;
        case QEvent::MouseButtonRelease: {
            if (event->button() == Qt::RightButton) {
                const QRectF box = QRectF(pressed_at_, event->position()).normalized();
                const bool drawn = box_ != nullptr && box_->isVisible();
                if (drawn) {
                    box_->hide();
                }
                // A box under four pixels both across and down counts as a right click: the box is
                // dropped and the menu opens instead, after selecting what lies there when
                // inspecting.
                if (drawn && (box.width() >= 4 || box.height() >= 4)) {
                    actions_.zoom_to_box(box);
                } else {
                    // No box: a click. The menu starts with what applies to the figure there.
                    if (actions_.inspecting()) {
                        actions_.menu_select_at(event->position());
                    }
                    actions_.menu_at(event->globalPosition().toPoint());
                }
                return true;
            }
            if (measuring_) {
                measuring_ = false;
                return true;
            }
            // A click, not a drag: what lies there is selected.
            const QPointF moved = event->position() - pressed_at_;
            // The pointer may stray up to three pixels, across and down added, and still count as
            // a click: 2 across and 1 down selects, 2 and 2 does not. The release returns false so
            // that Drag also ends its drag.
            if (event->button() == Qt::LeftButton && actions_.inspecting() &&
                std::abs(moved.x()) + std::abs(moved.y()) <= 3.0) {
                actions_.click_at(event->position());
            }
            return false;
        }
        case QEvent::MouseButtonDblClick:
            if (event->button() == Qt::LeftButton) {
                actions_.double_click(event->position());
                return true;
            }
            return false;
        default:
            return false;
    }
}

// Sets the bars from the values they had at the left press, so each move is measured from the
// press rather than added to the last, and rounding does not pile up.
bool PointerGestures::Drag(QMouseEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (event->button() != Qt::LeftButton) {
                return false;
            }
            dragging_ = true;
            drag_bar_x_ = across_.value();
            drag_bar_y_ = down_.value();
            return true;
        case QEvent::MouseMove: {
            const View view = view_();
            // Moves are turned into units only at a zoom above zero; a NaN zoom fails this test
            // too.
            if (!dragging_ || !(event->buttons() & Qt::LeftButton) || !(view.Zoom > 0.0f)) {
                return false;
            }
            // The point under the pointer stays under it: pixels moved, in drawing units.
            const QPoint moved = event->position().toPoint() - pressed_at_.toPoint();
            const PixelMapping mapping(view);
            const double units_x = std::round(mapping.Units(moved.x()));
            const double units_y = std::round(mapping.Units(moved.y()));
            // The clamp keeps the value inside int's range before the cast; the bars then hold it
            // to their own range.
            const auto bounded = [](double value) {
                return static_cast<int>(std::clamp(value, -1e6, 1e6));
            };
            across_.setValue(bounded(drag_bar_x_ - units_x));
            down_.setValue(bounded(drag_bar_y_ - units_y));
            return true;
        }
        // Any release ends the drag, but only a left release is taken, so other buttons' releases
        // reach the area.
        case QEvent::MouseButtonRelease:
            dragging_ = false;
            return event->button() == Qt::LeftButton;
        default:
            return false;
    }
}
