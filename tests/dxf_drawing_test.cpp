// The DXF of a drawing read back through dxflib's own reader: every figure's kind and points, the
// blocks of the macros and the inserts that place them, turned and mirrored as the screen shows,
// the texts of a placement upright beside its insert, the header and the colours.
#include "export/dxf_drawing.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <sstream>

#include "macro/drawing_figures.h"
#include "test_support.h"

namespace {

// A point as read back from the DXF; the tests expect the drawing's y negated, so a screen y that
// grows downward reads back growing upward.
struct Point {
    double x, y;
};

// One entity as read, with the block it lies in ("" for the drawing itself).
struct Entity {
    std::string kind;  // "polyline", "ellipse", "spline", "hatch", "text", "insert"
    std::string block;
    std::vector<Point> points;  // vertices, control points; an ellipse's centre and major axis
    // Only polylines set this, from bit 1 of their flags.
    bool closed = false;
    double ratio = 0.0;   // an ellipse's
    double height = 0.0;  // a text's
    std::string text;     // a text's, or the insert's block
    double angle = 0.0;   // an insert's, a text's
    // Colour and weight are the adapter's attributes at the moment the entity starts; the header
    // test expects 256 and -1 here.
    int color = 0;
    int weight = 0;
    // Only inserts change the scales, so every other entity keeps 1.
    double scale_x = 1.0, scale_y = 1.0;
    std::vector<int> edge_types;  // a hatch's
    // Knots are only counted: the BE figure's cubic with four control points reads back with 8.
    std::size_t knots = 0;
};

// Turns dxflib's callbacks into a flat list of entities in file order. The vertex, control point,
// knot and hatch edge callbacks add to the last entity, so they rely on dxflib reporting them
// right after the entity they belong to. block_ tags each entity with the block that is open at
// the time.
class Recorder : public DL_CreationAdapter {
  public:
    std::vector<Entity> entities;
    std::vector<std::string> blocks;
    // An integer variable is stored as one value and a point variable as its three coordinates; a
    // later variable of the same name replaces the earlier one.
    std::map<std::string, std::vector<double>> header;  // a number or a point
    // Each layer read overwrites these, so they hold the last layer's colour and weight.
    int layer_color = 0;
    int layer_weight = 0;

    // The last argument is unused; only the name and the value are kept.
    void setVariableInt(const std::string& key, int value, int) override {
        header[key] = {static_cast<double>(value)};
    }
    void setVariableVector(const std::string& key, double x, double y, double z, int) override {
        header[key] = {x, y, z};
    }
    // attributes is the adapter's current state, which at this call holds the layer's own colour
    // and width.
    void addLayer(const DL_LayerData&) override {
        layer_color = attributes.getColor();
        layer_weight = attributes.getWidth();
    }

    // Names starting with '*' are DXF's reserved blocks, such as the model space, and are left out
    // of blocks. block_ is still set, so their entities carry that name and are never counted as
    // the drawing's own.
    void addBlock(const DL_BlockData& data) override {
        block_ = data.name;
        if (!block_.starts_with('*')) {
            blocks.push_back(block_);
        }
    }
    // Without this, the entities after a block would be taken as the block's.
    void endBlock() override { block_.clear(); }
    // Bit 1 of a polyline's flags marks it closed.
    void addPolyline(const DL_PolylineData& data) override {
        Add("polyline").closed = (data.flags & 1) != 0;
    }
    void addVertex(const DL_VertexData& data) override {
        entities.back().points.push_back({data.x, data.y});
    }
    void addEllipse(const DL_EllipseData& data) override {
        Entity& e = Add("ellipse");
        e.points = {{data.cx, data.cy}, {data.mx, data.my}};
        e.ratio = data.ratio;
    }
    void addSpline(const DL_SplineData&) override { Add("spline"); }
    void addControlPoint(const DL_ControlPointData& data) override {
        entities.back().points.push_back({data.x, data.y});
    }
    void addKnot(const DL_KnotData&) override { ++entities.back().knots; }
    void addHatch(const DL_HatchData&) override { Add("hatch"); }
    // In DXF, edge type 1 is a line and 3 an elliptic arc; the tests compare only the sequence of
    // types.
    void addHatchEdge(const DL_HatchEdgeData& data) override {
        entities.back().edge_types.push_back(data.type);
    }
    void addText(const DL_TextData& data) override {
        Entity& e = Add("text");
        e.points = {{data.ipx, data.ipy}};
        e.height = data.height;
        e.text = data.text;
        e.angle = data.angle;
    }
    void addInsert(const DL_InsertData& data) override {
        Entity& e = Add("insert");
        e.points = {{data.ipx, data.ipy}};
        e.text = data.name;
        // An insert's text holds the name of the block it places, which lets InBlock find its
        // body.
        e.angle = data.angle;
        e.scale_x = data.sx;
        e.scale_y = data.sy;
    }

