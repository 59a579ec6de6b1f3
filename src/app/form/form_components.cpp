/*
 * Builds the main window's widgets from the table of component definitions, fits them to the
 * window's size, names them for screen readers and connects their events to the form's handlers.
 * CreateFormComponents stores each widget in its TfrmMain field and then calls
 * NameForScreenReaders, which reads those fields. BindFormHandlers has to run afterwards, because
 * it finds the widgets by the object names given here. LayoutControls reaches the window through
 * the global frmMain. It keeps every control at the margins measured once from the design.
 */
#include "app/form/form_components.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <string_view>
#include <utility>

#include "app/form/form_definition.h"
#include "app/form/glyphs.h"
#include "app/form/paint_box.h"
#include "app/form/tfrm_main.h"
#include "qt_canvas/qpainter_canvas.h"

namespace {

// Each setter changes one bound and keeps the other three, as the layout expects. A size below
// zero, from a window smaller than its margins, shows as nothing.
void SetLeft(QWidget* w, int left) {
    w->move(left, w->y());
}
void SetTop(QWidget* w, int top) {
    w->move(w->x(), top);
}
void SetWidth(QWidget* w, int width) {
    w->resize(std::max(width, 0), w->height());
}
void SetHeight(QWidget* w, int height) {
    w->resize(w->width(), std::max(height, 0));
}

}  // namespace

// Stretches the paint box to the window less its margins, puts the vertical bar against the box's
// right edge and the horizontal bar against its bottom edge, and lays the black shape exactly over
// the box. For example, take Width() 655, pbScreen at x 8 and MarginRight 35: the box is 655 - 8 -
// 35 = 612 wide, and the bar's left is 655 - 35 = 620, which is 8 + 612.
void LayoutControls() {
    TfrmMain& form = *frmMain;
    SetWidth(form.pbScreen, form.Width() - form.pbScreen->x() - form.MarginRight);
    SetHeight(form.pbScreen, form.ClientHeight() - form.pbScreen->y() - form.MarginBottom);
    SetLeft(form.scrTopDown, form.Width() - form.MarginRight);
    // Read after the resize above, so the bar takes the box's new height.
    SetHeight(form.scrTopDown, form.pbScreen->height());
    SetTop(form.scrLeftRight, form.ClientHeight() - form.MarginBottom);
    SetWidth(form.scrLeftRight, form.pbScreen->width());
    SetTop(form.shBack, form.pbScreen->y());
    SetLeft(form.shBack, form.pbScreen->x());
    SetWidth(form.shBack, form.pbScreen->width());
    SetHeight(form.shBack, form.pbScreen->height());
}

