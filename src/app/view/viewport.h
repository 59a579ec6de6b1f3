#pragma once

#include <optional>
#include <utility>

#include "macro/drawing_figures.h"
#include "render/view_transform.h"
#include "render/zoom_step.h"

// A place in the drawing, in drawing units, not rounded.
struct UnitPoint {
    double x = 0;
    double y = 0;
};

// The drawing area's geometry: its size in pixels and the view (zoom and scroll) it shows. Every
// conversion between the area's pixels and drawing units goes through it; it never redraws and
// never touches a scroll bar: the window applies the view it leaves.
class Viewport {
  public:
    View view;  // zoom and scroll, as the buttons and bars left them

    void SetArea(int width, int height) {
        width_ = width;
        height_ = height;
    }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Pixels against units at the view as it is now.
    PixelMapping Mapping() const { return PixelMapping(view); }

    // The drawing units at a pixel of the area, and the whole unit that pixel lies in.
    UnitPoint UnitAt(double x, double y) const;
    UnitPoint WholeUnitAt(double x, double y) const;
    // The pixel of the area where a drawing unit shows.
    UnitPoint PixelOf(UnitPoint unit) const;

    // Whether all of the box shows in the area, and whether it would at this zoom once centred.
    bool Shows(const UnitBox& box) const;
    // Whether any of the box shows in the area.
    bool ShowsPart(const UnitBox& box) const;
    bool Fits(const UnitBox& box) const;

    // A zoom chosen, not stepped: held within what the view can draw.
    void SetZoom(double zoom);
    // A step of the zoom buttons: the zoom alone, the drawing point at the corner kept. A step
    // that cannot be taken leaves the view as it was; false then.
    bool StepZoom(ZoomDirection direction);
    // Where a scroll bar was moved to, on its own axis.
    void ScrollAcrossTo(int32_t x) { view.ScrollX = x; }
    void ScrollDownTo(int32_t y) { view.ScrollY = y; }
    // Scrolls so that the box's middle is the area's middle, as near as the scroll range allows;
    // true when all of the box shows then.
    bool CentreOn(const UnitBox& box);
    // Whether the scroll range reaches the place that centres the box at this zoom.
    bool CentringReaches(const UnitBox& box) const;
    // The zoom at which the whole units of the box (right and bottom included) fill the share of
    // the area along its bounding side; Fit takes it and centres them.
    double FittingZoom(const UnitBox& units, double share) const;
    // True when all of the units show then: the scroll range may not reach them.
    bool Fit(const UnitBox& units, double share);
    // A box the scroll range cannot centre on: zoomed out from the zoom it has until it shows
    // from the scroll position nearest it, as far as the zoom can go; true when all of it shows.
    bool Reach(const UnitBox& box);
    // The drawing units under a box of the area's pixels fill the area: zoomed and centred.
    void ZoomToPixels(double left, double top, double right, double bottom);
    // Centres the box when it does not all show already.
    void Reveal(const UnitBox& box) {
        if (!Shows(box)) {
            CentreOn(box);
        }
    }
    // Steps of the zoom buttons, out until the box fits the area, or in until units of that
    // height are that many pixels tall; each at most most_steps. True when the zoom changed.
    bool ZoomOutUntilFits(const UnitBox& box, int most_steps);
    bool ZoomInUntilTall(int32_t units, int32_t pixels, int most_steps);
    // The middle of the box, in the area's pixels, held inside the area.
    UnitPoint MiddleInside(const UnitBox& box) const;
    // Where a menu about the box opens: its middle, held inside; for no box, near the corner.
    UnitPoint MenuPlace(const UnitBox& box) const {
        return box.Empty() ? UnitPoint{8, 8} : MiddleInside(box);
    }
    // The area's middle, in its pixels.
    UnitPoint Middle() const { return {width_ / 2.0, height_ / 2.0}; }

    // A step of the zoom, or a zoom chosen, about a pixel of the area: the drawing unit under it
    // stays under it, within a unit (the scroll is whole units) and the scroll range. A step that
    // cannot be taken leaves the view as it was; false then. A step in that would carry the unit
    // out of the area, for the scroll range ends short of where it stays, is not taken either:
    // beyond_reach, when given, tells which.
    bool StepZoomAbout(UnitPoint pixel, ZoomDirection direction, bool* beyond_reach = nullptr);
    void SetZoomAbout(double zoom, UnitPoint pixel);
    // Moves the view by shares of the area (a tenth, a page), at least a unit, within the range.
    void Pan(double across, double down);
    // A step the keys take: a zoom step about the area's middle, the view a drawing opens at
    // (the start zoom, scrolled to 0, 0), or a move by a tenth of the area or a page. A page
    // keeps a tenth of what showed, so the eye finds its place.
    enum class Step {
        ZoomIn,
        ZoomOut,
        Start,
        Left,
        Right,
        Up,
        Down,
        PageUp,
        PageDown,
        PageLeft,
        PageRight
    };
    void Take(Step step);

  private:
    // The scroll, across and down, that centres the box at this zoom, wherever the range ends.
    std::pair<double, double> CentringScroll(const UnitBox& box) const;
    // The unit a zoom about a pixel keeps there, and the view that zoom left: the next zoom about
    // the same pixel from that view keeps the same unit, so the rounding of the whole-unit scroll
    // never adds up over a turn of the wheel.
    struct Anchor {
        UnitPoint pixel;
        UnitPoint unit;
        View left;
    };
    UnitPoint AnchoredUnit(UnitPoint pixel) const;
    void KeepUnitAt(UnitPoint unit, UnitPoint pixel);

    int width_ = 0;
    int height_ = 0;
    std::optional<Anchor> anchor_;
};

// The scroll range the bars offer, in drawing units, in either direction.
inline constexpr int kScrollReach = 1000;
