#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "canvas/canvas_filters.h"
#include "qt_canvas/bounds_canvas.h"
#include "qt_canvas/device_pixels.h"
#include "qt_canvas/qpainter_canvas.h"
#include "render/view_transform.h"
#include "scene/load_command.h"
#include "test_support.h"

namespace {

// A small screen image on which the canvas draws white.
class QPainterCanvasTest : public ::testing::Test {
  protected:
    QPainterCanvasTest()
        : image_(40, 30, QImage::Format_RGB32),
          canvas_(QPainterCanvas::Defaults{kWhite, kWhite, kWhite, false}) {
        image_.fill(Qt::black);
        painter_.begin(&image_);
        canvas_.Attach(&painter_);
    }
    const QImage& Finish() {
        canvas_.Detach();
        painter_.end();
        return image_;
    }
    bool Lit(int x, int y) const { return image_.pixel(x, y) != qRgb(0, 0, 0); }
    int LitCount() const {
        int count = 0;
        for (int y = 0; y < image_.height(); ++y) {
            for (int x = 0; x < image_.width(); ++x) {
                count += Lit(x, y) ? 1 : 0;
            }
        }
        return count;
    }

    QImage image_;
    QPainter painter_;
    QPainterCanvas canvas_;
};

TEST_F(QPainterCanvasTest, BoxesIncludeLeftAndTopAndExcludeRightAndBottom) {
    canvas_.Rectangle(6, 5, 2, 2);  // corners in either order
    Finish();
    EXPECT_EQ(LitCount(), 4 * 3);
    EXPECT_TRUE(Lit(2, 2));
    EXPECT_TRUE(Lit(5, 4));
    EXPECT_FALSE(Lit(6, 4));
    EXPECT_FALSE(Lit(5, 5));
}

TEST_F(QPainterCanvasTest, EmptyFiguresLeaveTheirInsideUntouched) {
    canvas_.SetBrushStyle(BrushStyle::Clear);
    canvas_.Rectangle(0, 0, 10, 10);
    canvas_.Ellipse(12, 0, 32, 20);
    Finish();
    EXPECT_TRUE(Lit(0, 0));
    EXPECT_TRUE(Lit(9, 9));
    EXPECT_FALSE(Lit(5, 5));
    EXPECT_FALSE(Lit(22, 10));
    EXPECT_TRUE(Lit(12, 10) || Lit(13, 10));
    for (int y = 0; y < 30; ++y) {
        EXPECT_FALSE(Lit(32, y));  // the ellipse stays inside its box
    }
}

TEST_F(QPainterCanvasTest, TextHangsBelowItsTopLeftCorner) {
    canvas_.SetFontHeight(20);
    canvas_.TextOut(5, 6, "Xg");
    Finish();
    for (int x = 0; x < 40; ++x) {
        for (int y = 0; y < 6; ++y) {
            EXPECT_FALSE(Lit(x, y)) << x << ',' << y;
        }
    }
    EXPECT_GT(LitCount(), 10);
    const QFontMetrics metrics(QPainterCanvas::FontForCellHeight(20));
    EXPECT_NEAR(metrics.ascent() + metrics.descent(), 20, 1);
}

TEST_F(QPainterCanvasTest, FarAwayCoordinatesAreClippedNotOverflowed) {
    canvas_.MoveTo(INT32_MIN, 15);
    canvas_.LineTo(INT32_MAX, 15);  // a horizontal line right across
    canvas_.Ellipse(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    const std::array<DevicePoint, 3> triangle{
        {{INT32_MIN, INT32_MIN}, {INT32_MAX, 0}, {0, INT32_MAX}}};
    canvas_.Polygon(triangle);
    const std::array<DevicePoint, 4> curve{
        {{INT32_MIN, 0}, {INT32_MAX, 5}, {INT32_MIN, 10}, {INT32_MAX, 20}}};
    canvas_.PolyBezier(curve);
    canvas_.Rectangle(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    canvas_.SetFontHeight(INT32_MAX);
    canvas_.TextOut(INT32_MIN, 0, "far");
    canvas_.TextOut(0, 0, "huge");
    Finish();
    EXPECT_TRUE(Lit(0, 15));
    EXPECT_TRUE(Lit(39, 15));
}

TEST(QPainterCanvasDetached, KeepsStateAndDrawsNothingWithoutAPainter) {
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainterCanvas canvas;
    canvas.SetBrushStyle(BrushStyle::Clear);
    canvas.Rectangle(0, 0, 10, 10);
    QPainter painter(&image);
    canvas.Attach(&painter);
    canvas.Rectangle(0, 0, 10, 10);  // black pen, no fill: the printer's defaults
    painter.end();
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(5, 5), QColor(Qt::gray).rgb());
}

// Drawings of any content, at any zoom, end in a picture or in the drawing error, never in a
// fault: the sanitized build runs this too.
class ArbitraryDrawingTest : public CoreTest {};

TEST_F(ArbitraryDrawingTest, RendersWithoutFaultAtAnyZoom) {
    std::mt19937 random(20261211);
    const char* commands[] = {"LI", "RV", "RP", "EV", "EP", "BE", "PV",
                              "PP", "TE", "TY", "SA", "MC", "[x", "  "};
    const char* numbers[] = {"0",           "-1",          "7",     "2147483647",
                             "-2147483648", "99999999999", "12abc", "-"};
    std::string drawing;
    for (int line = 0; line < 400; ++line) {
        drawing += commands[random() % std::size(commands)];
        for (int field = 0; field < 9; ++field) {
            drawing += ' ';
            drawing += random() % 3 == 0 ? numbers[random() % std::size(numbers)]
                                         : std::to_string(static_cast<int>(random() % 400) - 100);
        }
        drawing += '\n';
    }
    WriteLibrary("[1]\nLI 100 100 2147483647 -5\nEP 0 0 300 300\nTE 100 100 x\n");
    WriteFile("random.obx", drawing);

    QImage image(120, 80, QImage::Format_RGB32);
    QPainter painter(&image);
    QPainterCanvas canvas(QPainterCanvas::kScreenDefaults);
    canvas.Attach(&painter);
    host_ = std::make_unique<HeadlessHost>(nullptr);
    host_->AttachScreenImage(canvas, [&] { image.fill(Qt::black); });
    for (const float zoom : {4.0f, 0.001f, 1e-30f, 300.0f, 65536.0f, 1e9f, 1e30f}) {
        view_.Zoom = zoom;
        view_.UpdatePrinterZoom();
        try {
            EXPECT_TRUE(Load((folder_ / "random.obx").string()).Ok());
        } catch (const DrawingRangeError&) {
            EXPECT_GT(zoom, 1e6f);
        }
    }
    canvas.Detach();
    painter.end();
}

}  // namespace

namespace {

// Ellipses far larger than the picture, drawn by the canvas and, as a reference, by Qt itself.
QImage DrawnEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom, bool filled,
                    bool through_canvas) {
    QImage image(521, 305, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    if (through_canvas) {
        QPainterCanvas canvas(QPainterCanvas::kScreenDefaults);
        canvas.Attach(&painter);
        canvas.SetPenColor(kWhite);
        canvas.SetBrushColor(kWhite);
        canvas.SetBrushStyle(filled ? BrushStyle::Solid : BrushStyle::Clear);
        canvas.Ellipse(left, top, right, bottom);
        canvas.Detach();
    } else {
        QPen pen(Qt::white);
        pen.setCosmetic(true);
        pen.setWidth(1);
        painter.setPen(pen);
        painter.setBrush(filled ? QBrush(Qt::white) : QBrush(Qt::NoBrush));
        painter.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
    }
    return image;
}

TEST(QPainterCanvasLargeFigures, FarLargerThanThePictureWithTheSamePixels) {
    constexpr int32_t kSize = 1 << 19;
    const struct {
        const char* name;
        int32_t left, top;
    } cases[] = {
        {"the picture outside, near the box's corner", 10'000, 10'000},
        {"the picture inside", 260 - kSize / 2, 150 - kSize / 2},
        {"the top of the curve crossing the picture", 260 - kSize / 2, 100},
        {"the left of the curve crossing the picture", 200, 150 - kSize / 2},
        {"far above", 0, -3 * kSize},
    };
    for (const auto& c : cases) {
        for (const bool filled : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (filled ? ", filled" : ", empty"));
            const int32_t right = c.left + kSize;
            const int32_t bottom = c.top + kSize;
            EXPECT_TRUE(DrawnEllipse(c.left, c.top, right, bottom, filled, true) ==
                        DrawnEllipse(c.left, c.top, right, bottom, filled, false));
        }
    }
}

// Every kind of figure, its top-left corner at (x, y), about 30 pixels across.
void DrawEveryKind(Canvas& canvas, int32_t x, int32_t y) {
    canvas.SetPenColor(kWhite);
    canvas.SetBrushColor(kWhite);
    canvas.SetFontColor(kWhite);
    canvas.SetFontHeight(20);
    canvas.MoveTo(x, y);
    canvas.LineTo(x + 30, y + 20);
    canvas.SetBrushStyle(BrushStyle::Clear);
    canvas.Rectangle(x, y, x + 30, y + 20);
    canvas.SetBrushStyle(BrushStyle::Solid);
    canvas.Ellipse(x, y, x + 30, y + 20);
    const std::array<DevicePoint, 3> corners{{{x, y}, {x + 30, y}, {x, y + 20}}};
    canvas.Polygon(corners);
    const std::array<DevicePoint, 4> curve{
        {{x, y}, {x + 40, y}, {x - 10, y + 20}, {x + 30, y + 20}}};
    canvas.PolyBezier(curve);
    canvas.TextOut(x, y, "Wide text W");
}

// A figure wholly off the picture costs no call into Qt: a picture that records every paint
// call records none of them. One that reaches into the picture by a pixel is painted.
TEST(QPainterCanvasOffPicture, FiguresWhollyOffThePictureCostNoCallIntoQt) {
    const auto recorded = [](std::optional<DevicePoint> at) {
        QPicture picture;
        picture.setBoundingRect(QRect(0, 0, 100, 80));
        QPainter painter(&picture);
        QPainterCanvas canvas(QPainterCanvas::kScreenDefaults);
        canvas.Attach(&painter);
        if (at) {
            DrawEveryKind(canvas, at->x, at->y);
        }
        canvas.Detach();
        painter.end();
        return picture.size();
    };
    const uint nothing = recorded(std::nullopt);
    // A text's width is bounded without asking Qt, generously: far to the left means far.
    for (const DevicePoint at :
         {DevicePoint{-2000, 10}, DevicePoint{300, 10}, DevicePoint{10, -100}, DevicePoint{10, 200},
          DevicePoint{-5000, -5000}, DevicePoint{900000, 900000}}) {
        EXPECT_EQ(recorded(at), nothing) << at.x << "," << at.y;
    }
    EXPECT_GT(recorded(DevicePoint{10, 10}), nothing);
}

// Figures that reach into the picture from beyond any edge show every pixel they would show
// were nothing left out: the canvas against the same figures drawn by Qt on a picture so large
// that nothing of them is off it.
TEST(QPainterCanvasOffPicture, FiguresReachingInFromOffThePictureShowAsEver) {
    const auto drawn = [](int32_t x, int32_t y, bool large) {
        const int margin = large ? 400 : 0;
        QImage image(100 + 2 * margin, 80 + 2 * margin, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.translate(margin, margin);
        QPainterCanvas canvas(QPainterCanvas::kScreenDefaults);
        canvas.Attach(&painter);
        DrawEveryKind(canvas, x, y);
        canvas.Detach();
        painter.end();
        return image.copy(margin, margin, 100, 80);
    };
    for (const DevicePoint at : {DevicePoint{-29, 5}, DevicePoint{-150, 5}, DevicePoint{99, 5},
                                 DevicePoint{5, -19}, DevicePoint{5, -30}, DevicePoint{5, 79}}) {
        EXPECT_TRUE(drawn(at.x, at.y, false) == drawn(at.x, at.y, true)) << at.x << "," << at.y;
    }
}

TEST(QPainterCanvasLargeFigures, AThousandZoomedInCirclesWalkABoundedOutline) {
    // EV 0 0 100 100 after nineteen "+" steps, scrolled so that some cross the picture. Whole,
    // each outline is 2.8 million pixels long: Qt may walk at most the budget of them; the rest
    // are cut to the picture first.
    const int32_t size = ScaleExactly(100, 4.0f * 2216.8378f);
    for (const int32_t scroll : {0, 50}) {
        QImage image(521, 305, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        QPainterCanvas canvas(QPainterCanvas::kScreenDefaults);
        canvas.Attach(&painter);
        canvas.SetBrushStyle(BrushStyle::Clear);
        for (int i = 0; i < 1000; ++i) {
            const int32_t offset = -scroll * size / 100;
            canvas.Ellipse(offset, 0, offset + size, size);
        }
        canvas.FinishFigures();
        EXPECT_LE(canvas.OutlineWalked(), QPainterCanvas::kOutlineBudget) << "scroll " << scroll;
        // Far outside the picture at scroll 0, nothing is walked at all.
        EXPECT_EQ(canvas.OutlineWalked() == 0.0, scroll == 0) << "scroll " << scroll;
        canvas.Detach();
    }
}

// Past the outline budget, which curves are cut to the picture first does not depend on the
// order they come in: 32 huge ellipses and curves crossing the picture, in three orders.
TEST(QPainterCanvasLargeFigures, TheOutlineBudgetGivesTheSamePixelsInAnyOrder) {
    struct Curve {
        bool ellipse;
        std::array<DevicePoint, 4> points;
    };
    std::vector<Curve> curves;
    for (int32_t i = 0; i < 16; ++i) {
        const int32_t size = 800'000 + i * 10'000;  // each outline millions of pixels long
        curves.push_back({true, {{{-size / 2 + 260, 140 - i * 9}, {size / 2 + 260, 140 + size}}}});
        curves.push_back(
            {false,
             {{{-size, 10 + i * 17}, {size / 3, -size}, {-size / 3, size}, {size, 300 - i * 11}}}});
    }
    const auto drawn = [&](const std::vector<Curve>& order) {
        QImage image(521, 305, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        QPainterCanvas canvas(QPainterCanvas::kScreenDefaults);
        canvas.Attach(&painter);
        canvas.SetPenColor(kWhite);
        canvas.SetBrushStyle(BrushStyle::Clear);
        for (const Curve& c : order) {
            if (c.ellipse) {
                canvas.Ellipse(c.points[0].x, c.points[0].y, c.points[1].x, c.points[1].y);
            } else {
                canvas.PolyBezier(c.points);
            }
        }
        canvas.FinishFigures();
        EXPECT_LE(canvas.OutlineWalked(), QPainterCanvas::kOutlineBudget);
        EXPECT_GT(canvas.OutlineWalked(), 0.0);
        canvas.Detach();
        return image;
    };
    const QImage first = drawn(curves);
    std::vector<Curve> reversed(curves.rbegin(), curves.rend());
    EXPECT_TRUE(drawn(reversed) == first);
    std::vector<Curve> shuffled = curves;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
    EXPECT_TRUE(drawn(shuffled) == first);
}

// On a screen of 1.25, 1.5 or 2 device pixels per pixel the drawing area is painted at the
// screen's own pixels: lines and box edges stay on the device grid, a whole number of device
// pixels wide, never grey.
TEST(QPainterCanvasHighResolution, LinesAreCrispOnTheDeviceGrid) {
    for (const double ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        SCOPED_TRACE(ratio);
        QImage image = DrawingAreaImage(QSize(60, 40), ratio);
        image.fill(Qt::black);
        QPainter painter(&image);
        QPainterCanvas canvas(QPainterCanvas::kScreenDefaults);
        canvas.Attach(&painter);
        canvas.SetPenColor(kWhite);
        canvas.SetBrushStyle(BrushStyle::Clear);
        canvas.MoveTo(3, 10);
        canvas.LineTo(50, 10);
        canvas.MoveTo(20, 13);
        canvas.LineTo(20, 37);
        canvas.Rectangle(30, 15, 55, 36);
        canvas.Detach();
        painter.end();
        EXPECT_EQ(image.size(), DevicePixels(QSize(60, 40), ratio));
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y) & 0xFFFFFFu;
                ASSERT_TRUE(pixel == 0 || pixel == 0xFFFFFFu) << x << "," << y;
            }
        }
        // Across the horizontal line; across the vertical line and the box's two sides.
        const auto white_in_column = [&](int x) {
            int count = 0;
            for (int y = 0; y < image.height(); ++y) {
                count += (image.pixel(x, y) & 0xFFFFFFu) != 0 ? 1 : 0;
            }
            return count;
        };
        const auto white_in_row = [&](int y) {
            int count = 0;
            for (int x = 0; x < image.width(); ++x) {
                count += (image.pixel(x, y) & 0xFFFFFFu) != 0 ? 1 : 0;
            }
            return count;
        };
        const int width = std::max(1, static_cast<int>(std::lround(ratio)));
        EXPECT_EQ(white_in_column(static_cast<int>(10 * ratio)), width);
        EXPECT_EQ(white_in_row(static_cast<int>(30 * ratio)), 3 * width);
    }
}

// What the figures paint in white on a black picture of this size, moved by (dx, dy).
QImage PaintedOn(QSize size, int64_t dx, int64_t dy, const std::function<void(Canvas&)>& draw) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    QPainterCanvas canvas(QPainterCanvas::kScreenDefaults);
    canvas.Attach(&painter);
    canvas.SetPenColor(kWhite);
    canvas.SetBrushColor(kWhite);
    canvas.SetFontColor(kWhite);
    ShiftedCanvas shifted(canvas, dx, dy);
    draw(shifted);
    canvas.Detach();
    painter.end();
    return image;
}

}  // namespace