  private:
    // Starts an entity with the open block and the current colour and weight. The returned
    // reference points into entities and stays valid only until the next entity is added.
    Entity& Add(const std::string& kind) {
        Entity& entity = entities.emplace_back();
        entity.kind = kind;
        entity.block = block_;
        entity.color = attributes.getColor();
        entity.weight = attributes.getWidth();
        return entity;
    }
    std::string block_;
};

// Each test writes a drawing, loads it through CoreTest, converts it and reads the bytes back, so
// a check passes only if dxflib understands the file.
class DxfDrawingTest : public CoreTest {
  protected:
    // The drawing's DXF as dxflib reads it back.
    Recorder WrittenAndRead(const std::string& drawing, std::vector<std::string>* warnings,
                            std::optional<double> units_per_mm = std::nullopt) {
        // Each call overwrites d.obx, so a test may call this once per case.
        WriteFile("d.obx", drawing);
        EXPECT_TRUE(Load((folder_ / "d.obx").string()));
        reading_ = library_->Reading();
        // With units_per_mm empty the drawing's own units are written; with a value, every length
        // is divided by it.
        const Result<DxfDocument> dxf = DxfOfDrawing(drawing_, reading_.get(), units_per_mm);
        EXPECT_TRUE(dxf) << (dxf ? "" : dxf.Reason());
        if (warnings != nullptr) {
            *warnings = dxf.Value().warnings;
        }
        // dxflib reads from a stream, so the written bytes are parsed in memory without a second
        // file.
        std::istringstream in(dxf.Value().bytes);
        Recorder recorder;
        DL_Dxf reader;
        EXPECT_TRUE(reader.in(in, &recorder));
        return recorder;
    }

    // Returns the entities of one block in file order; "" picks those outside every block.
    static std::vector<Entity> InBlock(const Recorder& r, const std::string& block) {
        std::vector<Entity> found;
        for (const Entity& e : r.entities) {
            if (e.block == block) {
                found.push_back(e);
            }
        }
        return found;
    }

    // Kept so that a test can rebuild the screen's figures from the same library reading the DXF
    // was made from.
    std::shared_ptr<const MacroLibrary> reading_;
};

// Compares point lists to within 1e-9. A size mismatch stops only this helper, and what plus the
// point's index labels each failure.
void ExpectPoints(const std::vector<Point>& actual, const std::vector<Point>& expected,
                  const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-9) << what << ", point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-9) << what << ", point " << i;
    }
}

// Macro 1 holds a line and an empty box. Macro 2 holds a polygon and a line, under a header whose
// ':', ' ', '/' and '*' a block name cannot keep.
constexpr const char* kLibrary =
    "{ 1\n[1] Resistor\nLI 92 100 95 100\nRV 95 98 105 103\n"
    "{ 2\n[2] Odd: name/with*chars\nPV 100 100 104 100 100 97 0 0\nLI 100 100 100 90\n";

