#include <unistd.h>

#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QRubberBand>
#include <QScrollBar>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/paint_box.h"
#include "app/tfrm_main.h"
#include "canvas/canvas_fan.h"
#include "canvas/canvas_filters.h"
#include "diff/comparison.h"
#include "diff/drawn_figures.h"
#include "qt_canvas/bounds_canvas.h"
#include "qt_canvas/drawing_text.h"
#include "qt_canvas/qpainter_canvas.h"
#include "render/float_to_str.h"
#include "render/primitive_renderer.h"
#include "scene/drawing_extent.h"
#include "scene/figure_hit.h"

// The window answers what a figure is and which line drew it, opens that line in the person's
// editor, says where the pointer is and fits the drawing into the window. It reads the located
// figures kept since the load: nothing is expanded again for it.

namespace {

// The selection is drawn over the picture in a colour no drawing has: it always shows.
constexpr Color kHighlight{0xFFB000};
constexpr double kToleranceDevicePixels = 4.0;

// Editors that open a window of their own; any other is started in a terminal when the viewer
// has none.
bool OpensAWindow(const QString& program) {
    static const QStringList kWindowed = {"gedit",  "kate", "kwrite", "mousepad",
                                          "pluma",  "xed",  "gvim",   "code",
                                          "codium", "subl", "geany",  "gnome-text-editor"};
    return kWindowed.contains(QFileInfo(program).fileName());
}

}  // namespace

TextCell TfrmMain::MeasureText(std::string_view text, int32_t font_height) {
    const QFontMetrics metrics(QPainterCanvas::FontForCellHeight(font_height));
    const QString shown = DrawingText(text);
    return {static_cast<double>(metrics.horizontalAdvance(shown)),
            static_cast<double>(metrics.height())};
}

void TfrmMain::ShowPointer(QPointF at) {
    if (selection_ || comparison_ || !(view.Zoom > 0.0f)) {
        return;
    }
    // Whole drawing units: the unit under the pointer, exact where a unit spans a device pixel.
    const double x = std::floor(view.ScrollX + at.x() / static_cast<double>(view.Zoom));
    const double y = std::floor(view.ScrollY + at.y() / static_cast<double>(view.Zoom));
    Say(FloatToStr(x, '.') + ", " + FloatToStr(y, '.'));
}

void TfrmMain::SelectAt(QPointF at) {
    const DrawingFigures& figures = Figures();
    // Clicks at one place go down through the figures under it, the last drawn first.
    if (selection_ && selection_->where == at.toPoint() && !selection_->under.empty() &&
        selection_->drawing_identity == drawing.identity) {
        selection_->at = (selection_->at + 1) % selection_->under.size();
    } else {
        const double tolerance = kToleranceDevicePixels / pbScreen->devicePixelRatioF();
        std::vector<std::size_t> under = FiguresAt(
            figures.All(), view, at.x(), at.y(), tolerance,
            [](std::string_view text, int32_t height) { return MeasureText(text, height); });
        if (under.empty()) {
            ClearSelection();
            return;
        }
        selection_ = Selection{std::move(under), 0, at.toPoint(), drawing.identity, {}};
    }
    selection_->shown = {selection_->under[selection_->at]};
    SaySelection();
    RedrawAll();
}

void TfrmMain::SelectLine(int32_t line) {
    const DrawingFigures& figures = Figures();
    std::vector<std::size_t> found;
    UnitBox box;
    for (std::size_t i = 0; i < figures.All().size(); ++i) {
        const LocatedFigure& figure = figures.All()[i];
        if (figure.line == line && figure.shape.figure != Figure::Nothing) {
            found.push_back(i);
            box.Add(figure.shape);
        }
    }
    if (found.empty()) {
        Say(FileNameOf(current_bytes_) + ":" + std::to_string(line) + " draws nothing");
        return;
    }
    selection_ = Selection{found, 0, QPoint(-1, -1), drawing.identity, found};
    SaySelection();
    CentreOn(box.left, box.top, box.right, box.bottom);
    RedrawAll();
}

void TfrmMain::ClearSelection() {
    if (!selection_) {
        return;
    }
    selection_.reset();
    Say({});
    RedrawAll();
}

void TfrmMain::SaySelection() {
    const DrawingFigures& figures = Figures();
    const LocatedFigure& figure = figures.All()[selection_->under[selection_->at]];
    // Files by their own names: the top row has little room.
    std::string said = FileNameOf(current_bytes_) + ":" + std::to_string(figure.line) + ": ";
    if (figure.placement >= 0) {
        said += PlacementLine(drawing.MacroCalls[static_cast<std::size_t>(figure.placement)]) +
                "; " + FileNameOf(figures.LibraryPath()) + ":" +
                std::to_string(figure.library_line) + ": " + FigureLine(figure.shape);
    } else {
        said += FigureLine(figure.shape);
    }
    if (selection_->under.size() > 1 && selection_->shown.size() == 1) {
        said += " (" + std::to_string(selection_->at + 1) + " of " +
                std::to_string(selection_->under.size()) + " here)";
    }
    Say(said);
}

