/*
 * Puts the drawing area's picture on the clipboard in two forms: the image already shown, saved as
 * PNG, and an SVG made by one full redraw of the figures onto a QSvgGenerator painter. SvgSurfaces
 * gives that redraw the surfaces it asks for, so the SVG is drawn the same way the screen is, with
 * anything meant for the printer sent to a canvas of its own.
 */
#include "app/output/picture_copy.h"

#include <QBuffer>
#include <QMimeData>
#include <QPainter>
#include <QSvgGenerator>

#include "canvas/canvas_fan.h"
#include "canvas/canvas_filters.h"
#include "qt_canvas/qpainter_canvas.h"
#include "scene/scene_redraw.h"

namespace {

// The drawing area as an SVG: one redraw's figures on a painter of its own, no printer.
class SvgSurfaces : public DrawingSurfaces {
  public:
    SvgSurfaces(QPainter& painter, QSize area, bool paper)
        : painter_(painter), area_(area), paper_(paper), paper_canvas_(canvas_) {}

    // The whole area is filled first in the sheet's colour, white on paper and black otherwise, so
    // the SVG has the same background the screen shows.
    void RepaintDrawingArea() override {
        painter_.fillRect(QRect(QPoint(0, 0), area_), paper_ ? Qt::white : Qt::black);
    }
    void BeginDrawing() override { canvas_.Attach(&painter_); }
    void EndDrawing() override { canvas_.Detach(); }
    // On paper the figures go through paper_canvas_, which the constructor builds over canvas_;
    // canvas_ is declared first so that it already exists when paper_canvas_ is made.
    Canvas& ScreenCanvas() override {
        if (paper_) {
            return paper_canvas_;
        }
        return canvas_;
    }
    // Printer output goes to a fan made with no arguments, and no print job is ever reported open.
    Canvas& PrinterCanvas() override { return nowhere_; }
    bool PrintJobOpen() const override { return false; }

  private:
    QPainter& painter_;
    QSize area_;
    bool paper_;
    QPainterCanvas canvas_{QPainterCanvas::kScreenDefaults};
    PaperCanvas paper_canvas_;
    CanvasFan nowhere_;
};

QByteArray Svg(const DrawingFigures& figures, const View& view, QSize area, bool paper) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(area);
    svg.setViewBox(QRect(QPoint(0, 0), area));
    svg.setTitle(QStringLiteral("Ombrix drawing"));
    QPainter painter(&svg);
    painter.translate(0.5, 0.5);  // a one-pixel line runs along the middle of its pixels
    SvgSurfaces surfaces(painter, area, paper);
    // A DrawingRangeError stops the redraw early; what was drawn before it stays in the SVG, and
    // the painter is still ended below.
    try {
        RedrawAll(figures, view, surfaces);
    } catch (const DrawingRangeError&) {
        // What the area could not show the picture leaves out as well.
    }
    painter.end();
    return bytes;
}

}  // namespace

QMimeData* PictureForClipboard(const QImage& shown, const DrawingFigures& figures, const View& view,
                               QSize area, bool paper) {
    // The caller gets the data and must own it; a clipboard takes it over when it is handed to
    // setMimeData.
    auto* data = new QMimeData;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    shown.save(&buffer, "PNG");
    data->setData(QStringLiteral("image/png"), png);
    data->setData(QStringLiteral("image/svg+xml"), Svg(figures, view, area, paper));
    return data;
}
