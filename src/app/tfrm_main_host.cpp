#include <QCoreApplication>
#include <QFile>

#include "app/paint_box.h"
#include "app/tfrm_main.h"
#include "platform/viewer_dialogs.h"
#include "qt_canvas/drawing_text.h"

// The services the drawing core asks of the window: its caption, message boxes, and the two
// canvases, with the image that keeps the drawing area's picture.

void TfrmMain::SetCaption(const std::string& caption) {
    caption_ = caption;
    setWindowTitle(DrawingText(caption));
    if (HostTrace* trace = surfaces_.Trace()) {
        trace->Caption(caption);
    }
}

int TfrmMain::MessageBox(const std::string& text, const std::string& caption, int flags,
                         const std::string& informative) {
    if (HostTrace* trace = surfaces_.Trace()) {
        trace->MessageBox(text, caption, flags);
    }
    return dialogs_.MessageBox(this, QString::fromLocal8Bit(text.c_str()),
                               QString::fromLocal8Bit(caption.c_str()), flags,
                               QString::fromLocal8Bit(informative.c_str()));
}

void TfrmMain::RepaintDrawingArea() {
    if (HostTrace* trace = surfaces_.Trace()) {
        trace->Repaint();
    }
    surfaces_.ClearPicture(pbScreen->size(), pbScreen->devicePixelRatioF());
}

void TfrmMain::BeginDrawing() {
    surfaces_.BeginPainting();
}

void TfrmMain::EndDrawing() {
    surfaces_.EndPainting();
    pbScreen->update();  // once per redraw: the paint box shows the finished picture
}

Canvas& TfrmMain::ScreenCanvas() {
    return surfaces_.Screen();
}

Canvas& TfrmMain::PrinterCanvas() {
    return surfaces_.PrinterCanvas();
}

const QImage& TfrmMain::ScreenImage() {
    return surfaces_.Picture();
}

void TfrmMain::AttachTrace(std::ostream& out) {
    surfaces_.AttachTrace(out);
}
