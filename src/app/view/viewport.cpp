/*
 * Holds the view, zoom and scroll, of a drawing area width_ by height_ pixels, and converts
 * between pixels and drawing units through the PixelMapping that Mapping builds from it. Scrolls
 * it writes are clamped to the scroll bars' reach, and its methods report whether a box still
 * shows once clamping has stopped the view short. Zooms about a pixel keep an anchor, the unit
 * under that pixel and the view that put it there, so repeated steps about one pixel reuse that
 * exact unit rather than one read back from rounded scrolls.
 */
#include "app/view/viewport.h"

#include <algorithm>
#include <cmath>

#include "render/zoom_step.h"

namespace {

// Both Floor and Ceil clamp first so the value lies inside int64_t's range before the cast, which
// out of range would be undefined.
int64_t Floor(double value) {
    return static_cast<int64_t>(std::floor(std::clamp(value, -9e18, 9e18)));
}

int64_t Ceil(double value) {
    return static_cast<int64_t>(std::ceil(std::clamp(value, -9e18, 9e18)));
}

// A scroll position the bars can show, the nearest whole unit to the one wanted.
int32_t Scroll(double wanted) {
    if (std::isnan(wanted)) {
        return 0;  // no number is no position: the start's
    }
    // Rounds to the nearest unit and then clamps: 12.6 gives 13, and anything past the reach gives
    // the reach's end.
    return static_cast<int32_t>(
        std::clamp(std::round(wanted), -double{kScrollReach}, double{kScrollReach}));
}

}  // namespace

UnitPoint Viewport::UnitAt(double x, double y) const {
    const PixelMapping mapping = Mapping();
    return {mapping.UnitX(x), mapping.UnitY(y)};
}

// Flooring rather than truncating keeps negative positions right: -0.3 lies in unit -1, not 0.
UnitPoint Viewport::WholeUnitAt(double x, double y) const {
    // The unit under the pixel: exact where a unit spans a device pixel.
    const UnitPoint unit = UnitAt(x, y);
    return {std::floor(unit.x), std::floor(unit.y)};
}

UnitPoint Viewport::PixelOf(UnitPoint unit) const {
    const PixelMapping mapping = Mapping();
    return {mapping.PixelX(unit.x), mapping.PixelY(unit.y)};
}

// Both corners must land inside the area in pixels; the far corner is the box's right and bottom
// as given, with no extra unit.
bool Viewport::Shows(const UnitBox& box) const {
    const UnitPoint from = PixelOf({static_cast<double>(box.left), static_cast<double>(box.top)});
    const UnitPoint to = PixelOf({static_cast<double>(box.right), static_cast<double>(box.bottom)});
    return from.x >= 0 && from.y >= 0 && to.x <= width_ && to.y <= height_;
}

// The far edge is taken a unit past right and bottom so a one-unit box still covers that unit; the
// box overlaps when its far edge is past the area's start and its near edge before the area's end.
bool Viewport::ShowsPart(const UnitBox& box) const {
    const UnitPoint from = PixelOf({static_cast<double>(box.left), static_cast<double>(box.top)});
    const UnitPoint to =
        PixelOf({static_cast<double>(box.right) + 1.0, static_cast<double>(box.bottom) + 1.0});
    return to.x > 0 && to.y > 0 && from.x < width_ && from.y < height_;
}

// Compares size only, not position: a box fits when its span in pixels at this zoom is no larger
// than the area, wherever it lies.
bool Viewport::Fits(const UnitBox& box) const {
    const PixelMapping mapping = Mapping();
    return mapping.Pixels(static_cast<double>(box.right - box.left)) <= width_ &&
           mapping.Pixels(static_cast<double>(box.bottom - box.top)) <= height_;
}

// Clamped to the allowed zooms before narrowing to float; the printer zoom is then brought in line
// with the new zoom.
void Viewport::SetZoom(double zoom) {
    view.Zoom = static_cast<float>(std::clamp(zoom, kLeastZoom, kMostZoom));
    view.UpdatePrinterZoom();
}

