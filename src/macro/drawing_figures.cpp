/*
 * Expands a drawing into the flat list of figures one redraw draws: its primitives first, then
 * each placement's library body, moved by its Placement. Expansion stops for good once the
 * ExpansionBudget is spent. placement_ends_ records where each placement's run ends, so
 * OfPlacement can slice it. KeptFigures reuses one expansion while the drawing identity, the
 * library reading and the path stay the same. UnitBox grows a bounding box over the points of
 * figures.
 */
#include "macro/drawing_figures.h"

#include "macro/macro_placement.h"

#include <algorithm>
#include <atomic>

namespace {

// A process-wide counter that starts past 0, so each construction gets its own nonzero number and
// 0 is left for figures no expansion made.
uint64_t NextExpansion() {
    static std::atomic<uint64_t> last{0};
    return ++last;
}

}  // namespace

DrawingFigures::DrawingFigures(const Drawing& drawing, std::shared_ptr<const MacroLibrary> library,
                               std::string library_path)
    : library_(std::move(library)),
      library_path_(std::move(library_path)),
      drawing_identity_(drawing.identity),
      expansion_(NextExpansion()),
      expanded_(true) {
    // Room for every figure at once: a drawing of many placements grows its list only once.
    std::size_t expanded = 0;
    if (library_ != nullptr) {
        for (const MacroCall& call : drawing.MacroCalls) {
            expanded += library_->Body(call.number).size();
        }
    }
    // The sum counts a body again for each call of it, but the budget never adds more than
    // kMaxExpandedFigures, so the reserve stops there.
    figures_.reserve(drawing.Primitives.size() + std::min(expanded, kMaxExpandedFigures));
    for (std::size_t i = 0; i < drawing.Primitives.size(); ++i) {
        figures_.push_back({ShapeOf(drawing.Primitives[i]),
                            i < drawing.primitive_lines.size() ? drawing.primitive_lines[i] : 0, -1,
                            0});
    }
    primitive_count_ = figures_.size();
    placement_ends_.reserve(drawing.MacroCalls.size());
    ExpansionBudget budget;
    // After the budget runs out, later placements still record an end, so PlacementCount matches
    // the calls and their spans are empty.
    bool budget_left = true;
    for (std::size_t i = 0; i < drawing.MacroCalls.size(); ++i) {
        const MacroCall& call = drawing.MacroCalls[i];
        if (library_ != nullptr && budget_left) {
            const int32_t line =
                i < drawing.placement_lines.size() ? drawing.placement_lines[i] : 0;
            const Placement placement = Placement::Of(call);
            const std::span<const Shape> body = library_->Body(call.number);
            const std::span<const int32_t> body_lines = library_->BodyFileLines(call.number);
            for (std::size_t k = 0; k < body.size(); ++k) {
                if (!budget.TakeFigure()) {
                    budget_left = false;
                    break;
                }
                Shape shape = body[k];
                placement.PlaceMacroPrimitive(shape);
                figures_.push_back({shape, line, static_cast<int32_t>(i), body_lines[k]});
            }
        }
        // Example: with 2 primitives, call 0 whose body has 3 shapes and call 1 naming a missing
        // macro, the ends are {5, 5}.
        placement_ends_.push_back(figures_.size());
    }
}

std::span<const LocatedFigure> DrawingFigures::OfPlacement(std::size_t index) const {
    // Index 0 starts right after the primitives. With ends {5, 5}, OfPlacement(1) is [5, 5), which
    // is empty. index must be below PlacementCount.
    const std::size_t begin = index == 0 ? primitive_count_ : placement_ends_[index - 1];
    return std::span<const LocatedFigure>(figures_).subspan(begin, placement_ends_[index] - begin);
}

const DrawingFigures& KeptFigures::For(const Drawing& drawing,
                                       std::shared_ptr<const MacroLibrary> library,
                                       const std::string& library_path) {
    // A default-constructed DrawingFigures is never expanded_, and a drawing with identity 0 never
    // matches, so either of these always leads to a rebuild.
    if (!figures_.Of(drawing, library.get()) || figures_.LibraryPath() != library_path) {
        figures_ = DrawingFigures(drawing, std::move(library), library_path);
    }
    return figures_;
}

void UnitBox::Add(const UnitBox& other) {
    // The sentinel extremes make an empty box neutral: adding one leaves this box unchanged.
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}

void UnitBox::Add(const Shape& shape) {
    const int32_t points[8] = {shape.x1, shape.y1, shape.x2, shape.y2,
                               shape.x3, shape.y3, shape.x4, shape.y4};
    // drawn is used as a count of coordinate values, taken in x, y pairs. With 4, the points (x1,
    // y1) and (x2, y2) grow the box, and an odd last value is skipped.
    for (int i = 0; i + 1 < CommandDrawing(shape.figure).drawn; i += 2) {
        left = std::min<int64_t>(left, points[i]);
        right = std::max<int64_t>(right, points[i]);
        top = std::min<int64_t>(top, points[i + 1]);
        bottom = std::max<int64_t>(bottom, points[i + 1]);
    }
}
