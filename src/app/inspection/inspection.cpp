#include "app/inspection/inspection.h"

#include <QFontMetrics>

#include <algorithm>
#include <climits>
#include <cmath>

#include "diff/comparison.h"
#include "diff/drawn_figures.h"
#include "qt_canvas/drawing_text.h"
#include "qt_canvas/qpainter_canvas.h"
#include "render/float_to_str.h"

namespace {

// Every figure a placement drew, in drawing order.
std::vector<std::size_t> FiguresOf(const DrawingFigures& figures, int32_t placement) {
    std::vector<std::size_t> drew;
    const auto all = figures.All();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].placement == placement) {
            drew.push_back(i);
        }
    }
    return drew;
}

}  // namespace

bool Inspection::Follow(const DrawingFigures& figures) {
    if (figures.DrawingIdentity() != drawing_identity_) {
        drawing_identity_ = figures.DrawingIdentity();
        reading_ = figures.Reading();
        return Drop();  // another reading of the file: its figures are others
    }
    if (figures.Reading() == reading_) {
        return false;
    }
    // Another reading of the library: the drawing's own figures keep their places, and a placed
    // figure is still held where the placements still draw it.
    reading_ = figures.Reading();
    const std::size_t count = figures.All().size();
    const auto gone = [count](std::size_t index) { return index >= count; };
    bool went = false;
    if (selection_ && (std::ranges::any_of(selection_->under, gone) ||
                       std::ranges::any_of(selection_->shown, gone))) {
        selection_.reset();
        went = true;
    }
    if (std::ranges::any_of(found_, gone)) {
        EndFind();
        went = true;
    }
    return went;
}

bool Inspection::Drop() {
    const bool held = selection_.has_value() || !found_.empty();
    selection_.reset();
    EndFind();
    return held;
}

bool Inspection::SelectAt(const DrawingFigures& figures, const View& view, double x, double y,
                          double tolerance, const TextCellMeasure& measure) {
    Follow(figures);
    const std::pair<int, int> where{static_cast<int>(std::lround(x)),
                                    static_cast<int>(std::lround(y))};
    if (selection_ && selection_->where == where && !selection_->under.empty()) {
        selection_->at = (selection_->at + 1) % selection_->under.size();
    } else {
        std::vector<std::size_t> under = FiguresAt(figures.All(), view, x, y, tolerance, measure);
        if (under.empty()) {
            selection_.reset();
            return false;
        }
        selection_ = Selection{std::move(under), 0, where, {}, {}};
    }
    ShowChosen(figures);
    return true;
}

bool Inspection::SelectForMenuAt(const DrawingFigures& figures, const View& view, double x,
                                 double y, double tolerance, const TextCellMeasure& measure) {
    Follow(figures);
    std::vector<std::size_t> under = FiguresAt(figures.All(), view, x, y, tolerance, measure);
    if (const LocatedFigure* chosen = Chosen(figures)) {
        const auto index = static_cast<std::size_t>(chosen - figures.All().data());
        if (std::find(under.begin(), under.end(), index) != under.end()) {
            return true;
        }
    }
    if (under.empty()) {
        selection_.reset();
        return false;
    }
    const std::pair<int, int> where{static_cast<int>(std::lround(x)),
                                    static_cast<int>(std::lround(y))};
    selection_ = Selection{std::move(under), 0, where, {}, {}};
    ShowChosen(figures);
    return true;
}

void Inspection::ShowChosen(const DrawingFigures& figures) {
    const std::size_t chosen = selection_->under[selection_->at];
    const int32_t placement = figures.All()[chosen].placement;
    selection_->shown = placement < 0 ? std::vector{chosen} : FiguresOf(figures, placement);
    selection_->strong = {chosen};
}

UnitBox Inspection::SelectLine(const DrawingFigures& figures, int32_t line) {
    Follow(figures);
    std::vector<std::size_t> found;
    UnitBox box;
    const auto all = figures.All();
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i].line == line && all[i].shape.figure != Figure::Nothing) {
            found.push_back(i);
            box.Add(all[i].shape);
        }
    }
    if (!found.empty()) {
        selection_ = Selection{found, 0, {-1, -1}, found, {}};
    }
    return box;
}

UnitBox Inspection::SelectNext(const DrawingFigures& figures, int step) {
    Follow(figures);
    const auto all = figures.All();
    const std::size_t count = all.size();
    const bool forward = step > 0;
    std::size_t at = forward ? count - 1 : 0;
    if (const LocatedFigure* chosen = Chosen(figures)) {
        at = static_cast<std::size_t>(chosen - all.data());
    }
    for (std::size_t tried = 0; tried < count; ++tried) {
        at = forward ? (at + 1) % count : (at + count - 1) % count;
        if (all[at].shape.figure != Figure::Nothing) {
            selection_ = Selection{{at}, 0, {-1, -1}, {at}, {}};
            return ChosenBox(figures);
        }
    }
    return {};
}

