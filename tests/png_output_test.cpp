/*
 * Checks that WriteExactPng writes each picture as the PNG of the smallest depth that still reads
 * back pixel for pixel: depth 1 for two colours, 8 for greys, small palettes and the transparency
 * case, 32 past what a palette holds. Each case writes into an in-memory QBuffer, reads the bytes
 * back with QImageReader and compares the depth, the pixels and, in the second test, the alpha
 * channel and the dots per metre.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <functional>
#include <random>

#include "qt_canvas/png_output.h"

namespace {

TEST(PngOutput, SmallestFormThatKeepsEveryPixel) {
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::black);
    const struct {
        const char* name;
        QRgb extra;  // one pixel in an otherwise black and white picture
        int depth;   // of the PNG written
    } cases[] = {
        {"black and white", qRgb(255, 255, 255), 1},
        {"a grey", qRgb(128, 128, 128), 8},
        {"a colour: a palette of three", qRgb(200, 10, 10), 8},
        {"more colours than a palette holds", qRgb(0, 0, 1), 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = picture.copy();
        // Every case has both black and white; the far corner adds the case's own colour, so
        // "black and white" still has only two colours and gets depth 1.
        image.setPixel(3, 4, qRgb(255, 255, 255));
        image.setPixel(39, 19, c.extra);
        // 300 colours with blue 7, each differing in red or green and none black or white, fill
        // rows 10 to 17 (10 + 299 / 40), taking the picture well past the 256 entries a palette
        // holds.
        if (c.depth == 32) {
            for (int i = 0; i < 300; ++i) {
                image.setPixel(i % 40, 10 + i / 40, qRgb(i % 256, i / 256, 7));
            }
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        ASSERT_TRUE(WriteExactPng(image, buffer));
        // Closed and reopened read-only so the reader starts at the first byte written.
        buffer.close();

        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        QImageReader reader(&buffer, "png");
        const QImage back = reader.read();
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(back.depth(), c.depth);
        // The reader returns a lower depth in its own format, so it is converted back before the
        // pixels are compared.
        EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), image);
    }
}

// Takes the bytes by value so the buffer wraps its own copy; an unreadable PNG gives a null image,
// which the callers check.
QImage ReadBack(QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    return reader.read();
}

// Every form, at widths that end mid-byte and on rows that repeat, change and end, reads back
// pixel for pixel with its physical size; a picture with transparency keeps it.
TEST(PngOutput, EveryFormReadsBackPixelForPixel) {
    // A fixed seed makes the noise, and so every case, the same on each run.
    std::mt19937 random(7);
    const auto noise = [&](QImage& image, const std::function<QRgb(uint32_t)>& colour) {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // About one pixel in five changes and the last row always does, so the pictures
                // hold rows equal to the background, rows that differ, and a changed final row.
                if (random() % 5 == 0 || y == image.height() - 1) {
                    image.setPixel(x, y, colour(static_cast<uint32_t>(random())));
                }
            }
        }
    };
    const struct {
        const char* name;
        int width;
        int height;
        QImage::Format format;
        std::function<QRgb(uint32_t)> colour;
        int depth;
        bool alpha;
    } cases[] = {
        {"black and white, 13 wide", 13, 9, QImage::Format_RGB32,
         [](uint32_t r) { return r % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0); }, 1, false},
        {"one white pixel", 1, 1, QImage::Format_RGB32,
         [](uint32_t) { return qRgb(255, 255, 255); }, 1, false},
        {"greys, 17 wide", 17, 6, QImage::Format_RGB32,
         [](uint32_t r) {
             // One value on all three channels keeps every pixel grey.
             return qRgb(static_cast<int>(r % 256), static_cast<int>(r % 256),
                         static_cast<int>(r % 256));
         },
         8, false},
        {"a palette of 200", 31, 40, QImage::Format_RGB32,
         [](uint32_t r) { return qRgb(static_cast<int>(r % 200), 3, 250); }, 8, false},
        {"full colour", 41, 40, QImage::Format_RGB32,
         [](uint32_t r) {
             // Three separate bytes of the random number give red, green and blue, so far more
             // than 256 colours appear.
             return qRgb(static_cast<int>(r % 256), static_cast<int>(r / 256 % 256),
                         static_cast<int>(r / 65536 % 256));
         },
         32, false},
        {"transparency", 10, 5, QImage::Format_ARGB32,
         [](uint32_t r) { return qRgba(9, 9, 9, static_cast<int>(r % 3) * 100); }, 8, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(c.width, c.height, c.format);
        // The transparency case starts fully transparent so untouched pixels carry alpha too.
        image.fill(c.alpha ? qRgba(0, 0, 0, 0) : qRgb(0, 0, 0));
        noise(image, c.colour);
        // Different values across and down show if the two were swapped or lost.
        image.setDotsPerMeterX(5000);
        image.setDotsPerMeterY(3000);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        ASSERT_TRUE(WriteExactPng(image, buffer));
        const QImage back = ReadBack(bytes);
        ASSERT_FALSE(back.isNull());
        EXPECT_EQ(back.depth(), c.depth);
        EXPECT_EQ(back.hasAlphaChannel(), c.alpha);
        EXPECT_EQ(back.convertToFormat(c.format), image);
        EXPECT_EQ(back.dotsPerMeterX(), 5000);
        EXPECT_EQ(back.dotsPerMeterY(), 3000);
    }
}

}  // namespace
