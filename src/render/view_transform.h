#pragma once

#include <bit>
#include <cstdint>
#include <stdexcept>

// A figure whose device coordinates cannot be formed at the current zoom.
class DrawingRangeError : public std::runtime_error {
  public:
    DrawingRangeError();
};

// trunc(value x factor) formed exactly, as the low 32 bits of its 64-bit integer; throws
// DrawingRangeError when the product is not a number or lies outside the 64-bit range.
int32_t ScaleExactly(int32_t value, float factor);

// A zoom factor taken apart once into m x 2^e, so that each product is one exact integer
// multiplication and a shift: |value x m| needs at most 55 bits.
class ExactScale {
  public:
    explicit ExactScale(float factor) {
        const uint32_t bits = std::bit_cast<uint32_t>(factor);
        negative_ = (bits >> 31) != 0;
        const uint32_t biased = (bits >> 23) & 0xFFu;
        const uint32_t fraction = bits & 0x7FFFFFu;
        finite_ = biased != 0xFFu;
        mantissa_ = biased == 0 ? fraction : (fraction | 0x800000u);
        exponent_ = biased == 0 ? -149 : static_cast<int>(biased) - 150;
    }

    int32_t Apply(int32_t value) const {
        if (!finite_) {
            throw DrawingRangeError();  // infinity times anything, and NaN, have no integer
        }
        const bool value_negative = value < 0;
        const uint64_t magnitude =
            static_cast<uint64_t>(value_negative ? 0u - static_cast<uint32_t>(value)
                                                 : static_cast<uint32_t>(value)) *
            mantissa_;
        if (magnitude == 0) {
            return 0;
        }
        const bool result_negative = value_negative != negative_;
        uint64_t shifted = 0;
        if (exponent_ >= 0) {
            // The product must lie in [-2^63, 2^63).
            if (exponent_ > 63) {
                throw DrawingRangeError();
            }
            const uint64_t limit = uint64_t{1} << (63 - exponent_);
            if (magnitude > limit || (magnitude == limit && !result_negative)) {
                throw DrawingRangeError();
            }
            shifted = magnitude << exponent_;
        } else if (exponent_ > -64) {
            shifted = magnitude >> -exponent_;  // truncation toward zero of the magnitude
        }
        const uint64_t product = result_negative ? 0u - shifted : shifted;
        return static_cast<int32_t>(static_cast<uint32_t>(product));
    }

  private:
    uint32_t mantissa_ = 0;
    int exponent_ = 0;
    bool negative_ = false;
    bool finite_ = true;
};

// One axis of a surface: the scroll offset taken off with wrap-around, then the exact scale.
struct AxisMapping {
    ExactScale scale;
    int32_t offset;

    int32_t Map(int32_t coordinate) const {
        return scale.Apply(static_cast<int32_t>(static_cast<uint32_t>(coordinate) -
                                                static_cast<uint32_t>(offset)));
    }
};

// A text's cell is this many drawing units tall at every zoom: its font's height on a surface is
// this times the surface's zoom.
inline constexpr int32_t kTextCellUnits = 5;

inline constexpr float kStartZoom = 4.0f;
// The viewer's drawing area at start-up, in pixels: the picture a view shows unless told otherwise.
inline constexpr int kDrawingAreaWidth = 521;
inline constexpr int kDrawingAreaHeight = 305;
inline constexpr float kPrinterScale = 5.0f;  // PrinterZoom is always Zoom times this

// Where a drawing is seen from: the zoom of the screen and of the printer, and the drawing
// point at the top-left corner of both. A window owns one; so does each picture a tool makes.
struct View {
    float Zoom = kStartZoom;                         // screen pixels per drawing unit
    float PrinterZoom = kStartZoom * kPrinterScale;  // printer device units per drawing unit
    int32_t ScrollX = 0;                             // drawing x shown at the left edge
    int32_t ScrollY = 0;                             // drawing y shown at the top edge

    // (coordinate - scroll) x zoom, truncated toward zero, on each axis of each surface.
    AxisMapping ScreenX() const { return {ExactScale(Zoom), ScrollX}; }
    AxisMapping ScreenY() const { return {ExactScale(Zoom), ScrollY}; }
    AxisMapping PrinterX() const { return {ExactScale(PrinterZoom), ScrollX}; }
    AxisMapping PrinterY() const { return {ExactScale(PrinterZoom), ScrollY}; }

    void UpdatePrinterZoom() { PrinterZoom = Zoom * kPrinterScale; }
};

// The zooms a view may be given, whatever asks: a zoom chosen, fitted or kept from before is held
// within them, so that the view can always draw and step back.
inline constexpr double kLeastZoom = 1e-6;
inline constexpr double kMostZoom = 1e6;

// A surface's pixels against drawing units, both ways and not rounded: the drawing point p shows
// at the pixel (p - scroll) x zoom on each axis. Every conversion between a drawing area's (or a
// page's) pixels and drawing units comes down to it. At a zoom that is no number above 0, a
// distance of pixels is 0 units.
class PixelMapping {
  public:
    explicit PixelMapping(const View& view)
        : zoom_(view.Zoom), scroll_x_(view.ScrollX), scroll_y_(view.ScrollY) {}
    // Distances alone, at a zoom: no scroll is taken off.
    explicit PixelMapping(float zoom) : zoom_(zoom) {}

    // A distance of pixels in drawing units, and one of drawing units in pixels.
    double Units(double pixels) const {
        return zoom_ > 0.0f ? pixels / static_cast<double>(zoom_) : 0.0;
    }
    double Pixels(double units) const { return units * static_cast<double>(zoom_); }

    // The drawing point at a pixel, and the pixel where a drawing point shows, on each axis.
    double UnitX(double pixel) const { return scroll_x_ + Units(pixel); }
    double UnitY(double pixel) const { return scroll_y_ + Units(pixel); }
    double PixelX(double unit) const { return Pixels(unit - scroll_x_); }
    double PixelY(double unit) const { return Pixels(unit - scroll_y_); }

  private:
    float zoom_;
    int32_t scroll_x_ = 0;
    int32_t scroll_y_ = 0;
};
