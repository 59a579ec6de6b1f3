/*
 * Drives the viewer's drawing, loading, export, diff and inspection paths for benchmarks, each the
 * way the window or a tool reaches them. BenchWorld keeps one window and a set of hosts in Parts
 * between Start and Stop. Prepare loads a view, drawing and library into both, and each later call
 * redraws or inspects that shared state, so Start must come first and Prepare before anything that
 * reads the drawing. The free functions build their own sources, drawings and ToolImage on each
 * call and return a size or count. Two of them start the viewer as a child process and time it.
 */
#include "bench_api.h"

#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <QWheelEvent>
#include <chrono>
#include <optional>

#include <QFontMetrics>
#include "app/editing/editor_channel.h"
#include "app/form/paint_box.h"
#include "app/form/tfrm_main.h"
#include "app/program/viewer_command_line.h"
#include "app/side_windows/library_window.h"
#include "canvas/headless_host.h"
#include "diff/comparison.h"
#include "diff/comparison_redraw.h"
#include "export/dxf_drawing.h"
#include "macro/macro_library.h"
#include "platform/viewer_dialogs.h"
#include "qt_canvas/drawing_text.h"
#include "qt_canvas/pdf_pages.h"
#include "qt_canvas/png_output.h"
#include "qt_canvas/qpainter_canvas.h"
#include "render/float_to_str.h"
#include "render/view_transform.h"
#include "render/zoom_step.h"
#include "scene/drawing_loader.h"
#include "scene/figure_hit.h"
#include "scene/reading_findings.h"
#include "scene/scene_redraw.h"

namespace {

// Answers every dialog at once without showing anything: file choices come back empty, printing is
// declined, message boxes get kAnswerOk and errors are dropped, so no run waits on a user.
class AnswerOk : public ViewerDialogs {
  public:
    std::optional<QString> ChooseFile(QFileDialog&) override { return std::nullopt; }
    std::optional<QString> ChooseFileToSave(SaveFileDialog&) override { return std::nullopt; }
    bool ConfirmPrint(QPrintDialog&) override { return false; }
    int MessageBox(QWidget*, const QString&, const QString&, int, const QString&) override {
        return kAnswerOk;
    }
    void ShowError(QWidget*, const QString&, const QString&) override {}
};

}  // namespace

// Keeps a result the compiler must not drop.
volatile std::size_t benchmark_sink = 0;

// State shared by every BenchWorld call. Members are built in declaration order and destroyed in
// reverse. So dialogs outlives the window that holds a reference to it, and painter, declared
// after image, is destroyed (which ends its painting) before image goes.
struct BenchWorld::Parts {
    AnswerOk dialogs;
    std::unique_ptr<TfrmMain> window;
    Drawing drawing;
    View view;
    MacroLibrarySource library{""};
    KeptFigures figures;  // as the window keeps them
    HeadlessHost nothing{nullptr};
    HeadlessHost exporter{nullptr};
    QImage image{521, 305, QImage::Format_RGB32};
    QPainter painter;
    QPainterCanvas canvas{QPainterCanvas::kScreenDefaults};
    HeadlessHost recorder_host{nullptr};
    // Collects the device calls of a redraw made through recorder_host; Record returns them.
    RecordingCanvas recorder;
};

BenchWorld::BenchWorld() = default;
BenchWorld::~BenchWorld() = default;

// Must run before any other call, since every method dereferences parts_. The lambdas capture the
// raw Parts pointer, which stays valid until Stop. The exporter's callback blackens the whole
// image and the recorder's empties the recorded calls.
void BenchWorld::Start() {
    parts_ = std::make_unique<Parts>();
    parts_->window = std::make_unique<TfrmMain>(parts_->dialogs);
    parts_->window->show();
    parts_->painter.begin(&parts_->image);
    parts_->canvas.Attach(&parts_->painter);
    Parts* p = parts_.get();
    p->exporter.AttachScreenImage(p->canvas,
                                  [p] { p->painter.fillRect(p->image.rect(), Qt::black); });
    p->recorder_host.AttachScreenImage(p->recorder, [p] { p->recorder.Clear(); });
}

// Destroys the window, hosts and picture together; any further call needs a new Start first.
void BenchWorld::Stop() {
    parts_.reset();
}

