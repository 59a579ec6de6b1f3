#include "qt_canvas/figure_reach.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "qt_canvas/qpainter_canvas.h"
#include "render/primitive_renderer.h"

namespace {

// Takes one figure's calls and keeps the box of every point they draw through.
class ReachCanvas : public Canvas {
  public:
    // The box of the calls since the last Take; nothing when they draw nothing.
    std::optional<PixelBox> Take() {
        std::optional<PixelBox> taken;
        if (box_.left <= box_.right) {
            taken = box_;
        }
        box_ = kNothing;
        return taken;
    }

    void SetPenColor(Color) override {}
    void SetPenStyle(PenStyle) override {}
    void SetBrushColor(Color) override {}
    void SetBrushStyle(BrushStyle) override {}
    void SetFontColor(Color) override {}
    void SetFontHeight(int32_t height) override { font_height_ = height; }
    void MoveTo(int32_t x, int32_t y) override { position_ = {x, y}; }
    void LineTo(int32_t x, int32_t y) override {
        Add(position_);
        Add({x, y});
        position_ = {x, y};
    }
    void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override {
        Add({x1, y1});
        Add({x2, y2});
    }
    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override {
        Add({x1, y1});
        Add({x2, y2});
    }
    void Polygon(std::span<const DevicePoint> points) override {
        for (const DevicePoint& point : points) {
            Add(point);
        }
    }
    void PolyBezier(std::span<const DevicePoint> points) override { Polygon(points); }
    void TextOut(int32_t x, int32_t y, std::string_view text) override {
        if (text.empty()) {
            return;
        }
        const PixelBox bound = QPainterCanvas::TextBound(x, y, text.size(), font_height_);
        box_.left = std::min(box_.left, bound.left);
        box_.top = std::min(box_.top, bound.top);
        box_.right = std::max(box_.right, bound.right);
        box_.bottom = std::max(box_.bottom, bound.bottom);
    }

  private:
    static constexpr PixelBox kNothing{
        std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::max(),
        std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::min()};
    void Add(DevicePoint point) {
        box_.left = std::min<int64_t>(box_.left, point.x);
        box_.top = std::min<int64_t>(box_.top, point.y);
        box_.right = std::max<int64_t>(box_.right, point.x);
        box_.bottom = std::max<int64_t>(box_.bottom, point.y);
    }

    PixelBox box_ = kNothing;
    DevicePoint position_{0, 0};
    int32_t font_height_ = 0;
};

}  // namespace

FigureReach::FigureReach(const DrawingFigures& figures, const View& view) {
    ReachCanvas reach;
    const ShapeDrawer drawer(view, reach, reach, false);
    const std::span<const LocatedFigure> all = figures.All();
    reaches_.reserve(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        drawer.DrawPrimitive(all[i].shape);
        if (const std::optional<PixelBox> box = reach.Take()) {
            reaches_.push_back({static_cast<uint32_t>(i), *box});
        }
    }
}

std::vector<uint32_t> FigureReach::Reaching(const QPainterCanvas& canvas, int64_t dx,
                                            int64_t dy) const {
    std::vector<uint32_t> reaching;
    for (const Reach& reach : reaches_) {
        if (canvas.Reaches({reach.box.left + dx, reach.box.top + dy, reach.box.right + dx,
                            reach.box.bottom + dy})) {
            reaching.push_back(reach.figure);
        }
    }
    return reaching;
}
