#include "export/whole_drawing.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/output_file.h"
#include "qt_canvas/bounds_canvas.h"
#include "scene/drawing_extent.h"
#include "scene/extent_fit.h"
#include "scene/scene_redraw.h"

PictureSurface::PictureSurface(Picture& picture, bool paper, int64_t dx, int64_t dy)
    : picture_(picture), canvas_(&picture.DrawingCanvas()) {
    if (paper) {
        paper_ = std::make_unique<PaperCanvas>(*canvas_);
        canvas_ = paper_.get();
    }
    if (dx != 0 || dy != 0) {
        shifted_ = std::make_unique<ShiftedCanvas>(*canvas_, dx, dy);
        canvas_ = shifted_.get();
    }
}

void PictureSurface::AttachTo(HeadlessHost& host) {
    host.AttachScreenImage(*canvas_, [this] { picture_.Clear(); });
}

namespace {

// What the figures draw at this view, in the view's pixels; nothing when they draw nothing.
std::optional<BoundsCanvas::Box> Measure(const DrawingFigures& figures, const View& view) {
    BoundsCanvas bounds;
    const std::optional<DrawingExtent> extent = ExtentOf(figures.All(), view, bounds);
    return extent ? std::optional(extent->pixels) : std::nullopt;
}

// The figures once more, into a picture sized to what they drew at the view (measured), or to
// the picture's own size when that is given.
Result<std::unique_ptr<Picture>> DrawFitted(const DrawingFigures& figures, const View& view,
                                            std::optional<BoundsCanvas::Box> measured,
                                            const PictureStyle& style,
                                            std::string_view too_large_hint,
                                            int64_t picture_width = 0, int64_t picture_height = 0) {
    const int margin = style.margin;
    const BoundsCanvas::Box box = measured.value_or(BoundsCanvas::Box{0, 0, 0, 0});
    const int64_t width = box.right - box.left + 2 * int64_t{margin};
    const int64_t height = box.bottom - box.top + 2 * int64_t{margin};
    // The limit holds for device pixels: a side times the ratio, as the image has it.
    const double most = std::floor(kMaxPictureSide / style.pixel_ratio);
    if (picture_width == 0 &&
        (static_cast<double>(width) > most || static_cast<double>(height) > most)) {
        return Failure{"the whole drawing is " + std::to_string(width) + "x" +
                       std::to_string(height) + " pixels at this zoom, more than " +
                       std::to_string(static_cast<int64_t>(most)) + " on a side; " +
                       std::string(too_large_hint)};
    }
    picture_width = picture_width > 0 ? picture_width : width;
    picture_height = picture_height > 0 ? picture_height : height;
    Result<std::unique_ptr<Picture>> made =
        Picture::Make(style.format, static_cast<int>(std::max<int64_t>(picture_width, 1)),
                      static_cast<int>(std::max<int64_t>(picture_height, 1)), style.paper,
                      style.pixel_ratio, style.creator, style.title);
    if (!made) {
        return made;
    }
    HeadlessHost fitted(nullptr);
    fitted.SetPrinting(style.printing);
    // In the middle of the picture, where it is larger than the drawing.
    PictureSurface surface(*made.Value(), style.paper,
                           (picture_width - width) / 2 + margin - box.left,
                           (picture_height - height) / 2 + margin - box.top);
    surface.AttachTo(fitted);
    RedrawAll(figures, view, fitted);
    return made;
}

// The figures at the zoom that fits everything they draw into the box, the margin included: the
// bounding side exactly, the other within. Texts keep the default font size below zoom 0.2, so
// a drawing of texts alone may not fit: then it is cut to the box.
Result<std::unique_ptr<Picture>> DrawInBox(const DrawingFigures& figures, const View& start,
                                           const PictureStyle& style,
                                           std::string_view too_large_hint, int fit_width,
                                           int fit_height) {
    constexpr float kLargestZoom = 64.0f;
    const int64_t box_width = fit_width > 0 ? fit_width : kMaxPictureSide;
    const int64_t box_height = fit_height > 0 ? fit_height : kMaxPictureSide;
    const double room_width =
        static_cast<double>(std::max<int64_t>(box_width - 2 * int64_t{style.margin}, 1));
    const double room_height =
        static_cast<double>(std::max<int64_t>(box_height - 2 * int64_t{style.margin}, 1));
    View first = start;
    first.Zoom = 1.0f;
    first.UpdatePrinterZoom();
    const FittedExtent fitted = FitExtent(
        figures.All(), first, FitGoal::Within, [] { return std::make_unique<BoundsCanvas>(); },
        [&](const DrawingExtent& extent, const View& at, int round) -> std::optional<double> {
            const PixelBox& drawn = extent.pixels;
            const double width =
                static_cast<double>(std::max<int64_t>(drawn.right - drawn.left, 1));
            const double height =
                static_cast<double>(std::max<int64_t>(drawn.bottom - drawn.top, 1));
            const double factor = std::min(room_width / width, room_height / height);
            if (round > 0 && factor >= 1.0) {
                return std::nullopt;
            }
            return std::min<double>(at.Zoom * factor, kLargestZoom);
        });
    const View& view = fitted.view;
    const std::optional<BoundsCanvas::Box> box =
        fitted.extent ? std::optional(fitted.extent->pixels) : std::nullopt;
    if (!box) {
        // Nothing is drawn: a blank page of the asked size, square where one side is asked.
        const int64_t side = fit_width > 0 ? fit_width : fit_height;
        return DrawFitted(figures, view, box, style, too_large_hint,
                          fit_width > 0 ? fit_width : side, fit_height > 0 ? fit_height : side);
    }
    const BoundsCanvas::Box drawn = *box;
    const int64_t width = drawn.right - drawn.left + 2 * int64_t{style.margin};
    const int64_t height = drawn.bottom - drawn.top + 2 * int64_t{style.margin};
    // The side that bounds the drawing is the box's; the other is the drawing's, within it.
    const bool wide = static_cast<double>(width) / static_cast<double>(box_width) >=
                      static_cast<double>(height) / static_cast<double>(box_height);
    const int64_t picture_width = wide ? box_width : std::min(width, box_width);
    const int64_t picture_height = wide ? std::min(height, box_height) : box_height;
    return DrawFitted(figures, view, box, style, too_large_hint, picture_width, picture_height);
}

}  // namespace

