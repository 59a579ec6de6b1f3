#include "export/dxf_drawing.h"

#include <dxflib/dl_dxf.h>

#include <QString>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <numbers>
#include <set>

#include "macro/macro_placement.h"
#include "qt_canvas/drawing_text.h"
#include "render/bezier.h"
#include "render/primitive_renderer.h"
#include "render/view_transform.h"
#include "scene/library_sheet.h"

namespace {

// The letters stand within a text's cell as the viewer's sans-serif font sets them: capitals about
// 0.62 of the cell high, on a baseline 0.8 of the cell down.
constexpr double kTextCell = kTextCellUnits;
constexpr double kCapitalsOfCell = 0.62;
constexpr double kBaselineOfCell = 0.8;
// Library bodies are drawn around this point; it becomes each block's origin.
constexpr double kLibraryOrigin = 100.0;
// A DXF ellipse is at least a millionth as high as it is wide; a flatter one is a polyline of
// this many points.
constexpr double kFlattestEllipse = 1e-6;
constexpr int kFlatEllipsePoints = 72;

// Every entity takes its colour and line weight from layer 0, which is colour 7 at the
// default weight.
const DL_Attributes& Attributes() {
    static const DL_Attributes attributes("0", DL_Codes::bylayer, -1, "BYLAYER", 1.0);
    return attributes;
}
constexpr int kDefaultLineWeight = -3;
// $INSUNITS: no unit, or millimetres.
constexpr int kUnitless = 0;
constexpr int kMillimetres = 4;

struct Point {
    double x, y;
};

// Where a drawing point goes in the file: less the origin, y turned to point up, in file units.
struct Frame {
    double origin_x = 0.0;
    double origin_y = 0.0;
    double scale = 1.0;  // file units to a drawing unit
    double X(double x) const { return (x - origin_x) * scale; }
    double Y(double y) const { return (origin_y - y) * scale; }
};

// One figure with its points in the file's frame.
struct FileFigure {
    Figure figure = Figure::Nothing;
    std::array<Point, 4> points{};
    std::string_view text;
};

FileFigure InFrame(const Shape& s, const Frame& f) {
    return {s.figure,
            {{{f.X(s.x1), f.Y(s.y1)},
              {f.X(s.x2), f.Y(s.y2)},
              {f.X(s.x3), f.Y(s.y3)},
              {f.X(s.x4), f.Y(s.y4)}}},
            s.text};
}

// A body figure where the placement puts it, worked out without wrapping as the inserts are.
FileFigure Placed(const Shape& s, const MacroCall& call, const Frame& f) {
    const Placement placement = Placement::Of(call);
    const int32_t xs[4] = {s.x1, s.x2, s.x3, s.x4};
    const int32_t ys[4] = {s.y1, s.y2, s.y3, s.y4};
    FileFigure placed{s.figure, {}, s.text};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto [x, y] = placement.PlaceExactly(xs[i], ys[i]);
        placed.points[i] = {f.X(static_cast<double>(x)), f.Y(static_cast<double>(y))};
    }
    return placed;
}

// Characters as a DXF 2000 text holds them: printable ASCII as it is but for the caret, which
// starts a control character ("^J" a line break) and stands for itself as "^ ", every other
// character as \U+XXXX; none beyond the 16-bit range has a way in.
std::string DxfText(const QString& text, bool& lost) {
    std::string out;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit == '^') {
            out.append("^ ");
        } else if (unit >= 0x20 && unit < 0x7F && unit != '\\') {
            out.push_back(static_cast<char>(unit));
        } else if (c.isSurrogate()) {
            lost = true;
            if (c.isHighSurrogate()) {
                out.push_back('?');
            }
        } else {
            char escaped[16];
            std::snprintf(escaped, sizeof escaped, "\\U+%04X", static_cast<unsigned>(unit));
            out.append(escaped);
        }
    }
    return out;
}

