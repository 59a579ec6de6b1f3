#include "qt_canvas/png_output.h"

#include <QImageWriter>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "qt_canvas/png_file.h"

namespace {

constexpr std::size_t kPaletteSize = 256;

// The colours of the image, sorted, or nothing when there are more than a palette holds.
std::optional<QList<QRgb>> PaletteOf(const QImage& rgb) {
    std::vector<QRgb> colours;
    QRgb last = 0;
    bool any = false;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0, width = rgb.width(); x < width; ++x) {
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
    const int width = rgb.width();
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < width; ++x) {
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

// The PNG of the image in its exact form, written here rather than by Qt's writer, which spends
// most of an export's encoding time in zlib. Nothing for a form with transparency, which Qt's
// writer keeps. Each row but the first is filtered as its difference from the row above: a
// drawing repeats rows, and those become runs of zeros.
std::optional<QByteArray> OwnPng(const QImage& image, const ExactForm& form) {
    PngLayout layout;
    layout.width = image.width();
    layout.height = image.height();
    layout.dots_per_metre_x = image.dotsPerMeterX();
    layout.dots_per_metre_y = image.dotsPerMeterY();
    std::size_t row_bytes = static_cast<std::size_t>(layout.width);
    switch (form.format) {
        case QImage::Format_Mono:
            layout.bit_depth = 1;
            row_bytes = (row_bytes + 7) / 8;
            break;
        case QImage::Format_Grayscale8:
            break;
        case QImage::Format_Indexed8:
            if (std::any_of(form.palette.begin(), form.palette.end(),
                            [](QRgb colour) { return qAlpha(colour) != 0xFF; })) {
                return std::nullopt;
            }
            layout.colour_type = 3;
            layout.palette = form.palette;
            break;
        case QImage::Format_RGB32:
            layout.colour_type = 2;
            row_bytes *= 3;
            break;
        default:
            return std::nullopt;
    }
    if (layout.width <= 0 || layout.height <= 0) {
        return std::nullopt;
    }
    const QImage rgb = AsRgb(image);
    std::vector<uint8_t> scanlines((row_bytes + 1) * static_cast<std::size_t>(layout.height));
    std::vector<uint8_t> above(row_bytes, 0);
    std::vector<uint8_t> row(row_bytes, 0);
    for (int y = 0; y < layout.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        const auto width = static_cast<std::size_t>(layout.width);
        if (layout.bit_depth == 1) {
            std::fill(row.begin(), row.end(), uint8_t{0});
            for (std::size_t x = 0; x < width; ++x) {
                if (qRed(line[x]) != 0) {
                    row[x / 8] = static_cast<uint8_t>(row[x / 8] | (0x80u >> (x % 8)));
                }
            }
        } else if (layout.colour_type == 0) {
            for (std::size_t x = 0; x < width; ++x) {
                row[x] = static_cast<uint8_t>(qRed(line[x]));
            }
        } else if (layout.colour_type == 3) {
            QRgb last = line[0];
            auto index = static_cast<uint8_t>(
                std::lower_bound(form.palette.begin(), form.palette.end(), last) -
                form.palette.begin());
            for (std::size_t x = 0; x < width; ++x) {
                if (line[x] != last) {  // runs of one colour are the rule in a drawing
                    last = line[x];
                    index = static_cast<uint8_t>(
                        std::lower_bound(form.palette.begin(), form.palette.end(), last) -
                        form.palette.begin());
                }
                row[x] = index;
            }
        } else {
            for (std::size_t x = 0; x < width; ++x) {
                row[3 * x] = static_cast<uint8_t>(qRed(line[x]));
                row[3 * x + 1] = static_cast<uint8_t>(qGreen(line[x]));
                row[3 * x + 2] = static_cast<uint8_t>(qBlue(line[x]));
            }
        }
        uint8_t* out = scanlines.data() + static_cast<std::size_t>(y) * (row_bytes + 1);
        out[0] = y == 0 ? 0 : 2;  // none, up
        for (std::size_t i = 0; i < row_bytes; ++i) {
            out[1 + i] = static_cast<uint8_t>(row[i] - above[i]);
        }
        std::swap(row, above);
    }
    QByteArray file = PngFile(layout, scanlines);
    return file.isEmpty() ? std::nullopt : std::optional(std::move(file));
}

}  // namespace

QImage::Format ExactPngFormat(const QImage& image) {
    return ExactFormOf(image).format;
}

bool WriteExactPng(const QImage& image, QIODevice& device) {
    const ExactForm form = ExactFormOf(image);
    if (const std::optional<QByteArray> own = OwnPng(image, form)) {
        return device.write(*own) == own->size();
    }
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
