#include "app/side_windows/symbol_pictures.h"

#include <QPainter>
#include <algorithm>
#include <optional>
#include <vector>

#include "app/view/viewport.h"
#include "qt_canvas/bounds_canvas.h"
#include "qt_canvas/qpainter_canvas.h"
#include "scene/drawing_extent.h"

namespace {

// What a symbol fills of its cell, as Home frames a drawing.
constexpr double kShare = 0.8;
// How many times the middle size a body may be and still set the library's scale.
constexpr double kFarLarger = 4.0;

std::vector<LocatedFigure> BodyFigures(const MacroLibrary& library, int32_t number) {
    std::vector<LocatedFigure> figures;
    for (const Shape& shape : library.Body(number)) {
        figures.push_back({shape});
    }
    return figures;
}

std::optional<UnitBox> Drawn(const std::vector<LocatedFigure>& figures, const View& view) {
    BoundsCanvas bounds;
    const std::optional<DrawingExtent> extent = ExtentOf(figures, view, bounds);
    return extent ? std::optional(extent->units) : std::nullopt;
}

}  // namespace

std::string MacroName(std::string_view header) {
    const std::size_t close = header.find(']');
    std::string_view name = close == std::string_view::npos ? header : header.substr(close + 1);
    while (!name.empty() && static_cast<unsigned char>(name.front()) <= ' ') {
        name.remove_prefix(1);
    }
    return std::string(name);
}

SymbolScale::SymbolScale(const MacroLibrary& library, int cell) {
    Viewport viewport;
    viewport.SetArea(cell, cell);
    // Each body's fitting zoom, measured as Home measures a drawing: from the start view.
    std::map<int32_t, double> fitting;
    for (const int32_t number : library.Numbers()) {
        try {
            if (const std::optional<UnitBox> units = Drawn(BodyFigures(library, number), View{})) {
                fitting[number] =
                    std::clamp(viewport.FittingZoom(*units, kShare), kLeastZoom, kMostZoom);
            }
        } catch (const DrawingRangeError&) {
            // A body no view can frame shows as an empty cell and sets no scale.
        }
    }
    if (fitting.empty()) {
        return;
    }
    std::vector<double> zooms;
    zooms.reserve(fitting.size());
    for (const auto& [number, zoom] : fitting) {
        zooms.push_back(zoom);
    }
    std::sort(zooms.begin(), zooms.end());
    const double middle = zooms[zooms.size() / 2];
    zoom_ = middle;
    for (const auto& [number, zoom] : fitting) {
        if (zoom * kFarLarger < middle) {
            own_[number] = zoom;
        } else {
            zoom_ = std::min(zoom_, zoom);
        }
    }
}

double SymbolScale::ZoomOf(int32_t number) const {
    const auto own = own_.find(number);
    return own == own_.end() ? zoom_ : own->second;
}

QImage SymbolPicture(const MacroLibrary& library, int32_t number, int cell, double zoom) {
    QImage picture(cell, cell, QImage::Format_RGB32);
    picture.fill(Qt::black);
    const std::vector<LocatedFigure> figures = BodyFigures(library, number);
    Viewport viewport;
    viewport.SetArea(cell, cell);
    viewport.SetZoom(zoom);
    try {
        // Measured at the zoom it is drawn at: texts keep their size whatever the zoom.
        const std::optional<UnitBox> units = Drawn(figures, viewport.view);
        if (!units) {
            return picture;
        }
        viewport.CentreOn(*units);
        QPainter painter(&picture);
        QPainterCanvas canvas({kWhite, kWhite, kWhite, false});
        canvas.Attach(&painter);
        const ShapeDrawer drawer(viewport.view, canvas, canvas, false);
        for (const LocatedFigure& figure : figures) {
            canvas.SetBrushStyle(BrushStyle::Solid);
            drawer.DrawPrimitive(figure.shape);
        }
        canvas.Detach();
    } catch (const DrawingRangeError&) {
        // A body no view can frame shows as an empty cell; the viewer says why where it is placed.
    }
    return picture;
}
