#include <gtest/gtest.h>

#include <QImage>
#include <cctype>
#include <optional>
#include <set>
#include <string>

#include "export/output_format.h"
#include "export/picture.h"
#include "model/drawing.h"
#include "render/canvas.h"

namespace {

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

}  // namespace

// A format is found again by every way the programs name it: a row that went missing, a name
// that two rows share or a writer of the wrong kind shows here rather than in a tool.
TEST(OutputFormats, EachFormatIsOneRowFoundByEveryName) {
    for (const OutputFormat format :
         {OutputFormat::Png, OutputFormat::Svg, OutputFormat::Pdf, OutputFormat::Dxf}) {
        EXPECT_EQ(RowOf(format).format, format) << "no row for " << static_cast<int>(format);
    }
    std::set<std::string_view> names;
    for (const OutputFormatRow& row : OutputFormats()) {
        SCOPED_TRACE(std::string(row.name));
        EXPECT_EQ(&RowOf(row.format), &row) << "two rows of one format";
        EXPECT_TRUE(names.insert(row.name).second) << "a name two rows share";
        EXPECT_NE(row.paint == nullptr, row.write == nullptr) << "exactly one writer";
        ASSERT_FALSE(row.extensions.empty());
        EXPECT_EQ(ExtensionOf(row.format), row.extensions.front());
        for (const std::string_view extension : row.extensions) {
            EXPECT_EQ(FormatOfName("some.folder/Plan." + Upper(extension)), row.format);
            EXPECT_EQ(FormatCalled(Upper(extension)), row.format);
        }
        EXPECT_EQ(FormatCalled(Upper(row.name)), row.format);
        EXPECT_EQ(FormatOfFilter(DialogFilter(row)), row.format);
    }
}

TEST(OutputFormats, AFileNameAsksByItsLastExtension) {
    const struct {
        const char* name;
        std::optional<OutputFormat> format;
    } cases[] = {
        {"a.png", OutputFormat::Png},
        {"A.PDF", OutputFormat::Pdf},
        {"plan.Dxf", OutputFormat::Dxf},
        {".svg", OutputFormat::Svg},
        {"plan.svg.png", OutputFormat::Png},
        {"plan.png.gif", std::nullopt},
        {"plan", std::nullopt},
        {"plan.", std::nullopt},
        {"folder.svg/plan", std::nullopt},  // a folder's extension is no file's
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatOfName(c.name), c.format) << c.name;
    }
    // --format takes a format's name, not a file's.
    for (const char* name : {"a/b.png", ".png", "", "jpeg", "png "}) {
        EXPECT_EQ(FormatCalled(name), std::nullopt) << name;
    }
    EXPECT_EQ(FormatOfFilter("GIF image (*.gif)"), std::nullopt);
}

// The sentences the tools' help and refusals are built from.
TEST(OutputFormats, ListsThemAsASentenceSays) {
    EXPECT_EQ(ListOfFormats(FormatWord::Name), "png, svg, pdf or dxf");
    EXPECT_EQ(ListOfFormats(FormatWord::Extension), ".png, .svg, .pdf or .dxf");
    EXPECT_EQ(ListOfFormats(FormatWord::Extension, FormatsListed::Painted), ".png, .svg or .pdf");
    EXPECT_EQ(ListOfFormats(FormatWord::Title, FormatsListed::Painted), "PNG, SVG or PDF");
    EXPECT_EQ(ListOfFormats(FormatWord::Extension, FormatsListed::Written), ".dxf");
}

// Each painted format's writer makes a file of its kind, at the device pixel ratio where it has
// pixels; a format of figures is refused as a picture and written from the drawing instead.
TEST(OutputFormats, EachWriterMakesItsFile) {
    const struct {
        OutputFormat format;
        std::string start;
    } painted[] = {
        {OutputFormat::Png, "\x89PNG"},
        {OutputFormat::Svg, "<?xml"},
        {OutputFormat::Pdf, "%PDF-"},
    };
    for (const auto& c : painted) {
        SCOPED_TRACE(std::string(RowOf(c.format).name));
        Result<std::unique_ptr<Picture>> picture = Picture::Make(c.format, 12, 8, true, 2.0);
        ASSERT_TRUE(picture.Ok()) << picture.Reason();
        Canvas& canvas = picture.Value()->DrawingCanvas();
        canvas.SetBrushStyle(BrushStyle::Solid);
        canvas.SetBrushColor(Color{0xFF0000});
        canvas.SetPenColor(Color{0xFF0000});
        canvas.Rectangle(-5, -5, 20, 20);
        picture.Value()->Clear();
        const Result<QByteArray> bytes = picture.Value()->Finish();
        ASSERT_TRUE(bytes.Ok()) << bytes.Reason();
        EXPECT_TRUE(bytes.Value().startsWith(QByteArray::fromStdString(c.start)));
        if (c.format == OutputFormat::Png) {
            const QImage image = QImage::fromData(bytes.Value(), "PNG");
            EXPECT_EQ(image.size(), QSize(24, 16));
            // Cleared to paper's white, every device pixel to the last.
            EXPECT_EQ(image.pixelColor(23, 15), QColor(Qt::white));
            EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
        }
    }
    const Result<std::unique_ptr<Picture>> dxf = Picture::Make(OutputFormat::Dxf, 12, 8, false);
    ASSERT_FALSE(dxf.Ok());
    EXPECT_EQ(dxf.Reason(), "a DXF file holds the figures, not a picture of them");
    const Drawing empty;
    const Result<FiguresDocument> written =
        RowOf(OutputFormat::Dxf).write(empty, nullptr, std::nullopt);
    ASSERT_TRUE(written.Ok()) << written.Reason();
    EXPECT_TRUE(written.Value().bytes.starts_with("999\ndxflib"));
}