// A fitted picture is sized to what the figures paint, pen and all: thin ellipses, whose ends Qt
// paints beyond their box, sharp triangles, texts whose ink leaves their cell. Painted into
// their measured extent and a margin, every figure leaves the margin clear on every side.
TEST(BoundsCanvasTest, TheMarginAroundWhatIsMeasuredStaysClear) {
    using Draw = std::function<void(Canvas&)>;
    const struct {
        const char* name;
        Draw draw;
    } cases[] = {
        {"line",
         [](Canvas& c) {
             c.MoveTo(0, 0);
             c.LineTo(37, 23);
         }},
        {"empty box",
         [](Canvas& c) {
             c.SetBrushStyle(BrushStyle::Clear);
             c.Rectangle(0, 0, 30, 20);
         }},
        {"flat empty ellipse",
         [](Canvas& c) {
             c.SetBrushStyle(BrushStyle::Clear);
             c.Ellipse(176, 556, 288, 560);
         }},
        {"flat filled ellipse", [](Canvas& c) { c.Ellipse(0, 0, 800, 12); }},
        {"tall thin ellipse",
         [](Canvas& c) {
             c.SetBrushStyle(BrushStyle::Clear);
             c.Ellipse(0, 0, 6, 900);
         }},
        {"long flat ellipse",
         [](Canvas& c) {
             c.SetBrushStyle(BrushStyle::Clear);
             c.Ellipse(0, 0, 6000, 40);
         }},
        {"round ellipse", [](Canvas& c) { c.Ellipse(0, 0, 300, 280); }},
        {"dot", [](Canvas& c) { c.Ellipse(-4, -4, 4, 4); }},
        {"sharp triangle",
         [](Canvas& c) {
             c.SetBrushStyle(BrushStyle::Clear);
             const std::array<DevicePoint, 3> p{{{0, 0}, {120, 4}, {0, 8}}};
             c.Polygon(p);
         }},
        {"filled sharp triangle",
         [](Canvas& c) {
             const std::array<DevicePoint, 3> p{{{0, 0}, {3, 200}, {6, 1}}};
             c.Polygon(p);
         }},
        {"curve",
         [](Canvas& c) {
             const std::array<DevicePoint, 4> p{{{0, 0}, {160, -40}, {-40, 120}, {120, 80}}};
             c.PolyBezier(p);
         }},
        {"text",
         [](Canvas& c) {
             c.SetFontHeight(40);
             c.TextOut(0, 0, "Wjy_/");
         }},
    };
    constexpr int kMargin = 8;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoundsCanvas bounds;
        c.draw(bounds);
        const std::optional<BoundsCanvas::Box> box = bounds.Extents();
        ASSERT_TRUE(box);
        const QImage image =
            PaintedOn(QSize(static_cast<int>(box->right - box->left) + 2 * kMargin,
                            static_cast<int>(box->bottom - box->top) + 2 * kMargin),
                      kMargin - box->left, kMargin - box->top, c.draw);
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if ((image.pixel(x, y) & 0xFFFFFFu) == 0) {
                    continue;
                }
                const bool margin = x < kMargin || y < kMargin || x >= image.width() - kMargin ||
                                    y >= image.height() - kMargin;
                (margin ? outside : inside) += 1;
            }
        }
        EXPECT_GT(inside, 0);
        EXPECT_EQ(outside, 0);
    }
}

