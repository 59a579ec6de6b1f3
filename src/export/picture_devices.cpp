#include "export/picture_devices.h"

#include <QBuffer>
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

class PngPicture final : public PictureDevice {
  public:
    explicit PngPicture(const PictureRequest& request)
        : image_(DrawingAreaImage(QSize(request.width, request.height), request.pixel_ratio)) {
        if (!image_.isNull()) {
            image_.fill(request.background);
        }
    }
    QPaintDevice* Device() override { return image_.isNull() ? nullptr : &image_; }
    bool Pixels() const override { return true; }
    Result<QByteArray> Finish() override {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!WriteExactPng(image_, buffer)) {
            return Failure{"cannot encode the image"};
        }
        return bytes;
    }

  private:
    QImage image_;
};

// An SVG or a PDF, written into its buffer as it is painted and complete once its device is gone.
template <typename Generator>
class VectorPicture final : public PictureDevice {
  public:
    VectorPicture() : buffer_(&bytes_) { buffer_.open(QIODevice::WriteOnly); }
    QIODevice& Buffer() { return buffer_; }
    void Set(std::unique_ptr<Generator> generator) { generator_ = std::move(generator); }
    QPaintDevice* Device() override { return generator_.get(); }
    bool Pixels() const override { return false; }
    Result<QByteArray> Finish() override {
        generator_.reset();
        buffer_.close();
        return bytes_;
    }

  private:
    QByteArray bytes_;
    QBuffer buffer_;
    std::unique_ptr<Generator> generator_;
};

}  // namespace

std::unique_ptr<PictureDevice> PngDevice(const PictureRequest& request) {
    return std::make_unique<PngPicture>(request);
}

std::unique_ptr<PictureDevice> SvgDevice(const PictureRequest& request) {
    auto picture = std::make_unique<VectorPicture<QSvgGenerator>>();
    auto svg = std::make_unique<QSvgGenerator>();
    svg->setOutputDevice(&picture->Buffer());
    svg->setSize(QSize(request.width, request.height));
    svg->setViewBox(QRect(0, 0, request.width, request.height));
    svg->setResolution(kDotsPerInch);
    svg->setTitle(request.title.isEmpty() ? QStringLiteral("Ombrix drawing")
                                          : SvgText(request.title));
    picture->Set(std::move(svg));
    return picture;
}

std::unique_ptr<PictureDevice> PdfDevice(const PictureRequest& request) {
    auto picture = std::make_unique<VectorPicture<QPdfWriter>>();
    auto pdf = std::make_unique<QPdfWriter>(&picture->Buffer());
    pdf->setResolution(kDotsPerInch);
    pdf->setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf->setPageSize(
        QPageSize(QSizeF(request.width * 72.0 / kDotsPerInch, request.height * 72.0 / kDotsPerInch),
                  QPageSize::Point, QString(), QPageSize::ExactMatch));
    pdf->setTitle(request.title);
    pdf->setCreator(QString::fromLatin1(request.creator));
    picture->Set(std::move(pdf));
    return picture;
}