// How far the figures reach in the file, for the header's extents.
class Reach {
  public:
    explicit Reach(double scale) : scale_(scale) {}

    void Add(const FileFigure& f) {
        const auto& p = f.points;
        switch (f.figure) {
            case Figure::Nothing:
                return;
            case Figure::Line:
            case Figure::EmptyRectangle:
            case Figure::FilledRectangle:
            case Figure::EmptyEllipse:
            case Figure::FilledEllipse:
                // A box's and an ellipse's two corners bound them.
                Add(p[0]);
                Add(p[1]);
                return;
            case Figure::EmptyPolygon:
            case Figure::FilledPolygon:
                Add(p[0]);
                Add(p[1]);
                Add(p[2]);
                return;
            case Figure::Dot:
                Add({p[0].x - scale_, p[0].y - scale_});
                Add({p[0].x + scale_, p[0].y + scale_});
                return;
            case Figure::Bezier:
                AddBezier(p);
                return;
            case Figure::Text: {
                // The text's cell down from its point, and across as many capitals' heights as
                // it has letters: CAD sets it in a font of its own, whose letters are mostly
                // narrower than that.
                const auto letters = static_cast<double>(DrawingText(f.text).size());
                if (letters == 0.0) {
                    return;
                }
                Add(p[0]);
                Add({p[0].x + letters * kCapitalsOfCell * kTextCell * scale_,
                     p[0].y - kTextCell * scale_});
                return;
            }
        }
    }

    bool Empty() const { return !(min_.x <= max_.x); }
    Point Min() const { return min_; }
    Point Max() const { return max_; }

  private:
    void Add(Point point) {
        AddOn(&Point::x, point.x);
        AddOn(&Point::y, point.y);
    }
    void AddOn(double Point::*axis, double value) {
        min_.*axis = std::min(min_.*axis, value);
        max_.*axis = std::max(max_.*axis, value);
    }

    // A cubic curve reaches its ends and, on each axis, where that axis turns back.
    void AddBezier(const std::array<Point, 4>& p) {
        Add(p[0]);
        Add(p[3]);
        for (double Point::*axis : {&Point::x, &Point::y}) {
            const double p0 = p[0].*axis;
            const double p1 = p[1].*axis;
            const double p2 = p[2].*axis;
            const double p3 = p[3].*axis;
            // Where the derivative is 0: (a - 2b + c) t^2 + 2 (b - a) t + a = 0.
            const double a = p1 - p0;
            const double b = p2 - p1;
            const double c = p3 - p2;
            const double qa = a - 2.0 * b + c;
            const double qb = 2.0 * (b - a);
            std::vector<double> turns;
            if (qa == 0.0) {
                if (qb != 0.0) {
                    turns.push_back(-a / qb);
                }
            } else if (const double d = qb * qb - 4.0 * qa * a; d >= 0.0) {
                turns.push_back((-qb + std::sqrt(d)) / (2.0 * qa));
                turns.push_back((-qb - std::sqrt(d)) / (2.0 * qa));
            }
            for (const double t : turns) {
                if (t > 0.0 && t < 1.0) {
                    AddOn(axis, BezierAt(p0, p1, p2, p3, t));
                }
            }
        }
    }