namespace {

// Each character of steps is one zoom step from a default View: '+' zooms in and every other
// character zooms out, so "++-" gives two steps in, then one out.
View ViewAfter(const std::string& steps) {
    View view;
    for (const char step : steps) {
        StepZoom(view, step == '+' ? ZoomDirection::In : ZoomDirection::Out, '.');
    }
    return view;
}

}  // namespace

// A drawing that fails to load becomes an empty Drawing rather than an error. The view, drawing
// and library are also assigned to the window's own fields, so window calls and the headless
// redraws below start from the same state.
void BenchWorld::Prepare(const std::string& steps, const std::string& drawing,
                         const std::string& library) {
    Parts& p = *parts_;
    p.view = ViewAfter(steps);
    Result<Drawing> loaded = LoadDrawing(drawing);
    p.drawing = loaded ? std::move(loaded).Value() : Drawing{};
    p.library = MacroLibrarySource(library);
    p.window->view = p.view;
    p.window->drawing = p.drawing;
    p.window->library = p.library;
}

void BenchWorld::RedrawInWindow() {
    parts_->window->Button1Click(nullptr);
    parts_->window->ScreenImage();
}

void BenchWorld::OpenInWindow(const std::string& drawing) {
    TfrmMain& window = *parts_->window;
    // The prepared view is assigned after OpenFile, so whatever view the open left is replaced
    // before RedrawAll draws.
    window.OpenFile(drawing);
    window.view = parts_->view;
    window.RedrawAll();
}

void BenchWorld::BufferChangeInWindow(const std::string& text, int64_t version) {
    // The message goes through a real channel reader: encoded, added, then read back in order. The
    // first Next returns the hello and is discarded; the second is the text message, whose version
    // and text go to the session.
    BufferChannelReader reader;
    reader.Add(EncodeBufferHello("/bench"));
    reader.Add(EncodeBufferText(version, text));
    static_cast<void>(reader.Next());  // the hello
    std::optional<BufferMessage> message = reader.Next();
    parts_->window->Session().ShowBuffer({message->version, std::move(message->text)});
    parts_->window->ScreenImage();
}

void BenchWorld::ReadAgainInWindow() {
    ViewerSession& session = parts_->window->Session();
    // DropBuffer comes before ReadAgain, so the read that follows starts with no editor buffer
    // held by the session.
    session.DropBuffer();
    session.ReadAgain();
    parts_->window->ScreenImage();
}