TEST_F(DxfDrawingTest, EveryFigureHasItsKindAndPointsWithYUp) {
    WriteLibrary(kLibrary);
    // Eleven figures give sixteen entities: each filled one (RP, EP, PP, SA and the flat EP) is an
    // outline followed by its hatch.
    const Recorder r = WrittenAndRead(
        "[A title]\nLI 0 0 10 20\nRP 0 0 4 6\nEV 10 10 20 14\nEP 5 0 7 10\n"
        "BE 0 0 1 2 3 4 5 6\nPP 0 0 10 0 5 8 99 99\nPV 1 1 2 2 3 1 0 0\nSA 7 7\nTE 3 4 Hi\n"
        "EV 3 3 3 9\nEP 0 0 3000000 2\n",
        nullptr);
    const std::vector<Entity> drawn = InBlock(r, "");
    std::vector<std::string> kinds;
    for (const Entity& e : drawn) {
        kinds.push_back(e.kind);
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"polyline", "polyline", "hatch", "ellipse",
                                               "ellipse", "hatch", "spline", "polyline", "hatch",
                                               "polyline", "ellipse", "hatch", "text", "polyline",
                                               "polyline", "hatch"}));
    ASSERT_EQ(drawn.size(), kinds.size());
    ExpectPoints(drawn[0].points, {{0, 0}, {10, -20}}, "LI");
    EXPECT_FALSE(drawn[0].closed);
    ExpectPoints(drawn[1].points, {{0, 0}, {4, 0}, {4, -6}, {0, -6}}, "RP");
    EXPECT_TRUE(drawn[1].closed);
    // A filled box's hatch is four straight edges.
    EXPECT_EQ(drawn[2].edge_types, (std::vector<int>{1, 1, 1, 1}));
    // EV 10 10 20 14 spans 10 by 4. Its centre (15, 12) is turned to (15, -12), its major axis is
    // half the width, and its ratio is 4 / 10 = 0.4.
    ExpectPoints(drawn[3].points, {{15, -12}, {5, 0}}, "EV, wide");
    EXPECT_DOUBLE_EQ(drawn[3].ratio, 0.4);
    // An ellipse taller than wide puts its major axis on y: 10 high and 2 wide gives (0, 5) and 2
    // / 10 = 0.2.
    ExpectPoints(drawn[4].points, {{6, -5}, {0, 5}}, "EP, tall");
    EXPECT_DOUBLE_EQ(drawn[4].ratio, 0.2);
    // A filled ellipse's hatch is a single elliptic-arc edge.
    EXPECT_EQ(drawn[5].edge_types, (std::vector<int>{3}));
    // A curve's four points are its control points, unchanged apart from y.
    ExpectPoints(drawn[6].points, {{0, 0}, {1, -2}, {3, -4}, {5, -6}}, "BE");
    EXPECT_EQ(drawn[6].knots, 8u);
    ExpectPoints(drawn[7].points, {{0, 0}, {10, 0}, {5, -8}}, "PP, three vertices");
    EXPECT_TRUE(drawn[7].closed);
    EXPECT_EQ(drawn[8].edge_types, (std::vector<int>{1, 1, 1}));
    // A dot at (7, 7) reads back as a circle of radius 1 about (7, -7).
    ExpectPoints(drawn[10].points, {{7, -7}, {1, 0}}, "SA, a disc of one unit");
    EXPECT_DOUBLE_EQ(drawn[10].ratio, 1.0);
    EXPECT_EQ(drawn[12].text, "Hi");
    // The cell's top-left corner is (3, 4); the baseline lies 4 units below it.
    ExpectPoints(drawn[12].points, {{3, -8}}, "TE");
    // Text height is 3.1 drawing units; the placed-text test divides it by the unit scale.
    EXPECT_NEAR(drawn[12].height, 3.1, 1e-9);
    ExpectPoints(drawn[13].points, {{3, -3}, {3, -9}}, "an ellipse without width is its line");
    // Flatter than a DXF ellipse may be: points round it, from its right end.
    ASSERT_EQ(drawn[14].points.size(), 72u);
    EXPECT_TRUE(drawn[14].closed);
    // The 72 points lie 5 degrees apart, so point 18 is a quarter turn on. It runs from the right
    // end (3000000, -1) to the top (1500000, 0) of an ellipse centred at (1500000, -1).
    ExpectPoints({drawn[14].points[0], drawn[14].points[18]}, {{3000000, -1}, {1500000, 0}},
                 "a flat ellipse");
    // The flat ellipse's hatch follows the same 72 points as straight edges.
    EXPECT_EQ(drawn[15].edge_types, std::vector<int>(72, 1));
    // Nothing is placed, so no block is written.
    EXPECT_TRUE(r.blocks.empty());
}

