#include "app/inspection.h"

#include <QFontMetrics>

#include <algorithm>
#include <climits>
#include <cmath>

#include "diff/comparison.h"
#include "diff/drawn_figures.h"
#include "qt_canvas/drawing_text.h"
#include "qt_canvas/qpainter_canvas.h"
#include "render/float_to_str.h"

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
        selection_ = Selection{std::move(under), 0, where, {}};
    }
    selection_->shown = {selection_->under[selection_->at]};
    return true;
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
        selection_ = Selection{found, 0, {-1, -1}, found};
    }
    return box;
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

std::string Inspection::SelectionText(const DrawingFigures& figures, const Drawing& drawing,
                                      const std::string& file) const {
    const LocatedFigure* figure = Chosen(figures);
    if (figure == nullptr) {
        return {};
    }
    // Files by their own names: the top row has little room.
    std::string said = FileNameOf(file) + ":" + std::to_string(figure->line) + ": ";
    if (figure->placement >= 0) {
        said += PlacementLine(drawing.MacroCalls[static_cast<std::size_t>(figure->placement)]) +
                "; " + FileNameOf(figures.LibraryPath()) + ":" +
                std::to_string(figure->library_line) + ": " + FigureLine(figure->shape);
    } else {
        said += FigureLine(figure->shape);
    }
    if (selection_->under.size() > 1 && selection_->shown.size() == 1) {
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
        // Each placement of the macro once, by its first figure.
        int32_t last = -1;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const int32_t placement = all[i].placement;
            if (placement >= 0 && placement != last &&
                drawing.MacroCalls[static_cast<std::size_t>(placement)].number == number) {
                found_.push_back(i);
                last = placement;
            }
        }
        return found_.size();
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Shape& shape = all[i].shape;
        if (shape.figure == Figure::Text && !shape.text.empty() &&
            DrawingText(shape.text).contains(query, Qt::CaseInsensitive)) {
            found_.push_back(i);
        }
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
    selection_ = Selection{{index}, 0, {-1, -1}, found_};
    return &figures.All()[index];
}

std::string Inspection::FoundText() const {
    return std::to_string(found_at_ + 1) + " of " + std::to_string(found_.size());
}

void Inspection::Measure(UnitPoint from, UnitPoint to) {
    measure_ = std::pair(from, to);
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

std::vector<Shape> Inspection::Overlay(const DrawingFigures& figures) const {
    std::vector<Shape> shapes;
    if (selection_) {
        const auto all = figures.All();
        for (const std::size_t index : selection_->shown) {
            if (index < all.size()) {
                shapes.push_back(all[index].shape);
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
        shapes.push_back(line);
    }
    return shapes;
}

std::string FileNameOf(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

TextCell ScreenTextCell(std::string_view text, int32_t font_height) {
    const QFontMetrics metrics(QPainterCanvas::FontForCellHeight(font_height));
    return {static_cast<double>(metrics.horizontalAdvance(DrawingText(text))),
            static_cast<double>(metrics.height())};
}