namespace {

// The pixels a figure lights, painted whole on one image with room all round: the plain way of
// measuring that the bounds canvas must agree with.
std::optional<BoundsCanvas::Box> PaintedWhole(const std::function<void(Canvas&)>& draw,
                                              const BoundsCanvas::Box& hull) {
    constexpr int64_t kRoom = 48;
    const QImage image = PaintedOn(QSize(static_cast<int>(hull.right - hull.left + 2 * kRoom),
                                         static_cast<int>(hull.bottom - hull.top + 2 * kRoom)),
                                   kRoom - hull.left, kRoom - hull.top, draw);
    std::optional<BoundsCanvas::Box> lit;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((row[x] & 0xFFFFFFu) != 0) {
                const BoundsCanvas::Box pixel{x + hull.left - kRoom, y + hull.top - kRoom,
                                              x + hull.left - kRoom + 1, y + hull.top - kRoom + 1};
                lit = !lit ? pixel
                           : BoundsCanvas::Box{std::min(lit->left, pixel.left),
                                               std::min(lit->top, pixel.top),
                                               std::max(lit->right, pixel.right),
                                               std::max(lit->bottom, pixel.bottom)};
            }
        }
    }
    EXPECT_TRUE(!lit || (lit->left > hull.left - kRoom && lit->top > hull.top - kRoom &&
                         lit->right < hull.right + kRoom && lit->bottom < hull.bottom + kRoom));
    return lit;
}

