#include "diff/hidden_figures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "render/view_transform.h"

namespace {

// What a figure's pixels can reach beyond its drawing units: the rounding of each end to a whole
// pixel (one), half the pen and its square cap (one), antialiasing (one pixel), with a pixel to
// spare. What a fill's wholly covered pixels can fall short of its drawing units: the rounding
// (one), the box and the ellipse drawn a pixel short of their right and bottom corners, a pixel
// only partly covered at the edge (one), with a pixel to spare. Both in pixels, then in units.
constexpr double kFigureReach = 4.0 / kLeastHidingZoom;
constexpr double kFillShortfall = 4.0 / kLeastHidingZoom;
// An ellipse far beyond the device is drawn as a polygon of many sides inside it: a relative
// shortfall, whatever the zoom.
constexpr double kEllipseShortfall = 1e-5;

// The boxes tried in one call, at most: past it, what is left is not proved hidden, and so is a
// change, as any figure is that the proof does not reach.
constexpr std::size_t kMostTries = std::size_t{1} << 24;

struct Box {
    double left, top, right, bottom;
};

// Where a figure can put pixels, in drawing units, before widening: the points it is drawn
// through (a curve lies within the hull of its four), a dot's little ellipse, and a text's cell
// bounded as the canvas bounds it without asking the font: no glyph is wider or taller than twice
// the cell's height (kTextCellUnits), a glyph takes at least one byte, an overhang reaches less
// than a cell.
std::optional<Box> ReachOf(const Shape& s) {
    const auto span = [](std::initializer_list<double> xs, std::initializer_list<double> ys) {
        return Box{std::min(xs), std::min(ys), std::max(xs), std::max(ys)};
    };
    const double x1 = s.x1, y1 = s.y1, x2 = s.x2, y2 = s.y2, x3 = s.x3, y3 = s.y3, x4 = s.x4,
                 y4 = s.y4;
    switch (s.figure) {
        case Figure::Nothing:
            return std::nullopt;
        case Figure::Line:
        case Figure::EmptyRectangle:
        case Figure::FilledRectangle:
        case Figure::EmptyEllipse:
        case Figure::FilledEllipse:
            return span({x1, x2}, {y1, y2});
        case Figure::Dot:
            return Box{x1 - 1, y1 - 1, x1 + 1, y1 + 1};
        case Figure::EmptyPolygon:
        case Figure::FilledPolygon:
            return span({x1, x2, x3}, {y1, y2, y3});
        case Figure::Bezier:
            return span({x1, x2, x3, x4}, {y1, y2, y3, y4});
        case Figure::Text: {
            constexpr double kCell = kTextCellUnits;
            const double bytes = static_cast<double>(s.text.size());
            return Box{x1 - kCell, y1 - kCell, x1 + 2 * kCell * (bytes + 1), y1 + 3 * kCell};
        }
    }
    return std::nullopt;
}

bool IsFill(Figure figure) {
    return figure == Figure::FilledRectangle || figure == Figure::FilledEllipse ||
           figure == Figure::FilledPolygon;
}

// Whether the point lies inside the fill narrowed by its shortfall on every side.
bool DeepInside(const Shape& fill, double x, double y) {
    const double x1 = fill.x1, y1 = fill.y1, x2 = fill.x2, y2 = fill.y2, x3 = fill.x3, y3 = fill.y3;
    switch (fill.figure) {
        case Figure::FilledRectangle:
            return x >= std::min(x1, x2) + kFillShortfall &&
                   x <= std::max(x1, x2) - kFillShortfall &&
                   y >= std::min(y1, y2) + kFillShortfall && y <= std::max(y1, y2) - kFillShortfall;
        case Figure::FilledEllipse: {
            // Shrunk about its centre until its narrower half-axis is a margin shorter: every
            // point of that lies a margin inside the ellipse, however narrow.
            const double rx = std::abs(x2 - x1) / 2.0;
            const double ry = std::abs(y2 - y1) / 2.0;
            const double k = 1.0 - kFillShortfall / std::min(rx, ry) - kEllipseShortfall;
            if (k <= 0.0) {
                return false;
            }
            const double dx = (x - (x1 + x2) / 2.0) / (k * rx);
            const double dy = (y - (y1 + y2) / 2.0) / (k * ry);
            return dx * dx + dy * dy <= 1.0;
        }
        case Figure::FilledPolygon: {
            const std::array<std::array<double, 2>, 3> v{{{x1, y1}, {x2, y2}, {x3, y3}}};
            const double area = (v[1][0] - v[0][0]) * (v[2][1] - v[0][1]) -
                                (v[1][1] - v[0][1]) * (v[2][0] - v[0][0]);
            if (area == 0.0) {
                return false;
            }
            // Each edge's distance, positive inside whichever way round the vertices go.
            for (std::size_t i = 0; i < 3; ++i) {
                const auto& a = v[i];
                const auto& b = v[(i + 1) % 3];
                const double length = std::hypot(b[0] - a[0], b[1] - a[1]);
                const double cross = (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]);
                if (std::copysign(1.0, area) * cross / length < kFillShortfall) {
                    return false;
                }
            }
            return true;
        }
        default:
            return false;
    }
}

