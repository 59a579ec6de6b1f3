#pragma once

#include <QIODevice>
#include <QImage>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "macro/macro_library.h"
#include "model/drawing.h"
#include "recording_canvas.h"
#include "render/view_transform.h"

// The viewer's redraw paths, reached the way the window and the export tool reach them.
class BenchWorld {
  public:
    BenchWorld();
    ~BenchWorld();
    void Start();
    void Stop();

    // Zoom 4 and then the given "+" and "-" steps, scroll 0,0, and the drawing read from its
    // file with this macro library, drawing nothing anywhere: in the window and for the others.
    void Prepare(const std::string& steps, const std::string& drawing, const std::string& library);

    void RedrawInWindow();
    // The drawing opened in the window from its file, as Load opens it, then the prepared view.
    void OpenInWindow(const std::string& drawing);
    // An editor's buffer of the drawing opened: its whole text as the buffer channel carries it,
    // read off the channel and drawn in the window in the file's place.
    void BufferChangeInWindow(const std::string& text, int64_t version);
    // The file opened read again, as after a save, and drawn: one reading and one redraw.
    void ReadAgainInWindow();
    // A Ctrl+wheel notch over the middle of the window's drawing area, in or out: a zoom about
    // the pointer and its one redraw, as the window takes it.
    void WheelNotchInWindow(bool zoom_in);
    // The pointer moved over the window's drawing area: the top row says the place.
    void PointerMoveInWindow(double x, double y);
    void RedrawIntoNothing();
    void RedrawIntoExportImage();
    const QImage& ExportImage() const;
    // Inspecting, on the located figures kept since the load: the figures under a point of the
    // drawing area, as a click finds them, and a find of a text, as one keystroke in the field.
    std::size_t FiguresUnder(double x, double y);
    std::size_t FindInWindow(const std::string& text);
    // Home in the window: the whole drawing fitted and drawn, as the key does it.
    void HomeInWindow();
    // The device calls of one redraw at the current view.
    std::vector<RecordingCanvas::Call> Record();

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// One run of a tool on a drawing, in process and without its start-up, at zoom 4 into a 521x305
// picture: the export tool's PNG, and ombrix-diff's list and overlay PNG of OLD against NEW.
// Each reads its drawings and library as the tool does; returns the PNG's size.
std::size_t ExportPng(const std::string& drawing, const std::string& library);
// The export tool's PDF of a drawing tiled over pages of paper of this name at this scale, and
// its DXF; each returns the file's size.
std::size_t TiledPdf(const std::string& drawing, const std::string& library,
                     const std::string& paper, double units_per_mm);
std::size_t DxfFile(const std::string& drawing, const std::string& library);
std::size_t DiffPng(const std::string& old_drawing, const std::string& new_drawing,
                    const std::string& library);
// ombrix-diff's list alone, as the tool makes it without -o.
std::size_t DiffList(const std::string& old_drawing, const std::string& new_drawing,
                     const std::string& library);

// The overlay of OLD against NEW at zoom 4 in a 521x305 picture, as the viewer's compare mode
// draws it: both read and compared once, then drawn at every Redraw.
class ComparisonRedraw {
  public:
    ComparisonRedraw(const std::string& old_drawing, const std::string& new_drawing,
                     const std::string& library);
    ~ComparisonRedraw();
    void Redraw();

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// The drawing read as the viewer loads it, with one reading of its library; and the same drawing
// and library checked as ombrix-check checks them. Each returns what it found, to be kept.
std::size_t LoadOnly(const std::string& drawing, const std::string& library);
std::size_t CheckOnly(const std::string& drawing, const std::string& library);

// The zoom factor those steps give, as the zoom box shows it.
std::string ZoomFactorAfter(const std::string& steps);
// The PNG as the export tool writes it.
bool WritePng(const QImage& image, QIODevice& device);

// How long the viewer, started on the offscreen platform, took to paint its first frame: from
// the start of the process, and from the start of its main function (after Qt's libraries are
// loaded).
struct FirstFrameTimes {
    std::chrono::duration<double> from_exec;
    std::chrono::duration<double> from_main;
};
std::optional<FirstFrameTimes> StartViewerUntilFirstFrame(const std::string& viewer);

// A second `ombrix DRAWING:LINE` of the drawing a window of this process shows: from the start of
// that process to the line's selection drawn in the window (the sender starts no window). The
// window is made and opens the drawing at the first call.
std::optional<std::chrono::duration<double>> ForwardSearchToWindow(const std::string& viewer,
                                                                   const std::string& drawing,
                                                                   const std::string& library,
                                                                   int line);
// The library window made and every macro of the library read and drawn in its cell; how many.
std::size_t LibraryWindowDrawn(const std::string& library);
