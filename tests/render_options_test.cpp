#include <gtest/gtest.h>

#include "render_options.h"

namespace {

TEST(RenderOptions, ReadsEveryOption) {
    const auto options = ParseRenderOptions(
        {"a.obx", "--trace", "-o", "a.png", "--zoom", "+-+", "--scroll", "-1000,1000", "--size",
         "80x60", "--printing", "--library", "x.mcr", "--fit", "--margin=3", "--paper", "--quiet"});
    ASSERT_TRUE(options.Ok()) << options.Reason();
    const RenderOptions& o = options.Value();
    EXPECT_EQ(o.drawings, std::vector<std::string>{"a.obx"});
    EXPECT_TRUE(o.trace);
    EXPECT_EQ(o.output, "a.png");
    EXPECT_EQ(o.format, OutputFormat::Png);
    EXPECT_EQ(o.zoom_steps, "+-+");
    EXPECT_EQ(o.scroll_x, -1000);
    EXPECT_EQ(o.scroll_y, 1000);
    EXPECT_EQ(o.width, 80);
    EXPECT_EQ(o.height, 60);
    EXPECT_TRUE(o.printing);
    EXPECT_EQ(o.library_file, "x.mcr");
    EXPECT_TRUE(o.fit);
    EXPECT_EQ(o.margin, 3);
    EXPECT_TRUE(o.paper);
    EXPECT_TRUE(o.quiet);

    const auto defaults = ParseRenderOptions({"--trace", "b.obx"});
    ASSERT_TRUE(defaults.Ok());
    EXPECT_EQ(defaults.Value().width, 521);
    EXPECT_EQ(defaults.Value().height, 305);
    EXPECT_EQ(defaults.Value().margin, 8);
    EXPECT_FALSE(defaults.Value().scale);
}

TEST(RenderOptions, CombinesTheUsualWays) {
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> drawings;
        std::string output;
        OutputFormat format;
    } cases[] = {
        {{"--size=200x100", "a.obx", "-o", "a.svg"}, {"a.obx"}, "a.svg", OutputFormat::Svg},
        {{"a.obx", "--output", "A.PDF"}, {"a.obx"}, "A.PDF", OutputFormat::Pdf},
        {{"-", "-o", "-", "--format", "pdf"}, {"-"}, "-", OutputFormat::Pdf},
        {{"-o", "x.png", "--", "-odd.obx"}, {"-odd.obx"}, "x.png", OutputFormat::Png},
        {{"a.obx", "b.obx", "-O", "out", "--format=svg"},
         {"a.obx", "b.obx"},
         "",
         OutputFormat::Svg},
        {{"a.obx", "-o", "picture", "--format", "png"}, {"a.obx"}, "picture", OutputFormat::Png},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        const auto options = ParseRenderOptions(c.args);
        ASSERT_TRUE(options.Ok()) << options.Reason();
        EXPECT_EQ(options.Value().drawings, c.drawings);
        EXPECT_EQ(options.Value().output, c.output);
        EXPECT_EQ(options.Value().format.value_or(OutputFormat::Png), c.format);
    }
    const auto scaled = ParseRenderOptions({"a.obx", "--trace", "--scale", "2.5"});
    ASSERT_TRUE(scaled.Ok());
    EXPECT_EQ(scaled.Value().scale, 2.5f);
    EXPECT_TRUE(ParseRenderOptions({"--version"}).Value().version);
    EXPECT_TRUE(ParseRenderOptions({"--help", "--frobnicate"}).Ok() == false);
    EXPECT_TRUE(ParseRenderOptions({"-h"}).Value().help);
}