// A fill is convex: its narrowed self holds the box when it holds the box's corners.
bool Hides(const Shape& fill, const Box& reach) {
    const Box wide{reach.left - kFigureReach, reach.top - kFigureReach, reach.right + kFigureReach,
                   reach.bottom + kFigureReach};
    return DeepInside(fill, wide.left, wide.top) && DeepInside(fill, wide.right, wide.top) &&
           DeepInside(fill, wide.left, wide.bottom) && DeepInside(fill, wide.right, wide.bottom);
}

}  // namespace

std::vector<std::optional<std::size_t>> HidingFills(const std::vector<LocatedFigure>& figures,
                                                    const std::vector<std::size_t>& which) {
    std::vector<std::optional<std::size_t>> hiding(which.size());
    struct Fill {
        Box box;
        std::size_t index;
    };
    std::vector<Fill> fills;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        if (IsFill(figures[i].shape.figure)) {
            if (const std::optional<Box> box = ReachOf(figures[i].shape)) {
                fills.push_back({*box, i});
            }
        }
    }
    if (fills.empty()) {
        return hiding;
    }
    std::sort(fills.begin(), fills.end(),
              [](const Fill& a, const Fill& b) { return a.box.left < b.box.left; });
    // The fills in runs, each with the bounds of all its boxes: a run none of whose boxes can
    // hold a figure's box is passed over whole, though counted as tried fill by fill, so that
    // the same figures are proved hidden, by the same fills, as when every box is looked at.
    constexpr std::size_t kRun = 32;
    std::vector<Box> runs;
    for (std::size_t start = 0; start < fills.size(); start += kRun) {
        Box run = fills[start].box;
        for (std::size_t i = start + 1; i < std::min(start + kRun, fills.size()); ++i) {
            run.right = std::max(run.right, fills[i].box.right);
            run.top = std::min(run.top, fills[i].box.top);
            run.bottom = std::max(run.bottom, fills[i].box.bottom);
        }
        runs.push_back(run);
    }
    std::size_t tried = 0;
    for (std::size_t k = 0; k < which.size(); ++k) {
        const std::optional<Box> reach = ReachOf(figures[which[k]].shape);
        if (!reach) {
            continue;
        }
        bool done = false;
        for (std::size_t start = 0; start < fills.size() && !done; start += kRun) {
            const std::size_t end = std::min(start + kRun, fills.size());
            const Box& run = runs[start / kRun];
            if (run.right < reach->right || run.top > reach->top || run.bottom < reach->bottom) {
                // The fills of the run that start left of the figure, as the look at each box
                // would have tried them.
                const auto first_right = std::upper_bound(
                    fills.begin() + static_cast<std::ptrdiff_t>(start),
                    fills.begin() + static_cast<std::ptrdiff_t>(end), reach->left,
                    [](double left, const Fill& fill) { return left < fill.box.left; });
                const auto reached = static_cast<std::size_t>(first_right - fills.begin()) - start;
                tried += reached;
                done = start + reached < end || tried > kMostTries;
                continue;
            }
            for (std::size_t f = start; f < end; ++f) {
                const Fill& fill = fills[f];
                // Every later fill starts right of the figure, or the work is spent.
                if (fill.box.left > reach->left || ++tried > kMostTries) {
                    done = true;
                    break;
                }
                if (fill.index != which[k] && fill.box.right >= reach->right &&
                    fill.box.top <= reach->top && fill.box.bottom >= reach->bottom &&
                    Hides(figures[fill.index].shape, *reach)) {
                    hiding[k] = fill.index;
                    done = true;
                    break;
                }
            }
        }
    }
    return hiding;
}
