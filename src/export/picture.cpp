#include "export/picture.h"

#include "qt_canvas/device_pixels.h"

Picture::Picture(OutputFormat format, int width, int height, bool paper, double pixel_ratio,
                 const char* creator, const QString& title)
    : width_(width),
      height_(height),
      background_(paper ? Qt::white : Qt::black),
      canvas_(QPainterCanvas::kScreenDefaults) {
    const OutputFormatRow& row = RowOf(format);
    if (row.paint != nullptr) {
        device_ = row.paint({width, height, pixel_ratio, background_, creator, title});
    }
    if (!Allocated()) {
        return;  // Make says so; nothing may paint on a device that is not there
    }
    painter_.begin(device_->Device());
    if (!device_->Pixels()) {
        painter_.fillRect(QRect(0, 0, width_, height_), background_);
        // The image's pixel (x, y) is the square from (x, y) to (x + 1, y + 1): a one-pixel
        // line through it runs along its middle.
        painter_.translate(0.5, 0.5);
    }
    canvas_.Attach(&painter_);
}

Result<std::unique_ptr<Picture>> Picture::Make(OutputFormat format, int width, int height,
                                               bool paper, double pixel_ratio, const char* creator,
                                               const QString& title) {
    if (!RowOf(format).Painted()) {
        return Failure{"a " + std::string(RowOf(format).title) +
                       " file holds the figures, not a picture of them"};
    }
    auto picture =
        std::make_unique<Picture>(format, width, height, paper, pixel_ratio, creator, title);
    if (!picture->Allocated()) {
        const QSize pixels = DevicePixels(QSize(width, height), pixel_ratio);
        return Failure{"not enough memory for a " + std::to_string(pixels.width()) + "x" +
                       std::to_string(pixels.height()) + " picture"};
    }
    return picture;
}

Picture::~Picture() {
    canvas_.Detach();
    if (painter_.isActive()) {
        painter_.end();
    }
}

void Picture::Clear() {
    if (!Allocated()) {
        return;
    }
    painter_.save();
    painter_.resetTransform();
    // Every pixel of an image, whatever its ratio to the drawing's pixels.
    const bool image = device_->Pixels();
    const QPaintDevice& device = *device_->Device();
    painter_.fillRect(
        QRect(0, 0, image ? device.width() : width_, image ? device.height() : height_),
        background_);
    painter_.restore();
}

Result<QByteArray> Picture::Finish() {
    canvas_.Detach();
    if (!Allocated() || !painter_.end()) {
        return Failure{"cannot finish the picture"};
    }
    return device_->Finish();
}
