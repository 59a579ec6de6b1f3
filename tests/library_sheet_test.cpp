// The library's catalogue: each cell shows exactly what its macro draws alone, and says so where
// a macro draws nothing or past its cell.
#include "scene/library_sheet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstring>

#include "canvas/headless_host.h"
#include "qt_canvas/bounds_canvas.h"
#include "qt_canvas/qpainter_canvas.h"
#include "scene/drawing_extent.h"
#include "scene/scene_redraw.h"

namespace {

constexpr float kZoom = 4.0f;

// The drawing as the screen draws it at the start zoom, on a picture of the given size.
QImage Drawn(const Drawing& drawing, const std::shared_ptr<const MacroLibrary>& library,
             QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    QPainterCanvas canvas(QPainterCanvas::kScreenDefaults);
    canvas.Attach(&painter);
    HeadlessHost host(nullptr);
    host.AttachScreenImage(canvas, [&image] { image.fill(Qt::black); });
    RedrawAll(DrawingFigures(drawing, library), View{}, host);
    canvas.Detach();
    return image;
}

std::vector<std::string> Texts(const Drawing& drawing) {
    std::vector<std::string> texts;
    for (const Primitive& p : drawing.Primitives) {
        if (std::strncmp(p.code, "TE", 2) == 0) {
            texts.emplace_back(p.text);
        }
    }
    return texts;
}

std::vector<SheetPage> Sheet(const std::shared_ptr<const MacroLibrary>& library, int columns,
                             int rows) {
    return LayOutLibrarySheet(library, columns, rows,
                              [] { return std::make_unique<BoundsCanvas>(); });
}

TEST(LibrarySheet, EachCellShowsItsMacroAsDrawnAloneAndSaysWhatDoesNot) {
    const auto library = std::make_shared<const MacroLibrary>(MacroLibrary::FromBytes(
        "{ 3\n[3] Resistor\nLI 92 100 95 100\nRV 95 98 105 102\nLI 105 100 108 100\n"
        "{ 1\n[1] Empty\n"
        "{ 7\n[7] Too long\nLI 100 100 200 100\n"
        "{ 2\n[2] Labelled\nTE 96 96 R\nEP 98 98 102 102\n"
        "{ 5\n[5]\nBE 92 100 96 92 104 108 108 100\n"));
    const std::vector<SheetPage> pages = Sheet(library, 2, 0);
    ASSERT_EQ(pages.size(), 1u);
    const SheetPage& page = pages.front();
    std::vector<int32_t> numbers;
    for (const SheetCell& cell : page.cells) {
        numbers.push_back(cell.number);
    }
    EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2, 3, 5, 7}));
    EXPECT_EQ(page.cells[0].drawn, SheetCell::Drawn::Nothing);
    EXPECT_EQ(page.cells[4].drawn, SheetCell::Drawn::Shrunk);
    for (const std::size_t i : {1u, 2u, 3u}) {
        EXPECT_EQ(page.cells[i].drawn, SheetCell::Drawn::Within) << page.cells[i].number;
    }
    // The last macro is 101 units wide with its pen, its room 61 within a unit of its edges.
    EXPECT_EQ(Texts(page.drawing),
              (std::vector<std::string>{"1 Empty", "draws nothing", "2 Labelled", "3 Resistor", "5",
                                        "7 Too long", "drawn at 1:1.7"}));

    // Two columns of three rows, the grid framed whole: 128 x 144 units.
    const QSize size(2 * kSheetCellWidth * 4 + 1, 3 * kSheetCellHeight * 4 + 1);
    const QImage sheet = Drawn(page.drawing, library, size);
    for (const SheetCell& cell : page.cells) {
        if (cell.drawn == SheetCell::Drawn::Shrunk) {
            continue;  // drawn smaller: below
        }
        Drawing alone;
        alone.MacroCalls.push_back(MacroCall{cell.number, cell.x, cell.y, 0, 0});
        const QImage macro = Drawn(alone, library, size);
        int64_t lit = 0;
        int64_t differ = 0;
        for (int64_t y = cell.room.top * 4; y <= cell.room.bottom * 4; ++y) {
            for (int64_t x = cell.room.left * 4; x <= cell.room.right * 4; ++x) {
                const QRgb want = macro.pixel(static_cast<int>(x), static_cast<int>(y));
                lit += want != qRgb(0, 0, 0) ? 1 : 0;
                differ += sheet.pixel(static_cast<int>(x), static_cast<int>(y)) != want ? 1 : 0;
            }
        }
        EXPECT_EQ(differ, 0) << "cell of macro " << cell.number;
        EXPECT_EQ(lit > 0, cell.drawn != SheetCell::Drawn::Nothing) << cell.number;
    }
}

