// A drawing exported as the export tool writes it: PNG, SVG or PDF, on screen colours or on
// paper, at the view or fitted to what it draws; the first byte chooses.
#include <QGuiApplication>
#include <memory>

#include "canvas/canvas_filters.h"
#include "canvas/headless_host.h"
#include "export/picture.h"
#include "fuzz_support.h"
#include "macro/macro_library.h"
#include "qt_canvas/bounds_canvas.h"
#include "render/view_transform.h"
#include "scene/drawing_loader.h"
#include "scene/scene_redraw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "export_fuzz";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QGuiApplication> application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QGuiApplication>(argc, argv);
    }();
    if (size < 1) {
        return 0;
    }
    const uint8_t choice = data[0];
    const OutputFormat format = choice % 3 == 0   ? OutputFormat::Png
                                : choice % 3 == 1 ? OutputFormat::Svg
                                                  : OutputFormat::Pdf;
    const bool paper = (choice & 0x04) != 0;
    const bool fit = (choice & 0x08) != 0;
    View view;
    if ((choice & 0x10) != 0) {
        view.Zoom = 0.5f;
        view.UpdatePrinterZoom();
    }
    Result<Drawing> loaded = LoadDrawing(AsFile(Bytes(data + 1, size - 1), "drawing"));
    if (!loaded) {
        return 0;
    }
    const Drawing& drawing = loaded.Value();
    MacroLibrarySource library(OMBRIX_EXAMPLES "/standard.mcr");
    const std::shared_ptr<const MacroLibrary> reading = library.ReadingFor(drawing);

    int64_t width = 64;
    int64_t height = 48;
    int64_t dx = 0;
    int64_t dy = 0;
    try {
        if (fit) {
            BoundsCanvas bounds;
            HeadlessHost measured(nullptr);
            measured.AttachScreenImage(bounds, [] {});
            RedrawAll(drawing, view, reading.get(), measured);
            const BoundsCanvas::Box box = bounds.Extents().value_or(BoundsCanvas::Box{0, 0, 0, 0});
            // Small enough to stay quick; the tool's own bound is larger.
            if (box.right - box.left <= 1024 && box.bottom - box.top <= 1024) {
                width = std::max<int64_t>(box.right - box.left + 16, 1);
                height = std::max<int64_t>(box.bottom - box.top + 16, 1);
                dx = 8 - box.left;
                dy = 8 - box.top;
            }
        }
        Picture picture(format, static_cast<int>(width), static_cast<int>(height), paper);
        std::unique_ptr<PaperCanvas> on_paper;
        Canvas* canvas = &picture.DrawingCanvas();
        if (paper) {
            on_paper = std::make_unique<PaperCanvas>(*canvas);
            canvas = on_paper.get();
        }
        ShiftedCanvas shifted(*canvas, dx, dy);
        HeadlessHost host(nullptr);
        host.AttachScreenImage(shifted, [&picture] { picture.Clear(); });
        RedrawAll(drawing, view, reading.get(), host);
        const Result<QByteArray> bytes = picture.Finish();
        Require(bytes.Ok() && !bytes.Value().isEmpty(), "every picture is written whole");
    } catch (const DrawingRangeError&) {
    }
    return 0;
}
