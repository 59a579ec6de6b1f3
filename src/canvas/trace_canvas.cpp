/*
 * Turns each Canvas call into one text line on the shared stream. Begin writes the surface and
 * call name, and each method appends its arguments and the newline. Points appends coordinate
 * pairs. Strings and colors pass through TraceString and TraceColor, so a quoted argument never
 * carries a raw control byte or newline.
 */
#include "canvas/trace_canvas.h"

#include <array>
#include <cstdio>

std::string TraceString(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        // Read as unsigned, so bytes above 0x7E, which are negative where char is signed, compare
        // and print as 0x80..0xFF.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20 || byte > 0x7E) {
            // Five bytes fit "\xHH" and its terminator; byte 0x0A becomes \x0a.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    quoted += '"';
    return quoted;
}

std::string TraceColor(Color color) {
    if (color == kWhite) {
        return "white";
    }
    if (color == kBlack) {
        return "black";
    }
    char text[8];
    // Only the low 24 bits print, so rgb 0x12345678 gives "#345678"; eight bytes fit '#', six
    // digits and the terminator.
    std::snprintf(text, sizeof text, "#%06x", color.rgb & 0xFFFFFFu);
    return text;
}

TraceCanvas::TraceCanvas(std::ostream& out, std::string surface)
    : out_(out), surface_(std::move(surface)) {}

// Leaves the line open: every caller must end it with '\n'.
std::ostream& TraceCanvas::Begin(std::string_view call) {
    return out_ << surface_ << ' ' << call;
}

void TraceCanvas::Points(std::string_view call, std::span<const DevicePoint> points) {
    std::ostream& line = Begin(call);
    for (const DevicePoint& point : points) {
        line << ' ' << point.x << ' ' << point.y;
    }
    line << '\n';
}

void TraceCanvas::SetPenColor(Color color) {
    Begin("PenColor") << ' ' << TraceColor(color) << '\n';
}
// The style argument is ignored; every call traces as solid.
void TraceCanvas::SetPenStyle(PenStyle) {
    Begin("PenStyle") << " solid\n";
}
void TraceCanvas::SetBrushColor(Color color) {
    Begin("BrushColor") << ' ' << TraceColor(color) << '\n';
}
void TraceCanvas::SetBrushStyle(BrushStyle style) {
    // Any style other than Solid traces as clear.
    Begin("BrushStyle") << (style == BrushStyle::Solid ? " solid\n" : " clear\n");
}
void TraceCanvas::SetFontColor(Color color) {
    Begin("FontColor") << ' ' << TraceColor(color) << '\n';
}
void TraceCanvas::SetFontHeight(int32_t height) {
    Begin("FontHeight") << ' ' << height << '\n';
}
void TraceCanvas::MoveTo(int32_t x, int32_t y) {
    // A one-element array passes as the span, so single points share Points' formatting.
    Points("MoveTo", std::array{DevicePoint{x, y}});
}
void TraceCanvas::LineTo(int32_t x, int32_t y) {
    Points("LineTo", std::array{DevicePoint{x, y}});
}
void TraceCanvas::Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Points("Ellipse", std::array{DevicePoint{x1, y1}, DevicePoint{x2, y2}});
}
void TraceCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    Points("Rectangle", std::array{DevicePoint{x1, y1}, DevicePoint{x2, y2}});
}
void TraceCanvas::Polygon(std::span<const DevicePoint> points) {
    Points("Polygon", points);
}
void TraceCanvas::PolyBezier(std::span<const DevicePoint> points) {
    Points("PolyBezier", points);
}
void TraceCanvas::TextOut(int32_t x, int32_t y, std::string_view text) {
    Begin("TextOut") << ' ' << x << ' ' << y << ' ' << TraceString(text) << '\n';
}
