// The DXF of a drawing read back through dxflib's own reader: every figure's kind and points, the
// blocks of the macros and the inserts that place them, turned and mirrored as the screen shows.
#include "platform/dxf_drawing.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>

#include <cmath>
#include <numbers>
#include <sstream>

#include "macro/drawing_figures.h"
#include "test_support.h"

namespace {

struct Point {
    double x, y;
};

// One entity as read, with the block it lies in ("" for the drawing itself).
struct Entity {
    std::string kind;  // "polyline", "ellipse", "spline", "hatch", "text", "insert"
    std::string block;
    std::vector<Point> points;  // vertices, control points; an ellipse's centre and major axis
    bool closed = false;
    double ratio = 0.0;   // an ellipse's
    double height = 0.0;  // a text's
    std::string text;     // a text's, or the insert's block
    double angle = 0.0;   // an insert's
    double scale_x = 1.0, scale_y = 1.0;
    std::vector<int> edge_types;  // a hatch's
    std::size_t knots = 0;
};

class Recorder : public DL_CreationAdapter {
  public:
    std::vector<Entity> entities;
    std::vector<std::string> blocks;

    void addBlock(const DL_BlockData& data) override {
        block_ = data.name;
        if (!block_.starts_with('*')) {
            blocks.push_back(block_);
        }
    }
    void endBlock() override { block_.clear(); }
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
    void addHatchEdge(const DL_HatchEdgeData& data) override {
        entities.back().edge_types.push_back(data.type);
    }
    void addText(const DL_TextData& data) override {
        Entity& e = Add("text");
        e.points = {{data.ipx, data.ipy}};
        e.height = data.height;
        e.text = data.text;
    }
    void addInsert(const DL_InsertData& data) override {
        Entity& e = Add("insert");
        e.points = {{data.ipx, data.ipy}};
        e.text = data.name;
        e.angle = data.angle;
        e.scale_x = data.sx;
        e.scale_y = data.sy;
    }

  private:
    Entity& Add(const std::string& kind) {
        Entity& entity = entities.emplace_back();
        entity.kind = kind;
        entity.block = block_;
        return entity;
    }
    std::string block_;
};

class DxfDrawingTest : public CoreTest {
  protected:
    // The drawing's DXF as dxflib reads it back.
    Recorder WrittenAndRead(const std::string& drawing, std::vector<std::string>* warnings) {
        WriteFile("d.obx", drawing);
        EXPECT_TRUE(Load((folder_ / "d.obx").string()));
        reading_ = library_->Reading();
        const Result<DxfDocument> dxf = DxfOfDrawing(drawing_, reading_.get());
        EXPECT_TRUE(dxf) << (dxf ? "" : dxf.Reason());
        if (warnings != nullptr) {
            *warnings = dxf.Value().warnings;
        }
        std::istringstream in(dxf.Value().bytes);
        Recorder recorder;
        DL_Dxf reader;
        EXPECT_TRUE(reader.in(in, &recorder));
        return recorder;
    }

    static std::vector<Entity> InBlock(const Recorder& r, const std::string& block) {
        std::vector<Entity> found;
        for (const Entity& e : r.entities) {
            if (e.block == block) {
                found.push_back(e);
            }
        }
        return found;
    }

    std::shared_ptr<const MacroLibrary> reading_;
};

void ExpectPoints(const std::vector<Point>& actual, const std::vector<Point>& expected,
                  const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-9) << what << ", point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-9) << what << ", point " << i;
    }
}

constexpr const char* kLibrary =
    "{ 1\n[1] Resistor\nLI 92 100 95 100\nRV 95 98 105 103\n"
    "{ 2\n[2] Odd: name/with*chars\nPV 100 100 104 100 100 97 0 0\nLI 100 100 100 90\n";

