#pragma once

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QSize>
#include <memory>
#include <ostream>
#include <vector>

#include "canvas/canvas_fan.h"
#include "canvas/canvas_filters.h"
#include "canvas/host_trace.h"
#include "platform/print_job.h"
#include "qt_canvas/qpainter_canvas.h"
#include "render/primitive_renderer.h"
#include "render/view_transform.h"

// The two surfaces the window draws on: the drawing area's picture, kept in an image at the
// screen's own pixels, and the printer with its job; and the trace that may listen to both.
class WindowSurfaces {
  public:
    WindowSurfaces();
    ~WindowSurfaces();
    WindowSurfaces(const WindowSurfaces&) = delete;
    WindowSurfaces& operator=(const WindowSurfaces&) = delete;

    // The picture made black, sized to the drawing area; none for an empty area. The trace
    // hears it as a repaint.
    void ClearPicture(QSize area, double device_pixel_ratio);
    void BeginPainting();
    void EndPainting();
    const QImage& Picture();
    // Shapes drawn over the picture in a colour no drawing has, so that they always show, and
    // those marked more strongly in another, their lines two pixels wide and their colours dark
    // on paper: the screen alone, never the printer or the trace.
    void DrawOverPicture(const std::vector<Shape>& shapes, const std::vector<Shape>& strong,
                         const View& view);

    // The drawing area black on white, as on paper, from the next redraw on; the printer and the
    // trace draw as ever.
    void SetPaper(bool paper) { paper_ = paper; }
    bool Paper() const { return paper_; }

    // The canvases the drawing core draws on; through the trace too when one listens.
    Canvas& Screen();
    Canvas& PrinterCanvas();
    // The high-resolution printer, made at its first use, and its job.
    QPrinter& Printer();
    PrintJob& Job();

    void AttachTrace(std::ostream& out);
    HostTrace* Trace() { return trace_.get(); }

  private:
    QImage picture_;
    QPainter picture_painter_;
    QPainterCanvas screen_canvas_;
    QPainterCanvas overlay_canvas_;  // its own painter's state, its own line width
    CanvasFan screen_fan_;
    bool paper_ = false;
    PaperCanvas paper_canvas_;
    CanvasFan paper_fan_;

    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<PrintJob> print_job_;
    QPainterCanvas printer_canvas_;
    CanvasFan printer_fan_;

    std::unique_ptr<HostTrace> trace_;
};
