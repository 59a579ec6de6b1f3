#include "app/form/window_surfaces.h"

#include "app/form/form_definition.h"
#include "canvas/canvas_filters.h"
#include "qt_canvas/device_pixels.h"

namespace {

// On black, and on white (dark enough to read as well against it), in two hues a drawing has
// not: the highlighted, and the one that matters among them.
constexpr Color kHighlight{0xFFB000};
constexpr Color kStrong{0x00D0FF};
constexpr Color kHighlightOnPaper{0xB86E00};
constexpr Color kStrongOnPaper{0x0070B0};
// A single wire highlighted one pixel wide is hard to find.
constexpr int kOverlayLineWidth = 2;

}  // namespace

WindowSurfaces::WindowSurfaces()
    : screen_canvas_(QPainterCanvas::kScreenDefaults),
      overlay_canvas_({kBlack, kWhite, kBlack, false, kOverlayLineWidth}),
      paper_canvas_(screen_canvas_),
      printer_canvas_(PrintJob::kPrinterDefaults) {
    screen_fan_.Add(screen_canvas_);
    paper_fan_.Add(paper_canvas_);
    printer_fan_.Add(printer_canvas_);
}

WindowSurfaces::~WindowSurfaces() {
    EndPainting();
    if (print_job_) {
        print_job_->Abort();
    }
}

void WindowSurfaces::ClearPicture(QSize area, double device_pixel_ratio) {
    if (trace_) {
        trace_->Repaint();
    }
    EndPainting();
    if (area.isEmpty()) {
        picture_ = QImage();
    } else if (picture_.size() != DevicePixels(area, device_pixel_ratio) ||
               picture_.devicePixelRatio() != device_pixel_ratio) {
        // At the screen's own pixels: on a high-resolution screen the picture is drawn at its
        // resolution, not drawn at one and blown up.
        picture_ = DrawingAreaImage(area, device_pixel_ratio);
    }
    if (!picture_.isNull()) {
        picture_.fill(paper_ ? Qt::white : Qt::black);
    }
}

void WindowSurfaces::BeginPainting() {
    if (!picture_painter_.isActive() && !picture_.isNull()) {
        picture_painter_.begin(&picture_);
        screen_canvas_.Attach(&picture_painter_);
    }
}

void WindowSurfaces::EndPainting() {
    if (picture_painter_.isActive()) {
        screen_canvas_.Detach();
        picture_painter_.end();
    }
}

const QImage& WindowSurfaces::Picture() {
    EndPainting();
    return picture_;
}

Canvas& WindowSurfaces::Screen() {
    // The fan only when a trace listens too: every call saved counts in a redraw.
    if (trace_) {
        return paper_ ? paper_fan_ : screen_fan_;
    }
    if (paper_) {
        return paper_canvas_;
    }
    return screen_canvas_;
}

Canvas& WindowSurfaces::PrinterCanvas() {
    if (trace_) {
        return printer_fan_;
    }
    return printer_canvas_;
}

QPrinter& WindowSurfaces::Printer() {
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setCopyCount(kPrintCopies);
    }
    return *printer_;
}

PrintJob& WindowSurfaces::Job() {
    if (!print_job_) {
        print_job_ = std::make_unique<PrintJob>(Printer(), printer_canvas_);
    }
    return *print_job_;
}

void WindowSurfaces::AttachTrace(std::ostream& out) {
    trace_ = std::make_unique<HostTrace>(out);
    screen_fan_.Add(trace_->Screen());
    paper_fan_.Add(trace_->Screen());
    printer_fan_.Add(trace_->Printer());
}

void WindowSurfaces::DrawOverPicture(const std::vector<Shape>& shapes,
                                     const std::vector<Shape>& strong, const View& view) {
    EndPainting();
    if (picture_.isNull()) {
        return;
    }
    // A painter of its own: the screen canvas keeps what it knows of its painter's pen.
    QPainter painter(&picture_);
    overlay_canvas_.Attach(&painter);
    for (const auto& [drawn, colour] : {std::pair{&shapes, paper_ ? kHighlightOnPaper : kHighlight},
                                        std::pair{&strong, paper_ ? kStrongOnPaper : kStrong}}) {
        TintCanvas tinted(overlay_canvas_, colour);
        CanvasFan nowhere;
        const ShapeDrawer drawer(view, tinted, nowhere, false);
        tinted.SetPenColor(kWhite);
        tinted.SetBrushColor(kWhite);
        for (const Shape& shape : *drawn) {
            try {
                tinted.SetBrushStyle(BrushStyle::Solid);
                drawer.DrawPrimitive(shape);
            } catch (const DrawingRangeError&) {
                // Not drawable at this zoom: neither is the figure itself.
            }
        }
    }
    overlay_canvas_.Detach();
}
