#include "qt_canvas/png_output.h"

#include <QImageWriter>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr std::size_t kPaletteSize = 256;

// The colours of the image, sorted, or nothing when there are more than a palette holds.
std::optional<QList<QRgb>> PaletteOf(const QImage& rgb) {
    std::vector<QRgb> colours;
    QRgb last = 0;
    bool any = false;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb pixel = line[x];
            if (any && pixel == last) {
                continue;  // runs of one colour are the rule in a drawing
            }
            any = true;
            last = pixel;
            const auto at = std::lower_bound(colours.begin(), colours.end(), pixel);
            if (at == colours.end() || *at != pixel) {
                if (colours.size() == kPaletteSize) {
                    return std::nullopt;
                }
                colours.insert(at, pixel);
            }
        }
    }
    return QList<QRgb>(colours.begin(), colours.end());
}

QImage AsRgb(const QImage& image) {
    return image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
               ? image
               : image.convertToFormat(QImage::Format_RGB32);
}

// The smallest form that keeps every pixel, with the palette when that form is one.
struct ExactForm {
    QImage::Format format;
    QList<QRgb> palette;
};

ExactForm ExactFormOf(const QImage& image) {
    const QImage rgb = AsRgb(image);
    bool only_black_and_white = true;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb pixel = line[x];
            if (qAlpha(pixel) != 0xFF || qRed(pixel) != qGreen(pixel) ||
                qGreen(pixel) != qBlue(pixel)) {
                std::optional<QList<QRgb>> palette = PaletteOf(rgb);
                return palette ? ExactForm{QImage::Format_Indexed8, std::move(*palette)}
                               : ExactForm{image.format(), {}};
            }
            only_black_and_white =
                only_black_and_white && (qRed(pixel) == 0 || qRed(pixel) == 0xFF);
        }
    }
    return {only_black_and_white ? QImage::Format_Mono : QImage::Format_Grayscale8, {}};
}

}  // namespace

QImage::Format ExactPngFormat(const QImage& image) {
    return ExactFormOf(image).format;
}

bool WriteExactPng(const QImage& image, QIODevice& device) {
    const ExactForm form = ExactFormOf(image);
    QImageWriter writer(&device, "png");
    if (form.format == image.format()) {
        return writer.write(image);
    }
    // Every pixel is already one of the target's values, so no dithering changes any of them.
    constexpr Qt::ImageConversionFlags kExact = Qt::ThresholdDither | Qt::AvoidDither;
    if (form.format == QImage::Format_Indexed8) {
        return writer.write(AsRgb(image).convertToFormat(form.format, form.palette, kExact));
    }
    return writer.write(image.convertToFormat(form.format, kExact));
}
