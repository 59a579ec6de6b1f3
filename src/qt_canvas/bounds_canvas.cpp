#include "qt_canvas/bounds_canvas.h"
#include "qt_canvas/drawing_text.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <array>
#include <map>
#include <span>
#include <tuple>
#include <vector>

#include "qt_canvas/qpainter_canvas.h"

namespace {

// Qt paints a thin or flat ellipse with ends that reach beyond its box, by up to a tenth of its
// length, and a sharp triangle with tips beyond its vertices. Such figures, up to this size, are
// measured by painting them.
constexpr int64_t kThinSide = 64;
constexpr int64_t kFlatAspect = 4;
constexpr int64_t kLargestPainted = 4096;

// The pixels a figure of this size really paints, its box's corner at (0, 0): found by painting
// it with the screen's canvas on a scratch image, with room around it that it does not reach.
// Nothing when it paints nothing.
template <typename Draw>
std::optional<BoundsCanvas::Box> PaintedWithin(int64_t width, int64_t height, Draw draw) {
    for (int64_t margin = 32 + std::max(width, height) / 4;; margin *= 2) {
        QImage scratch(static_cast<int>(width + 2 * margin), static_cast<int>(height + 2 * margin),
                       QImage::Format_RGB32);
        scratch.fill(Qt::black);
        QPainter painter(&scratch);
        QPainterCanvas canvas(QPainterCanvas::kScreenDefaults);
        canvas.Attach(&painter);
        canvas.SetPenColor(kWhite);
        canvas.SetBrushColor(kWhite);
        draw(canvas, static_cast<int32_t>(margin));
        canvas.Detach();
        painter.end();
        std::optional<BoundsCanvas::Box> lit;
        for (int y = 0; y < scratch.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
            for (int x = 0; x < scratch.width(); ++x) {
                if ((row[x] & 0xFFFFFFu) == 0) {
                    continue;
                }
                if (!lit) {
                    lit = BoundsCanvas::Box{x, y, x + 1, y + 1};
                }
                lit->left = std::min<int64_t>(lit->left, x);
                lit->top = std::min<int64_t>(lit->top, y);
                lit->right = std::max<int64_t>(lit->right, x + 1);
                lit->bottom = std::max<int64_t>(lit->bottom, y + 1);
            }
        }
        const bool room = !lit || (lit->left > 0 && lit->top > 0 && lit->right < scratch.width() &&
                                   lit->bottom < scratch.height());
        if (room || margin > 4 * kLargestPainted) {
            if (lit) {
                *lit = {lit->left - margin, lit->top - margin, lit->right - margin,
                        lit->bottom - margin};
            }
            return lit;
        }
    }
}

// A polygon lights no pixel more than a pen's width from its points, so the room it is painted
// in starts small and, like PaintedWithin's, doubles while what it lights touches its edge. The
// room holds the whole figure, so Qt paints it exactly as on a larger image.
constexpr int64_t kPolygonRoom = 8;

bool Lit(QRgb pixel) {
    return (pixel & 0xFFFFFFu) != 0;
}

// The box of the lit pixels of a width x height image: whole rows only until the first and last
// lit ones, and within each row between them only the columns that can still widen the box.
// The rows in `first` are looked at before the others, so that a good guess of the sides makes
// the rest short.
std::optional<BoundsCanvas::Box> LitBox(const QRgb* pixels, int64_t width, int64_t height,
                                        std::span<const int64_t> first) {
    const auto row_lit = [&](int64_t row) {
        const QRgb* line = pixels + row * width;
        return std::any_of(line, line + width, Lit);
    };
    int64_t top = 0;
    while (top < height && !row_lit(top)) {
        ++top;
    }
    if (top == height) {
        return std::nullopt;
    }
    int64_t bottom = height;
    while (!row_lit(bottom - 1)) {
        --bottom;
    }
    int64_t left = width;
    int64_t right = 0;
    const auto widen = [&](int64_t row) {
        const QRgb* line = pixels + row * width;
        for (int64_t x = 0; x < left; ++x) {
            if (Lit(line[x])) {
                left = x;
                break;
            }
        }
        for (int64_t x = width; x > right; --x) {
            if (Lit(line[x - 1])) {
                right = x;
                break;
            }
        }
    };
    for (const int64_t row : first) {
        if (row >= top && row < bottom) {
            widen(row);
        }
    }
    for (int64_t row = top; row < bottom; ++row) {
        widen(row);
    }
    return BoundsCanvas::Box{left, top, right, bottom};
}

// The pixels a polygon of this size lights, as PaintedWithin finds them, on a scratch of the
// smallest room that holds them, kept from one polygon to the next. Nothing when it paints
// nothing.
template <typename Draw>
std::optional<BoundsCanvas::Box> PaintedClose(int64_t width, int64_t height,
                                              std::span<const int64_t> first_rows,
                                              std::vector<QRgb>& scratch, const Draw& draw) {
    for (int64_t margin = kPolygonRoom;; margin *= 2) {
        const int64_t wide = width + 2 * margin;
        const int64_t tall = height + 2 * margin;
        scratch.assign(static_cast<std::size_t>(wide * tall), 0xFF000000u);
        QImage image(reinterpret_cast<uchar*>(scratch.data()), static_cast<int>(wide),
                     static_cast<int>(tall), static_cast<qsizetype>(wide * 4),
                     QImage::Format_RGB32);
        {
            QPainter painter(&image);
            QPainterCanvas canvas(QPainterCanvas::kScreenDefaults);
            canvas.Attach(&painter);
            canvas.SetPenColor(kWhite);
            canvas.SetBrushColor(kWhite);
            draw(canvas, static_cast<int32_t>(margin));
            canvas.Detach();
        }
        std::vector<int64_t> rows;
        for (const int64_t row : first_rows) {
            rows.push_back(row + margin);
        }
        std::optional<BoundsCanvas::Box> lit = LitBox(scratch.data(), wide, tall, rows);
        if (!lit) {
            return std::nullopt;
        }
        const bool clear = lit->left > 0 && lit->top > 0 && lit->right < wide && lit->bottom < tall;
        if (clear || margin > 4 * kLargestPainted) {
            return BoundsCanvas::Box{lit->left - margin, lit->top - margin, lit->right - margin,
                                     lit->bottom - margin};
        }
    }
}

}  // namespace

