#include "qt_canvas/bounds_canvas.h"
#include "qt_canvas/drawing_text.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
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
// The scratch image for a figure, all black: the kept one, grown where it is too small. A fresh
// image for each figure cost more in new memory pages than the painting does.
QImage& ScratchImage(int width, int height, QImage& kept) {
    if (kept.width() < width || kept.height() < height) {
        kept = QImage(std::max(kept.width(), width), std::max(kept.height(), height),
                      QImage::Format_RGB32);
        kept.fill(Qt::black);
    }
    return kept;
}

// The box of the lit pixels within the first width x height pixels of an image that is black
// elsewhere there; nothing when none is lit. The image has no alpha: a pixel is black or lit.
// Rows all black at the top and bottom are passed over by one comparison each; between them a
// row is read only where it could widen the box found so far.
std::optional<BoundsCanvas::Box> LitBox(const QImage& image, int width, int height) {
    const std::vector<QRgb> black(static_cast<std::size_t>(width), qRgb(0, 0, 0));
    const std::size_t row_bytes = black.size() * sizeof(QRgb);
    const auto row = [&image](int y) {
        return reinterpret_cast<const QRgb*>(image.constScanLine(y));
    };
    const auto lit_row = [&](int y) { return std::memcmp(row(y), black.data(), row_bytes) != 0; };
    int top = 0;
    while (top < height && !lit_row(top)) {
        ++top;
    }
    if (top == height) {
        return std::nullopt;
    }
    int bottom = height - 1;
    while (bottom > top && !lit_row(bottom)) {
        --bottom;
    }
    int left = width;
    int right = -1;
    // Whether the pixels from begin up to end are all black, by one comparison.
    const auto black_run = [&black](const QRgb* pixels, int begin, int end) {
        return begin >= end ||
               std::memcmp(pixels + begin, black.data(),
                           static_cast<std::size_t>(end - begin) * sizeof(QRgb)) == 0;
    };
    for (int y = top; y <= bottom; ++y) {
        const QRgb* pixels = row(y);
        if (!black_run(pixels, 0, left)) {
            for (int x = 0; x < left; ++x) {
                if ((pixels[x] & 0xFFFFFFu) != 0) {
                    left = x;
                    break;
                }
            }
        }
        if (!black_run(pixels, right + 1, width)) {
            for (int x = width - 1; x > right; --x) {
                if ((pixels[x] & 0xFFFFFFu) != 0) {
                    right = x;
                    break;
                }
            }
        }
    }
    return BoundsCanvas::Box{left, top, right + 1, bottom + 1};
}

// A polygon lights no pixel more than a pen's width from its points, so the room it is painted
// in starts small; like any figure's, it doubles while what it lights touches its edge.
constexpr int64_t kPolygonRoom = 8;

// The room around a figure, from which painting starts: a thin ellipse's ends reach out by up
// to a tenth of its length.
int64_t EllipseRoom(int64_t width, int64_t height) {
    return 32 + std::max(width, height) / 4;
}

template <typename Draw>
std::optional<BoundsCanvas::Box> PaintedWithin(QImage& kept, int64_t width, int64_t height,
                                               int64_t first_margin, Draw draw) {
    for (int64_t margin = first_margin;; margin *= 2) {
        const int scratch_width = static_cast<int>(width + 2 * margin);
        const int scratch_height = static_cast<int>(height + 2 * margin);
        QImage& scratch = ScratchImage(scratch_width, scratch_height, kept);
        QPainter painter(&scratch);
        // The figure lies well within the area, so a larger kept image paints it alike.
        painter.setClipRect(QRect(0, 0, scratch_width, scratch_height));
        QPainterCanvas canvas(QPainterCanvas::kScreenDefaults);
        canvas.Attach(&painter);
        canvas.SetPenColor(kWhite);
        canvas.SetBrushColor(kWhite);
        draw(canvas, static_cast<int32_t>(margin));
        canvas.Detach();
        std::optional<BoundsCanvas::Box> lit = LitBox(scratch, scratch_width, scratch_height);
        if (lit) {
            // Every lit pixel lies in the box: black again, the image is ready for the next.
            painter.setClipping(false);
            painter.fillRect(QRect(static_cast<int>(lit->left), static_cast<int>(lit->top),
                                   static_cast<int>(lit->right - lit->left),
                                   static_cast<int>(lit->bottom - lit->top)),
                             Qt::black);
        }
        painter.end();
        const bool room = !lit || (lit->left > 0 && lit->top > 0 && lit->right < scratch_width &&
                                   lit->bottom < scratch_height);
        if (room || margin > 4 * kLargestPainted) {
            if (lit) {
                *lit = {lit->left - margin, lit->top - margin, lit->right - margin,
                        lit->bottom - margin};
            }
            return lit;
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
                    .emplace(key, PaintedWithin(scratch_, width, height, EllipseRoom(width, height),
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
    const std::optional<Box> painted =
        PaintedWithin(scratch_, width, height, kPolygonRoom, [&](Canvas& canvas, int32_t at) {
            canvas.SetBrushStyle(solid ? BrushStyle::Solid : BrushStyle::Clear);
            std::vector<DevicePoint> placed;
            for (const DevicePoint& p : points) {
                placed.push_back(
                    {static_cast<int32_t>(p.x - left + at), static_cast<int32_t>(p.y - top + at)});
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