// Each insert, applied to its block as a CAD program applies it (scale, then turn, then move),
// lands every block point where the placement draws it on the screen, y turned up.
TEST_F(DxfDrawingTest, MacrosAreBlocksAndPlacementsInsertsThatLandWhereTheScreenDraws) {
    WriteLibrary(kLibrary);
    std::string drawing;
    // Five orientations by three mirrors make 15 placements, each at its own point. Each takes
    // macro 1 or 2 by the parity of orientation plus mirror: orientation 1 with mirror 0 places
    // macro 2 at (50, -19 + ... ) is wrong; it places macro 2 at (50, -20).
    for (int orientation : {0, 1, 2, 3, 7}) {
        for (int mirror : {0, 1, 2}) {
            // MC x y orientation mirror number
            drawing += "MC " + std::to_string(40 + 10 * orientation) + " " +
                       std::to_string(-20 + mirror) + " " + std::to_string(orientation) + " " +
                       std::to_string(mirror) + " " +
                       std::to_string(1 + (orientation + mirror) % 2) + "\n";
        }
    }
    drawing += "MC 0 0 0 0 9\n";  // not in the library: draws nothing, inserts nothing
    std::vector<std::string> warnings;
    const Recorder r = WrittenAndRead(drawing, &warnings);
    EXPECT_TRUE(warnings.empty());
    // One block per macro, written once however many placements use it, named by DxfBlockName.
    EXPECT_EQ(r.blocks, (std::vector<std::string>{"M1_Resistor", "M2_Odd__name_with_chars"}));
    // Library point (92, 100) lands at (-8, 0), so the block's origin is the library's (100, 100).
    ExpectPoints(InBlock(r, "M1_Resistor").front().points, {{-8, 0}, {-5, 0}}, "block origin");

    const std::vector<Entity> inserts = InBlock(r, "");
    // Neither macro holds a text, so the drawing's own entities are just the 15 inserts, in
    // placement order.
    ASSERT_EQ(inserts.size(), 15u);
    // Built from the same drawing and reading, so placement i here is the one the DXF inserted
    // i-th.
    const DrawingFigures figures(drawing_, reading_);
    for (std::size_t i = 0; i < inserts.size(); ++i) {
        const Entity& insert = inserts[i];
        const std::vector<Entity> body = InBlock(r, insert.text);
        // Screen coordinates of placement i's figures, in the order the block holds them.
        const std::span<const LocatedFigure> placed = figures.OfPlacement(i);
        ASSERT_EQ(body.size(), placed.size()) << "placement " << i;
        // dxflib reports the insert angle in degrees.
        const double turn = insert.angle * std::numbers::pi / 180.0;
        for (std::size_t f = 0; f < body.size(); ++f) {
            const Shape& s = placed[f].shape;
            const std::vector<Point> screen{{double(s.x1), double(s.y1)},
                                            {double(s.x2), double(s.y2)},
                                            {double(s.x3), double(s.y3)}};
            // A box's file corners go round it: its first and third are the figure's points.
            const std::vector<std::pair<std::size_t, std::size_t>> pairs =
                body[f].points.size() == 4
                    ? std::vector<std::pair<std::size_t, std::size_t>>{{0, 0}, {2, 1}}
                    : std::vector<std::pair<std::size_t, std::size_t>>{{0, 0}, {1, 1}, {2, 2}};
            for (const auto& [vertex, point] : pairs) {
                // A line has only two vertices, so its third pair is skipped.
                if (vertex >= body[f].points.size()) {
                    continue;
                }
                const Point b = body[f].points[vertex];
                const double x = b.x * insert.scale_x;
                const double y = b.y * insert.scale_y;
                const double cx = insert.points[0].x + x * std::cos(turn) - y * std::sin(turn);
                const double cy = insert.points[0].y + x * std::sin(turn) + y * std::cos(turn);
                EXPECT_NEAR(cx, screen[point].x, 1e-9) << "placement " << i << ", figure " << f;
                // Screen y grows downward, so the landed y must equal the screen's y negated.
                EXPECT_NEAR(cy, -screen[point].y, 1e-9) << "placement " << i << ", figure " << f;
            }
        }
    }
}

TEST_F(DxfDrawingTest, WhatTheFileCannotHoldIsSaid) {
    WriteLibrary(kLibrary);
    std::vector<std::string> warnings;
    const Recorder r = WrittenAndRead(
        "TE 0 0 50%% off\nTE 0 10 caf\xc3\xa9 \xf0\x9f\x99\x82\nMC 2147483645 0 0 0 1\n",
        &warnings);
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_THAT(warnings[0], ::testing::StartsWith("line 3: the placement of macro 1 reaches"));
    EXPECT_THAT(warnings[1], ::testing::StartsWith("line 1: the text holds %%"));
    EXPECT_THAT(warnings[2], ::testing::StartsWith("line 2: the text has characters"));
    const std::vector<Entity> drawn = InBlock(r, "");
    // Two texts and the insert: the placement that was warned about is still written.
    ASSERT_EQ(drawn.size(), 3u);
    // The two-byte é is kept as \U+00E9; the four-byte character becomes '?'.
    EXPECT_EQ(drawn[1].text, "caf\\U+00E9 ?");
}

