#include "app/form/view_controls.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <optional>

#include "app/form/zoom_box.h"

ViewControls::ViewControls(Viewport& viewport, const Widgets& widgets, std::function<void()> redraw,
                           std::function<void(const std::string&)> say)
    : viewport_(viewport), widgets_(widgets), redraw_(std::move(redraw)), say_(std::move(say)) {
    ShowZoom();
    QObject::connect(&widgets_.zoom_box, &QLineEdit::returnPressed, &widgets_.zoom_box,
                     [this] { ApplyTyped(); });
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
    const QString typed = widgets_.zoom_box.text();
    if (const std::optional<double> zoom = ReadZoom(typed)) {
        Change([zoom](Viewport& area) { area.SetZoomAbout(*zoom, area.Middle()); });
        widgets_.area.setFocus();
        return;
    }
    ShowZoom();
    say_("\"" + typed.toStdString() + "\" is no zoom factor: type a number above 0, such as 2.5");
}