TEST(RenderOptions, ReadsPagesAndCadFiles) {
    const auto tiles = ParseRenderOptions(
        {"a.obx", "-o", "a.pdf", "--page", "100x150mm", "--landscape", "--units-per-mm", "2.5",
         "--tiles", "--overlap", "4", "--page-margin", "6", "--screen-colours"});
    ASSERT_TRUE(tiles.Ok()) << tiles.Reason();
    const RenderOptions& t = tiles.Value();
    EXPECT_TRUE(t.pages);
    EXPECT_EQ(t.page_setup.paper.width_mm, 100.0);
    EXPECT_EQ(t.page_setup.paper.height_mm, 150.0);
    EXPECT_TRUE(t.page_setup.landscape);
    EXPECT_EQ(t.page_setup.placement, PagePlacement::Tiled);
    EXPECT_EQ(t.page_setup.units_per_mm, 2.5);
    EXPECT_EQ(t.page_setup.overlap_mm, 4.0);
    EXPECT_EQ(t.page_setup.margins.left, 6.0);
    EXPECT_EQ(t.page_setup.margins.bottom, 6.0);
    EXPECT_TRUE(t.screen_colours);

    const struct {
        std::vector<std::string> args;
        PagePlacement placement;
    } placements[] = {
        {{"a.obx", "-o", "a.pdf", "--page", "A4"}, PagePlacement::FitPage},
        {{"a.obx", "-o", "a.pdf", "--page", "a3", "--fit-page"}, PagePlacement::FitPage},
        {{"a.obx", "-o", "a.pdf", "--page", "letter", "--units-per-mm", "1"},
         PagePlacement::ToScale},
    };
    for (const auto& c : placements) {
        const auto options = ParseRenderOptions(c.args);
        ASSERT_TRUE(options.Ok()) << options.Reason();
        EXPECT_EQ(options.Value().page_setup.placement, c.placement) << c.args[4];
        EXPECT_FALSE(options.Value().screen_colours);
    }
    // The pictures of -O are PDFs when they are pages.
    const auto folder = ParseRenderOptions({"a.obx", "b.obx", "-O", "out", "--page", "A4"});
    ASSERT_TRUE(folder.Ok()) << folder.Reason();
    EXPECT_EQ(folder.Value().format, OutputFormat::Pdf);
    EXPECT_EQ(ParseRenderOptions({"a.obx", "-o", "-", "--page", "A4"}).Value().format,
              OutputFormat::Pdf);

    const auto sheet = ParseRenderOptions({"--library-sheet", "-o", "sheet.svg", "--paper"});
    ASSERT_TRUE(sheet.Ok()) << sheet.Reason();
    EXPECT_TRUE(sheet.Value().library_sheet);
    EXPECT_TRUE(sheet.Value().fit);
    EXPECT_EQ(sheet.Value().format, OutputFormat::Svg);

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"a.obx", "-o", "A.DXF"},
          std::vector<std::string>{"a.obx", "-o", "-", "--format", "dxf"},
          std::vector<std::string>{"a.obx", "b.obx", "-O", "out", "--format", "dxf"}}) {
        const auto dxf = ParseRenderOptions(args);
        ASSERT_TRUE(dxf.Ok()) << dxf.Reason();
        EXPECT_EQ(dxf.Value().format, OutputFormat::Dxf) << args[2];
        EXPECT_TRUE(dxf.Value().WritesFigures()) << args[2];
        EXPECT_FALSE(dxf.Value().dxf_units_per_mm) << args[2];
    }
    // The scale alone makes a DXF in millimetres, by its name or by --format.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"a.obx", "-o", "a.dxf", "--units-per-mm", "2.5"},
          std::vector<std::string>{"a.obx", "-O", "out", "--format", "dxf", "--units-per-mm",
                                   "2.5"}}) {
        const auto mm = ParseRenderOptions(args);
        ASSERT_TRUE(mm.Ok()) << mm.Reason();
        EXPECT_EQ(mm.Value().dxf_units_per_mm, 2.5) << args[2];
    }
}