void BoundsCanvas::Add(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    if (!extents_) {
        extents_ = Box{left, top, right, bottom};
        return;
    }
    extents_->left = std::min(extents_->left, left);
    extents_->top = std::min(extents_->top, top);
    extents_->right = std::max(extents_->right, right);
    extents_->bottom = std::max(extents_->bottom, bottom);
}

void BoundsCanvas::LineTo(int32_t x, int32_t y) {
    const DevicePoint from = position_;
    position_ = {x, y};
    Add(std::min(from.x, x), std::min(from.y, y), int64_t{std::max(from.x, x)} + 1,
        int64_t{std::max(from.y, y)} + 1);
}

void BoundsCanvas::AddBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const int64_t left = std::min(x1, x2);
    const int64_t right = std::max(x1, x2);
    const int64_t top = std::min(y1, y2);
    const int64_t bottom = std::max(y1, y2);
    if (right > left && bottom > top) {  // an empty box draws nothing
        Add(left, top, right, bottom);
    }
}

void BoundsCanvas::Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const int64_t left = std::min(x1, x2);
    const int64_t top = std::min(y1, y2);
    const int64_t width = int64_t{std::max(x1, x2)} - left;
    const int64_t height = int64_t{std::max(y1, y2)} - top;
    if (width <= 0 || height <= 0) {
        return;  // an empty box draws nothing
    }
    const int64_t shorter = std::min(width, height);
    const int64_t longer = std::max(width, height);
    if (shorter > kThinSide && longer <= kFlatAspect * shorter) {
        AddBox(x1, y1, x2, y2);
        return;
    }
    if (longer > kLargestPainted) {
        // Too large to paint here: the ends reach out by a tenth of its length at the most.
        const int64_t reach = longer / 8 + 2;
        Add(left - (width == longer ? reach : 0), top - (height == longer ? reach : 0),
            left + width + (width == longer ? reach : 0),
            top + height + (height == longer ? reach : 0));
        return;
    }
    // Painting is the same wherever the figure lies: one measurement serves every place.
    static std::map<std::tuple<int64_t, int64_t, bool>, std::optional<Box>> measured;
    const auto key = std::tuple(width, height, solid_);
    auto found = measured.find(key);
    if (found == measured.end()) {
        const bool solid = solid_;
        found = measured
                    .emplace(key, PaintedWithin(width, height,
                                                [&](Canvas& canvas, int32_t at) {
                                                    canvas.SetBrushStyle(solid ? BrushStyle::Solid
                                                                               : BrushStyle::Clear);
                                                    canvas.Ellipse(
                                                        at, at, at + static_cast<int32_t>(width),
                                                        at + static_cast<int32_t>(height));
                                                }))
                    .first;
    }
    if (const std::optional<Box>& painted = found->second) {
        Add(left + painted->left, top + painted->top, left + painted->right, top + painted->bottom);
    }
}

void BoundsCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    AddBox(x1, y1, x2, y2);
}

