#include "render/page_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Expected places are written in millimetres, as one measures them on paper.
struct MmRect {
    double x, y, width, height;
};

struct Case {
    const char* name;
    const char* paper;
    bool landscape;
    PagePlacement placement;
    double units_per_mm;
    DrawingArea area;
    int rows, columns;
    std::vector<MmRect> drawing;  // where the drawing's box lands on each page, row after row
};

void ExpectRect(const PointRect& actual, const MmRect& expected, const std::string& what) {
    constexpr double k = kPointsPerMillimetre;
    EXPECT_NEAR(actual.x, expected.x * k, 1e-6) << what;
    EXPECT_NEAR(actual.y, expected.y * k, 1e-6) << what;
    EXPECT_NEAR(actual.width, expected.width * k, 1e-6) << what;
    EXPECT_NEAR(actual.height, expected.height * k, 1e-6) << what;
}

TEST(PageLayout, PaperOrientationAndPlacementDecideEveryPage) {
    // Margins of 10 mm: A4 leaves 190 x 277 mm upright, A3 277 x 400, Letter 195.9 x 259.4.
    const std::vector<Case> cases = {
        {"wide drawing fits the width of A4",
         "A4",
         false,
         PagePlacement::FitPage,
         1,
         {0, 0, 100, 50},
         1,
         1,
         {{10, 101, 190, 95}}},
        {"A4 landscape fits the same by its width",
         "a4",
         true,
         PagePlacement::FitPage,
         1,
         {-40, 7, 100, 50},
         1,
         1,
         {{10, 35.75, 277, 138.5}}},
        {"tall drawing fits the height of Letter",
         "Letter",
         false,
         PagePlacement::FitPage,
         1,
         {0, 0, 10, 100},
         1,
         1,
         {{10 + (195.9 - 25.94) / 2, 10, 25.94, 259.4}}},
        {"a vertical line fits by its height alone",
         "A3",
         false,
         PagePlacement::FitPage,
         1,
         {5, 5, 0, 80},
         1,
         1,
         {{148.5, 10, 0, 400}}},
        {"to scale on A3, centred",
         "A3",
         false,
         PagePlacement::ToScale,
         2,
         {0, 0, 200, 100},
         1,
         1,
         {{98.5, 185, 100, 50}}},
        {"to scale larger than Letter is centred and cut",
         "Letter",
         true,
         PagePlacement::ToScale,
         1,
         {0, 0, 300, 100},
         1,
         1,
         {{-10.3, 57.95, 300, 100}}},
        {"tiles that fit one page are one centred page",
         "A4",
         true,
         PagePlacement::Tiled,
         1,
         {0, 0, 100, 100},
         1,
         1,
         {{98.5, 55, 100, 100}}},
        // 400 x 300 mm on 190 x 277 with 10 mm overlap: steps of 180 and 267, 3 x 2 pages;
        // together they show 550 x 544 mm, the drawing 75 and 122 mm in.
        {"tiles of A4 upright, 3 columns by 2 rows",
         "A4",
         false,
         PagePlacement::Tiled,
         0.5,
         {0, 0, 200, 150},
         2,
         3,
         {{85, 132, 400, 300},
          {-95, 132, 400, 300},
          {-275, 132, 400, 300},
          {85, -135, 400, 300},
          {-95, -135, 400, 300},
          {-275, -135, 400, 300}}},
        {"tiles of a given paper size turned",
         "100x150mm",
         true,
         PagePlacement::Tiled,
         1,
         {0, 0, 130, 70},
         1,
         1,
         {{10, 15, 130, 70}}},
        // 140 mm across 130 with 10 overlap: 2 columns, together 250 wide.
        {"tiles of a given paper size, two across",
         "100x150mm",
         true,
         PagePlacement::Tiled,
         1,
         {0, 0, 140, 70},
         1,
         2,
         {{65, 15, 140, 70}, {-55, 15, 140, 70}}},
    };
    for (const Case& c : cases) {
        PageSetup setup;
        setup.paper = PaperOfName(c.paper).Value();
        setup.landscape = c.landscape;
        setup.placement = c.placement;
        setup.units_per_mm = c.units_per_mm;
        const Result<PageSet> pages = LayOutPages(setup, c.area);
        ASSERT_TRUE(pages) << c.name << ": " << pages.Reason();
        const PageSet& set = pages.Value();
        EXPECT_EQ(set.rows, c.rows) << c.name;
        EXPECT_EQ(set.columns, c.columns) << c.name;
        ASSERT_EQ(set.pages.size(), c.drawing.size()) << c.name;
        const double long_side = std::max(setup.paper.width_mm, setup.paper.height_mm);
        EXPECT_NEAR(c.landscape ? set.page_width : set.page_height,
                    long_side * kPointsPerMillimetre, 1e-9)
            << c.name;
        for (std::size_t i = 0; i < set.pages.size(); ++i) {
            const PagePiece& page = set.pages[i];
            EXPECT_EQ(page.row, static_cast<int>(i) / c.columns) << c.name;
            EXPECT_EQ(page.column, static_cast<int>(i) % c.columns) << c.name;
            ExpectRect(page.drawing, c.drawing[i],
                       std::string(c.name) + ", page " + std::to_string(i + 1));
        }
    }
}