void CreateFormComponents(TfrmMain& form) {
    // Indexed by each definition's tab_order; the loop at the end links slot 0 to 1, 1 to 2 and so
    // on up to 8, so every slot has to be filled by some definition.
    QWidget* tab_chain[9] = {};
    for (const ComponentDefinition& c : kFormDefinition) {
        const QString caption = QString::fromLatin1(c.caption);
        QWidget* widget = nullptr;
        switch (c.kind) {
            case ComponentKind::Form:
                form.setObjectName(c.name);
                form.SetCaption(c.caption);
                form.setFont(QPainterCanvas::BaseFont());
                form.move(c.left, c.top);
                // The definition gives the outer size with the frame, while resize takes the
                // client size, so 555 x 391 becomes 547 x 364. The form skips the common geometry
                // and focus steps below.
                form.resize(c.width - TfrmMain::kFrameWidth, c.height - TfrmMain::kFrameHeight);
                continue;
            case ComponentKind::PaintBox:
                widget = form.pbScreen =
                    new PaintBox(&form, [&form]() -> const QImage& { return form.ScreenImage(); });
                break;
            case ComponentKind::Shape: {
                widget = form.shBack = new QWidget(&form);
                QPalette palette = form.shBack->palette();
                palette.setColor(QPalette::Window, Qt::black);
                form.shBack->setPalette(palette);
                // Without auto-fill, the palette's black Window colour would not be painted at
                // all.
                form.shBack->setAutoFillBackground(true);
                break;
            }
            case ComponentKind::Button:
            case ComponentKind::BitButton: {
                auto* button = new QPushButton(caption, &form);
                // Glyph::None gives a null icon, so the zoom buttons show only their caption.
                button->setIcon(GlyphIcon(c.glyph));
                button->setIconSize(QSize(16, 16));
                widget = button;
                static constexpr std::pair<std::string_view, QPushButton * TfrmMain::*> kButtons[] =
                    {
                        {"btnZoomPlus", &TfrmMain::btnZoomPlus},
                        {"btnZoomMinus", &TfrmMain::btnZoomMinus},
                        {"btnLoad", &TfrmMain::btnLoad},
                        {"btnSave", &TfrmMain::btnSave},
                        {"btnSaveAs", &TfrmMain::btnSaveAs},
                        {"btnPrint", &TfrmMain::btnPrint},
                    };
                // Stores the button in the form field whose name matches the definition's; a name
                // missing from this table leaves the button in no field, though the form still
                // owns it as its parent.
                for (const auto& [name, field] : kButtons) {
                    if (name == c.name) {
                        form.*field = button;
                    }
                }
                break;
            }
            case ComponentKind::Edit:
                widget = form.txtZoom = new QLineEdit(caption, &form);
                break;
            case ComponentKind::HorizontalBar:
            case ComponentKind::VerticalBar: {
                auto* bar = new QScrollBar(
                    c.kind == ComponentKind::HorizontalBar ? Qt::Horizontal : Qt::Vertical, &form);
                bar->setRange(kScrollMin, kScrollMax);
                bar->setSingleStep(kScrollSmallChange);
                bar->setPageStep(kScrollLargeChange);
                // Both bars get the same range and steps, and both start at 0.
                bar->setValue(0);
                (c.kind == ComponentKind::HorizontalBar ? form.scrLeftRight : form.scrTopDown) =
                    bar;
                widget = bar;
                break;
            }
            case ComponentKind::OpenDialog:
            case ComponentKind::PrintDialog:
                continue;  // made at their first use
        }
        widget->setObjectName(c.name);
        widget->setGeometry(c.left, c.top, c.width, c.height);
        // NoFocus keeps the control out of focus by Tab and by click alike.
        if (c.tab_order >= 0) {
            tab_chain[c.tab_order] = widget;
            widget->setFocusPolicy(Qt::StrongFocus);
        } else {
            widget->setFocusPolicy(Qt::NoFocus);
        }
    }
    // Sent below its siblings, so the paint box on the same bounds is drawn over it.
    form.shBack->lower();
    for (std::size_t i = 1; i < std::size(tab_chain); ++i) {
        QWidget::setTabOrder(tab_chain[i - 1], tab_chain[i]);
    }
    NameForScreenReaders(form);
}

void NameForScreenReaders(TfrmMain& form) {
    // What a screen reader says of each control: what it is, and what it does.
    const struct {
        QWidget* control;
        const char* name;
        const char* description;
    } controls[] = {
        {form.btnLoad, "Load", "Opens a drawing"},
        {form.btnSave, "Save",
         "Writes the picture of the drawing again, to the file and in the format of the last Save "
         "as"},
        {form.btnSaveAs, "Save as",
         "Writes the whole drawing as a PNG, SVG or PDF picture, never the drawing itself"},
        {form.btnPrint, "Print", "Prints the drawing"},
        {form.btnZoomPlus, "Zoom in", "Zooms in by 1.5 about the drawing's top left corner"},
        {form.btnZoomMinus, "Zoom out", "Zooms out by 1.5 about the drawing's top left corner"},
        {form.txtZoom, "Zoom factor",
         "Pixels per drawing unit; type a factor and press Enter to zoom to it"},
        {form.scrLeftRight, "Horizontal scroll", "Moves the view across, in drawing units"},
        {form.scrTopDown, "Vertical scroll", "Moves the view up and down, in drawing units"},
        {form.pbScreen, "Drawing", ""},
    };
    for (const auto& c : controls) {
        c.control->setAccessibleName(QString::fromLatin1(c.name));
        c.control->setAccessibleDescription(QString::fromLatin1(c.description));
    }
}

// Finds each component with a handler by its object name and connects a button's click or a scroll
// bar's valueChanged; any other kind gets no connection. valueChanged also fires when code sets a
// bar's value.
void BindFormHandlers(TfrmMain& form,
                      const std::function<void(TfrmMain::Handler, QObject*)>& dispatch) {
    for (const ComponentDefinition& c : kFormDefinition) {
        if (c.on_click == nullptr || c.kind == ComponentKind::Form) {
            continue;
        }
        QWidget* component = form.findChild<QWidget*>(QString::fromLatin1(c.name));
        const TfrmMain::Handler handler = c.on_click;
        if (auto* button = qobject_cast<QPushButton*>(component)) {
            // With the form as context, the connection ends when the form is destroyed; dispatch
            // is captured by copy, so it outlives this call.
            QObject::connect(button, &QPushButton::clicked, &form,
                             [dispatch, button, handler] { dispatch(handler, button); });
        } else if (auto* bar = qobject_cast<QScrollBar*>(component)) {
            QObject::connect(bar, &QScrollBar::valueChanged, &form,
                             [dispatch, bar, handler] { dispatch(handler, bar); });
        }
    }
}
