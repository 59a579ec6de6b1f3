#pragma once

#include <QFontMetrics>
#include <QImage>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "render/canvas.h"

// Device-space extents of everything drawn through it, figure by figure as the Qt canvas would
// paint it: a box's excluded edges stay out, a one-pixel pen adds its pixel, a text covers its
// cell and its ink as the font's metrics give them, and thin ellipses and triangles, whose ends
// Qt paints beyond their points, are measured by painting them. Draws nothing where it is used.
class BoundsCanvas : public MeasuringCanvas {
  public:
    using Box = PixelBox;
    std::optional<Box> Extents() const override { return extents_; }

    void SetPenColor(Color) override {}
    void SetPenStyle(PenStyle) override {}
    void SetBrushColor(Color) override {}
    void SetBrushStyle(BrushStyle style) override { solid_ = style == BrushStyle::Solid; }
    void SetFontColor(Color) override {}
    void SetFontHeight(int32_t height) override { font_height_ = height; }
    void MoveTo(int32_t x, int32_t y) override { position_ = {x, y}; }
    void LineTo(int32_t x, int32_t y) override;
    void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) override;
    void Polygon(std::span<const DevicePoint> points) override;
    void PolyBezier(std::span<const DevicePoint> points) override;
    void TextOut(int32_t x, int32_t y, std::string_view text) override;

  private:
    void Add(int64_t left, int64_t top, int64_t right, int64_t bottom);
    void AddBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void AddPoints(std::span<const DevicePoint> points);
    static Box BoxOfPoints(std::span<const DevicePoint> points);

    std::optional<Box> extents_;
    DevicePoint position_{0, 0};
    int32_t font_height_ = 0;
    bool solid_ = true;
    std::map<int32_t, QFontMetrics> fonts_;                 // by cell height
    std::map<std::pair<int32_t, std::string>, Box> texts_;  // extents at (0, 0)
    // A polygon's corners from its box's corner, filled or not.
    using PolygonKey = std::pair<bool, std::vector<std::pair<int32_t, int32_t>>>;
    std::map<PolygonKey, std::optional<Box>> polygons_;  // extents from the box's corner
    // Where figures are painted to be measured, kept from one to the next of a measurement.
    QImage scratch_;
};
