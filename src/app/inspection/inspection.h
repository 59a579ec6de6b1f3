#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/view/text_index.h"
#include "app/view/viewport.h"
#include "macro/drawing_figures.h"
#include "scene/figure_hit.h"

// What the window draws over the picture: the figures highlighted, and those marked more
// strongly among them (the stroke clicked in a placement, the match gone to).
struct OverlayShapes {
    std::vector<Shape> highlighted;
    std::vector<Shape> strong;
    bool Empty() const { return highlighted.empty() && strong.empty(); }
};

// What the person points at in a drawing: the selection (the figures under a click, the one
// chosen among them), a find's matches and the one gone to, and a measurement. It holds indices
// into one reading's figures and drops them, in one place, when that reading is replaced. It
// answers with words for the top row, boxes to bring into view and shapes to draw over the
// picture; it holds no widget and never changes the view.
class Inspection {
  public:
    // Follows the figures to the reading they are of: the drawing read again drops the selection
    // and the matches; another reading of the library drops those it no longer draws. True when
    // something went.
    bool Follow(const DrawingFigures& figures);
    // Drops the selection and the matches: the drawing was read again. True when something went.
    bool Drop();

    // The figures under a pixel of the drawing area; clicks at one place go down through them,
    // the last drawn first. A placed figure selects its placement: every figure it drew, the
    // one clicked marked. False, with the selection gone, where nothing lies.
    bool SelectAt(const DrawingFigures& figures, const View& view, double x, double y,
                  double tolerance, const TextCellMeasure& measure);
    // What a right click selects before its menu opens: as a click does, but the figure chosen
    // stays chosen when it lies under the pixel, so that the menu acts on what shows selected.
    bool SelectForMenuAt(const DrawingFigures& figures, const View& view, double x, double y,
                         double tolerance, const TextCellMeasure& measure);
    // Selects every figure a line of the drawing made; their box, empty when it drew nothing (the
    // selection then stays as it was).
    UnitBox SelectLine(const DrawingFigures& figures, int32_t line);
    // The next or the previous figure in drawing order after the one chosen (from either end when
    // none is), now the selection alone; its box, empty when nothing is drawn.
    UnitBox SelectNext(const DrawingFigures& figures, int step);
    // True when there was a selection.
    bool ClearSelection();
    bool HasSelection() const { return selection_.has_value(); }
    // The figure chosen, or nothing; its box, empty for none.
    const LocatedFigure* Chosen(const DrawingFigures& figures) const;
    UnitBox ChosenBox(const DrawingFigures& figures) const;
    // FILE:LINE and the line as drawn; a placement's figure names the library's line too.
    std::string SelectionText(const DrawingFigures& figures, const Drawing& drawing,
                              const std::string& file) const;

    // The texts holding the query, ignoring case, or the placements of macro N for "#N" (every
    // figure of each): every one highlighted, none gone to yet. The number found.
    std::size_t Find(const DrawingFigures& figures, const Drawing& drawing, const QString& query);
    // The next or the previous match, now the selection; nothing when there is none.
    const LocatedFigure* GoToFound(const DrawingFigures& figures, int step);
    // "3 of 5".
    std::string FoundText() const;
    bool HasMatches() const { return !found_.empty(); }
    void EndFind() {
        found_.clear();
        found_figures_.clear();
        found_at_ = -1;
    }

    // A measurement between two places, in whole drawing units.
    void Measure(UnitPoint from, UnitPoint to);
    // A measurement between two pixels of the area, each end on the nearest figure's point
    // within reach pixels (none for 0), else on the whole unit there.
    void MeasureAt(const DrawingFigures& figures, const Viewport& viewport, UnitPoint from,
                   UnitPoint to, double reach);
    std::string MeasureText() const;
    // True when there was one.
    bool ClearMeasure();
    bool HasMeasure() const { return measure_.has_value(); }

    // The selection's figures and the measurement's line with its ends marked, at this zoom.
    OverlayShapes Overlay(const DrawingFigures& figures, float zoom) const;

  private:
    // The figure chosen among those under the click is shown, with its placement's.
    void ShowChosen(const DrawingFigures& figures);

    struct Selection {
        std::vector<std::size_t> under;     // the figures under the click, the last drawn first
        std::size_t at = 0;                 // the one selected among them
        std::pair<int, int> where{-1, -1};  // the pixel clicked; none for a line or a find
        std::vector<std::size_t> shown;     // the figures highlighted
        std::vector<std::size_t> strong;    // among them, those marked more strongly
    };
    std::optional<Selection> selection_;
    std::vector<std::size_t> found_;  // a figure of each match, gone to in turn
    std::vector<std::vector<std::size_t>> found_figures_;  // every figure of each match
    int found_at_ = -1;
    std::optional<std::pair<UnitPoint, UnitPoint>> measure_;
    // The reading the indices are of.
    uint64_t drawing_identity_ = 0;
    const MacroLibrary* reading_ = nullptr;
    TextIndex texts_;  // what a find searches, made once per reading
};

// The point a figure is drawn through (its text's anchor) nearest to a pixel of the area, within
// reach pixels; nothing when none is.
std::optional<UnitPoint> NearestPoint(std::span<const LocatedFigure> figures,
                                      const Viewport& viewport, UnitPoint pixel, double reach);

// The box a figure shows in at the view, a text by its cell on the screen.
UnitBox ShownBox(const Shape& shape, const View& view);

// A text's cell on the screen, as the window's font measures it there.
TextCell ScreenTextCell(std::string_view text, int32_t font_height);

// A file's own name, without its folder, as the top row names files: it has little room.
std::string FileNameOf(const std::string& file);