TEST(PageLayout, TilesOwnTheirPartUpToTheOverlapAndSayWhereTheyLie) {
    PageSetup setup;  // A4 upright, 10 mm margins and overlap
    setup.placement = PagePlacement::Tiled;
    const PageSet set = LayOutPages(setup, {0, 0, 400, 300}).Value();
    ASSERT_EQ(set.pages.size(), 6u);
    ExpectRect(set.pages[0].own, {10, 10, 180, 267}, "first tile");
    ExpectRect(set.pages[2].own, {10, 10, 190, 267}, "last column");
    ExpectRect(set.pages[5].own, {10, 10, 190, 277}, "last tile");
    ExpectRect(set.pages[5].printable, {10, 10, 190, 277}, "printable");
    EXPECT_EQ(TileLabel(set, set.pages[0]), "row 1/2, column 1/3");
    EXPECT_EQ(TileLabel(set, set.pages[5]), "row 2/2, column 3/3");
}

TEST(PageLayout, ADrawingOfNothingIsOneBlankPageAtOneUnitAMillimetre) {
    for (const PagePlacement placement :
         {PagePlacement::FitPage, PagePlacement::ToScale, PagePlacement::Tiled}) {
        PageSetup setup;
        setup.placement = placement;
        const PageSet set = LayOutPages(setup, {}).Value();
        ASSERT_EQ(set.pages.size(), 1u);
        EXPECT_NEAR(set.points_per_unit, kPointsPerMillimetre, 1e-12);
        ExpectRect(set.pages[0].drawing, {105, 148.5, 0, 0}, "nothing");
    }
}

TEST(PageLayout, RefusesWhatGivesNoPages) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Bad {
        const char* name;
        PageSetup setup;
    };
    std::vector<Bad> bad(7);
    bad[0] = {"margins wider than the paper", {}};
    bad[0].setup.margins = {110, 10, 110, 10};
    bad[1] = {"a negative margin", {}};
    bad[1].setup.margins.top = -1;
    bad[2] = {"a scale of 0", {}};
    bad[2].setup.placement = PagePlacement::ToScale;
    bad[2].setup.units_per_mm = 0;
    bad[3] = {"a scale that is no number", {}};
    bad[3].setup.placement = PagePlacement::Tiled;
    bad[3].setup.units_per_mm = nan;
    bad[4] = {"an overlap past half the room", {}};
    bad[4].setup.placement = PagePlacement::Tiled;
    bad[4].setup.overlap_mm = 96;
    bad[5] = {"more tiles than pages allowed", {}};
    bad[5].setup.placement = PagePlacement::Tiled;
    bad[5].setup.units_per_mm = 1e-6;
    bad[6] = {"a margin that is no number", {}};
    bad[6].setup.margins.left = nan;
    for (const Bad& b : bad) {
        EXPECT_FALSE(LayOutPages(b.setup, {0, 0, 1000, 1000})) << b.name;
    }
    // The largest overlap allowed still tiles.
    PageSetup half;
    half.placement = PagePlacement::Tiled;
    half.overlap_mm = 95;
    EXPECT_EQ(LayOutPages(half, {0, 0, 1000, 1000}).Value().columns, 10);
}

TEST(PageLayout, PaperNames) {
    EXPECT_DOUBLE_EQ(PaperOfName("A3").Value().height_mm, 420.0);
    EXPECT_DOUBLE_EQ(PaperOfName("LETTER").Value().width_mm, 215.9);
    const PaperSize given = PaperOfName("100.5X20mm").Value();
    EXPECT_DOUBLE_EQ(given.width_mm, 100.5);
    EXPECT_DOUBLE_EQ(given.height_mm, 20.0);
    for (const char* name : {"A5", "", "100x150", "x150mm", "100xmm", "5x100mm", "100x6000mm",
                             "100x150cm", "-100x150mm", "1e2x150mm", "100x150mmm"}) {
        EXPECT_FALSE(PaperOfName(name)) << name;
    }
}

}  // namespace
