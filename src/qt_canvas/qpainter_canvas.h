#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <array>
#include <map>
#include <vector>

#include "qt_canvas/clip_geometry.h"

#include "render/canvas.h"

// Draws on any Qt paint device (an image, a printer, an SVG or PDF file) through a QPainter.
// The canvas keeps its state while no painter is attached, as a printer canvas does between
// print jobs, and draws only while one is.
class QPainterCanvas : public Canvas {
  public:
    struct Defaults {
        Color pen = kBlack;
        Color brush = kWhite;
        Color font = kBlack;
        bool antialias = false;
        int line_width = 1;  // logical pixels: a line drawn over others may need to stand out
    };

    // Coordinates within this range go to Qt as they are; figures that reach further are
    // clipped first, and texts that start further are left out.
    static constexpr int32_t kDirectRange = 1 << 20;

    // The drawing area's canvas before anything is set: black pen, white brush, black text.
    static constexpr Defaults kScreenDefaults{kBlack, kWhite, kBlack, false, 1};

    QPainterCanvas();
    explicit QPainterCanvas(const Defaults& defaults);

    // The painter's pen, brush and font are then the canvas's: it changes them only when a
    // figure needs other values than the painter holds.
    void Attach(QPainter* painter);
    // Draws what was held back, then lets go of the painter.
    void Detach() {
        FinishFigures();
        painter_ = nullptr;
    }
    // The redraw's figures are all given: the curves held back for the outline budget are
    // drawn now. Detach does this; a canvas that stays attached over several redraws is told
    // at the end of each.
    void FinishFigures();

    void SetPenColor(Color color) override { pen_ = color; }
    void SetPenStyle(PenStyle) override {}
    void SetBrushColor(Color color) override { brush_ = color; }
    void SetBrushStyle(BrushStyle style) override { brush_style_ = style; }
    void SetFontColor(Color color) override { font_color_ = color; }
    void SetFontHeight(int32_t height) override { font_height_ = height; }
    void MoveTo(int32_t x, int32_t y) override;
    void LineTo(int32_t x, int32_t y) override;
    void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    void Polygon(std::span<const DevicePoint> points) override;
    void PolyBezier(std::span<const DevicePoint> points) override;
    void TextOut(int32_t x, int32_t y, std::string_view text) override;

    // The face of every text: "MS Sans Serif" where the system has it, else its sans-serif.
    static QFont BaseFont();
    // The font whose cell (ascent + descent) is height pixels; 0 gives the window font's size.
    static QFont FontForCellHeight(int32_t height);

    // Where a text of this many bytes with its cell's top-left corner at (x, y) can paint, at
    // most: what TextOut draws of it lies within.
    static PixelBox TextBound(int32_t x, int32_t y, std::size_t bytes, int32_t font_height);
    // Whether a figure whose points lie in this box could paint on the attached device: false
    // means every call for it would draw nothing.
    bool Reaches(const PixelBox& box) const {
        return painter_ != nullptr && !OffDevice(box.left, box.top, box.right, box.bottom);
    }

    // Curves that reach far beyond the device are held back to the end of the redraw. Then the
    // shortest of them are handed to Qt's rasteriser whole, up to kOutlineBudget pixels of
    // outline in all, and the rest are cut to the device first: the same figures in any order
    // give the same pixels. Pixels of outline handed over whole in the last redraw:
    static constexpr double kOutlineBudget = 1e8;
    double OutlineWalked() const { return outline_spent_; }

  private:
    struct FittedFont {
        QFont font;
        QFontMetrics metrics;
    };
    // What the attached painter holds now.
    struct Held {
        bool pen_set = false;
        Color pen{};
        bool brush_set = false;
        bool brush_solid = false;
        Color brush{};
        const FittedFont* font = nullptr;
        int32_t font_height = 0;
    };

    // A curve far beyond the device, held back to the end of the redraw.
    struct HeldBackCurve {
        bool ellipse;                       // else a Bézier curve
        std::array<DevicePoint, 4> points;  // an ellipse's box: left, top, then right, bottom
        double length;                      // of its outline, in pixels
        Color pen;
        Color brush;
        bool solid;
    };

    bool WithinReach(int64_t left, int64_t top, int64_t right, int64_t bottom) const;
    void HoldBack(bool ellipse, const std::array<DevicePoint, 4>& points, double length);
    // Whole, as Qt draws it, or cut to the device first.
    void PaintEllipse(int64_t left, int64_t top, int64_t right, int64_t bottom, bool whole);
    void PaintBezier(const std::array<DevicePoint, 4>& points, bool whole);
    // True when nothing of a figure within this box, its pen included, can reach the device:
    // such a figure costs no call into Qt.
    bool OffDevice(int64_t left, int64_t top, int64_t right, int64_t bottom) const;
    // True when nothing of a text of this many bytes at (x, y) can reach the device.
    bool TextOffDevice(int32_t x, int32_t y, std::size_t bytes) const;
    bool TakeOutline(double length);
    void UsePen(Color color);
    void UseBrush(bool solid);
    void PreparePen();
    void PrepareFill();
    const FittedFont& FontFor(int32_t height);

    Defaults defaults_;
    QPainter* painter_ = nullptr;
    Held held_;
    ClipBox clip_{};
    double outline_spent_ = 0.0;
    std::vector<HeldBackCurve> held_back_;
    int pen_width_ = 1;                    // device pixels
    bool pdf_ = false;                     // the device is a PDF file or a printer's PDF
    std::map<int32_t, FittedFont> fonts_;  // for the device below
    const QPaintDevice* fonts_device_ = nullptr;
    int fonts_dpi_ = 0;
    Color pen_;
    Color brush_;
    BrushStyle brush_style_ = BrushStyle::Solid;
    Color font_color_;
    int32_t font_height_ = 0;
    DevicePoint position_{0, 0};
};
