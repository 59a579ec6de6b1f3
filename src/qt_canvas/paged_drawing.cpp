#include "qt_canvas/paged_drawing.h"

#include <QFont>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "canvas/canvas_filters.h"
#include "qt_canvas/bounds_canvas.h"
#include "qt_canvas/qpainter_canvas.h"
#include "render/drawing_surfaces.h"
#include "scene/drawing_extent.h"
#include "scene/extent_fit.h"
#include "scene/scene_redraw.h"

namespace {

int32_t ClampedUnit(double unit) {
    return static_cast<int32_t>(std::clamp(std::floor(unit), -2147483648.0, 2147483647.0));
}

QRectF DotsOf(const PointRect& rect, double dots_per_point) {
    return {rect.x * dots_per_point, rect.y * dots_per_point, rect.width * dots_per_point,
            rect.height * dots_per_point};
}

}  // namespace

Result<PagedDrawing> PagedDrawing::Lay(const DrawingFigures& figures, const PageSetup& setup,
                                       double dots_per_inch) {
    PagedDrawing paged(figures, dots_per_inch);
    View& view = paged.view_;
    // Measuring paints, so it is done at the scale the points give, which for a drawing to scale
    // is the scale itself. The view starts at the drawing's points, so that far coordinates stay
    // within reach.
    UnitBox points;
    for (const LocatedFigure& figure : figures.All()) {
        points.Add(figure.shape);
    }
    view.Zoom = static_cast<float>(kPointsPerMillimetre * paged.dots_per_point_);
    if (!points.Empty()) {
        view.ScrollX = ClampedUnit(static_cast<double>(points.left));
        view.ScrollY = ClampedUnit(static_cast<double>(points.top));
        const Result<PageSet> guess =
            LayOutPages(setup, {0.0, 0.0, static_cast<double>(points.right - points.left + 1),
                                static_cast<double>(points.bottom - points.top + 1)});
        if (guess) {
            view.Zoom = static_cast<float>(guess.Value().points_per_unit * paged.dots_per_point_);
        }
    }
    view.UpdatePrinterZoom();
    // The pages for what the figures cover at a view, in drawing units.
    const auto lay = [&setup](const std::optional<DrawingExtent>& extent, const View& at) {
        DrawingArea area;
        if (extent) {
            const PixelMapping mapping(at.Zoom);
            const PixelBox& box = extent->pixels;
            area = {mapping.Units(static_cast<double>(box.left)),
                    mapping.Units(static_cast<double>(box.top)),
                    mapping.Units(static_cast<double>(box.right - box.left)),
                    mapping.Units(static_cast<double>(box.bottom - box.top))};
        }
        return LayOutPages(setup, area);
    };
    // Texts keep their cells' sizes in whole dots, so the extent is not quite proportional to
    // the scale: measured again at the scale chosen, until a fitted drawing fits.
    const bool fitted = setup.placement == PagePlacement::FitPage;
    const FittedExtent fit = FitExtent(
        figures.All(), view, fitted ? FitGoal::Within : FitGoal::Settle,
        [] { return std::make_unique<BoundsCanvas>(); },
        [&](const DrawingExtent& extent, const View& at, int round) -> std::optional<double> {
            const Result<PageSet> laid = lay(extent, at);
            if (!laid) {
                return std::nullopt;  // the same pages fail again below, and say why
            }
            if (fitted && round > 0) {
                const QRectF room =
                    DotsOf(laid.Value().pages.front().printable, paged.dots_per_point_);
                const PixelBox& box = extent.pixels;
                if (static_cast<double>(box.right - box.left) <= room.width() &&
                    static_cast<double>(box.bottom - box.top) <= room.height()) {
                    return std::nullopt;
                }
            }
            return laid.Value().points_per_unit * paged.dots_per_point_;
        });
    view = fit.view;
    Result<PageSet> laid = lay(fit.extent, view);
    if (!laid) {
        return Failure{laid.Reason()};
    }
    paged.pages_ = std::move(laid).Value();
    paged.drawn_left_ = fit.extent ? static_cast<double>(fit.extent->pixels.left) : 0.0;
    paged.drawn_top_ = fit.extent ? static_cast<double>(fit.extent->pixels.top) : 0.0;
    paged.reach_ = FigureReach(figures, view);
    return paged;
}

void PagedDrawing::Paint(QPainter& painter, std::size_t index, bool screen_colours) const {
    const PagePiece& page = pages_.pages.at(index);
    const QRectF printable = DotsOf(page.printable, dots_per_point_);
    painter.save();
    painter.setClipRect(printable);
    if (screen_colours) {
        painter.fillRect(printable, Qt::black);
    }
    // As in a picture, the pixel (x, y) is the square from (x, y) to (x + 1, y + 1).
    painter.translate(0.5, 0.5);
    QPainterCanvas canvas(QPainterCanvas::kScreenDefaults);
    canvas.Attach(&painter);
    std::unique_ptr<PaperCanvas> paper;
    Canvas* target = &canvas;
    if (!screen_colours) {
        paper = std::make_unique<PaperCanvas>(canvas);
        target = paper.get();
    }
    const int64_t dx = std::llround(page.drawing.x * dots_per_point_ - drawn_left_);
    const int64_t dy = std::llround(page.drawing.y * dots_per_point_ - drawn_top_);
    ShiftedCanvas shifted(*target, dx, dy);
    CanvasSurfaces surfaces(shifted);
    RedrawChosen(*figures_, reach_.Reaching(canvas, dx, dy), view_, surfaces);
    canvas.Detach();
    painter.restore();

    if (pages_.tiled) {
        PaintTileMarks(painter, page);
    }
}

void PagedDrawing::PaintTileMarks(QPainter& painter, const PagePiece& page) const {
    const double mm = kPointsPerMillimetre * dots_per_point_;
    const QRectF printable = DotsOf(page.printable, dots_per_point_);
    const QRectF own = DotsOf(page.own, dots_per_point_);
    painter.save();
    painter.setPen(QPen(Qt::black, 0.2 * mm));
    // Short strokes in the margins, 2 mm off the printed area, in line with the own part's edges.
    for (const double x : {own.left(), own.right()}) {
        painter.drawLine(QPointF(x, printable.top() - 2 * mm),
                         QPointF(x, printable.top() - 7 * mm));
        painter.drawLine(QPointF(x, printable.bottom() + 2 * mm),
                         QPointF(x, printable.bottom() + 7 * mm));
    }
    for (const double y : {own.top(), own.bottom()}) {
        painter.drawLine(QPointF(printable.left() - 2 * mm, y),
                         QPointF(printable.left() - 7 * mm, y));
        painter.drawLine(QPointF(printable.right() + 2 * mm, y),
                         QPointF(printable.right() + 7 * mm, y));
    }
    QFont font = QPainterCanvas::BaseFont();
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(2.5 * mm))));
    painter.setFont(font);
    painter.drawText(QPointF(printable.left(), printable.bottom() + 2 * mm + font.pixelSize()),
                     QString::fromStdString(TileLabel(pages_, page)));
    painter.restore();
}
