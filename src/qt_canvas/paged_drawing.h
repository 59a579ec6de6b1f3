#pragma once

#include <QPainter>
#include <QString>
#include <cstddef>

#include "macro/drawing_figures.h"
#include "model/result.h"
#include "qt_canvas/figure_reach.h"
#include "render/page_layout.h"
#include "render/view_transform.h"

// A drawing laid out on pages and painted page by page on any paged Qt device, a PDF writer or
// a printer. The figures are drawn at the device's resolution by the one renderer, so a page at
// 96 dots per inch shows the pixels a PNG export at the same scale shows.
class PagedDrawing {
  public:
    // How far beyond the printable area a tile's crop marks (2 to 7 mm off it) and its label
    // (below the bottom marks' start, 2.5 mm high) reach, in millimetres, with a little to spare.
    static constexpr double kTileMarksMm = 8.0;

    // The pages of these figures: their extent is measured as they draw at the pages' scale,
    // texts by their cells. Throws DrawingRangeError where the scale puts figures out of reach.
    static Result<PagedDrawing> Lay(const DrawingFigures& figures, const PageSetup& setup,
                                    double dots_per_inch);

    const PageSet& Pages() const { return pages_; }
    // Paints one page, its top-left corner at the painter's origin: the drawing within the
    // margins, black on white or as the screen shows it, and a tile's crop marks and label.
    void Paint(QPainter& painter, std::size_t page, bool screen_colours) const;

  private:
    PagedDrawing(const DrawingFigures& figures, double dots_per_inch)
        : figures_(&figures), dots_per_point_(dots_per_inch / 72.0) {}
    void PaintTileMarks(QPainter& painter, const PagePiece& page) const;

    const DrawingFigures* figures_;
    double dots_per_point_;
    PageSet pages_;
    View view_;
    FigureReach reach_;        // at view_
    double drawn_left_ = 0.0;  // the drawing's box at the view, in device dots
    double drawn_top_ = 0.0;
};