    double scale_;
    Point min_{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    Point max_{-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
};

class DxfWriter {
  public:
    DxfWriter(DL_Dxf& dxf, DL_WriterA& out, double scale, std::vector<std::string>& warnings)
        : dxf_(dxf), out_(out), scale_(scale), warnings_(warnings) {}

    // One figure; where is the line that made it, for warnings.
    void Write(const FileFigure& f, const std::string& where) {
        const auto& p = f.points;
        switch (f.figure) {
            case Figure::Nothing:
                return;
            case Figure::Line:
                Polyline({p[0], p[1]}, false, false);
                return;
            case Figure::EmptyRectangle:
            case Figure::FilledRectangle:
                Polyline({p[0], {p[1].x, p[0].y}, p[1], {p[0].x, p[1].y}}, true,
                         f.figure == Figure::FilledRectangle);
                return;
            case Figure::EmptyPolygon:
            case Figure::FilledPolygon:
                // Drawn through the first three vertices; the fourth is not part of the figure.
                Polyline({p[0], p[1], p[2]}, true, f.figure == Figure::FilledPolygon);
                return;
            case Figure::EmptyEllipse:
            case Figure::FilledEllipse:
                Ellipse(p[0].x, p[0].y, p[1].x, p[1].y, f.figure == Figure::FilledEllipse);
                return;
            case Figure::Dot:
                // The screen paints a disc from one unit before the point to one after it.
                Ellipse(p[0].x - scale_, p[0].y - scale_, p[0].x + scale_, p[0].y + scale_, true);
                return;
            case Figure::Bezier:
                Spline({p[0], p[1], p[2], p[3]});
                return;
            case Figure::Text:
                Text(p[0].x, p[0].y, f.text, where);
                return;
        }
    }

  private:
    void Polyline(const std::vector<Point>& points, bool closed, bool filled) {
        dxf_.writePolyline(out_,
                           DL_PolylineData(static_cast<int>(points.size()), 0, 0, closed ? 1 : 0),
                           Attributes());
        for (const Point& p : points) {
            dxf_.writeVertex(out_, DL_VertexData(p.x, p.y, 0.0, 0.0));
        }
        dxf_.writePolylineEnd(out_);
        if (filled) {
            std::vector<DL_HatchEdgeData> edges;
            for (std::size_t i = 0; i < points.size(); ++i) {
                const Point& a = points[i];
                const Point& b = points[(i + 1) % points.size()];
                Settled(edges.emplace_back(a.x, a.y, b.x, b.y));
            }
            Hatch(edges);
        }
    }

    void Ellipse(double x1, double y1, double x2, double y2, bool filled) {
        const double cx = (x1 + x2) / 2.0;
        const double cy = (y1 + y2) / 2.0;
        const double half_width = std::abs(x2 - x1) / 2.0;
        const double half_height = std::abs(y2 - y1) / 2.0;
        if (half_width == 0.0 || half_height == 0.0) {
            // An ellipse without width or height is the line it is drawn as.
            Polyline({{x1, y1}, {x2, y2}}, false, false);
            return;
        }
        const bool wide = half_width >= half_height;
        const double mx = wide ? half_width : 0.0;
        const double my = wide ? 0.0 : half_height;
        const double ratio = wide ? half_height / half_width : half_width / half_height;
        if (ratio < kFlattestEllipse) {
            // CAD takes no flatter ellipse (it would make this one a million times its height):
            // points on it, round it, in a closed polyline.
            std::vector<Point> around;
            for (int step = 0; step < kFlatEllipsePoints; ++step) {
                const double turn = 2.0 * std::numbers::pi * step / kFlatEllipsePoints;
                around.push_back(
                    {cx + half_width * std::cos(turn), cy + half_height * std::sin(turn)});
            }
            Polyline(around, true, filled);
            return;
        }
        dxf_.writeEllipse(
            out_, DL_EllipseData(cx, cy, 0.0, mx, my, 0.0, ratio, 0.0, 2.0 * std::numbers::pi),
            Attributes());
        if (filled) {
            std::vector<DL_HatchEdgeData> edges;
            Settled(edges.emplace_back(cx, cy, mx, my, ratio, 0.0, 2.0 * std::numbers::pi, true));
            Hatch(edges);
        }
    }

    // dxflib's edge constructors leave the flags of the other kinds of edge unset, and an unset
    // flag may not be copied (a vector copies its edges as it grows): each edge is made whole in
    // its place, its own kind's values kept.
    static void Settled(DL_HatchEdgeData& edge) {
        if (edge.type == 1) {
            edge.ccw = true;  // a line has no direction of its own
        }
        if (edge.type != 4) {  // a spline edge's own flags are its constructor's
            edge.rational = false;
            edge.periodic = false;
        }
    }

    void Hatch(const std::vector<DL_HatchEdgeData>& edges) {
        const DL_HatchData hatch(1, true, 1.0, 0.0, "SOLID");
        const DL_HatchLoopData loop(static_cast<int>(edges.size()));
        dxf_.writeHatch1(out_, hatch, Attributes());
        dxf_.writeHatchLoop1(out_, loop);
        for (const DL_HatchEdgeData& edge : edges) {
            dxf_.writeHatchEdge(out_, edge);
        }
        dxf_.writeHatchLoop2(out_, loop);
        dxf_.writeHatch2(out_, hatch, Attributes());
    }

    // A cubic Bézier curve is the clamped cubic B-spline of its four points.
    void Spline(const std::vector<Point>& points) {
        dxf_.writeSpline(out_, DL_SplineData(3, 8, 4, 0, 8), Attributes());
        for (const Point& p : points) {
            dxf_.writeControlPoint(out_, DL_ControlPointData(p.x, p.y, 0.0, 1.0));
        }
        for (const double knot : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0}) {
            dxf_.writeKnot(out_, DL_KnotData(knot));
        }
    }

    // (x, y) is the top-left corner of the text's cell.
    void Text(double x, double y, std::string_view bytes, const std::string& where) {
        if (bytes.empty()) {
            return;
        }
        bool lost = false;
        const std::string text = DxfText(DrawingText(bytes), lost);
        if (lost) {
            Warn(where + ": the text has characters a DXF text cannot hold; each is written as ?");
        }
        if (text.find("%%") != std::string::npos) {
            Warn(where +
                 ": the text holds %%, which CAD programs read as the start of a special "
                 "character");
        }
        const double baseline = y - kBaselineOfCell * kTextCell * scale_;
        const double height = kCapitalsOfCell * kTextCell * scale_;
        dxf_.writeText(out_,
                       DL_TextData(x, baseline, 0.0, x, baseline, 0.0, height, 1.0, 0, 0, 0, text,
                                   "Standard", 0.0),
                       Attributes());
    }

    // Each once: a macro's text is written at every placement, its warning once.
    void Warn(const std::string& warning) {
        if (said_.insert(warning).second) {
            warnings_.push_back(warning);
        }
    }

    DL_Dxf& dxf_;
    DL_WriterA& out_;
    double scale_;
    std::vector<std::string>& warnings_;
    std::set<std::string> said_;
};

// The insert that places a block as the placement places the macro's body. Turned a quarter
// on the screen, whose y points down, is turned back a quarter where y points up; a mirror
// after the turn is the mirror before the opposite turn.
DL_InsertData InsertOf(const std::string& block, const MacroCall& call, double scale) {
    const bool turned = call.orientation >= 0 && call.orientation <= 3;
    const bool mirrored = call.mirror == 1 || call.mirror == 2;
    const int quarters = turned ? call.orientation : 0;
    // Any other orientation leaves the body in library coordinates: its origin stays put.
    double x = turned ? static_cast<double>(call.x) : kLibraryOrigin;
    double y = turned ? static_cast<double>(call.y) : kLibraryOrigin;
    if (!turned && call.mirror == 1) {
        x = 2.0 * static_cast<double>(call.x) - kLibraryOrigin;
    }
    if (!turned && call.mirror == 2) {
        y = 2.0 * static_cast<double>(call.y) - kLibraryOrigin;
    }
    const double angle = static_cast<double>((mirrored ? quarters : 4 - quarters) % 4) * 90.0;
    return DL_InsertData(block, x * scale, -y * scale, 0.0, call.mirror == 1 ? -1.0 : 1.0,
                         call.mirror == 2 ? -1.0 : 1.0, 1.0, angle, 1, 1, 0.0, 0.0);
}

// Whether some point of the body lands elsewhere on the screen than where it lies, its
// coordinates having wrapped around 32 bits.
bool Wraps(const std::span<const Shape> body, const MacroCall& call) {
    const Placement placement = Placement::Of(call);
    for (const Shape& shape : body) {
        const int32_t points[8] = {shape.x1, shape.y1, shape.x2, shape.y2,
                                   shape.x3, shape.y3, shape.x4, shape.y4};
        for (int i = 0; i + 1 < 8; i += 2) {
            int32_t x = points[i];
            int32_t y = points[i + 1];
            const auto [exact_x, exact_y] = placement.PlaceExactly(x, y);
            placement.Place(x, y);
            if (exact_x != x || exact_y != y) {
                return true;
            }
        }
    }
    return false;
}

std::string Line(int32_t line) {
    return "line " + std::to_string(line);
}

// dxflib's writer as it writes, into memory: dxflib's own flushes its file after every number,
// a system call each, which made a DXF several times slower to write than a PNG.
class MemoryWriter : public DL_WriterA {
  public:
    // Room for a drawing of some thousand figures at once, rather than copied as it grows.
    MemoryWriter() : DL_WriterA("/dev/null", DL_Codes::AC1015) { bytes_.reserve(1 << 20); }

