#include "app/form/paint_box.h"
#include "app/form/tfrm_main.h"
#include "platform/viewer_dialogs.h"
#include "qt_canvas/document_title.h"
#include "qt_canvas/drawing_text.h"

// The services the drawing core asks of the window: its caption, message boxes, and the two
// canvases, with the image that keeps the drawing area's picture.

void TfrmMain::SetCaption(const std::string& caption) {
    caption_ = caption;
    setWindowTitle(LiteralWindowTitle(WindowTitle(caption, drawing)));
    if (HostTrace* trace = surfaces_.Trace()) {
        trace->Caption(caption);
    }
}

int TfrmMain::MessageBox(const std::string& text, const std::string& caption, int flags,
                         const std::string& informative) {
    if (HostTrace* trace = surfaces_.Trace()) {
        trace->MessageBox(text, caption, flags);
    }
    return dialogs_.MessageBox(this, ShownOnScreen(text), ShownOnScreen(caption), flags,
                               ShownLines(informative));
}

void TfrmMain::RepaintDrawingArea() {
    surfaces_.ClearPicture(pbScreen->size(), pbScreen->devicePixelRatioF());
}

void TfrmMain::EndDrawing() {
    surfaces_.EndPainting();
    pbScreen->update();  // once per redraw: the paint box shows the finished picture
}