// The box of the points, the last row and column included.
BoundsCanvas::Box BoundsCanvas::BoxOfPoints(std::span<const DevicePoint> points) {
    const auto [min_x, max_x] = std::minmax_element(
        points.begin(), points.end(), [](DevicePoint a, DevicePoint b) { return a.x < b.x; });
    const auto [min_y, max_y] = std::minmax_element(
        points.begin(), points.end(), [](DevicePoint a, DevicePoint b) { return a.y < b.y; });
    return {min_x->x, min_y->y, int64_t{max_x->x} + 1, int64_t{max_y->y} + 1};
}

void BoundsCanvas::AddPoints(std::span<const DevicePoint> points) {
    if (!points.empty()) {
        const Box box = BoxOfPoints(points);
        Add(box.left, box.top, box.right, box.bottom);
    }
}

void BoundsCanvas::Polygon(std::span<const DevicePoint> points) {
    if (points.empty()) {
        return;
    }
    const Box hull = BoxOfPoints(points);
    const int64_t left = hull.left;
    const int64_t top = hull.top;
    const int64_t width = hull.right - left;
    const int64_t height = hull.bottom - top;
    if (std::max(width, height) > kLargestPainted) {
        // A tip reaches a pixel beyond its vertex at the most.
        Add(left - 1, top - 1, left + width + 1, top + height + 1);
        return;
    }
    // Painting is the same wherever the figure lies: one measurement serves every place where
    // the same corners stand, as a macro's figures do at a small scale.
    constexpr std::size_t kKeptPolygons = 4096;
    PolygonKey key{solid_, {}};
    key.second.reserve(points.size());
    for (const DevicePoint& p : points) {
        key.second.emplace_back(static_cast<int32_t>(p.x - left), static_cast<int32_t>(p.y - top));
    }
    if (const auto known = polygons_.find(key); known != polygons_.end()) {
        if (const std::optional<Box>& painted = known->second) {
            Add(left + painted->left, top + painted->top, left + painted->right,
                top + painted->bottom);
        }
        return;
    }
    const bool solid = solid_;
    std::vector<DevicePoint> placed(points.size());
    // The rows of the leftmost and rightmost points light the sides, or nearly.
    const auto [min_x, max_x] = std::minmax_element(
        points.begin(), points.end(), [](DevicePoint a, DevicePoint b) { return a.x < b.x; });
    const std::array<int64_t, 2> sides{min_x->y - top, max_x->y - top};
    const std::optional<Box> painted =
        PaintedClose(width, height, sides, scratch_, [&](Canvas& canvas, int32_t at) {
            canvas.SetBrushStyle(solid ? BrushStyle::Solid : BrushStyle::Clear);
            for (std::size_t i = 0; i < points.size(); ++i) {
                placed[i] = {static_cast<int32_t>(points[i].x - left + at),
                             static_cast<int32_t>(points[i].y - top + at)};
            }
            canvas.Polygon(placed);
        });
    if (polygons_.size() == kKeptPolygons) {
        polygons_.clear();
    }
    polygons_.emplace(std::move(key), painted);
    if (painted) {
        Add(left + painted->left, top + painted->top, left + painted->right, top + painted->bottom);
    }
}

void BoundsCanvas::PolyBezier(std::span<const DevicePoint> points) {
    if (points.size() >= 4) {
        AddPoints(points.first(4));  // the curve lies within the hull of its four points
    }
}

void BoundsCanvas::TextOut(int32_t x, int32_t y, std::string_view text) {
    constexpr int32_t kPainted = QPainterCanvas::kDirectRange;  // texts beyond are not painted
    if (text.empty() || x <= -kPainted || x >= kPainted || y <= -kPainted || y >= kPainted) {
        return;
    }
    // A text's extent is the same wherever it stands: measured once per size and text.
    constexpr std::size_t kKeptTexts = 4096;
    auto key = std::pair(font_height_, std::string(text));
    auto found = texts_.find(key);
    if (found == texts_.end()) {
        auto metrics = fonts_.find(font_height_);
        if (metrics == fonts_.end()) {
            metrics = fonts_
                          .emplace(font_height_,
                                   QFontMetrics(QPainterCanvas::FontForCellHeight(font_height_)))
                          .first;
        }
        const QFontMetrics& m = metrics->second;
        const QString shown = DrawingText(text);
        // The cell, and the ink where a glyph reaches out of it.
        const QRect ink = m.boundingRect(shown).translated(0, m.ascent());
        if (texts_.size() == kKeptTexts) {
            texts_.clear();
        }
        found = texts_
                    .emplace(std::move(key),
                             Box{std::min(0, ink.left()), std::min(0, ink.top()),
                                 std::max<int64_t>(m.horizontalAdvance(shown), ink.right() + 1),
                                 std::max<int64_t>(m.height(), ink.bottom() + 1)})
                    .first;
    }
    const Box& cell = found->second;
    Add(x + cell.left, y + cell.top, x + cell.right, y + cell.bottom);
}
