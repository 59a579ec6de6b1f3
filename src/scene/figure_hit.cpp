#include "scene/figure_hit.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "render/bezier.h"

namespace {

struct Point {
    double x;
    double y;
};

double DistanceToSegment(Point p, Point a, Point b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length = dx * dx + dy * dy;
    const double t =
        length == 0.0 ? 0.0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool InsideTriangle(Point p, const std::array<Point, 3>& v) {
    const auto side = [](Point a, Point b, Point c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    const double d1 = side(p, v[0], v[1]);
    const double d2 = side(p, v[1], v[2]);
    const double d3 = side(p, v[2], v[0]);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

Point Bezier(const std::array<Point, 4>& c, double t) {
    return {BezierAt(c[0].x, c[1].x, c[2].x, c[3].x, t),
            BezierAt(c[0].y, c[1].y, c[2].y, c[3].y, t)};
}

// Whether the point lies on the figure as the view shows it.
bool Hits(const Shape& s, const View& view, Point p, double tolerance,
          const TextCellMeasure& measure) {
    const double zoom = view.Zoom;
    const PixelMapping mapping(view);
    const auto at = [&](int32_t x, int32_t y) {
        return Point{mapping.PixelX(x), mapping.PixelY(y)};
    };
    const Point a = at(s.x1, s.y1);
    const Point b = at(s.x2, s.y2);
    switch (s.figure) {
        case Figure::Nothing:
            return false;
        case Figure::Line:
            return DistanceToSegment(p, a, b) <= tolerance;
        case Figure::Dot: {
            const double r = std::max(zoom, 0.5) + tolerance;
            return std::hypot(p.x - a.x, p.y - a.y) <= r;
        }
        case Figure::EmptyRectangle:
        case Figure::FilledRectangle: {
            const double left = std::min(a.x, b.x);
            const double right = std::max(a.x, b.x);
            const double top = std::min(a.y, b.y);
            const double bottom = std::max(a.y, b.y);
            const bool near = p.x >= left - tolerance && p.x <= right + tolerance &&
                              p.y >= top - tolerance && p.y <= bottom + tolerance;
            if (!near) {
                return false;
            }
            if (s.figure == Figure::FilledRectangle) {
                return true;
            }
            return p.x <= left + tolerance || p.x >= right - tolerance || p.y <= top + tolerance ||
                   p.y >= bottom - tolerance;
        }
        case Figure::EmptyEllipse:
        case Figure::FilledEllipse: {
            const double cx = (a.x + b.x) / 2.0;
            const double cy = (a.y + b.y) / 2.0;
            const double rx = std::abs(b.x - a.x) / 2.0;
            const double ry = std::abs(b.y - a.y) / 2.0;
            if (rx < 0.5 || ry < 0.5) {
                return DistanceToSegment(p, {cx - rx, cy - ry}, {cx + rx, cy + ry}) <= tolerance;
            }
            // The distance to the outline, near enough: the radial level times the smaller
            // radius.
            const double u = (p.x - cx) / rx;
            const double v = (p.y - cy) / ry;
            const double level = std::sqrt(u * u + v * v);
            const double distance = (level - 1.0) * std::min(rx, ry);
            return s.figure == Figure::FilledEllipse ? distance <= tolerance
                                                     : std::abs(distance) <= tolerance;
        }
        case Figure::EmptyPolygon:
        case Figure::FilledPolygon: {
            const std::array<Point, 3> v{a, b, at(s.x3, s.y3)};
            if (s.figure == Figure::FilledPolygon && InsideTriangle(p, v)) {
                return true;
            }
            for (std::size_t k = 0; k < 3; ++k) {
                if (DistanceToSegment(p, v[k], v[(k + 1) % 3]) <= tolerance) {
                    return true;
                }
            }
            return false;
        }
        case Figure::Bezier: {
            const std::array<Point, 4> c{a, b, at(s.x3, s.y3), at(s.x4, s.y4)};
            constexpr int kSteps = 32;
            Point previous = c[0];
            for (int k = 1; k <= kSteps; ++k) {
                const Point next = Bezier(c, static_cast<double>(k) / kSteps);
                if (DistanceToSegment(p, previous, next) <= tolerance) {
                    return true;
                }
                previous = next;
            }
            return false;
        }
        case Figure::Text: {
            if (s.text.empty()) {
                return false;
            }
            int32_t height = 0;
            try {
                height = ScaleExactly(kTextCellUnits, view.Zoom);
            } catch (const DrawingRangeError&) {
                return false;
            }
            const TextCell cell = measure(s.text, height);
            return p.x >= a.x - tolerance && p.x <= a.x + cell.width + tolerance &&
                   p.y >= a.y - tolerance && p.y <= a.y + cell.height + tolerance;
        }
    }
    return false;
}

}  // namespace

std::vector<std::size_t> FiguresAt(std::span<const LocatedFigure> figures, const View& view,
                                   double x, double y, double tolerance,
                                   const TextCellMeasure& measure) {
    std::vector<std::size_t> found;
    for (std::size_t i = figures.size(); i-- > 0;) {
        if (Hits(figures[i].shape, view, {x, y}, tolerance, measure)) {
            found.push_back(i);
        }
    }
    return found;
}
