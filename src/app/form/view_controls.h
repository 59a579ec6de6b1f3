#pragma once

#include <functional>
#include <string>

#include "app/view/viewport.h"

class QLineEdit;
class QScrollBar;
class QWidget;

// The controls that show the view and take a chosen one: the zoom box and the two scroll bars.
// A view the viewport leaves goes onto them at once, the bars held so that they do not redraw
// once each, and the picture is drawn once. A factor typed into the zoom box is a zoom chosen
// about the area's middle; what is no factor is refused and the box shows the zoom again. Enter
// in the box does nothing else, and Enter on the zoom as the box rounds it keeps the exact zoom.
class ViewControls {
  public:
    struct Widgets {
        QLineEdit& zoom_box;
        QScrollBar& across;
        QScrollBar& down;
        QWidget& area;  // takes the focus back once a typed zoom applies
    };

    // redraw: guarded, for Enter in the zoom box comes straight from Qt.
    ViewControls(Viewport& viewport, const Widgets& widgets, std::function<void()> redraw,
                 std::function<void(const std::string&)> say);

    // Runs the change; when the view changed, shows it on the controls and redraws once.
    void Change(const std::function<void(Viewport&)>& change);
    // The view as it is on the zoom box and the bars, with one redraw.
    void Apply();
    // The zoom box shows the zoom as it is.
    void ShowZoom();

  private:
    void ApplyTyped();  // Enter in the zoom box

    Viewport& viewport_;
    Widgets widgets_;
    std::function<void()> redraw_;
    std::function<void(const std::string&)> say_;
};