// The screen writes a placement's text upright with its cell's top-left corner at the placed
// point, whatever the turn and the mirror; CAD gets the same text there, beside the insert.
TEST_F(DxfDrawingTest, PlacedTextsStandUprightBesideTheirInsertWhereTheScreenWritesThem) {
    // Macro 4 draws a line and two texts; only the line goes into its block.
    WriteLibrary("{ 4\n[4] Test point\nLI 92 100 98 100\nTE 99 94 TP\nTY 90 104 1 2 3 4 5 6 +V\n");
    std::string drawing;
    for (int orientation : {0, 1, 2, 3, 7}) {
        for (int mirror : {0, 1, 2}) {
            // 15 placements as before, at x 30 per orientation and y 50 per mirror.
            drawing += "MC " + std::to_string(30 * orientation) + " " +
                       std::to_string(50 * mirror) + " " + std::to_string(orientation) + " " +
                       std::to_string(mirror) + " 4\n";
        }
    }
    // At 4 units per mm every length is a quarter: a text 3.1 high becomes 0.775.
    for (const double units_per_mm : {1.0, 4.0}) {
        const Recorder r = WrittenAndRead(drawing, nullptr, units_per_mm);
        const double scale = 1.0 / units_per_mm;
        std::vector<std::string> kinds;
        for (const Entity& e : r.entities) {
            kinds.push_back(e.block.empty() ? e.kind : e.block + ": " + e.kind);
        }
        // Each insert is followed by its placement's two texts, outside the block, so they can
        // stand upright whatever the insert's turn.
        std::vector<std::string> want{"M4_Test_point: polyline"};
        for (int i = 0; i < 15; ++i) {
            want.insert(want.end(), {"insert", "text", "text"});
        }
        ASSERT_EQ(kinds, want);

        const DrawingFigures figures(drawing_, reading_);
        const std::vector<Entity> drawn = InBlock(r, "");
        for (std::size_t i = 0; i < 15; ++i) {
            const std::span<const LocatedFigure> placed = figures.OfPlacement(i);
            ASSERT_EQ(placed.size(), 3u);
            for (std::size_t t = 0; t < 2; ++t) {
                // Placement i's entities start at 3 * i: its insert, then its two texts. The
                // placement's figure 0 is the line, hence 1 + t.
                const Entity& text = drawn[3 * i + 1 + t];
                const Shape& s = placed[1 + t].shape;
                EXPECT_EQ(text.text, std::string(s.text));
                // Take the screen's top-left corner (x1, y1), negate y, move 4 units down to the
                // baseline, then scale.
                ExpectPoints(text.points, {{s.x1 * scale, (-s.y1 - 4.0) * scale}},
                             "placement " + std::to_string(i) + ", " + text.text);
                EXPECT_EQ(text.angle, 0.0);
                EXPECT_NEAR(text.height, 3.1 * scale, 1e-9);
            }
        }
    }
}