    std::string& Bytes() const { return bytes_; }

    // As dxflib writes a number: fixed with 16 decimals, the zeros after the first decimal cut.
    void dxfReal(int gc, double value) const override {
        // Drawing units are whole numbers: written as such, "N.0", without formatting 16 decimals.
        constexpr double kWhole = 9007199254740992.0;  // 2^53: every integer below is exact
        if (value > -kWhole && value < kWhole && value == std::trunc(value)) {
            std::string number = value == 0.0 && std::signbit(value)
                                     ? std::string("-0")
                                     : std::to_string(static_cast<int64_t>(value));
            number.append(".0");
            dxfString(gc, number);
            return;
        }
        char text[400];
        const auto written =
            std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 16);
        std::string_view number(text, static_cast<std::size_t>(written.ptr - text));
        if (const std::size_t dot = number.find('.'); dot != std::string_view::npos) {
            const std::size_t last = number.find_last_not_of('0');
            number = number.substr(0, std::max(last + 1, dot + 2));
        }
        dxfString(gc, std::string(number));
    }
    void dxfInt(int gc, int value) const override { dxfString(gc, std::to_string(value)); }
    void dxfHex(int gc, int value) const override {
        char text[16];
        std::snprintf(text, sizeof text, "%0X", static_cast<unsigned>(value));
        dxfString(gc, std::string(text));
    }
    void dxfString(int gc, const char* value) const override {
        if (value != nullptr) {
            dxfString(gc, std::string(value));
        }
    }
    void dxfString(int gc, const std::string& value) const override {
        Append(gc, value);
        if (objects_) {
            Own(gc, value);
        }
    }