TEST_F(DxfDrawingTest, EveryFigureHasItsKindAndPointsWithYUp) {
    WriteLibrary(kLibrary);
    const Recorder r = WrittenAndRead(
        "[A title]\nLI 0 0 10 20\nRP 0 0 4 6\nEV 10 10 20 14\nEP 5 0 7 10\n"
        "BE 0 0 1 2 3 4 5 6\nPP 0 0 10 0 5 8 99 99\nPV 1 1 2 2 3 1 0 0\nSA 7 7\nTE 3 4 Hi\n"
        "EV 3 3 3 9\n",
        nullptr);
    const std::vector<Entity> drawn = InBlock(r, "");
    std::vector<std::string> kinds;
    for (const Entity& e : drawn) {
        kinds.push_back(e.kind);
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{
                         "polyline", "polyline", "hatch", "ellipse", "ellipse", "hatch", "spline",
                         "polyline", "hatch", "polyline", "ellipse", "hatch", "text", "polyline"}));
    ASSERT_EQ(drawn.size(), kinds.size());
    ExpectPoints(drawn[0].points, {{0, 0}, {10, -20}}, "LI");
    EXPECT_FALSE(drawn[0].closed);
    ExpectPoints(drawn[1].points, {{0, 0}, {4, 0}, {4, -6}, {0, -6}}, "RP");
    EXPECT_TRUE(drawn[1].closed);
    EXPECT_EQ(drawn[2].edge_types, (std::vector<int>{1, 1, 1, 1}));
    ExpectPoints(drawn[3].points, {{15, -12}, {5, 0}}, "EV, wide");
    EXPECT_DOUBLE_EQ(drawn[3].ratio, 0.4);
    ExpectPoints(drawn[4].points, {{6, -5}, {0, 5}}, "EP, tall");
    EXPECT_DOUBLE_EQ(drawn[4].ratio, 0.2);
    EXPECT_EQ(drawn[5].edge_types, (std::vector<int>{3}));
    ExpectPoints(drawn[6].points, {{0, 0}, {1, -2}, {3, -4}, {5, -6}}, "BE");
    EXPECT_EQ(drawn[6].knots, 8u);
    ExpectPoints(drawn[7].points, {{0, 0}, {10, 0}, {5, -8}}, "PP, three vertices");
    EXPECT_TRUE(drawn[7].closed);
    EXPECT_EQ(drawn[8].edge_types, (std::vector<int>{1, 1, 1}));
    ExpectPoints(drawn[10].points, {{7, -7}, {1, 0}}, "SA, a disc of one unit");
    EXPECT_DOUBLE_EQ(drawn[10].ratio, 1.0);
    EXPECT_EQ(drawn[12].text, "Hi");
    // The cell's top-left corner is (3, 4); the baseline lies 4 units below it.
    ExpectPoints(drawn[12].points, {{3, -8}}, "TE");
    EXPECT_NEAR(drawn[12].height, 3.1, 1e-9);
    ExpectPoints(drawn[13].points, {{3, -3}, {3, -9}}, "an ellipse without width is its line");
    EXPECT_TRUE(r.blocks.empty());
}

// Each insert, applied to its block as a CAD program applies it (scale, then turn, then move),
// lands every block point where the placement draws it on the screen, y turned up.
TEST_F(DxfDrawingTest, MacrosAreBlocksAndPlacementsInsertsThatLandWhereTheScreenDraws) {
    WriteLibrary(kLibrary);
    std::string drawing;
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
    EXPECT_EQ(r.blocks, (std::vector<std::string>{"M1_Resistor", "M2_Odd__name_with_chars"}));
    ExpectPoints(InBlock(r, "M1_Resistor").front().points, {{-8, 0}, {-5, 0}}, "block origin");

    const std::vector<Entity> inserts = InBlock(r, "");
    ASSERT_EQ(inserts.size(), 15u);
    const DrawingFigures figures(drawing_, reading_);
    for (std::size_t i = 0; i < inserts.size(); ++i) {
        const Entity& insert = inserts[i];
        const std::vector<Entity> body = InBlock(r, insert.text);
        const std::span<const LocatedFigure> placed = figures.OfPlacement(i);
        ASSERT_EQ(body.size(), placed.size()) << "placement " << i;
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
                if (vertex >= body[f].points.size()) {
                    continue;
                }
                const Point b = body[f].points[vertex];
                const double x = b.x * insert.scale_x;
                const double y = b.y * insert.scale_y;
                const double cx = insert.points[0].x + x * std::cos(turn) - y * std::sin(turn);
                const double cy = insert.points[0].y + x * std::sin(turn) + y * std::cos(turn);
                EXPECT_NEAR(cx, screen[point].x, 1e-9) << "placement " << i << ", figure " << f;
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
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[1].text, "caf\\U+00E9 ?");
}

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
}

}  // namespace
