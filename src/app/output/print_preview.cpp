#include "app/output/print_preview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QSettings>
#include <QToolBar>
#include <memory>

#include "platform/viewer_dialogs.h"
#include "qt_canvas/document_title.h"
#include "qt_canvas/drawing_text.h"
#include "qt_canvas/paged_drawing.h"

namespace {

QSettings Settings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("ombrix"),
                     QStringLiteral("ombrix"));
}

const QString kPlacement = QStringLiteral("print/placement");
const QString kUnitsPerMm = QStringLiteral("print/units-per-mm");
const QString kScreenColours = QStringLiteral("print/screen-colours");

}  // namespace

PagePrinting RememberedPagePrinting() {
    const QSettings settings = Settings();
    PagePrinting choice;
    const int placement = settings.value(kPlacement, 0).toInt();
    if (placement >= 0 && placement <= static_cast<int>(PagePlacement::Tiled)) {
        choice.placement = static_cast<PagePlacement>(placement);
    }
    const double units = settings.value(kUnitsPerMm, 1.0).toDouble();
    if (units >= 1e-6 && units <= 1e9) {
        choice.units_per_mm = units;
    }
    choice.screen_colours = settings.value(kScreenColours, false).toBool();
    return choice;
}

void RememberPagePrinting(const PagePrinting& choice) {
    QSettings settings = Settings();
    settings.setValue(kPlacement, static_cast<int>(choice.placement));
    settings.setValue(kUnitsPerMm, choice.units_per_mm);
    settings.setValue(kScreenColours, choice.screen_colours);
}

PageSetup PageSetupOf(const QPrinter& printer, const PagePrinting& choice) {
    const QPageLayout layout = printer.pageLayout();
    // The paper as named, upright; the orientation turns it.
    const QSizeF paper = layout.pageSize().size(QPageSize::Millimeter);
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    PageSetup setup;
    setup.paper = {paper.width(), paper.height()};
    setup.landscape = layout.orientation() == QPageLayout::Landscape;
    setup.margins = {margins.left(), margins.top(), margins.right(), margins.bottom()};
    setup.placement = choice.placement;
    setup.units_per_mm = choice.units_per_mm;
    return setup;
}

Status PrintPages(QPrinter& printer, const DrawingFigures& figures, const PagePrinting& choice,
                  const QString& title) {
    printer.setDocName(title);
    printer.setCreator(QStringLiteral("ombrix " OMBRIX_VERSION));
    const PageSetup setup = PageSetupOf(printer, choice);
    // Painted from the paper's corner: the layout keeps the margins itself.
    printer.setFullPage(true);
    try {
        Result<PagedDrawing> paged = PagedDrawing::Lay(figures, setup, printer.resolution());
        if (!paged) {
            return Failure{paged.Reason()};
        }
        QPainter painter;
        if (!painter.begin(&printer)) {
            return Failure{"the printer cannot start the job"};
        }
        const std::size_t pages = paged.Value().Pages().pages.size();
        for (std::size_t i = 0; i < pages; ++i) {
            if (i > 0 && !printer.newPage()) {
                return Failure{"the printer cannot start page " + std::to_string(i + 1)};
            }
            paged.Value().Paint(painter, i, choice.screen_colours);
        }
        return painter.end() ? Status(Done{})
                             : Status(Failure{"the printer cannot finish the job"});
    } catch (const std::exception& failure) {
        return Failure{failure.what()};  // a scale that puts figures out of the device's reach
    }
}

void ShowPrintPreview(QWidget* parent, const DrawingFigures& figures, const Drawing& drawing,
                      const std::string& window_caption) {
    // The caption is "Ombrix: " and the file's path.
    const std::size_t blank = window_caption.find(' ');
    const QString title = DocumentTitle(
        drawing, blank == std::string::npos ? window_caption : window_caption.substr(blank + 1));
    // Drawn at the screen's resolution, as the export tool's pages: a line is a pixel of it.
    QPrinter printer(QPrinter::ScreenResolution);
    PagePrinting choice = RememberedPagePrinting();
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(LiteralWindowTitle(QObject::tr("Print preview: %1").arg(title)));
    // The dialog's own tool bar, looked up before ours exists: found after, ours would be added
    // to itself.
    QToolBar* const tools = dialog.findChild<QToolBar*>();
    auto* bar = new QToolBar(&dialog);
    auto* placement = new QComboBox(bar);
    placement->setObjectName(QStringLiteral("pagePlacement"));
    placement->addItems(
        {QObject::tr("Fit to page"), QObject::tr("To scale"), QObject::tr("Tiled")});
    placement->setCurrentIndex(static_cast<int>(choice.placement));
    auto* units = new QDoubleSpinBox(bar);
    units->setObjectName(QStringLiteral("unitsPerMm"));
    units->setDecimals(6);
    units->setRange(1e-6, 1e9);
    units->setValue(choice.units_per_mm);
    units->setSuffix(QObject::tr(" units/mm"));
    auto* colours = new QCheckBox(QObject::tr("Screen colours"), bar);
    colours->setChecked(choice.screen_colours);
    bar->addWidget(placement);
    bar->addWidget(units);
    bar->addWidget(colours);
    if (tools != nullptr) {
        tools->addSeparator();
        tools->addWidget(bar);
    }
    auto* preview = dialog.findChild<QPrintPreviewWidget*>();
    const auto changed = [&] {
        choice.placement = static_cast<PagePlacement>(placement->currentIndex());
        choice.units_per_mm = units->value();
        choice.screen_colours = colours->isChecked();
        units->setEnabled(choice.placement != PagePlacement::FitPage);
        if (preview != nullptr) {
            preview->updatePreview();
        }
    };
    units->setEnabled(choice.placement != PagePlacement::FitPage);
    QObject::connect(placement, &QComboBox::currentIndexChanged, &dialog, changed);
    QObject::connect(units, &QDoubleSpinBox::valueChanged, &dialog, changed);
    QObject::connect(colours, &QCheckBox::toggled, &dialog, changed);
    QString problem;
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
        const Status printed = PrintPages(*target, figures, choice, title);
        problem = printed ? QString() : ShownOnScreen(printed.Reason());
    });
    dialog.exec();
    RememberPagePrinting(choice);
    if (!problem.isEmpty()) {
        // A reason may name a file: plain text, as every box of the viewer.
        const std::unique_ptr<QMessageBox> box =
            NewErrorBox(parent, QObject::tr("Print preview"), problem);
        box->setIcon(QMessageBox::Warning);
        box->exec();
    }
}