void TfrmMain::DrawOverPicture() {
    if (selection_ && selection_->drawing_identity != drawing.identity) {
        selection_.reset();  // another reading of the file: its figures are others
        Say({});
    }
    std::vector<Shape> shapes;
    if (selection_) {
        const auto all = Figures().All();
        for (const std::size_t index : selection_->shown) {
            if (index < all.size()) {
                shapes.push_back(all[index].shape);
            }
        }
    }
    if (measure_) {
        Shape line;
        line.figure = Figure::Line;
        line.x1 = static_cast<int32_t>(measure_->first.x());
        line.y1 = static_cast<int32_t>(measure_->first.y());
        line.x2 = static_cast<int32_t>(measure_->second.x());
        line.y2 = static_cast<int32_t>(measure_->second.y());
        shapes.push_back(line);
    }
    if (shapes.empty()) {
        return;
    }
    BeginDrawing();
    {
        // The screen alone: the printer and the trace never see the selection or a measurement.
        TintCanvas tinted(screen_canvas_, kHighlight);
        CanvasFan nowhere;
        const ShapeDrawer drawer(view, tinted, nowhere, false);
        tinted.SetPenColor(kWhite);
        tinted.SetBrushColor(kWhite);
        for (const Shape& shape : shapes) {
            try {
                tinted.SetBrushStyle(BrushStyle::Solid);
                drawer.DrawPrimitive(shape);
            } catch (const DrawingRangeError&) {
                // Not drawable at this zoom: neither is the figure itself.
            }
        }
    }
    EndDrawing();
}

void TfrmMain::OpenSelectionInEditor(bool library_line) {
    if (selection_ && selection_->drawing_identity != drawing.identity) {
        selection_.reset();  // another reading of the file: its figures are others
    }
    if (!selection_) {
        Say("nothing is selected: click a figure first");
        return;
    }
    const DrawingFigures& figures = Figures();
    const LocatedFigure& figure = figures.All()[selection_->under[selection_->at]];
    if (library_line) {
        if (figure.placement < 0) {
            Say("the selected figure is no placement's: it has no library line");
            return;
        }
        OpenInEditor(figures.LibraryPath(), figure.library_line);
    } else {
        OpenInEditor(current_bytes_, figure.line);
    }
}

void TfrmMain::OpenInEditor(const std::string& file, int32_t line) {
    const QString path = QFile::decodeName(QByteArray::fromStdString(file));
    const QString number = QString::number(line);
    QString program;
    QStringList arguments;
    if (const QByteArray custom = qgetenv("OMBRIX_EDITOR"); !custom.isEmpty()) {
        arguments = QProcess::splitCommand(QString::fromLocal8Bit(custom));
        for (QString& argument : arguments) {
            argument.replace("%f", path).replace("%l", number).replace("%c", "1");
        }
    } else if (const QByteArray editor =
                   qEnvironmentVariableIsSet("VISUAL") ? qgetenv("VISUAL") : qgetenv("EDITOR");
               !editor.isEmpty()) {
        // The convention of vi, Emacs, nano, gedit and kate.
        arguments = QProcess::splitCommand(QString::fromLocal8Bit(editor));
        arguments << "+" + number << path;
        if (!arguments.isEmpty() && !OpensAWindow(arguments.front()) &&
            ::isatty(STDIN_FILENO) != 1) {
            arguments.prepend("-e");
            arguments.prepend("x-terminal-emulator");
        }
    } else {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
            Say("cannot open " + file +
                ": no editor is set (OMBRIX_EDITOR, VISUAL, EDITOR) and "
                "the desktop opens no program for it");
        }
        return;
    }
    if (arguments.isEmpty()) {
        Say("OMBRIX_EDITOR names no command");
        return;
    }
    program = arguments.takeFirst();
    // Detached: the viewer never waits for the editor.
    if (!QProcess::startDetached(program, arguments)) {
        Say("cannot start the editor " + program.toStdString() + " for " + FileNameOf(file) + ":" +
            std::to_string(line));
        return;
    }
    Say("opened " + FileNameOf(file) + ":" + std::to_string(line) + " in " + program.toStdString());
}

void TfrmMain::FitWholeDrawing() {
    // Measured at the zoom it will be shown at, as texts keep their size at a small zoom: a few
    // rounds settle it. A margin of a tenth of the drawing area on each side.
    View fitted = view;
    std::optional<DrawingExtent> extent;
    for (int round = 0; round < 3; ++round) {
        BoundsCanvas bounds;
        extent = ExtentOf(Figures().All(), fitted, bounds);
        if (!extent) {
            return;  // nothing is drawn
        }
        const UnitBox& box = extent->units;
        const double width = static_cast<double>(box.right - box.left + 1);
        const double height = static_cast<double>(box.bottom - box.top + 1);
        fitted.Zoom = static_cast<float>(std::clamp(
            0.8 * std::min(pbScreen->width() / width, pbScreen->height() / height), 1e-6, 1e6));
    }
    ShowZoom(fitted.Zoom);
    CentreOn(extent->units.left, extent->units.top, extent->units.right + 1,
             extent->units.bottom + 1);
    RedrawAll();
}