    // From here on the objects: dxflib writes them without their owners, which CAD programs
    // check and repair, so each object a dictionary lists is given that dictionary as owner.
    void BeginObjects() { objects_ = true; }

  private:
    void Append(int gc, const std::string& value) const {
        char code[16];
        const auto written = std::to_chars(code, code + sizeof code, gc);
        bytes_.append(gc < 10    ? "  "
                      : gc < 100 ? " "
                                 : "")
            .append(code, written.ptr)
            .append(1, '\n')
            .append(value)
            .append(1, '\n');
    }

    // Dictionaries come before what they list: an object's owner is known by its handle, and
    // goes right after it.
    void Own(int gc, const std::string& value) const {
        if (gc == 0) {
            kind_ = value;
            handle_.clear();
        } else if (gc == 5 && handle_.empty()) {
            handle_ = value;
            if (const auto owner = owners_.find(value); owner != owners_.end()) {
                Append(330, owner->second);
            }
        } else if (gc == 350 && (kind_ == "DICTIONARY" || kind_ == "ACDBDICTIONARYWDFLT")) {
            owners_.emplace(value, handle_);
        }
    }

    mutable std::string bytes_;
    bool objects_ = false;
    mutable std::string kind_;    // the object being written
    mutable std::string handle_;  // its handle
    mutable std::map<std::string, std::string> owners_;
};

