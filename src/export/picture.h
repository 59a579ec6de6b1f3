#pragma once

#include <QByteArray>
#include <QPainter>
#include <memory>

#include "export/output_format.h"
#include "export/picture_devices.h"
#include "model/result.h"
#include "qt_canvas/qpainter_canvas.h"

// The picture one drawing becomes in a painted format (a PNG image, an SVG or a PDF page of
// exactly its size at 96 dots per inch), all painted by the same Qt canvas, white on black or, on
// paper, black on white. A PNG may be made at a device pixel ratio, as a high-resolution screen
// shows the drawing area: its pixels are then that many times the logical width and height.
class Picture {
  public:
    // The program a PDF names as its creator: the export tools', unless the window's.
    static constexpr const char* kToolCreator = "ombrix-render " OMBRIX_VERSION;

    // The picture, or a Failure when there is not the memory for its pixels or the format is
    // written from the figures rather than painted.
    // An SVG or PDF carries the title; PNG has none.
    static Result<std::unique_ptr<Picture>> Make(OutputFormat format, int width, int height,
                                                 bool paper, double pixel_ratio = 1.0,
                                                 const char* creator = kToolCreator,
                                                 const QString& title = {});

    // Unlike Make, says nothing of a picture that could not be made: it stays empty, and Finish
    // fails.
    Picture(OutputFormat format, int width, int height, bool paper, double pixel_ratio = 1.0,
            const char* creator = kToolCreator, const QString& title = {});
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    Canvas& DrawingCanvas() { return canvas_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Paints the whole picture in its background colour.
    void Clear();
    // Ends the painting and gives the file's bytes.
    Result<QByteArray> Finish();

  private:
    bool Allocated() const { return device_ && device_->Device() != nullptr; }

    int width_;
    int height_;
    QColor background_;
    std::unique_ptr<PictureDevice> device_;  // null for a format that is not painted
    QPainter painter_;
    QPainterCanvas canvas_;
};