// A macro reaching far out of its cell is drawn smaller within it, said in the cell, rather than
// stretching the whole sheet (a PDF page shrank to a line, a PNG grew past what a picture holds).
TEST(LibrarySheet, AMacroReachingFarIsDrawnSmallerWithinItsCell) {
    const auto library = std::make_shared<const MacroLibrary>(MacroLibrary::FromBytes(
        "{ 1\n[1] Far right\nLI 100 100 500000000 100\n"
        "{ 2\n[2] Far up-left\nLI 100 100 -50000 -70000\nSA 100 100\nTE -50000 -70000 far\n"
        "{ 4\n[4] Fits\nLI 96 100 104 100\n"
        "{ 5\n[5] Wraps on the screen\nLI 100 100 2000000000 100\n"));
    const std::vector<SheetPage> pages = Sheet(library, 2, 0);
    ASSERT_EQ(pages.size(), 1u);
    const SheetPage& page = pages.front();
    ASSERT_EQ(page.cells.size(), 4u);
    EXPECT_EQ(page.cells[0].drawn, SheetCell::Drawn::Shrunk);
    EXPECT_EQ(page.cells[1].drawn, SheetCell::Drawn::Shrunk);
    EXPECT_EQ(page.cells[2].drawn, SheetCell::Drawn::Within);
    EXPECT_EQ(page.cells[3].drawn, SheetCell::Drawn::Shrunk);
    // 499999901 units across into 61; 70101 down into 32. The last line wraps around at the
    // start zoom, so the screen draws it leftwards: both ways are fitted in.
    EXPECT_EQ(Texts(page.drawing),
              (std::vector<std::string>{"1 Far right", "drawn at 1:8196719.7", "far",
                                        "2 Far up-left", "drawn at 1:2190.7", "4 Fits",
                                        "5 Wraps on the screen", "drawn at 1:35204650"}));

    // The sheet reaches no further than its grid, two cells by two.
    BoundsCanvas measuring;
    const std::optional<DrawingExtent> extent =
        ExtentOf(DrawingFigures(page.drawing, library).All(), View{}, measuring);
    ASSERT_TRUE(extent);
    EXPECT_EQ(extent->units.left, 0);
    EXPECT_EQ(extent->units.top, 0);
    EXPECT_EQ(extent->units.right, 2 * kSheetCellWidth);
    EXPECT_EQ(extent->units.bottom, 2 * kSheetCellHeight);

    // Each shrunk macro shows in its room, and the cell beside it as its macro draws alone.
    const QSize size(2 * kSheetCellWidth * 4 + 1, 2 * kSheetCellHeight * 4 + 1);
    const QImage sheet = Drawn(page.drawing, library, size);
    const SheetCell& fits = page.cells[2];
    Drawing alone;
    alone.MacroCalls.push_back(MacroCall{fits.number, fits.x, fits.y, 0, 0});
    const QImage fits_alone = Drawn(alone, library, size);
    for (const SheetCell& cell : page.cells) {
        int64_t lit = 0;
        int64_t differ = 0;
        for (int64_t y = cell.room.top * 4; y <= cell.room.bottom * 4; ++y) {
            for (int64_t x = cell.room.left * 4; x <= cell.room.right * 4; ++x) {
                const QRgb pixel = sheet.pixel(static_cast<int>(x), static_cast<int>(y));
                lit += pixel != qRgb(0, 0, 0) ? 1 : 0;
                differ += pixel != fits_alone.pixel(static_cast<int>(x), static_cast<int>(y));
            }
        }
        EXPECT_GT(lit, 0) << cell.number;
        if (cell.number == fits.number) {
            EXPECT_EQ(differ, 0);
        }
    }

    // Texts keep their size: one too wide for any cell still reaches out, and says so.
    const auto wide = std::make_shared<const MacroLibrary>(MacroLibrary::FromBytes(
        "{ 3\n[3] Wide\nLI 100 100 100 400\nTE 90 100 " + std::string(40, 'W') + "\n"));
    const std::vector<SheetPage> wide_pages = Sheet(wide, 2, 0);
    ASSERT_EQ(wide_pages.front().cells.size(), 1u);
    EXPECT_EQ(wide_pages.front().cells[0].drawn, SheetCell::Drawn::Outside);
    EXPECT_THAT(SheetCellStatus(wide_pages.front().cells[0]),
                ::testing::MatchesRegex("at 1:[0-9.]+, out of its cell"));
}

TEST(LibrarySheet, PagesHoldTheirRowsAndAreFramedAlike) {
    std::string bytes;
    for (int number = 1; number <= 7; ++number) {
        bytes += "{ " + std::to_string(number) + "\n[" + std::to_string(number) + "] M\n" +
                 "LI 96 100 104 100\n";
    }
    const auto library = std::make_shared<const MacroLibrary>(MacroLibrary::FromBytes(bytes));
    const std::vector<SheetPage> pages = Sheet(library, 3, 2);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].cells.size(), 6u);
    ASSERT_EQ(pages[1].cells.size(), 1u);
    EXPECT_EQ(pages[1].cells[0].number, 7);
    EXPECT_EQ(pages[1].cells[0].cell.left, 0);
    EXPECT_EQ(pages[0].cells[5].cell.left, 2 * kSheetCellWidth);
    EXPECT_EQ(pages[0].cells[5].cell.top, kSheetCellHeight);
    for (const SheetPage& page : pages) {
        const Primitive& frame = page.drawing.Primitives.front();
        EXPECT_EQ(std::string(frame.code), "RV");
        EXPECT_EQ(frame.x2, 3 * kSheetCellWidth);
        EXPECT_EQ(frame.y2, 2 * kSheetCellHeight);
    }
    // A library of no macros is one empty framed page.
    const auto empty = std::make_shared<const MacroLibrary>(MacroLibrary::FromBytes(""));
    const std::vector<SheetPage> none = Sheet(empty, 3, 2);
    ASSERT_EQ(none.size(), 1u);
    EXPECT_TRUE(none[0].cells.empty());
}

TEST(LibrarySheet, MacroNames) {
    EXPECT_EQ(MacroNameOf("[12] Op-amp "), "Op-amp");
    EXPECT_EQ(MacroNameOf("no brackets"), "no brackets");
    EXPECT_EQ(MacroNameOf("[3]"), "");
    EXPECT_EQ(MacroNameOf(""), "");
}

}  // namespace