void BenchWorld::WheelNotchInWindow(bool zoom_in) {
    QWidget* area = parts_->window->pbScreen;
    // (260, 152) is near the centre of 521x305. A vertical angle delta of 120 is one notch in Qt's
    // eighths of a degree, positive for in and negative for out, with Ctrl held.
    const QPointF at(260, 152);
    QWheelEvent wheel(at, area->mapToGlobal(at), QPoint(), QPoint(0, zoom_in ? 120 : -120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(area, &wheel);
    parts_->window->ScreenImage();
}

void BenchWorld::PointerMoveInWindow(double x, double y) {
    QWidget* area = parts_->window->pbScreen;
    const QPointF at(x, y);
    // A move with no button held; unlike the other window calls, no ScreenImage follows.
    QMouseEvent move(QEvent::MouseMove, at, area->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(area, &move);
}

void BenchWorld::RedrawIntoNothing() {
    Parts& p = *parts_;
    // Draws the kept figures through the nothing host, which Start gives no screen image, unlike
    // exporter and recorder_host.
    RedrawAll(p.figures.For(p.drawing, p.library.ReadingFor(p.drawing), p.library.Path()), p.view,
              p.nothing);
}

void BenchWorld::RedrawIntoExportImage() {
    Parts& p = *parts_;
    RedrawAll(p.figures.For(p.drawing, p.library.ReadingFor(p.drawing), p.library.Path()), p.view,
              p.exporter);
    p.canvas.FinishFigures();  // the canvas stays attached from one redraw to the next
}

const QImage& BenchWorld::ExportImage() const {
    return parts_->image;
}

// Hit-tests the same kept figures at (x, y). The lambda measures a text cell for FiguresAt: the
// width is the advance of the text as DrawingText shows it, in the font for that cell height, and
// the height is that font's line height. Only the number of hits is returned.
std::size_t BenchWorld::FiguresUnder(double x, double y) {
    Parts& p = *parts_;
    const DrawingFigures& figures =
        p.figures.For(p.drawing, p.library.ReadingFor(p.drawing), p.library.Path());
    return FiguresAt(figures.All(), p.view, x, y, 4.0,
                     [](std::string_view text, int32_t height) {
                         const QFontMetrics metrics(QPainterCanvas::FontForCellHeight(height));
                         const QString shown = DrawingText(text);
                         return TextCell{static_cast<double>(metrics.horizontalAdvance(shown)),
                                         static_cast<double>(metrics.height())};
                     })
        .size();
}

// Returns the length of the window's status text after the find, not a count of matches.
std::size_t BenchWorld::FindInWindow(const std::string& text) {
    parts_->window->Find(QString::fromStdString(text));
    return static_cast<std::size_t>(parts_->window->StatusText().size());
}

// Triggers the first action whose shortcut is the Home key; if none has that shortcut, only
// ScreenImage runs.
void BenchWorld::HomeInWindow() {
    for (QAction* action : parts_->window->findChildren<QAction*>()) {
        if (action->shortcut() == QKeySequence(Qt::Key_Home)) {
            action->trigger();
            break;
        }
    }
    parts_->window->ScreenImage();
}

// Redraws the drawing itself, not the kept figures, through recorder_host, whose callback from
// Start empties the recorder.
std::vector<RecordingCanvas::Call> BenchWorld::Record() {
    Parts& p = *parts_;
    RedrawAll(p.drawing, p.view, p.library.ReadingFor(p.drawing).get(), p.recorder_host);
    return p.recorder.Calls();
}

std::string ZoomFactorAfter(const std::string& steps) {
    // Formats only the Zoom field of the view the steps give; for example "+" gives the factor one
    // step in from the default view.
    return FloatToStr(static_cast<double>(ViewAfter(steps).Zoom), '.');
}

bool WritePng(const QImage& image, QIODevice& device) {
    return WriteExactPng(image, device);
}

namespace {

// A 521x305 image with a headless window that paints on it, as the export tool makes one.
struct ToolImage {
    QImage image{521, 305, QImage::Format_RGB32};
    // Declared after image, so it starts painting on an image that already exists and is destroyed
    // before it.
    QPainter painter{&image};
    QPainterCanvas canvas{QPainterCanvas::kScreenDefaults};
    HeadlessHost host{nullptr};

    ToolImage() {
        canvas.Attach(&painter);
        host.AttachScreenImage(canvas, [this] { image.fill(Qt::black); });
    }
    // Detaches the canvas and ends the painter before the image is read, then writes the PNG into
    // an in-memory buffer and returns its byte count. The ToolImage is left without an active
    // painter.
    std::size_t Png() {
        canvas.Detach();
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        WriteExactPng(image, buffer);
        return static_cast<std::size_t>(bytes.size());
    }
};

}  // namespace

// Reads the library and drawing on each call, draws them at the default View into a fresh
// ToolImage and returns the PNG's size in bytes.
std::size_t ExportPng(const std::string& drawing, const std::string& library) {
    MacroLibrarySource source(library);
    Result<Drawing> loaded = LoadDrawing(drawing);
    ToolImage picture;
    RedrawAll(loaded.Value(), View{}, source.ReadingFor(loaded.Value()).get(), picture.host);
    return picture.Png();
}

std::size_t TiledPdf(const std::string& drawing, const std::string& library,
                     const std::string& paper, double units_per_mm) {
    MacroLibrarySource source(library);
    Result<Drawing> loaded = LoadDrawing(drawing);
    // Gives the loaded drawing a new identity before its figures are built from it.
    loaded.Value().identity = NewDrawingIdentity();
    const DrawingFigures figures(loaded.Value(), source.ReadingFor(loaded.Value()), library);
    PageSetup setup;
    // The paper is looked up by name, and the figures are laid out tiled at units_per_mm and
    // kPageDotsPerInch.
    setup.paper = PaperOfName(paper).Value();
    setup.placement = PagePlacement::Tiled;
    setup.units_per_mm = units_per_mm;
    const Result<PagedDrawing> paged = PagedDrawing::Lay(figures, setup, kPageDotsPerInch);
    // The single PagedDrawing is passed as a span of length one; the result is the PDF's byte
    // count.
    const Result<QByteArray> pdf = PdfOfPages(std::span(&paged.Value(), 1), false,
                                              QStringLiteral("stress"), QStringLiteral("bench"));
    return static_cast<std::size_t>(pdf.Value().size());
}

std::size_t DxfFile(const std::string& drawing, const std::string& library) {
    MacroLibrarySource source(library);
    Result<Drawing> loaded = LoadDrawing(drawing);
    return DxfOfDrawing(loaded.Value(), source.ReadingFor(loaded.Value()).get())
        .Value()
        .bytes.size();
}

namespace {

// ombrix-diff's work before its picture: both sides read, compared and told line by line.
struct DiffListed {
    MacroLibrarySource source;  // one library for both sides, as the tool reads it once
    // The comparison's figures point into both sides' drawings: they live as long as it does.
    Result<ComparedDrawing> old_side;
    Result<ComparedDrawing> new_side;
    std::optional<Comparison> comparison;
    std::size_t changes = 0;

    // Member order matters here: source is built before the two sides that read with it.
    // comparison and changes are set in the body, once both sides exist.
    DiffListed(const std::string& old_drawing, const std::string& new_drawing,
               const std::string& library)
        : source(library),
          old_side(LoadComparedDrawing(old_drawing, old_drawing, source,
                                       LineReader::Accept::RegularFiles)),
          new_side(LoadComparedDrawing(new_drawing, new_drawing, source,
                                       LineReader::Accept::RegularFiles)) {
        comparison = CompareDrawings(old_side.Value(), new_side.Value());
        // Only the number of described changes is kept.
        changes = DescribeChanges(*comparison, old_side.Value(), new_side.Value()).size();
    }
};

}  // namespace

std::size_t DiffPng(const std::string& old_drawing, const std::string& new_drawing,
                    const std::string& library) {
    const DiffListed listed(old_drawing, new_drawing, library);
    // The listing's count goes to the sink, then the overlay is drawn at the default View into a
    // fresh ToolImage.
    benchmark_sink = listed.changes;
    ToolImage picture;
    RedrawComparison(*listed.comparison, View{}, picture.host, ComparisonColors{});
    return picture.Png();
}

std::size_t DiffList(const std::string& old_drawing, const std::string& new_drawing,
                     const std::string& library) {
    // The same load, comparison and description as DiffPng, with no picture drawn.
    return DiffListed(old_drawing, new_drawing, library).changes;
}

// Each side gets its own source built from the same library path, unlike DiffListed's single
// shared one.
struct ComparisonRedraw::Parts {
    MacroLibrarySource old_source;
    MacroLibrarySource new_source;
    std::optional<Comparison> comparison;
    ToolImage picture;
};

ComparisonRedraw::ComparisonRedraw(const std::string& old_drawing, const std::string& new_drawing,
                                   const std::string& library)
    : parts_(new Parts{MacroLibrarySource(library), MacroLibrarySource(library), {}, {}}) {
    const Result<ComparedDrawing> old_side = LoadComparedDrawing(
        old_drawing, old_drawing, parts_->old_source, LineReader::Accept::RegularFiles);
    const Result<ComparedDrawing> new_side = LoadComparedDrawing(
        new_drawing, new_drawing, parts_->new_source, LineReader::Accept::RegularFiles);
    // Only the comparison is kept, so each Redraw repeats the drawing and nothing else.
    parts_->comparison = CompareDrawings(old_side.Value(), new_side.Value());
}

ComparisonRedraw::~ComparisonRedraw() = default;

void ComparisonRedraw::Redraw() {
    // Every call draws into the same ToolImage host at the default View; that host's callback
    // fills the image black.
    RedrawComparison(*parts_->comparison, View{}, parts_->picture.host, ComparisonColors{});
}

std::size_t LoadOnly(const std::string& drawing, const std::string& library) {
    Result<Drawing> loaded = LoadDrawing(drawing);
    MacroLibrarySource source(library);
    const std::shared_ptr<const MacroLibrary> reading = source.ReadingFor(loaded.Value());
    // The number of primitives plus one for a non-null reading, so the result depends on both
    // loads: 120 primitives with a library read gives 121.
    return loaded.Value().Primitives.size() + (reading ? 1 : 0);
}

std::size_t CheckOnly(const std::string& drawing, const std::string& library) {
    const CheckedLibrary checked_library(library);
    const Result<std::vector<Finding>> found = CheckDrawing(drawing, checked_library);
    // Adds the drawing's findings to those the library check made on its own.
    return found.Value().size() + checked_library.Findings().size();
}

// Starts the viewer on the offscreen platform with the quit-after-first-frame variable set. It
// then reads the viewer's standard error until a complete line holding "first frame " has arrived.
std::optional<FirstFrameTimes> StartViewerUntilFirstFrame(const std::string& viewer) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("OMBRIX_QUIT_AFTER_FIRST_FRAME", "1");
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setReadChannel(QProcess::StandardError);
    // The clock starts just before the process does, so from_exec includes process start-up.
    const auto started = std::chrono::steady_clock::now();
    process.start(QString::fromStdString(viewer), {});
    QByteArray said;
    // Each wait ends after 5 s with nothing new to read, or when the process ends. Leaving the
    // loop kills the viewer and returns nullopt.
    while (process.waitForReadyRead(5000)) {
        said += process.readAllStandardError();
        const qsizetype at = said.indexOf("first frame ");
        // The line counts only once its newline has arrived, so a number split across two reads is
        // never parsed half-read.
        if (at >= 0 && said.indexOf('\n', at) > at) {
            const auto painted = std::chrono::steady_clock::now();
            // The paint time is taken before waiting up to 5 s for the viewer to exit.
            process.waitForFinished(5000);
            // 12 is the length of "first frame ", and the next space-separated token is read as
            // milliseconds. For example "first frame 83.5 ms" gives 83.5, so from_main is 0.0835
            // s. A token that does not parse gives 0.
            const double ms = said.mid(at + 12).split(' ').value(0).toDouble();
            return FirstFrameTimes{painted - started, std::chrono::duration<double>(ms / 1000.0)};
        }
    }
    process.kill();
    process.waitForFinished(5000);
    return std::nullopt;
}

std::optional<std::chrono::duration<double>> ForwardSearchToWindow(const std::string& viewer,
                                                                   const std::string& drawing,
                                                                   const std::string& library,
                                                                   int line) {
    // The dialogs and window are static. The window is made and opens the drawing only on the
    // first call, and later calls reuse it whatever drawing or library they pass.
    static AnswerOk dialogs;
    static TfrmMain* window = nullptr;
    if (window == nullptr) {
        window = new TfrmMain(dialogs, library);
        // Gone with the application, as a window must be.
        qAddPostRoutine([] { delete std::exchange(window, nullptr); });
        ServeForwardSearch(*window);
        window->show();
        window->OpenFile(drawing);
    }
    // Called with an empty value before each run, because the first wait ends on the status text,
    // which a previous call for the same line would already match.
    window->Say({});
    const QString selected =
        QString::fromStdString(FileNameOf(drawing)) + ":" + QString::number(line) + ":";
    QProcess sender;
    const auto started = std::chrono::steady_clock::now();
    // The sender gets one argument, the drawing path and line joined by a colon, such as
    // drawing:12.
    sender.start(QString::fromStdString(viewer),
                 {QString::fromStdString(drawing) + ":" + QString::number(line)});
    // The window answers in this process's event loop, the selection drawn before the answer.
    // The loop sleeps until an event comes: a loop that spins would take the processor from the
    // sender it waits for.
    bool late = false;
    // A 10 s single-shot timer sets late, and both waits end on it. Without it, processEvents
    // would keep sleeping until some other event came.
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&late] { late = true; });
    limit.start(10000);
    while (!window->StatusText().startsWith(selected) && !late) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // The measured time ends here, when the status matches, not when the sender exits.
    const auto drawn = std::chrono::steady_clock::now();
    // The answer leaves the window in its event loop: the sender ends once it has it.
    while (sender.state() != QProcess::NotRunning && !late) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // On timeout the sender is killed and waited for up to 5 s, and nullopt is returned.
    if (late) {
        sender.kill();
        sender.waitForFinished(5000);
        return std::nullopt;
    }
    return drawn - started;
}

// Builds the library window under a throwaway parent widget. Its callbacks are a reading provider
// from the source, one that answers 0 and one that does nothing. After Refresh, the number of
// entries Shown returns is the result.
std::size_t LibraryWindowDrawn(const std::string& library) {
    QWidget viewer;
    MacroLibrarySource source(library);
    LibraryWindow window(
        viewer, library,
        {[&source] { return source.Reading(); }, [](int32_t) { return 0; }, [](int32_t) {}});
    window.Refresh();
    return static_cast<std::size_t>(window.Shown().size());
}