bool Viewport::StepZoom(ZoomDirection direction) {
    return ::StepZoom(view, direction, '.').has_value();
}

// The scroll that puts the box's middle at the area's middle, floored to a whole unit and not yet
// clamped: a box from 0 to 100 in an area 50 units wide wants 50 - 25 = 25.
std::pair<double, double> Viewport::CentringScroll(const UnitBox& box) const {
    const double width = Mapping().Units(width_);
    const double height = Mapping().Units(height_);
    const auto wanted = [](int64_t low, int64_t high, double span) {
        return std::floor((static_cast<double>(low) + static_cast<double>(high)) / 2.0 -
                          span / 2.0);
    };
    return {wanted(box.left, box.right, width), wanted(box.top, box.bottom, height)};
}

// Returns whether the whole box lies in the area after clamping; a box larger than the area, or
// one the clamp stopped short of, gives false.
bool Viewport::CentreOn(const UnitBox& box) {
    const double width = Mapping().Units(width_);
    const double height = Mapping().Units(height_);
    const auto scroll = [](double wanted) {
        return static_cast<int32_t>(
            std::clamp(wanted, -double{kScrollReach}, double{kScrollReach}));
    };
    const auto [across, down] = CentringScroll(box);
    view.ScrollX = scroll(across);
    view.ScrollY = scroll(down);
    const double left = static_cast<double>(box.left);
    const double top = static_cast<double>(box.top);
    const double right = static_cast<double>(box.right);
    const double bottom = static_cast<double>(box.bottom);
    return left >= view.ScrollX && right <= view.ScrollX + width && top >= view.ScrollY &&
           bottom <= view.ScrollY + height;
}

// True when centring needs no clamp on either side, so the centred view is the one wanted.
bool Viewport::CentringReaches(const UnitBox& box) const {
    const auto [across, down] = CentringScroll(box);
    const auto within = [](double wanted) {
        return wanted >= -double{kScrollReach} && wanted <= double{kScrollReach};
    };
    return within(across) && within(down);
}

// Spans count both end units, so a box 0..99 by 0..49 in an 800 by 600 area gives min(800/100,
// 600/50) = 8, and a share of 0.8 makes it 6.4.
double Viewport::FittingZoom(const UnitBox& units, double share) const {
    const double width = static_cast<double>(units.right - units.left) + 1.0;
    const double height = static_cast<double>(units.bottom - units.top) + 1.0;
    return share * std::min(width_ / width, height_ / height);
}

// SetZoom may clamp the fitted zoom, so the result reports whether the box still shows whole once
// centred.
bool Viewport::Fit(const UnitBox& units, double share) {
    SetZoom(FittingZoom(units, share));
    UnitBox ends = units;
    ++ends.right;  // the last unit ends a unit further
    ++ends.bottom;
    return CentreOn(ends);
}

// Only zooms out: the new zoom is the least of the current one and the two the box needs, and each
// scroll goes to the box's start. Returns whether the whole box then lies in the area.
bool Viewport::Reach(const UnitBox& box) {
    // Along each side: the scroll position nearest the box's start, and the largest zoom that
    // shows from there to the box's far end; the middle of the reach for a box past both ends.
    const auto along = [](int64_t low, int64_t high, int pixels) {
        if (low < -kScrollReach && high > kScrollReach) {
            // Past both ends: the middle of the reach, where no far point wraps round.
            return std::pair{kMostZoom, int32_t{0}};
        }
        // A start past the reach stops at its end; the span runs from there to a unit past the
        // box's far end, so from -50 to 150 is 202 units, and 800 pixels over 202 gives about 3.96
        // where -50 lies within the reach.
        const double scroll =
            std::clamp(static_cast<double>(low), -double{kScrollReach}, double{kScrollReach});
        const double units = static_cast<double>(high) + 2.0 - scroll;  // a unit to spare
        // A far end at or before the scroll start gives no span; kMostZoom then leaves that side
        // out of the minimum.
        return std::pair{units > 0.0 ? pixels / units : kMostZoom, static_cast<int32_t>(scroll)};
    };
    const auto [across, scroll_x] = along(box.left, box.right, width_);
    const auto [down, scroll_y] = along(box.top, box.bottom, height_);
    SetZoom(std::min({static_cast<double>(view.Zoom), across, down}));
    view.ScrollX = scroll_x;
    view.ScrollY = scroll_y;
    const PixelMapping mapping = Mapping();
    return static_cast<double>(box.left) >= scroll_x && static_cast<double>(box.top) >= scroll_y &&
           static_cast<double>(box.right) + 1.0 <= mapping.UnitX(width_) &&
           static_cast<double>(box.bottom) + 1.0 <= mapping.UnitY(height_);
}