TEST(RenderOptions, RefusesBadUsageWithAReason) {
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{}, "no drawing given"},
        {{"a.obx"}, "give --trace, -o FILE, -O FOLDER, or --trace with one of them"},
        {{"a.obx", "--trace", "--zoom", "+x"}, "--zoom takes a string of + and -, not '+x'"},
        {{"a.obx", "--trace", "--scroll", "1001,0"},
         "--scroll takes X,Y with each from -1000 to 1000, not '1001,0'"},
        {{"a.obx", "--trace", "--scroll", "5"},
         "--scroll takes X,Y with each from -1000 to 1000, not '5'"},
        {{"a.obx", "--trace", "--size", "0x10"},
         "--size takes WxH, each from 1 to 16384 pixels, not '0x10'"},
        {{"a.obx", "--trace", "-o"}, "Missing value after '-o'"},
        {{"a.obx", "--trace", "--frobnicate"}, "Unknown option 'frobnicate'"},
        {{"a.obx", "b.obx", "--trace"}, "several drawings need -O FOLDER"},
        {{"a.obx", "-o", "a.gif"},
         "cannot tell the format of 'a.gif': name it .png, .svg, .pdf or .dxf, or give --format"},
        {{"a.obx", "-o", "a.png", "--format", "jpeg"},
         "--format takes png, svg, pdf or dxf, not 'jpeg'"},
        {{"a.obx", "-o", "a.pdf", "--tiles"}, "--tiles goes with --page"},
        {{"a.obx", "-o", "a.pdf", "--page", "A5"},
         "a paper is A4, A3, Letter or WxHmm with sides from 10 to 5000 mm, not 'A5'"},
        {{"a.obx", "-o", "a.png", "--page", "A4"}, "--page writes PDF pages, not png"},
        {{"a.obx", "-o", "a.dxf", "--page", "A4"},
         "--page does not apply to a DXF, which holds the figures, not a picture of them"},
        {{"a.obx", "-o", "a.pdf", "--page", "A4", "--tiles"},
         "--tiles needs the scale: give --units-per-mm N"},
        {{"a.obx", "-o", "a.pdf", "--page", "A4", "--fit-page", "--units-per-mm", "2"},
         "give --fit-page or --units-per-mm, not both"},
        {{"a.obx", "-o", "a.pdf", "--page", "A4", "--units-per-mm", "0"},
         "--units-per-mm takes a number from 0.000001 to 1000000000, not '0'"},
        {{"a.obx", "-o", "a.pdf", "--page", "A4", "--units-per-mm", "2", "--overlap", "5"},
         "--overlap goes with --tiles"},
        {{"a.obx", "-o", "a.pdf", "--page", "A4", "--scale", "2"},
         "--page places the drawing itself: give it without --scale"},
        {{"a.obx", "-o", "a.pdf", "--page", "A4", "--page-margin", "-1"},
         "--page-margin takes a number from 0 to 1000, not '-1'"},
        {{"a.obx", "-o", "a.pdf", "--page", "A4", "--page-margin", "200"},
         "the margins leave no room on the page"},
        {{"a.obx", "-o", "a.dxf", "--zoom", "+"},
         "--zoom does not apply to a DXF, which holds the figures, not a picture of them"},
        {{"a.obx", "-o", "a.dxf", "--trace"}, "--trace goes with pictures, not with a DXF"},
        {{"a.obx", "-o", "a.png", "--units-per-mm", "2"},
         "--units-per-mm goes with --page or a DXF"},
        {{"a.obx", "-o", "a.dxf", "--units-per-mm", "0"},
         "--units-per-mm takes a number from 0.000001 to 1000000000, not '0'"},
        {{"a.obx", "-o", "a.dxf", "--tiles"}, "--tiles goes with --page"},
        {{"a.obx", "--library-sheet", "-o", "s.png"},
         "--library-sheet draws the library, not drawings: give no DRAWING"},
        {{"--library-sheet", "-O", "out"}, "--library-sheet writes one picture: give -o FILE"},
        {{"--library-sheet", "-o", "s.pdf", "--page", "A4", "--units-per-mm", "1"},
         "--library-sheet lays its cells out itself: give it without --units-per-mm"},
        {{"--library-sheet", "-o", "s.dxf"}, "--library-sheet draws PNG, SVG or PDF, not dxf"},
        {{"a.obx", "--trace", "-o", "-"}, "--trace and -o - would both write to standard output"},
        {{"a.obx", "-o", "a.png", "-O", "out"}, "give -o or -O, not both"},
        {{"a.obx", "-O", "out", "--trace"}, "--trace goes with one drawing, not with -O"},
        {{"a.obx", "--trace", "--scale", "-1"}, "--scale takes a positive number, not '-1'"},
        {{"a.obx", "--trace", "--scale", "inf"}, "--scale takes a positive number, not 'inf'"},
        {{"a.obx", "--trace", "--scale", "2", "--zoom", "+"}, "give --zoom or --scale, not both"},
        {{"a.obx", "--trace", "--margin", "-3"},
         "--margin takes a number of pixels from 0 to 4096, not '-3'"},
        {{"a.obx", "--trace", "--margin", "4097"},
         "--margin takes a number of pixels from 0 to 4096, not '4097'"},
        {{"a.obx", "--trace", "--scroll", "+5,0"},
         "--scroll takes X,Y with each from -1000 to 1000, not '+5,0'"},
    };
    for (const auto& c : cases) {
        const auto options = ParseRenderOptions(c.args);
        ASSERT_FALSE(options.Ok()) << c.error;
        EXPECT_EQ(options.Reason(), c.error);
    }
}

}  // namespace