// The header's unit, and the extents CAD zooms to before it has measured the drawing itself;
// a drawing of nothing has the extents CAD gives one, which hold nothing.
void WriteHeader(DL_Dxf& dxf, DL_WriterA& out, bool millimetres, const Reach& reach) {
    dxf.writeHeader(out);
    out.dxfString(9, "$INSUNITS");
    out.dxfInt(70, millimetres ? kMillimetres : kUnitless);
    constexpr double kNothing = 1e20;
    const Point min = reach.Empty() ? Point{kNothing, kNothing} : reach.Min();
    const Point max = reach.Empty() ? Point{-kNothing, -kNothing} : reach.Max();
    out.dxfString(9, "$EXTMIN");
    out.coord(10, min.x, min.y, reach.Empty() ? kNothing : 0.0);
    out.dxfString(9, "$EXTMAX");
    out.coord(10, max.x, max.y, reach.Empty() ? -kNothing : 0.0);
    out.sectionEnd();
}

void WriteTables(DL_Dxf& dxf, DL_WriterA& out, const std::map<int32_t, std::string>& blocks,
                 double scale) {
    out.sectionTables();
    dxf.writeVPort(out);
    out.tableLinetypes(3);
    dxf.writeLinetype(out, DL_LinetypeData("BYBLOCK", "BYBLOCK", 0, 0, 0.0));
    dxf.writeLinetype(out, DL_LinetypeData("BYLAYER", "BYLAYER", 0, 0, 0.0));
    dxf.writeLinetype(out, DL_LinetypeData("CONTINUOUS", "Continuous", 0, 0, 0.0));
    out.tableEnd();
    out.tableLayers(1);
    dxf.writeLayer(out, DL_LayerData("0", 0),
                   DL_Attributes("", DL_Codes::white, kDefaultLineWeight, "CONTINUOUS", 1.0));
    out.tableEnd();
    out.tableStyle(1);
    // Named so, dxflib keeps its handle for the dimension style that refers to it.
    dxf.writeStyle(out, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0,
                                     kCapitalsOfCell * kTextCell * scale, "txt", ""));
    out.tableEnd();
    dxf.writeView(out);
    dxf.writeUcs(out);
    out.tableAppid(1);
    dxf.writeAppid(out, "ACAD");
    out.tableEnd();
    dxf.writeDimStyle(out, 1, 1, 1, 1, 1);
    dxf.writeBlockRecord(out);
    for (const auto& [number, name] : blocks) {
        dxf.writeBlockRecord(out, name);
    }
    out.tableEnd();
    out.sectionEnd();
}

}  // namespace

std::string DxfBlockName(int32_t number, std::string_view header) {
    header = MacroNameOf(header);
    std::string name = "M" + std::to_string(number);
    if (number < 0) {
        name = "M_" + std::to_string(-static_cast<int64_t>(number));
    }
    if (!header.empty()) {
        name.push_back('_');
    }
    for (const char c : header) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= 'a' && byte <= 'z') || c == '-';
        name.push_back(plain ? c : '_');
    }
    // The number comes first and is never cut: no two macros share a name.
    name.resize(std::min(name.size(), kDxfNameLength));
    return name;
}