// The units under the rectangle's corners are read before the zoom changes; the factor scales the
// current zoom so the rectangle's limiting side fills the area, a side under one pixel counting as
// one. The box is then widened outward to whole units and centred.
void Viewport::ZoomToPixels(double left, double top, double right, double bottom) {
    const UnitPoint from = UnitAt(left, top);
    const UnitPoint to = UnitAt(right, bottom);
    const double factor =
        std::min(width_ / std::max(right - left, 1.0), height_ / std::max(bottom - top, 1.0));
    SetZoom(view.Zoom * factor);
    UnitBox box;
    box.left = Floor(from.x);
    box.top = Floor(from.y);
    box.right = Ceil(to.x);
    box.bottom = Ceil(to.y);
    CentreOn(box);
}

// StepZoom comes first in the || so each pass takes a step even after an earlier one changed the
// zoom; the loop ends at most_steps, fitting or not.
bool Viewport::ZoomOutUntilFits(const UnitBox& box, int most_steps) {
    bool changed = false;
    for (int step = 0; step < most_steps && !Fits(box); ++step) {
        changed = StepZoom(ZoomDirection::Out) || changed;
    }
    return changed;
}

// Steps in until the units scale to at least pixels at the current zoom; a DrawingRangeError from
// the scaling ends the climb where it is.
bool Viewport::ZoomInUntilTall(int32_t units, int32_t pixels, int most_steps) {
    bool changed = false;
    for (int step = 0; step < most_steps; ++step) {
        try {
            if (ScaleExactly(units, view.Zoom) >= pixels) {
                break;
            }
        } catch (const DrawingRangeError&) {
            break;
        }
        changed = StepZoom(ZoomDirection::In) || changed;
    }
    return changed;
}

// The box's middle in pixels, held inside the area so a middle off screen gives the nearest point
// on its edge.
UnitPoint Viewport::MiddleInside(const UnitBox& box) const {
    const UnitPoint middle =
        PixelOf({(static_cast<double>(box.left) + static_cast<double>(box.right)) / 2.0,
                 (static_cast<double>(box.top) + static_cast<double>(box.bottom)) / 2.0});
    return {std::clamp(middle.x, 0.0, static_cast<double>(width_)),
            std::clamp(middle.y, 0.0, static_cast<double>(height_))};
}

// The anchored unit is reused only while the pixel and the view's zoom and scroll are exactly as
// KeepUnitAt left them; any other move or zoom reads the unit afresh.
UnitPoint Viewport::AnchoredUnit(UnitPoint pixel) const {
    if (anchor_ && anchor_->pixel.x == pixel.x && anchor_->pixel.y == pixel.y &&
        anchor_->left.Zoom == view.Zoom && anchor_->left.ScrollX == view.ScrollX &&
        anchor_->left.ScrollY == view.ScrollY) {
        return anchor_->unit;
    }
    return UnitAt(pixel.x, pixel.y);
}