void TfrmMain::CopyStatus() {
    if (!status_.isEmpty()) {
        QGuiApplication::clipboard()->setText(status_);
    }
}

void TfrmMain::StartBox(QPointF at) {
    if (rubber_band_ == nullptr) {
        rubber_band_ = new QRubberBand(QRubberBand::Rectangle, pbScreen);
        rubber_band_->setAccessibleName(QStringLiteral("Zoom box"));
    }
    box_from_ = at;
    rubber_band_->setGeometry(QRect(at.toPoint(), QSize()));
    rubber_band_->show();
}

void TfrmMain::DragBox(QPointF at) {
    if (rubber_band_ != nullptr && rubber_band_->isVisible()) {
        rubber_band_->setGeometry(QRectF(box_from_, at).normalized().toRect());
    }
}

bool TfrmMain::EndBox(QPointF at) {
    if (rubber_band_ == nullptr || !rubber_band_->isVisible()) {
        return false;
    }
    rubber_band_->hide();
    const QRectF box = QRectF(box_from_, at).normalized();
    if (box.width() < 4 && box.height() < 4) {
        return false;  // no box: a click
    }
    // The box's drawing units fill the drawing area, as near as the scroll bars allow.
    const double zoom = view.Zoom;
    const double left = view.ScrollX + box.left() / zoom;
    const double top = view.ScrollY + box.top() / zoom;
    const double right = view.ScrollX + box.right() / zoom;
    const double bottom = view.ScrollY + box.bottom() / zoom;
    const double factor = std::min(pbScreen->width() / std::max(box.width(), 1.0),
                                   pbScreen->height() / std::max(box.height(), 1.0));
    ShowZoom(zoom * factor);
    CentreOn(static_cast<int64_t>(std::floor(left)), static_cast<int64_t>(std::floor(top)),
             static_cast<int64_t>(std::ceil(right)), static_cast<int64_t>(std::ceil(bottom)));
    RedrawAll();
    return true;
}

void TfrmMain::Measure(QPointF from, QPointF to) {
    const double zoom = view.Zoom;
    const auto unit = [&](QPointF at) {
        return QPointF(std::floor(view.ScrollX + at.x() / zoom),
                       std::floor(view.ScrollY + at.y() / zoom));
    };
    const QPointF a = unit(from);
    const QPointF b = unit(to);
    measure_ = std::pair(a, b);
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    Say("dx " + FloatToStr(dx, '.') + ", dy " + FloatToStr(dy, '.') + ", length " +
        FloatToStr(std::round(std::hypot(dx, dy) * 100.0) / 100.0, '.'));
    RedrawAll();
}

void TfrmMain::ClearMeasure() {
    if (measure_) {
        measure_.reset();
        Say({});
        RedrawAll();
    }
}

void TfrmMain::ShowContextMenu(QPoint at) {
    if (context_menu_ == nullptr) {
        context_menu_ = new QMenu(this);
        context_menu_->setAccessibleName(QStringLiteral("Drawing actions"));
        const auto add = [this](const char* name, const QKeySequence& keys,
                                const std::function<void()>& action) {
            QAction* item = context_menu_->addAction(QString::fromUtf8(name));
            item->setShortcut(keys);
            item->setShortcutVisibleInContextMenu(true);
            // The window's own shortcuts do the work: the menu only names them.
            item->setShortcutContext(Qt::WidgetShortcut);
            connect(item, &QAction::triggered, this, [this, action] { Run(action); });
        };
        add("Fit the whole drawing", QKeySequence(Qt::Key_Home), [this] { FitWholeDrawing(); });
        add("Find...", QKeySequence(Qt::CTRL | Qt::Key_F), [this] { OpenFind(); });
        add("Open the line in the editor", QKeySequence(Qt::CTRL | Qt::Key_E),
            [this] { OpenSelectionInEditor(false); });
        add("Open the library's line", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
            [this] { OpenSelectionInEditor(true); });
        add("Copy what the top row says", QKeySequence(Qt::CTRL | Qt::Key_C),
            [this] { CopyStatus(); });
        add("Clear", QKeySequence(Qt::Key_Escape), [this] {
            CloseFind();
            ClearMeasure();
        });
        context_menu_->addSeparator();
        add("Next change", QKeySequence(Qt::ALT | Qt::Key_Down), [this] { GoToChange(1); });
        add("Previous change", QKeySequence(Qt::ALT | Qt::Key_Up), [this] { GoToChange(-1); });
        add("OLD, NEW or both", QKeySequence(Qt::Key_F8), [this] { ShowNextSide(); });
    }
    const QList<QAction*> items = context_menu_->actions();
    for (QAction* item : items) {
        // The comparison's actions only while comparing.
        if (item->shortcut() == QKeySequence(Qt::ALT | Qt::Key_Down) ||
            item->shortcut() == QKeySequence(Qt::ALT | Qt::Key_Up) ||
            item->shortcut() == QKeySequence(Qt::Key_F8)) {
            item->setEnabled(comparison_ != nullptr);
        }
    }
    context_menu_->popup(at);
}