// Everything takes colour 7 and the default weight from layer 0; the header says the unit and
// how far the drawing reaches, y up.
TEST_F(DxfDrawingTest, HeaderHoldsTheUnitAndExtentsAndEverythingIsColourSeven) {
    WriteLibrary(kLibrary);
    const std::string drawing =
        "LI -10 5 30 20\nSA 70 -6\nBE 0 0 0 -40 20 -40 20 0\nMC 60 0 1 0 1\n";
    const struct {
        std::optional<double> units_per_mm;
        double unit;  // $INSUNITS
        double scale;
    } cases[] = {{std::nullopt, 0, 1.0}, {2.0, 4, 0.5}, {0.1, 4, 10.0}};
    for (const auto& c : cases) {
        const Recorder r = WrittenAndRead(drawing, nullptr, c.units_per_mm);
        EXPECT_EQ(r.header.at("$INSUNITS"), std::vector<double>{c.unit});
        // Left and down: the line; up: the curve, which turns back at three quarters of its
        // control points' height; right: the dot, a disc of one unit about x 70.
        const std::vector<double> min{-10 * c.scale, -20 * c.scale, 0};
        // The cubic's middle is (0 + 3·40 + 3·40 + 0) / 8 = 30 up, and the dot's right edge is 70
        // + 1 = 71.
        const std::vector<double> max{71 * c.scale, 30 * c.scale, 0};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(r.header.at("$EXTMIN")[i], min[i], 1e-9) << i;
            EXPECT_NEAR(r.header.at("$EXTMAX")[i], max[i], 1e-9) << i;
        }
        EXPECT_EQ(r.layer_color, 7);
        // -3 is DXF's default lineweight.
        EXPECT_EQ(r.layer_weight, -3);
        ASSERT_FALSE(r.entities.empty());
        for (const Entity& e : r.entities) {
            // 256 and -1 are DXF's by-layer colour and weight, so every entity, those in blocks
            // included, takes layer 0's.
            EXPECT_EQ(e.color, 256) << e.kind;
            EXPECT_EQ(e.weight, -1) << e.kind;
        }
    }
}

// A caret starts a control character in a DXF text ("^J" a line break): a literal one is "^ ".
TEST_F(DxfDrawingTest, TextsHoldEveryCharacterAsCadReadsIt) {
    // Every caret gets a space after it, even a caret before another caret. A backslash and a tab
    // come out as \U+ codes of their values, while a single % stays as it is.
    const struct {
        const char* drawn;
        const char* written;
    } cases[] = {
        {"A^JB", "A^ JB"},
        {"x^", "x^ "},
        {"^^ ^", "^ ^  ^ "},
        {"a\\b", "a\\U+005Cb"},
        {"tab\tend", "tab\\U+0009end"},
        {"50%", "50%"},
    };
    // One text per case and nothing placed, so entity i reads back case i.
    std::string drawing;
    for (const auto& c : cases) {
        drawing += std::string("TE 0 0 ") + c.drawn + "\n";
    }
    const Recorder r = WrittenAndRead(drawing, nullptr);
    ASSERT_EQ(r.entities.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(r.entities[i].text, cases[i].written) << cases[i].drawn;
    }
}

// A name is M, then the number with '-' as '_', then '_' and the header's trimmed name with bytes
// a DXF name cannot hold turned to '_'. A header with no [n] prefix is used whole, an empty one
// adds nothing, and the two bytes of é give two underscores.
TEST(DxfBlockName, NumberAndNameInCharactersEveryProgramTakes) {
    const struct {
        int32_t number;
        const char* header;
        const char* name;
    } cases[] = {
        {1, "[1] Resistor", "M1_Resistor"},
        {12, "[12]   Op-amp  ", "M12_Op-amp"},
        {3, "", "M3"},
        {-4, "[-4] x<y>z", "M_4_x_y_z"},
        {5, "no brackets", "M5_no_brackets"},
        {6, "[6] caf\xc3\xa9", "M6_caf__"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DxfBlockName(c.number, c.header), c.name) << c.header;
    }
    // A name is cut to what a DXF name holds; the number stays whole, so no two macros meet.
    const std::string long_name(1020, 'x');
    std::set<std::string> names;
    // The ends of int32 are included; the lowest is negated through int64, since its negation does
    // not fit an int32.
    for (const int32_t number : {7, 77, -99, 2147483647, -2147483647 - 1}) {
        const std::string name =
            DxfBlockName(number, "[" + std::to_string(number) + "] " + long_name);
        EXPECT_EQ(name.size(), kDxfNameLength) << number;
        const std::string prefix =
            (number < 0 ? "M_" + std::to_string(-int64_t{number}) : "M" + std::to_string(number)) +
            "_x";
        EXPECT_TRUE(name.starts_with(prefix)) << name.substr(0, 20);
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 5u);
    // M8_ plus 252 characters is 255, so a longer name is cut there: 253 y's keep 252.
    EXPECT_EQ(DxfBlockName(8, "[8] " + std::string(252, 'y')), "M8_" + std::string(252, 'y'));
    EXPECT_EQ(DxfBlockName(8, "[8] " + std::string(253, 'y')), "M8_" + std::string(252, 'y'));
}

}  // namespace
