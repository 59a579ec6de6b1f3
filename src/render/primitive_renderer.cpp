/*
 * Turns drawing records into shapes and draws them through the Canvas interface. ShapeOf reads a
 * record's letter code and fixed-size text, with or without a terminating NUL. ShapeDrawer builds
 * a screen surface and a printer surface from the view's axis mappings. DrawPrimitive draws each
 * shape on the screen and, while printing, again on the printer. Coordinates pass through
 * AxisMapping, so a coordinate out of range throws DrawingRangeError partway through a figure.
 */
#include "render/primitive_renderer.h"

#include <array>
#include <cstring>

namespace {

// Adds in unsigned arithmetic, so the result wraps instead of overflowing a signed int:
// Plus(INT32_MAX, 1) gives INT32_MIN.
int32_t Plus(int32_t value, uint32_t step) {
    return static_cast<int32_t>(static_cast<uint32_t>(value) + step);
}

int32_t Minus(int32_t value, uint32_t step) {
    return static_cast<int32_t>(static_cast<uint32_t>(value) - step);
}

}  // namespace

Shape ShapeOf(const Primitive& p) {
    // strnlen stops at the array's size, so a field that fills its array without a NUL still
    // yields all its letters.
    const std::string_view letters(p.code, strnlen(p.code, sizeof p.code));
    return Shape{CommandOf(letters).figure,
                 p.x1,
                 p.y1,
                 p.x2,
                 p.y2,
                 p.x3,
                 p.y3,
                 p.x4,
                 p.y4,
                 std::string_view(p.text, strnlen(p.text, sizeof p.text))};
}

// The zoom and scroll are copied from the view here, so the drawer does not see any later change
// to the view.
ShapeDrawer::ShapeDrawer(const View& view, Canvas& screen, Canvas& printer, bool printing)
    : screen_{screen, view.ScreenX(), view.ScreenY(), view.Zoom, true},
      printer_{printer, view.PrinterX(), view.PrinterY(), view.PrinterZoom, false},
      printing_(printing) {}

void ShapeDrawer::DrawPrimitive(const Shape& shape) const {
    // Empty figures and text switch the brush to Clear and leave it so, so every shape starts
    // again from Solid. The printer is reset even when it is not drawn on.
    screen_.canvas.SetBrushStyle(BrushStyle::Solid);
    printer_.canvas.SetBrushStyle(BrushStyle::Solid);
    // If the screen mapping throws, the printer never receives the shape.
    DrawOn(screen_, shape);
    if (printing_) {
        DrawOn(printer_, shape);
    }
}

void ShapeDrawer::DrawOn(const Surface& s, const Shape& p) {
    Canvas& c = s.canvas;
    switch (p.figure) {
        case Figure::Nothing:
            return;
        case Figure::Line: {
            // Mapped one after the other, so a failing end point still leaves the move behind.
            const DevicePoint from = s.Map(p.x1, p.y1);
            c.MoveTo(from.x, from.y);
            const DevicePoint to = s.Map(p.x2, p.y2);
            c.LineTo(to.x, to.y);
            return;
        }
        case Figure::Dot: {
            // The dot is the box one unit around the point. At zoom 4 with no scroll, (10, 10)
            // becomes Ellipse(36, 36, 44, 44).
            const int32_t left = s.x.Map(Minus(p.x1, 1));
            const int32_t top = s.y.Map(Minus(p.y1, 1));
            const int32_t right = s.x.Map(Plus(p.x1, 1));
            const int32_t bottom = s.y.Map(Plus(p.y1, 1));
            c.Ellipse(left, top, right, bottom);
            return;
        }
        case Figure::EmptyEllipse:
        case Figure::EmptyRectangle:
        case Figure::FilledEllipse:
        case Figure::FilledRectangle: {
            const bool ellipse =
                p.figure == Figure::EmptyEllipse || p.figure == Figure::FilledEllipse;
            // A Clear brush leaves only the outline.
            if (p.figure == Figure::EmptyEllipse || p.figure == Figure::EmptyRectangle) {
                c.SetBrushStyle(BrushStyle::Clear);
            }
            const DevicePoint a = s.Map(p.x1, p.y1);
            const DevicePoint b = s.Map(p.x2, p.y2);
            if (ellipse) {
                c.Ellipse(a.x, a.y, b.x, b.y);
            } else {
                c.Rectangle(a.x, a.y, b.x, b.y);
            }
            return;
        }
        case Figure::EmptyPolygon:
        case Figure::FilledPolygon: {
            if (p.figure == Figure::EmptyPolygon) {
                c.SetBrushStyle(BrushStyle::Clear);
            }
            // Drawn through the first three vertices; the fourth is not part of the figure.
            const std::array<DevicePoint, 3> corners{s.Map(p.x1, p.y1), s.Map(p.x2, p.y2),
                                                     s.Map(p.x3, p.y3)};
            c.Polygon(corners);
            return;
        }
        case Figure::Bezier: {
            const std::array<DevicePoint, 4> points{s.Map(p.x1, p.y1), s.Map(p.x2, p.y2),
                                                    s.Map(p.x3, p.y3), s.Map(p.x4, p.y4)};
            c.PolyBezier(points);
            return;
        }
        case Figure::Text: {
            // The printer keeps its own font colour.
            if (s.on_screen) {
                c.SetFontColor(kWhite);
            }
            c.SetBrushStyle(BrushStyle::Clear);
            // The cell height scales with this surface's zoom: 20 device units at zoom 4, and 100
            // on a printer at zoom 20.
            c.SetFontHeight(ScaleExactly(kTextCellUnits, s.zoom));
            const int32_t x = s.x.Map(p.x1);
            const int32_t y = s.y.Map(p.y1);
            c.TextOut(x, y, p.text);
            return;
        }
    }
}
