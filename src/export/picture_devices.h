#pragma once

#include <QByteArray>
#include <QColor>
#include <QPaintDevice>
#include <QString>
#include <memory>

#include "model/result.h"

// What a painted picture is asked to be: its size in pixels, a PNG's device pixel ratio, the
// colour it starts in, and what an SVG or a PDF names as its title and a PDF as its creator.
struct PictureRequest {
    int width = 0;
    int height = 0;
    double pixel_ratio = 1.0;
    QColor background;
    const char* creator = "";
    QString title;
};

// Where a painted format's picture goes: the device the canvas paints on, and the file it makes.
class PictureDevice {
  public:
    virtual ~PictureDevice() = default;
    // Null when there is not the memory for it.
    virtual QPaintDevice* Device() = 0;
    // An image of pixels, made in its background colour and cleared to its own device pixels;
    // else a page of vectors and text, whose painter paints the background itself.
    virtual bool Pixels() const = 0;
    // The whole file, once the painter has ended.
    virtual Result<QByteArray> Finish() = 0;
};

// The painted formats' writers: a PNG in the smallest form that keeps every pixel, and an SVG or
// a PDF page of exactly the picture's size at 96 dots per inch.
std::unique_ptr<PictureDevice> PngDevice(const PictureRequest& request);
std::unique_ptr<PictureDevice> SvgDevice(const PictureRequest& request);
std::unique_ptr<PictureDevice> PdfDevice(const PictureRequest& request);