Result<DxfDocument> DxfOfDrawing(const Drawing& drawing, const MacroLibrary* library,
                                 std::optional<double> units_per_mm) {
    if (units_per_mm && !(*units_per_mm > 0.0 && std::isfinite(*units_per_mm))) {
        return Failure{"a DXF in millimetres needs a positive number of units to the millimetre"};
    }
    const double scale = units_per_mm ? 1.0 / *units_per_mm : 1.0;
    DxfDocument document;
    std::map<int32_t, std::string> blocks;
    for (std::size_t i = 0; i < drawing.MacroCalls.size(); ++i) {
        const MacroCall& call = drawing.MacroCalls[i];
        const int32_t line = i < drawing.placement_lines.size() ? drawing.placement_lines[i] : 0;
        if (library == nullptr || !library->Has(call.number)) {
            continue;  // draws nothing, as on the screen
        }
        blocks.emplace(call.number, DxfBlockName(call.number, library->HeaderText(call.number)));
        if (Wraps(library->Body(call.number), call)) {
            document.warnings.push_back(
                Line(line) + ": the placement of macro " + std::to_string(call.number) +
                " reaches past the format's coordinates and wraps around on the screen; the "
                "DXF places it unwrapped");
        }
    }

    const Frame drawing_frame{0.0, 0.0, scale};
    const Frame block_frame{kLibraryOrigin, kLibraryOrigin, scale};
    Reach reach(scale);
    for (const Primitive& primitive : drawing.Primitives) {
        reach.Add(InFrame(ShapeOf(primitive), drawing_frame));
    }
    for (const MacroCall& call : drawing.MacroCalls) {
        if (blocks.contains(call.number)) {
            for (const Shape& shape : library->Body(call.number)) {
                reach.Add(Placed(shape, call, drawing_frame));
            }
        }
    }

    DL_Dxf dxf;
    // Opening tells dxflib the version its entities are written for; the file it opens is not used.
    delete dxf.out("/dev/null", DL_Codes::AC1015);
    const auto out = std::make_unique<MemoryWriter>();
    {
        WriteHeader(dxf, *out, units_per_mm.has_value(), reach);
        WriteTables(dxf, *out, blocks, scale);
        DxfWriter writer(dxf, *out, scale, document.warnings);

        out->sectionBlocks();
        for (const char* space : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
            dxf.writeBlock(*out, DL_BlockData(space, 0, 0.0, 0.0, 0.0));
            dxf.writeEndBlock(*out, space);
        }
        for (const auto& [number, name] : blocks) {
            dxf.writeBlock(*out, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
            const std::span<const Shape> body = library->Body(number);
            const std::span<const int32_t> lines = library->BodyFileLines(number);
            for (std::size_t i = 0; i < body.size(); ++i) {
                if (body[i].figure != Figure::Text) {  // texts stand beside each insert
                    writer.Write(InFrame(body[i], block_frame),
                                 "library " + Line(i < lines.size() ? lines[i] : 0));
                }
            }
            dxf.writeEndBlock(*out, name);
        }
        out->sectionEnd();

        out->sectionEntities();
        for (std::size_t i = 0; i < drawing.Primitives.size(); ++i) {
            const int32_t line =
                i < drawing.primitive_lines.size() ? drawing.primitive_lines[i] : 0;
            writer.Write(InFrame(ShapeOf(drawing.Primitives[i]), drawing_frame), Line(line));
        }
        for (const MacroCall& call : drawing.MacroCalls) {
            const auto block = blocks.find(call.number);
            if (block == blocks.end()) {
                continue;
            }
            dxf.writeInsert(*out, InsertOf(block->second, call, scale), Attributes());
            // The screen writes a placement's texts upright at their placed points, neither
            // turned nor mirrored with the body.
            const std::span<const Shape> body = library->Body(call.number);
            const std::span<const int32_t> lines = library->BodyFileLines(call.number);
            for (std::size_t i = 0; i < body.size(); ++i) {
                if (body[i].figure == Figure::Text) {
                    writer.Write(Placed(body[i], call, drawing_frame),
                                 "library " + Line(i < lines.size() ? lines[i] : 0));
                }
            }
        }
        out->sectionEnd();
        out->BeginObjects();
        dxf.writeObjects(*out);
        dxf.writeObjectsEnd(*out);
        out->dxfEOF();
    }
    document.bytes = std::move(out->Bytes());
    return document;
}
