#include "platform/dxf_drawing.h"

#include <dxflib/dl_dxf.h>

#include <QString>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <numbers>

#include "macro/macro_placement.h"
#include "qt_canvas/drawing_text.h"
#include "render/primitive_renderer.h"
#include "scene/library_sheet.h"

namespace {

// A text's cell is 5 units high; the letters stand within it as the viewer's sans-serif font
// sets them: capitals about 0.62 of the cell high, on a baseline 0.8 of the cell down.
constexpr double kTextCell = 5.0;
constexpr double kCapitalsOfCell = 0.62;
constexpr double kBaselineOfCell = 0.8;
// Library bodies are drawn around this point; it becomes each block's origin.
constexpr double kLibraryOrigin = 100.0;

const DL_Attributes& Attributes() {
    static const DL_Attributes attributes("0", 256, -1, "BYLAYER", 1.0);
    return attributes;
}

// Where a drawing point goes in the file: less the origin, y turned to point up.
struct Frame {
    double origin_x = 0.0;
    double origin_y = 0.0;
    double X(int32_t x) const { return static_cast<double>(x) - origin_x; }
    double Y(int32_t y) const { return origin_y - static_cast<double>(y); }
};

// Characters as a DXF 2000 text holds them: printable ASCII as it is, every other character as
// \U+XXXX; none beyond the 16-bit range has a way in.
std::string DxfText(std::string_view bytes, bool& lost) {
    const QString text = DrawingText(bytes);
    std::string out;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (unit >= 0x20 && unit < 0x7F && unit != '\\') {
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

class DxfWriter {
  public:
    DxfWriter(DL_Dxf& dxf, DL_WriterA& out, std::vector<std::string>& warnings)
        : dxf_(dxf), out_(out), warnings_(warnings) {}

    // One figure; where is the drawing's line that made it, for warnings.
    void Write(const Shape& s, const Frame& f, const std::string& where) {
        switch (s.figure) {
            case Figure::Nothing:
                return;
            case Figure::Line:
                Polyline({{f.X(s.x1), f.Y(s.y1)}, {f.X(s.x2), f.Y(s.y2)}}, false, false);
                return;
            case Figure::EmptyRectangle:
            case Figure::FilledRectangle:
                Polyline({{f.X(s.x1), f.Y(s.y1)},
                          {f.X(s.x2), f.Y(s.y1)},
                          {f.X(s.x2), f.Y(s.y2)},
                          {f.X(s.x1), f.Y(s.y2)}},
                         true, s.figure == Figure::FilledRectangle);
                return;
            case Figure::EmptyPolygon:
            case Figure::FilledPolygon:
                // Drawn through the first three vertices; the fourth is not part of the figure.
                Polyline({{f.X(s.x1), f.Y(s.y1)}, {f.X(s.x2), f.Y(s.y2)}, {f.X(s.x3), f.Y(s.y3)}},
                         true, s.figure == Figure::FilledPolygon);
                return;
            case Figure::EmptyEllipse:
            case Figure::FilledEllipse:
                Ellipse(f.X(s.x1), f.Y(s.y1), f.X(s.x2), f.Y(s.y2),
                        s.figure == Figure::FilledEllipse);
                return;
            case Figure::Dot: {
                // The screen paints a disc from one unit before the point to one after it.
                const double x = f.X(s.x1);
                const double y = f.Y(s.y1);
                Ellipse(x - 1.0, y - 1.0, x + 1.0, y + 1.0, true);
                return;
            }
            case Figure::Bezier:
                Spline({{f.X(s.x1), f.Y(s.y1)},
                        {f.X(s.x2), f.Y(s.y2)},
                        {f.X(s.x3), f.Y(s.y3)},
                        {f.X(s.x4), f.Y(s.y4)}});
                return;
            case Figure::Text:
                Text(f.X(s.x1), f.Y(s.y1), s.text, where);
                return;
        }
    }

  private:
    struct Point {
        double x, y;
    };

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
        const std::string text = DxfText(bytes, lost);
        if (lost) {
            warnings_.push_back(where +
                                ": the text has characters a DXF text cannot hold; each "
                                "is written as ?");
        }
        if (text.find("%%") != std::string::npos) {
            warnings_.push_back(where +
                                ": the text holds %%, which CAD programs read as the start of "
                                "a special character");
        }
        const double baseline = y - kBaselineOfCell * kTextCell;
        dxf_.writeText(out_,
                       DL_TextData(x, baseline, 0.0, x, baseline, 0.0, kCapitalsOfCell * kTextCell,
                                   1.0, 0, 0, 0, text, "Standard", 0.0),
                       Attributes());
    }

    DL_Dxf& dxf_;
    DL_WriterA& out_;
    std::vector<std::string>& warnings_;
};

// The insert that places a block as the placement places the macro's body. Turned a quarter
// on the screen, whose y points down, is turned back a quarter where y points up; a mirror
// after the turn is the mirror before the opposite turn.
DL_InsertData InsertOf(const std::string& block, const MacroCall& call) {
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
    return DL_InsertData(block, x, -y, 0.0, call.mirror == 1 ? -1.0 : 1.0,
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

  private:
    mutable std::string bytes_;
};

void WriteTables(DL_Dxf& dxf, DL_WriterA& out, const std::map<int32_t, std::string>& blocks) {
    dxf.writeHeader(out);
    out.sectionEnd();
    out.sectionTables();
    dxf.writeVPort(out);
    out.tableLinetypes(3);
    dxf.writeLinetype(out, DL_LinetypeData("BYBLOCK", "BYBLOCK", 0, 0, 0.0));
    dxf.writeLinetype(out, DL_LinetypeData("BYLAYER", "BYLAYER", 0, 0, 0.0));
    dxf.writeLinetype(out, DL_LinetypeData("CONTINUOUS", "Continuous", 0, 0, 0.0));
    out.tableEnd();
    out.tableLayers(1);
    dxf.writeLayer(out, DL_LayerData("0", 0),
                   DL_Attributes("", DL_Codes::black, 100, "CONTINUOUS", 1.0));
    out.tableEnd();
    out.tableStyle(1);
    // Named so, dxflib keeps its handle for the dimension style that refers to it.
    dxf.writeStyle(
        out, DL_StyleData("Standard", 0, 0.0, 1.0, 0.0, 0, kCapitalsOfCell * kTextCell, "txt", ""));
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
    return name;
}

Result<DxfDocument> DxfOfDrawing(const Drawing& drawing, const MacroLibrary* library) {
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

    DL_Dxf dxf;
    // Opening tells dxflib the version its entities are written for; the file it opens is not used.
    delete dxf.out("/dev/null", DL_Codes::AC1015);
    const auto out = std::make_unique<MemoryWriter>();
    {
        WriteTables(dxf, *out, blocks);
        DxfWriter writer(dxf, *out, document.warnings);

        out->sectionBlocks();
        for (const char* space : {"*Model_Space", "*Paper_Space", "*Paper_Space0"}) {
            dxf.writeBlock(*out, DL_BlockData(space, 0, 0.0, 0.0, 0.0));
            dxf.writeEndBlock(*out, space);
        }
        const Frame block_frame{kLibraryOrigin, kLibraryOrigin};
        for (const auto& [number, name] : blocks) {
            dxf.writeBlock(*out, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
            const std::span<const Shape> body = library->Body(number);
            const std::span<const int32_t> lines = library->BodyFileLines(number);
            for (std::size_t i = 0; i < body.size(); ++i) {
                writer.Write(body[i], block_frame,
                             "library " + Line(i < lines.size() ? lines[i] : 0));
            }
            dxf.writeEndBlock(*out, name);
        }
        out->sectionEnd();

        out->sectionEntities();
        const Frame drawing_frame;
        for (std::size_t i = 0; i < drawing.Primitives.size(); ++i) {
            const int32_t line =
                i < drawing.primitive_lines.size() ? drawing.primitive_lines[i] : 0;
            writer.Write(ShapeOf(drawing.Primitives[i]), drawing_frame, Line(line));
        }
        for (const MacroCall& call : drawing.MacroCalls) {
            if (const auto block = blocks.find(call.number); block != blocks.end()) {
                dxf.writeInsert(*out, InsertOf(block->second, call), Attributes());
            }
        }
        out->sectionEnd();
        dxf.writeObjects(*out);
        dxf.writeObjectsEnd(*out);
        out->dxfEOF();
    }
    document.bytes = std::move(out->Bytes());
    return document;
}
