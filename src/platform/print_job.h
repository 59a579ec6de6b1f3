#pragma once

#include <QPainter>
#include <QPrinter>
#include <QString>
#include <cstdint>
#include <functional>
#include <stdexcept>

#include "qt_canvas/qpainter_canvas.h"

class PrintJobError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One print job at a time on one printer, with the canvas that draws its single page. The
// canvas lives longer than the job and draws only while a job is open.
class PrintJob {
  public:
    PrintJob(QPrinter& printer, QPainterCanvas& canvas);

    // The printer canvas before anything is set: black pen, brush and text. The drawing sets
    // only the screen's colours, so filled figures come out filled on paper.
    static constexpr QPainterCanvas::Defaults kPrinterDefaults{kBlack, kBlack, kBlack, true};

    // Opens the job and its page; fails when a job is open already or the printer refuses. A
    // job printed to a PDF file is written beside it under a temporary name.
    void BeginDoc();
    // Ends the page and sends the job; fails when no job is open. A PDF file is moved into
    // place only when complete: a job that could not write it whole fails and leaves the file
    // that was there.
    void EndDoc();
    // Drops an open job without printing it.
    void Abort();
    // One whole job: opened, drawn by draw with printing set, sent; a job that fails is dropped,
    // so the next one starts afresh, and printing is cleared whatever happens.
    void Print(uint8_t& printing, const std::function<void()>& draw);
    bool IsOpen() const { return painter_.isActive(); }

  private:
    void DropTemporary();

    QPrinter& printer_;
    QString target_;  // the PDF file the user chose, while a job writes it elsewhere
    QString temporary_;
    QPainterCanvas& canvas_;
    QPainter painter_;
};