// Puts the unit under the pixel as nearly as whole, clamped scrolls allow; the anchor records the
// exact unit so the next step about this pixel does not drift by the rounding.
void Viewport::KeepUnitAt(UnitPoint unit, UnitPoint pixel) {
    const PixelMapping mapping = Mapping();
    view.ScrollX = Scroll(unit.x - mapping.Units(pixel.x));
    view.ScrollY = Scroll(unit.y - mapping.Units(pixel.y));
    anchor_ = Anchor{pixel, unit, view};
}

bool Viewport::StepZoomAbout(UnitPoint pixel, ZoomDirection direction, bool* beyond_reach) {
    if (beyond_reach != nullptr) {
        *beyond_reach = false;
    }
    const UnitPoint unit = AnchoredUnit(pixel);
    const View before = view;
    const std::optional<Anchor> anchored = anchor_;
    if (!StepZoom(direction)) {
        return false;
    }
    const PixelMapping mapping = Mapping();
    // A scroll is held when clamping moved it off its rounded wanted value, that is, when the
    // reach stopped it.
    const auto held = [](double wanted) { return Scroll(wanted) != std::round(wanted); };
    const bool range_ends =
        held(unit.x - mapping.Units(pixel.x)) || held(unit.y - mapping.Units(pixel.y));
    KeepUnitAt(unit, pixel);
    // Past the scroll range's end the unit cannot stay under the pixel; zooming in would carry
    // it, and what lies around it, out of the area a step at a time.
    const UnitPoint now = PixelOf(unit);
    const bool inside = now.x >= 0 && now.x <= width_ && now.y >= 0 && now.y <= height_;
    // Only a zoom in is undone, and only when the reach held a scroll and the unit would leave the
    // area; view and anchor go back to what they were, while a zoom out is kept.
    if (direction == ZoomDirection::In && range_ends && !inside) {
        view = before;
        anchor_ = anchored;
        if (beyond_reach != nullptr) {
            *beyond_reach = true;
        }
        return false;
    }
    return true;
}

// As a zoom step about the pixel, but to a given zoom and with no check on the reach.
void Viewport::SetZoomAbout(double zoom, UnitPoint pixel) {
    const UnitPoint unit = AnchoredUnit(pixel);
    SetZoom(zoom);
    KeepUnitAt(unit, pixel);
}

// Each step is a share of the area's size; where that share spans less than one unit it moves one
// whole unit in the share's direction, so a small step at a large zoom still moves.
void Viewport::Pan(double across, double down) {
    const auto units = [this](double share, int pixels) {
        const double wanted = Mapping().Units(share * pixels);
        return std::abs(wanted) < 1.0 ? std::copysign(1.0, share) : wanted;
    };
    if (across != 0.0) {
        view.ScrollX = Scroll(view.ScrollX + units(across, width_));
    }
    if (down != 0.0) {
        view.ScrollY = Scroll(view.ScrollY + units(down, height_));
    }
}

// Zoom steps go about the area's middle; Start returns to the start zoom at scroll 0, 0; arrow
// steps pan a tenth of the area, page steps nine tenths.
void Viewport::Take(Step step) {
    switch (step) {
        case Step::ZoomIn:
        case Step::ZoomOut:
            StepZoomAbout(Middle(), step == Step::ZoomIn ? ZoomDirection::In : ZoomDirection::Out);
            return;
        case Step::Start:
            SetZoom(kStartZoom);
            view.ScrollX = 0;
            view.ScrollY = 0;
            return;
        case Step::Left:
            return Pan(-0.1, 0);
        case Step::Right:
            return Pan(0.1, 0);
        case Step::Up:
            return Pan(0, -0.1);
        case Step::Down:
            return Pan(0, 0.1);
        case Step::PageUp:
            return Pan(0, -0.9);
        case Step::PageDown:
            return Pan(0, 0.9);
        case Step::PageLeft:
            return Pan(-0.9, 0);
        case Step::PageRight:
            return Pan(0.9, 0);
    }
}