std::string Sides(const std::optional<BoundsCanvas::Box>& box) {
    if (!box) {
        return "nothing";
    }
    return std::to_string(box->left) + " " + std::to_string(box->top) + " " +
           std::to_string(box->right) + " " + std::to_string(box->bottom);
}

}  // namespace

// Polygons are measured on a scratch just larger than they are, kept between them, and once per
// shape: random triangles, sharp ones and polygons that cross themselves, filled and empty, at
// zooms from a few pixels to the largest that is painted, give exactly the extent of painting
// each with room all round, here and moved. Ellipses too.
TEST(BoundsCanvasTest, MeasuresWhatPaintingWithRoomAllRoundLights) {
    std::mt19937 random(20261213);
    const struct {
        int64_t zoom;
        int shapes;
    } zooms[] = {{1, 40}, {3, 40}, {17, 30}, {150, 20}, {1100, 6}, {4000, 3}};
    for (const auto& z : zooms) {
        std::uniform_int_distribution<int64_t> unit(0, 1000);
        std::uniform_int_distribution<int> corners(3, 6);
        std::uniform_int_distribution<int32_t> place(-3000, 3000);
        for (int shape = 0; shape < z.shapes; ++shape) {
            const int count = shape % 4 == 0 ? 3 : corners(random);
            std::vector<DevicePoint> points;
            const DevicePoint at{place(random), place(random)};
            for (int i = 0; i < count; ++i) {
                points.push_back({at.x + static_cast<int32_t>(unit(random) * z.zoom / 1000),
                                  at.y + static_cast<int32_t>(unit(random) * z.zoom / 1000)});
            }
            if (shape % 4 == 1) {  // a sharp tip: two corners nearly meet far from the third
                points = {at,
                          {at.x + static_cast<int32_t>(z.zoom), at.y + 1 + shape % 3},
                          {at.x + static_cast<int32_t>(z.zoom), at.y}};
            }
            for (const bool solid : {true, false}) {
                SCOPED_TRACE(::testing::Message() << "zoom " << z.zoom << " shape " << shape
                                                  << (solid ? " filled" : " empty"));
                const BrushStyle style = solid ? BrushStyle::Solid : BrushStyle::Clear;
                const auto polygon = [&](Canvas& c) {
                    c.SetBrushStyle(style);
                    c.Polygon(points);
                };
                const auto [min_x, max_x] =
                    std::minmax_element(points.begin(), points.end(),
                                        [](DevicePoint a, DevicePoint b) { return a.x < b.x; });
                const auto [min_y, max_y] =
                    std::minmax_element(points.begin(), points.end(),
                                        [](DevicePoint a, DevicePoint b) { return a.y < b.y; });
                const BoundsCanvas::Box hull{min_x->x, min_y->y, max_x->x + 1, max_y->y + 1};
                BoundsCanvas bounds;
                polygon(bounds);
                const std::optional<BoundsCanvas::Box> whole = PaintedWhole(polygon, hull);
                EXPECT_EQ(Sides(bounds.Extents()), Sides(whole));
                // Measured again elsewhere, from what was measured here: the same, moved. Moved
                // down and right and up and left, every side of each copy shows in the whole.
                ShiftedCanvas down_right(bounds, 37, 23);
                polygon(down_right);
                ShiftedCanvas up_left(bounds, -41, -29);
                polygon(up_left);
                std::optional<BoundsCanvas::Box> moved;
                if (whole) {
                    moved = {whole->left - 41, whole->top - 29, whole->right + 37,
                             whole->bottom + 23};
                }
                EXPECT_EQ(Sides(bounds.Extents()), Sides(moved));

                const int32_t w = points[1].x - at.x;
                const int32_t h = points[2].y - at.y + 1;
                const auto ellipse = [&](Canvas& c) {
                    c.SetBrushStyle(style);
                    c.Ellipse(at.x, at.y, at.x + w, at.y + h);
                };
                if (w > 0 && h > 0 && z.zoom <= 1100) {
                    BoundsCanvas ellipse_bounds;
                    ellipse(ellipse_bounds);
                    const int64_t reach = std::max(w, h) / 8 + 2;
                    EXPECT_EQ(Sides(ellipse_bounds.Extents()),
                              Sides(PaintedWhole(ellipse, {at.x - reach, at.y - reach,
                                                           at.x + w + reach, at.y + h + reach})))
                        << "ellipse " << w << " x " << h;
                }
            }
        }
    }
}