bool Inspection::ClearSelection() {
    const bool held = selection_.has_value();
    selection_.reset();
    return held;
}

const LocatedFigure* Inspection::Chosen(const DrawingFigures& figures) const {
    if (!selection_ || selection_->at >= selection_->under.size()) {
        return nullptr;
    }
    const std::size_t index = selection_->under[selection_->at];
    return index < figures.All().size() ? &figures.All()[index] : nullptr;
}

UnitBox Inspection::ChosenBox(const DrawingFigures& figures) const {
    UnitBox box;
    if (const LocatedFigure* figure = Chosen(figures)) {
        box.Add(figure->shape);
    }
    return box;
}

std::string Inspection::SelectionText(const DrawingFigures& figures, const Drawing& drawing,
                                      const std::string& file) const {
    const LocatedFigure* figure = Chosen(figures);
    if (figure == nullptr) {
        return {};
    }
    // Files by their own names: the top row has little room.
    std::string said = FileNameOf(file) + ":" + std::to_string(figure->line) + ": ";
    if (figure->placement >= 0) {
        // The placement, the macro by its header, and the library's line as it reads there: the
        // placed coordinates are the drawing's, not the line's.
        const MacroCall& call = drawing.MacroCalls[static_cast<std::size_t>(figure->placement)];
        said += PlacementLine(call);
        std::string written;
        if (const MacroLibrary* library = figures.Reading()) {
            said += " " + std::string(library->HeaderText(call.number));
            const auto lines = library->BodyFileLines(call.number);
            const auto shapes = library->Body(call.number);
            // The body's lines ascend, as the file gives them: a block of many thousand lines
            // is not walked at every selection.
            const auto line = std::lower_bound(lines.begin(), lines.end(), figure->library_line);
            const auto index = static_cast<std::size_t>(line - lines.begin());
            if (line != lines.end() && *line == figure->library_line && index < shapes.size()) {
                written = FigureLine(shapes[index]) + ", placed ";
            }
        }
        said += "; " + FileNameOf(figures.LibraryPath()) + ":" +
                std::to_string(figure->library_line) + ": " + written + FigureLine(figure->shape);
    } else {
        said += FigureLine(figure->shape);
    }
    if (selection_->under.size() > 1 && selection_->where != std::pair(-1, -1)) {
        said += " (" + std::to_string(selection_->at + 1) + " of " +
                std::to_string(selection_->under.size()) + " here)";
    }
    return said;
}

std::size_t Inspection::Find(const DrawingFigures& figures, const Drawing& drawing,
                             const QString& query) {
    Follow(figures);
    EndFind();
    if (query.isEmpty()) {
        return 0;
    }
    const auto all = figures.All();
    if (query.startsWith('#')) {
        bool number_ok = false;
        const int32_t number = query.mid(1).toInt(&number_ok);
        if (!number_ok) {
            return 0;
        }
        // Each placement of the macro once, by its first figure, with every figure it drew.
        int32_t last = -1;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const int32_t placement = all[i].placement;
            if (placement >= 0 && placement != last &&
                drawing.MacroCalls[static_cast<std::size_t>(placement)].number == number) {
                found_.push_back(i);
                found_figures_.push_back(FiguresOf(figures, placement));
                last = placement;
            }
        }
        return found_.size();
    }
    for (const std::size_t i : texts_.Matching(figures, query)) {
        found_.push_back(i);
        found_figures_.push_back({i});
    }
    return found_.size();
}

const LocatedFigure* Inspection::GoToFound(const DrawingFigures& figures, int step) {
    Follow(figures);
    if (found_.empty() || found_.back() >= figures.All().size()) {
        return nullptr;
    }
    const int count = static_cast<int>(found_.size());
    found_at_ =
        found_at_ < 0 ? (step > 0 ? 0 : count - 1) : ((found_at_ + step) % count + count) % count;
    const std::size_t index = found_[static_cast<std::size_t>(found_at_)];
    // Every match shows; the one gone to is the selection.
    std::vector<std::size_t> shown;
    for (const std::vector<std::size_t>& match : found_figures_) {
        shown.insert(shown.end(), match.begin(), match.end());
    }
    selection_ = Selection{{index},
                           0,
                           {-1, -1},
                           std::move(shown),
                           found_figures_[static_cast<std::size_t>(found_at_)]};
    return &figures.All()[index];
}

std::string Inspection::FoundText() const {
    return std::to_string(found_at_ + 1) + " of " + std::to_string(found_.size());
}

void Inspection::Measure(UnitPoint from, UnitPoint to) {
    measure_ = std::pair(from, to);
}

