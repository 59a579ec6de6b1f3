#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <functional>

#include "render/view_transform.h"

#include <QStringList>

class QMouseEvent;
class QRubberBand;
class QScrollBar;
class QWheelEvent;
class QWidget;

// What the window does for the gestures over its drawing area.
struct GestureActions {
    std::function<void(bool zoom_in, QPointF at)> zoom_step;  // Ctrl with a wheel notch there
    std::function<void(QPointF at)> pointer_at;               // a move with no button held
    std::function<void(QPointF at)> click_at;                 // a left click that did not drag
    std::function<void(QPointF at)> double_click;             // a left double click there
    std::function<void(QPointF from, QPointF to, bool snap)>
        measure;                                     // Shift, a left drag; Alt: no snap
    std::function<void()> end_measure;               // the next click ends a measurement
    std::function<void(QRectF box)> zoom_to_box;     // a right drag
    std::function<void(QPointF at)> menu_select_at;  // a right click, before its menu
    std::function<void(QPoint global)> menu_at;      // a right click
    std::function<bool()> inspecting;                // clicks select and measure
    std::function<bool()> measured;                  // a measurement shows
};

// The pointer over the drawing area: the wheel scrolls (Shift: across) and zooms (Ctrl), a left
// drag moves the view so that the picture follows the pointer, a right drag draws a box to zoom
// to, a right click selects what lies there and opens the menu, Shift with a left drag measures, a
// click selects. It holds what a gesture needs between its events and moves the scroll bars as a
// drag of them would.
class PointerGestures : public QObject {
  public:
    PointerGestures(QWidget& area, QScrollBar& across, QScrollBar& down, GestureActions actions,
                    std::function<View()> view);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool Wheel(QWheelEvent* event);
    bool Click(QMouseEvent* event);
    bool Drag(QMouseEvent* event);

    QWidget& area_;
    QScrollBar& across_;
    QScrollBar& down_;
    GestureActions actions_;
    std::function<View()> view_;  // the view shown
    int wheel_zoom_ = 0;          // eighths of a degree not yet turned into a zoom step
    int wheel_scroll_ = 0;
    QPointF pressed_at_;
    bool dragging_ = false;
    int drag_bar_x_ = 0;
    int drag_bar_y_ = 0;
    bool measuring_ = false;
    QRubberBand* box_ = nullptr;
};

// What the pointer does over the drawing area, one gesture a line as the key list shows them:
// "Zoom in or out about the pointer (Ctrl+wheel)".
QStringList PointerGestureList();