// One measurement paints figure after figure on one scratch image: what a large figure lit must
// not count for the small ones after it, far from it. Each extent is the figure's alone.
TEST(BoundsCanvasTest, FiguresMeasuredOneAfterAnotherMeasureAsAlone) {
    using Draw = std::function<void(Canvas&)>;
    const std::vector<Draw> figures = {
        [](Canvas& c) {
            const std::array<DevicePoint, 3> p{{{0, 0}, {3000, 40}, {200, 2000}}};
            c.Polygon(p);
        },
        [](Canvas& c) { c.Ellipse(-5000, -3000, -1000, -2990); },
        [](Canvas& c) {
            c.SetBrushStyle(BrushStyle::Clear);
            const std::array<DevicePoint, 3> p{{{10000, 10000}, {10120, 10004}, {10000, 10008}}};
            c.Polygon(p);
        },
        [](Canvas& c) { c.Ellipse(20000, 0, 20006, 300); },
        [](Canvas& c) {
            const std::array<DevicePoint, 3> p{{{-9000, 9000}, {-8997, 9200}, {-8994, 9001}}};
            c.Polygon(p);
        },
    };
    BoundsCanvas together;
    std::optional<PixelBox> expected;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        BoundsCanvas alone;
        figures[i](alone);
        ASSERT_TRUE(alone.Extents()) << "figure " << i;
        const PixelBox box = *alone.Extents();
        expected = expected ? PixelBox{std::min(expected->left, box.left),
                                       std::min(expected->top, box.top),
                                       std::max(expected->right, box.right),
                                       std::max(expected->bottom, box.bottom)}
                            : box;
        together.SetBrushStyle(BrushStyle::Solid);
        figures[i](together);
        ASSERT_TRUE(together.Extents());
        EXPECT_EQ(together.Extents()->left, expected->left) << "after figure " << i;
        EXPECT_EQ(together.Extents()->top, expected->top) << "after figure " << i;
        EXPECT_EQ(together.Extents()->right, expected->right) << "after figure " << i;
        EXPECT_EQ(together.Extents()->bottom, expected->bottom) << "after figure " << i;
    }
}
