#include "app/form/view_controls.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <optional>

#include "app/form/zoom_box.h"

namespace {

// Takes Enter in the zoom box before the box passes it on: a line edit lets Enter go on to the
// window, where, with the focus back on the drawing, it would run the drawing's own Enter.
class EnterInBox : public QObject {
  public:
    EnterInBox(QLineEdit& box, std::function<void()> enter)
        : QObject(&box), enter_(std::move(enter)) {
        box.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                enter_();
                return true;
            }
        }
        return false;
    }

  private:
    std::function<void()> enter_;
};

}  // namespace

ViewControls::ViewControls(Viewport& viewport, const Widgets& widgets, std::function<void()> redraw,
                           std::function<void(const std::string&)> say)
    : viewport_(viewport), widgets_(widgets), redraw_(std::move(redraw)), say_(std::move(say)) {
    ShowZoom();
    new EnterInBox(widgets_.zoom_box, [this] { ApplyTyped(); });
}

void ViewControls::Change(const std::function<void(Viewport&)>& change) {
    const View before = viewport_.view;
    change(viewport_);
    const View& after = viewport_.view;
    ShowZoom();
    if (before.Zoom != after.Zoom || before.ScrollX != after.ScrollX ||
        before.ScrollY != after.ScrollY) {
        Apply();
    }
}

void ViewControls::Apply() {
    ShowZoom();
    {
        const QSignalBlocker hold_x(widgets_.across);
        const QSignalBlocker hold_y(widgets_.down);
        widgets_.across.setValue(viewport_.view.ScrollX);
        widgets_.down.setValue(viewport_.view.ScrollY);
    }
    redraw_();
}

void ViewControls::ShowZoom() {
    ::ShowZoom(widgets_.zoom_box, viewport_.view.Zoom);
}

void ViewControls::ApplyTyped() {
    // The box shows the zoom rounded; Enter on what it shows keeps the zoom as it is.
    if (!widgets_.zoom_box.isModified()) {
        widgets_.area.setFocus();
        return;
    }
    const QString typed = widgets_.zoom_box.text();
    if (const std::optional<double> zoom = ReadZoom(typed)) {
        Change([zoom](Viewport& area) { area.SetZoomAbout(*zoom, area.Middle()); });
        widgets_.area.setFocus();
        return;
    }
    ShowZoom();
    say_("\"" + typed.toStdString() + "\" is no zoom factor: type a number above 0, such as 2.5");
}