Result<std::unique_ptr<Picture>> DrawWholeDrawing(const DrawingFigures& figures, const View& view,
                                                  const PictureStyle& style,
                                                  std::string_view too_large_hint, int box_width,
                                                  int box_height) {
    if (box_width > 0 || box_height > 0) {
        return DrawInBox(figures, view, style, too_large_hint, box_width, box_height);
    }
    return DrawFitted(figures, view, Measure(figures, view), style, too_large_hint);
}

Result<WrittenPicture> WriteWholeDrawing(const DrawingFigures& figures, const View& view,
                                         const PictureStyle& style, const std::string& path,
                                         std::string_view too_large_hint) {
    Result<std::unique_ptr<Picture>> drawn = DrawWholeDrawing(figures, view, style, too_large_hint);
    if (!drawn) {
        return Failure{drawn.Reason()};
    }
    Picture& picture = *drawn.Value();
    const Result<QByteArray> bytes = picture.Finish();
    if (!bytes) {
        return Failure{bytes.Reason()};
    }
    const Result<WrittenFile> written = WriteOutputFile(
        path,
        std::string_view(bytes.Value().constData(), static_cast<std::size_t>(bytes.Value().size())),
        OtherFiles::kRefused);
    if (!written) {
        return Failure{written.Reason()};
    }
    return WrittenPicture{picture.Width(), picture.Height(),
                          written.Value().in_place_in_closed_folder};
}
