#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "canvas/canvas_filters.h"
#include "canvas/headless_host.h"
#include "export/output_format.h"
#include "export/picture.h"
#include "macro/drawing_figures.h"
#include "model/result.h"
#include "render/view_transform.h"

// How a picture of a drawing is made: its format, black on white as on paper or white on black,
// drawn as inside a print job or not, the pixels around a fitted picture, and a PNG's device
// pixel ratio.
struct PictureStyle {
    OutputFormat format = OutputFormat::Png;
    bool paper = false;
    bool printing = false;
    int margin = 8;
    double pixel_ratio = 1.0;
    const char* creator = Picture::kToolCreator;  // what a PDF names as the program that made it
    QString title = {};  // an SVG's or PDF's: the drawing's caption line, else its file's name
};

// What a host's screen draws on to reach a picture: black on white for paper, moved by whole
// pixels where the picture starts elsewhere than at the view's origin.
class PictureSurface {
  public:
    PictureSurface(Picture& picture, bool paper, int64_t dx = 0, int64_t dy = 0);
    PictureSurface(const PictureSurface&) = delete;
    PictureSurface& operator=(const PictureSurface&) = delete;
    // From now on the host's screen draws into the picture, and a repaint clears it.
    void AttachTo(HeadlessHost& host);

  private:
    Picture& picture_;
    std::unique_ptr<PaperCanvas> paper_;
    std::unique_ptr<ShiftedCanvas> shifted_;
    Canvas* canvas_;
};

// The whole drawing: everything the figures draw, wherever the scroll bars could reach, in a
// picture sized to it with the margin around, at the view's zoom; or, where a box is given
// (box_width or box_height above 0), at the zoom that fits it into that box. A picture that would
// pass kMaxPictureSide device pixels on a side is refused before anything is drawn, its Failure
// ending with too_large_hint, what the caller's user can do about it. Throws where a redraw at
// the view would.
Result<std::unique_ptr<Picture>> DrawWholeDrawing(const DrawingFigures& figures, const View& view,
                                                  const PictureStyle& style,
                                                  std::string_view too_large_hint,
                                                  int box_width = 0, int box_height = 0);

// That picture at the view's zoom, written whole to path or not at all (WriteOutputFile, a
// regular file only: the window that saves it never waits on a pipe): the picture's width and
// height, or why nothing was written.
struct WrittenPicture {
    int width = 0;
    int height = 0;
    bool in_place_in_closed_folder = false;  // as WrittenFile says
};
Result<WrittenPicture> WriteWholeDrawing(const DrawingFigures& figures, const View& view,
                                         const PictureStyle& style, const std::string& path,
                                         std::string_view too_large_hint);
