#include "export/picture.h"

#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "qt_canvas/device_pixels.h"
#include "qt_canvas/png_output.h"

namespace {

constexpr int kDotsPerInch = 96;

// A title as SVG's text holds it: the generator writes it as it is given, so markup is escaped
// here and characters XML cannot hold at all are replaced.
QString SvgText(const QString& title) {
    QString text = title.toHtmlEscaped();
    for (QChar& c : text) {
        if (c.unicode() < 0x20 && c != QLatin1Char('\t')) {
            c = QChar::ReplacementCharacter;
        }
    }
    return text;
}

}  // namespace

Picture::Picture(OutputFormat format, int width, int height, bool paper, double pixel_ratio,
                 const char* creator, const QString& title)
    : format_(format),
      width_(width),
      height_(height),
      background_(paper ? Qt::white : Qt::black),
      buffer_(&bytes_),
      canvas_(QPainterCanvas::kScreenDefaults) {
    buffer_.open(QIODevice::WriteOnly);
    switch (format_) {
        case OutputFormat::Png: {
            auto image =
                std::make_unique<QImage>(DrawingAreaImage(QSize(width, height), pixel_ratio));
            allocated_ = !image->isNull();
            if (allocated_) {
                image->fill(background_);
            }
            device_ = std::move(image);
            break;
        }
        case OutputFormat::Svg: {
            auto svg = std::make_unique<QSvgGenerator>();
            svg->setOutputDevice(&buffer_);
            svg->setSize(QSize(width, height));
            svg->setViewBox(QRect(0, 0, width, height));
            svg->setResolution(kDotsPerInch);
            svg->setTitle(title.isEmpty() ? QStringLiteral("Ombrix drawing") : SvgText(title));
            device_ = std::move(svg);
            break;
        }
        case OutputFormat::Pdf: {
            auto pdf = std::make_unique<QPdfWriter>(&buffer_);
            pdf->setResolution(kDotsPerInch);
            pdf->setPageMargins(QMarginsF(0, 0, 0, 0));
            pdf->setPageSize(
                QPageSize(QSizeF(width * 72.0 / kDotsPerInch, height * 72.0 / kDotsPerInch),
                          QPageSize::Point, QString(), QPageSize::ExactMatch));
            pdf->setTitle(title);
            pdf->setCreator(QString::fromLatin1(creator));
            device_ = std::move(pdf);
            break;
        }
    }
    if (!allocated_) {
        return;  // Make says so; nothing may paint on an image that has no pixels
    }
    painter_.begin(device_.get());
    if (format_ != OutputFormat::Png) {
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
    auto picture =
        std::make_unique<Picture>(format, width, height, paper, pixel_ratio, creator, title);
    if (!picture->allocated_) {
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
    painter_.save();
    painter_.resetTransform();
    // Every pixel of an image, whatever its ratio to the drawing's pixels.
    const bool image = format_ == OutputFormat::Png;
    painter_.fillRect(
        QRect(0, 0, image ? device_->width() : width_, image ? device_->height() : height_),
        background_);
    painter_.restore();
}

Result<QByteArray> Picture::Finish() {
    canvas_.Detach();
    if (!painter_.end()) {
        return Failure{"cannot finish the picture"};
    }
    if (format_ == OutputFormat::Png) {
        if (!WriteExactPng(*static_cast<QImage*>(device_.get()), buffer_)) {
            return Failure{"cannot encode the image"};
        }
    }
    device_.reset();  // an SVG or PDF is complete once its device is gone
    buffer_.close();
    return bytes_;
}
