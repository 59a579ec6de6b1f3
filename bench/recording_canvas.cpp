/*
 * Replays calls recorded by RecordingCanvas onto a QImage through a QPainter with antialiasing
 * off. Colours, brush style, font height and the current point arrive as separate calls, and are
 * kept as local state that the drawing calls read. The pen and font are set on the painter only
 * when they change, and fonts are cached by cell height. Any drawing call with a coordinate
 * outside the range Near allows is skipped.
 */
#include "recording_canvas.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QPainterPath>
#include <QPolygon>
#include <algorithm>
#include <map>

#include "qt_canvas/qpainter_canvas.h"

namespace {

// Calls that reach beyond what Qt's rasteriser holds are left out: the floor does no clipping.
bool Near(int32_t v) {
    // An open range: 1 << 20 is 1048576, so values from -1048575 to 1048575 pass.
    return v > -(1 << 20) && v < (1 << 20);
}

QColor ToQColor(int32_t rgb) {
    // Keeps the low 24 bits as RGB and forces full opacity: 0x12ABCDEF gives 0xFFABCDEF.
    return QColor::fromRgb(0xFF000000u | (static_cast<uint32_t>(rgb) & 0xFFFFFFu));
}

QRect BoxOf(const RecordingCanvas::Call& c) {
    const int left = std::min(c.a, c.c), right = std::max(c.a, c.c);
    const int top = std::min(c.b, c.d), bottom = std::max(c.b, c.d);
    // Width and height are one less than the distance between corners: corners (10, 5) and (20,
    // 25), in either order, give QRect(10, 5, 9, 19).
    return QRect(left, top, right - left - 1, bottom - top - 1);
}

}  // namespace

void ReplayOnto(QImage& image, const std::vector<RecordingCanvas::Call>& calls) {
    using Kind = RecordingCanvas::Kind;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    QPen pen(Qt::white);
    pen.setCosmetic(true);
    // The cosmetic pen is as many device pixels wide as the image's pixel ratio, rounded, and at
    // least 1: a ratio of 2 gives 2, and 1.3 gives 1.
    pen.setWidth(std::max(1, static_cast<int>(std::lround(image.devicePixelRatio()))));
    painter.setPen(pen);
    int32_t pen_rgb = 0xFFFFFF, brush_rgb = 0xFFFFFF, font_rgb = 0xFFFFFF;
    bool solid = true, brush_set = false;
    // -1 matches no recorded height, so the first FontHeight always sets a font; until then ascent
    // stays 0.
    int32_t font_height = -1;
    int ascent = 0;
    QPoint position;
    std::map<int32_t, std::pair<QFont, int>> fonts;
    // Sets the painter's brush only when the wanted fill (fill and solid together) differs from
    // the last one set.
    const auto use_brush = [&](bool fill) {
        const bool want = fill && solid;
        if (want != brush_set) {
            painter.setBrush(want ? QBrush(ToQColor(brush_rgb)) : QBrush(Qt::NoBrush));
            brush_set = want;
        }
    };
    for (const RecordingCanvas::Call& c : calls) {
        switch (c.kind) {
            case Kind::PenColor:
                if (c.a != pen_rgb) {
                    pen_rgb = c.a;
                    pen.setColor(ToQColor(pen_rgb));
                    painter.setPen(pen);
                }
                break;
            case Kind::BrushColor:
                brush_rgb = c.a;
                break;
            case Kind::BrushStyle:
                solid = c.a != 0;
                break;
            case Kind::FontColor:
                font_rgb = c.a;
                break;
            case Kind::FontHeight:
                if (c.a != font_height) {
                    font_height = c.a;
                    auto found = fonts.find(c.a);
                    if (found == fonts.end()) {
                        const QFont font = QPainterCanvas::FontForCellHeight(c.a);
                        found =
                            fonts.emplace(c.a, std::pair{font, QFontMetrics(font).ascent()}).first;
                    }
                    painter.setFont(found->second.first);
                    ascent = found->second.second;
                }
                break;
            case Kind::MoveTo:
                position = QPoint(c.a, c.b);
                break;
            case Kind::LineTo:
                if (Near(position.x()) && Near(position.y()) && Near(c.a) && Near(c.b)) {
                    painter.drawLine(position, QPoint(c.a, c.b));
                }
                // The current point moves to the target even when the line itself was skipped.
                position = QPoint(c.a, c.b);
                break;
            case Kind::Ellipse:
            case Kind::Rectangle:
                if (Near(c.a) && Near(c.b) && Near(c.c) && Near(c.d)) {
                    use_brush(true);
                    if (c.kind == Kind::Ellipse) {
                        painter.drawEllipse(BoxOf(c));
                    } else {
                        painter.drawRect(BoxOf(c));
                    }
                }
                break;
            case Kind::Polygon:
            case Kind::PolyBezier: {
                if (!std::all_of(c.points.begin(), c.points.end(),
                                 [](DevicePoint p) { return Near(p.x) && Near(p.y); })) {
                    break;
                }
                if (c.kind == Kind::Polygon) {
                    use_brush(true);
                    QPolygon polygon;
                    for (const DevicePoint& p : c.points) {
                        polygon << QPoint(p.x, p.y);
                    }
                    // Polygons are filled by the odd-even rule when the brush style is solid.
                    painter.drawPolygon(polygon, Qt::OddEvenFill);
                } else if (c.points.size() == 4) {
                    use_brush(false);
                    QPainterPath path(QPointF(c.points[0].x, c.points[0].y));
                    path.cubicTo(QPointF(c.points[1].x, c.points[1].y),
                                 QPointF(c.points[2].x, c.points[2].y),
                                 QPointF(c.points[3].x, c.points[3].y));
                    painter.drawPath(path);
                }
                break;
            }
            case Kind::TextOut:
                if (Near(c.a) && Near(c.b) && !c.text.empty()) {
                    // Text is drawn in the font colour through the pen. pen_rgb follows it, so the
                    // next PenColor compares against what the painter actually holds.
                    if (font_rgb != pen_rgb) {
                        pen_rgb = font_rgb;
                        pen.setColor(ToQColor(pen_rgb));
                        painter.setPen(pen);
                    }
                    // Adding the font's ascent moves the point from the top of the text down to
                    // the baseline drawText uses; the text bytes are read as Latin-1.
                    painter.drawText(QPoint(c.a, c.b + ascent), QString::fromLatin1(c.text));
                }
                break;
        }
    }
}
