#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "render_options.h"

// How ombrix-render chooses among the output formats: by --format's name in any case, by the
// output's extension, and the figures of a DXF kept apart from every picture option.
TEST(RenderFormatChoice, TakesAFormatByItsNameAndKeepsADxfFromPictureOptions) {
    const struct {
        std::vector<std::string> args;
        std::optional<OutputFormat> format;
        const char* error;
    } cases[] = {
        {{"a.obx", "-o", "-", "--format", "PDF"}, OutputFormat::Pdf, nullptr},
        {{"a.obx", "-o", "a.Dxf"}, OutputFormat::Dxf, nullptr},
        {{"a.obx", "-o", "a.dxf", "--format", "svg"}, OutputFormat::Svg, nullptr},
        // --format names a format, not a file.
        {{"a.obx", "-o", "-", "--format", "a/b.png"},
         std::nullopt,
         "--format takes png, svg, pdf or dxf, not 'a/b.png'"},
        // A thumbnail is a PNG whatever the file's name says, but a DXF asked for is refused it.
        {{"a.obx", "-o", "a.dxf", "--thumbnail", "64"}, OutputFormat::Png, nullptr},
        {{"a.obx", "-o", "t", "--format", "dxf", "--thumbnail", "64"},
         std::nullopt,
         "--thumbnail does not apply to a DXF, which holds the figures, not a picture of them"},
    };
    for (const auto& c : cases) {
        const Result<RenderOptions> parsed = ParseRenderOptions(c.args);
        std::string args;
        for (const std::string& arg : c.args) {
            args += arg + " ";
        }
        if (c.error != nullptr) {
            ASSERT_FALSE(parsed.Ok()) << args;
            EXPECT_EQ(parsed.Reason(), c.error) << args;
        } else {
            ASSERT_TRUE(parsed.Ok()) << args << parsed.Reason();
            EXPECT_EQ(parsed.Value().format, c.format) << args;
            EXPECT_EQ(parsed.Value().WritesFigures(), c.format == OutputFormat::Dxf) << args;
        }
    }
}

// The usage lists the formats as the table holds them.
TEST(RenderFormatChoice, TheUsageNamesEveryFormat) {
    const std::string& usage = RenderUsage();
    for (const char* line :
         {"  -o, --output FILE    the picture as FILE (.png, .svg or .pdf; - for standard "
          "output),\n"
          "                       or the drawing for CAD as FILE.dxf\n",
          "  --format FORMAT      png, svg, pdf or dxf, whatever the output's name says\n"}) {
        EXPECT_NE(usage.find(line), std::string::npos) << line;
    }
}