void Inspection::MeasureAt(const DrawingFigures& figures, const Viewport& viewport, UnitPoint from,
                           UnitPoint to, double reach) {
    const auto end = [&](UnitPoint pixel) {
        return NearestPoint(figures.All(), viewport, pixel, reach)
            .value_or(viewport.WholeUnitAt(pixel.x, pixel.y));
    };
    Measure(end(from), end(to));
}

std::string Inspection::MeasureText() const {
    if (!measure_) {
        return {};
    }
    const double dx = measure_->second.x - measure_->first.x;
    const double dy = measure_->second.y - measure_->first.y;
    return "dx " + FloatToStr(dx, '.') + ", dy " + FloatToStr(dy, '.') + ", length " +
           FloatToStr(std::round(std::hypot(dx, dy) * 100.0) / 100.0, '.');
}

bool Inspection::ClearMeasure() {
    const bool held = measure_.has_value();
    measure_.reset();
    return held;
}

OverlayShapes Inspection::Overlay(const DrawingFigures& figures, float zoom) const {
    OverlayShapes shapes;
    // One figure alone is highlighted; among many, the one that matters is marked.
    if (selection_) {
        const auto all = figures.All();
        const bool marked = selection_->shown.size() > 1;
        for (const std::size_t index : selection_->shown) {
            const bool strong =
                marked && std::ranges::find(selection_->strong, index) != selection_->strong.end();
            if (index < all.size()) {
                (strong ? shapes.strong : shapes.highlighted).push_back(all[index].shape);
            }
        }
    }
    if (measure_) {
        // A measurement far out at a tiny zoom may leave the drawing's range: it is held at its
        // edge rather than wrapped.
        const auto unit = [](double value) {
            return static_cast<int32_t>(std::clamp(value, double{INT32_MIN}, double{INT32_MAX}));
        };
        Shape line;
        line.figure = Figure::Line;
        line.x1 = unit(measure_->first.x);
        line.y1 = unit(measure_->first.y);
        line.x2 = unit(measure_->second.x);
        line.y2 = unit(measure_->second.y);
        shapes.highlighted.push_back(line);
        // Each end in a small square of about four pixels each way, at least a unit.
        const double half = std::max(1.0, std::round(PixelMapping(zoom).Units(4.0)));
        for (const UnitPoint end : {measure_->first, measure_->second}) {
            Shape mark;
            mark.figure = Figure::EmptyRectangle;
            mark.x1 = unit(end.x - half);
            mark.y1 = unit(end.y - half);
            mark.x2 = unit(end.x + half);
            mark.y2 = unit(end.y + half);
            shapes.strong.push_back(mark);
        }
    }
    return shapes;
}

std::string FileNameOf(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

std::optional<UnitPoint> NearestPoint(std::span<const LocatedFigure> figures,
                                      const Viewport& viewport, UnitPoint pixel, double reach) {
    std::optional<UnitPoint> nearest;
    if (!(reach > 0.0)) {
        return nearest;
    }
    double best = reach;
    for (const LocatedFigure& figure : figures) {
        const Shape& s = figure.shape;
        const int32_t points[8] = {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4};
        const int drawn = s.figure == Figure::Text ? 2 : CommandDrawing(s.figure).drawn;
        for (int i = 0; i + 1 < drawn && i + 1 < 8; i += 2) {
            const UnitPoint unit{static_cast<double>(points[i]),
                                 static_cast<double>(points[i + 1])};
            const UnitPoint at = viewport.PixelOf(unit);
            const double distance = std::hypot(at.x - pixel.x, at.y - pixel.y);
            if (distance <= best) {
                best = distance;
                nearest = unit;
            }
        }
    }
    return nearest;
}

UnitBox ShownBox(const Shape& shape, const View& view) {
    UnitBox box;
    box.Add(shape);
    if (shape.figure == Figure::Text && !shape.text.empty() && view.Zoom > 0.0f) {
        try {
            const TextCell cell =
                ScreenTextCell(shape.text, ScaleExactly(kTextCellUnits, view.Zoom));
            const PixelMapping mapping(view);
            box.right = box.left + static_cast<int64_t>(std::ceil(mapping.Units(cell.width)));
            box.bottom = box.top + static_cast<int64_t>(std::ceil(mapping.Units(cell.height)));
        } catch (const DrawingRangeError&) {
            // No font at this zoom: the text's point stands for it.
        }
    }
    return box;
}

TextCell ScreenTextCell(std::string_view text, int32_t font_height) {
    const QFontMetrics metrics(QPainterCanvas::FontForCellHeight(font_height));
    return {static_cast<double>(metrics.horizontalAdvance(DrawingText(text))),
            static_cast<double>(metrics.height())};
}
