/*
 * Prints the drawing through a print preview and remembers the page choices between runs in the
 * user's settings. RememberedPagePrinting and RememberPagePrinting read and write the placement,
 * units per millimetre, screen colours and orientation. PageSetupOf and PrintedPageSetup turn the
 * printer's page layout into the setup PagedDrawing lays pages out with, and OrientationFor picks
 * the orientation. ShowPrintPreview adds a tool bar of those choices to Qt's preview dialog and
 * keeps the printer's orientation in step with them. It calls PrintPages on each repaint and shows
 * the last failure once the dialog closes.
 */
#include "app/output/print_preview.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QSettings>
#include <QSignalBlocker>
#include <QToolBar>
#include <memory>
#include <utility>

#include "platform/viewer_dialogs.h"
#include "qt_canvas/document_title.h"
#include "qt_canvas/drawing_text.h"
#include "qt_canvas/paged_drawing.h"

namespace {

// Settings are per user, in the platform's native store, with the same organisation and
// application name.
QSettings Settings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("ombrix"),
                     QStringLiteral("ombrix"));
}

const QString kPlacement = QStringLiteral("print/placement");
const QString kUnitsPerMm = QStringLiteral("print/units-per-mm");
const QString kScreenColours = QStringLiteral("print/screen-colours");
const QString kOrientation = QStringLiteral("print/orientation");

// How the settings write an orientation the user chose: none is an empty word.
QString WordOf(std::optional<QPageLayout::Orientation> orientation) {
    if (!orientation) {
        return {};
    }
    return *orientation == QPageLayout::Landscape ? QStringLiteral("landscape")
                                                  : QStringLiteral("portrait");
}

// This is the reverse of WordOf: any other word, the empty one included, means no orientation was
// chosen, so OrientationFor decides.
std::optional<QPageLayout::Orientation> OrientationOfWord(const QString& word) {
    if (word == QStringLiteral("landscape")) {
        return QPageLayout::Landscape;
    }
    if (word == QStringLiteral("portrait")) {
        return QPageLayout::Portrait;
    }
    return std::nullopt;
}

// How large the drawing comes out fitted to the printer's page turned so; 0 where it cannot be
// laid out.
double FittedScale(const QPrinter& printer, const DrawingFigures& figures,
                   const PagePrinting& choice, QPageLayout::Orientation orientation) {
    // The printed setup is used, with margins widened for tile marks when tiled, so the scale
    // compared is the one printing would get.
    PageSetup setup = PrintedPageSetup(printer, choice);
    setup.landscape = orientation == QPageLayout::Landscape;
    try {
        const Result<PagedDrawing> paged = PagedDrawing::Lay(figures, setup, printer.resolution());
        return paged ? paged.Value().Pages().points_per_unit : 0.0;
    } catch (const std::exception&) {
        return 0.0;  // printing says why
    }
}

}  // namespace

// A stored value out of range keeps PagePrinting's own default for it; a value that does not read
// as a number comes back as 0 and is kept out the same way.
PagePrinting RememberedPagePrinting() {
    const QSettings settings = Settings();
    PagePrinting choice;
    const int placement = settings.value(kPlacement, 0).toInt();
    if (placement >= 0 && placement <= static_cast<int>(PagePlacement::Tiled)) {
        choice.placement = static_cast<PagePlacement>(placement);
    }
    const double units = settings.value(kUnitsPerMm, 1.0).toDouble();
    // These bounds match the units spin box in ShowPrintPreview, so a remembered value always fits
    // it.
    if (units >= 1e-6 && units <= 1e9) {
        choice.units_per_mm = units;
    }
    choice.screen_colours = settings.value(kScreenColours, false).toBool();
    choice.orientation = OrientationOfWord(settings.value(kOrientation).toString());
    return choice;
}

// An orientation left to suit is written as an empty word, which is read back as none.
void RememberPagePrinting(const PagePrinting& choice) {
    QSettings settings = Settings();
    settings.setValue(kPlacement, static_cast<int>(choice.placement));
    settings.setValue(kUnitsPerMm, choice.units_per_mm);
    settings.setValue(kScreenColours, choice.screen_colours);
    settings.setValue(kOrientation, WordOf(choice.orientation));
}

// The paper size is taken upright in millimetres and the orientation is carried apart as
// landscape; the margins are the layout's own, also in millimetres.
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

PageSetup PrintedPageSetup(const QPrinter& printer, const PagePrinting& choice) {
    PageSetup setup = PageSetupOf(printer, choice);
    // Tiled pages need room at every edge for their tile marks, so each margin grows by
    // PagedDrawing::kTileMarksMm; other placements keep the printer's margins.
    if (choice.placement == PagePlacement::Tiled) {
        for (double* margin : {&setup.margins.left, &setup.margins.top, &setup.margins.right,
                               &setup.margins.bottom}) {
            *margin += PagedDrawing::kTileMarksMm;
        }
    }
    return setup;
}

QPageLayout::Orientation OrientationFor(const QPrinter& printer, const DrawingFigures& figures,
                                        const PagePrinting& choice) {
    // A chosen orientation wins. Without one, only Fit to page turns to suit the drawing, and the
    // other placements keep the printer's current orientation.
    if (choice.orientation) {
        return *choice.orientation;
    }
    if (choice.placement != PagePlacement::FitPage) {
        return printer.pageLayout().orientation();
    }
    // Larger by more than rounding: a square drawing stays upright.
    const double upright = FittedScale(printer, figures, choice, QPageLayout::Portrait);
    const double turned = FittedScale(printer, figures, choice, QPageLayout::Landscape);
    // For example, fitted scales of 2.0 upright and 2.0000000001 turned stay portrait, since
    // turned must exceed 2.000000002. A failed layout scores 0, so when both fail the page stays
    // portrait.
    return turned > upright * (1.0 + 1e-9) ? QPageLayout::Landscape : QPageLayout::Portrait;
}

Status PrintPages(QPrinter& printer, const DrawingFigures& figures, const PagePrinting& choice,
                  const QString& title) {
    // The job's name and creator are set before the painter begins the job.
    printer.setDocName(title);
    printer.setCreator(QStringLiteral("ombrix " OMBRIX_VERSION));
    const PageSetup setup = PrintedPageSetup(printer, choice);
    // Painted from the paper's corner: the layout keeps the margins itself.
    printer.setFullPage(true);
    try {
        // Laid out with the widened tile margins from PrintedPageSetup, at the printer's own
        // resolution.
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
            // The first page comes with begin; each later page needs newPage, and a refusal ends
            // the job with that page's 1-based number.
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
    // Turned before the dialog is made: its own portrait and landscape buttons show the printer's
    // orientation as it is then.
    QPageLayout::Orientation turned = OrientationFor(printer, figures, choice);
    printer.setPageOrientation(turned);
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
    // The combo's items are in PagePlacement's order, so its index and the placement's value are
    // the same number.
    placement->setCurrentIndex(static_cast<int>(choice.placement));
    auto* units = new QDoubleSpinBox(bar);
    units->setObjectName(QStringLiteral("unitsPerMm"));
    units->setDecimals(6);
    // This is the same range RememberedPagePrinting accepts.
    units->setRange(1e-6, 1e9);
    units->setValue(choice.units_per_mm);
    units->setSuffix(QObject::tr(" units/mm"));
    auto* colours = new QCheckBox(QObject::tr("Screen colours"), bar);
    colours->setChecked(choice.screen_colours);
    auto* suit = new QCheckBox(QObject::tr("Turn to suit"), bar);
    suit->setObjectName(QStringLiteral("turnToSuit"));
    suit->setToolTip(
        QObject::tr("A page fitted to the drawing is turned to suit it: landscape "
                    "for a wide drawing. Turning the page yourself clears it."));
    // Checked exactly when no orientation is remembered, that is, when the page turns to suit.
    suit->setChecked(!choice.orientation);
    bar->addWidget(placement);
    bar->addWidget(units);
    bar->addWidget(colours);
    bar->addWidget(suit);
    if (tools != nullptr) {
        tools->addSeparator();
        tools->addWidget(bar);
    }
    // This may be null; changed then still records the choices but draws nothing again.
    auto* preview = dialog.findChild<QPrintPreviewWidget*>();
    // The dialog's own buttons that turn the page, found by the words it gives them.
    const auto button = [&dialog](const char* words) -> QAction* {
        // The text is looked up through Qt's own translation so the match holds in any language;
        // when no action carries it the result is null and that button is not followed.
        const QString text = QCoreApplication::translate("QPrintPreviewDialog", words);
        for (QAction* action : dialog.findChildren<QAction*>()) {
            if (action->text() == text) {
                return action;
            }
        }
        return nullptr;
    };
    QAction* const portrait = button("Portrait");
    QAction* const landscape = button("Landscape");
    // The user turned the page (a button, even the one already down, or the page setup): kept.
    const auto turned_by_user = [&](QPageLayout::Orientation orientation) {
        turned = orientation;
        choice.orientation = orientation;
        const QSignalBlocker quiet(suit);
        suit->setChecked(false);
        // Turn to suit is enabled only for Fit to page; the blocker stops the unchecking from
        // running changed.
        suit->setEnabled(choice.placement == PagePlacement::FitPage);
    };
    // Runs on every tool bar change: it reads all four choices back, then turns or redraws the
    // preview to match them.
    const auto changed = [&] {
        choice.placement = static_cast<PagePlacement>(placement->currentIndex());
        choice.units_per_mm = units->value();
        choice.screen_colours = colours->isChecked();
        if (suit->isChecked()) {
            choice.orientation.reset();
        } else if (!choice.orientation) {
            choice.orientation = turned;  // no longer turned: kept as it is
        }
        // Units per millimetre mean nothing when the drawing is fitted to the page, so the box is
        // disabled for Fit to page.
        units->setEnabled(choice.placement != PagePlacement::FitPage);
        suit->setEnabled(choice.placement == PagePlacement::FitPage);
        if (preview == nullptr) {
            return;
        }
        const QPageLayout::Orientation suiting = OrientationFor(printer, figures, choice);
        // Only when the orientation must change is the dialog's own button checked and the preview
        // turned, which repaints it; otherwise the pages are just drawn again with the new
        // choices.
        if (suiting != turned) {
            turned = suiting;
            QAction* const shown = suiting == QPageLayout::Landscape ? landscape : portrait;
            if (shown != nullptr) {
                shown->setChecked(true);
            }
            preview->setOrientation(suiting);  // draws the pages again
        } else {
            preview->updatePreview();
        }
    };
    // The same enabling that changed applies, done once here for the remembered choice before any
    // signal fires.
    units->setEnabled(choice.placement != PagePlacement::FitPage);
    suit->setEnabled(choice.placement == PagePlacement::FitPage);
    QObject::connect(placement, &QComboBox::currentIndexChanged, &dialog, changed);
    QObject::connect(units, &QDoubleSpinBox::valueChanged, &dialog, changed);
    QObject::connect(colours, &QCheckBox::toggled, &dialog, changed);
    QObject::connect(suit, &QCheckBox::toggled, &dialog, changed);
    // Each found button records its orientation as the user's choice; way is captured by value so
    // each connection keeps its own.
    for (const auto& turn : {std::pair{portrait, QPageLayout::Portrait},
                             std::pair{landscape, QPageLayout::Landscape}}) {
        if (turn.first != nullptr) {
            const QPageLayout::Orientation way = turn.second;
            QObject::connect(turn.first, &QAction::triggered, &dialog,
                             [&turned_by_user, way] { turned_by_user(way); });
        }
    }
    QString problem;
    // Each repaint first compares the printer's orientation with the one kept: a change made
    // elsewhere, such as in page setup, counts as the user's. The pages are then printed, and only
    // the latest repaint's failure is kept, an empty problem meaning it printed.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
        const QPageLayout::Orientation now = target->pageLayout().orientation();
        if (now != turned) {
            turned_by_user(now);
        }
        const Status printed = PrintPages(*target, figures, choice, title);
        problem = printed ? QString() : ShownOnScreen(printed.Reason());
    });
    dialog.exec();
    // The choices are stored however the dialog was closed, accepted or cancelled.
    RememberPagePrinting(choice);
    if (!problem.isEmpty()) {
        // A reason may name a file: plain text, as every box of the viewer.
        const std::unique_ptr<QMessageBox> box =
            NewErrorBox(parent, QObject::tr("Print preview"), problem);
        box->setIcon(QMessageBox::Warning);
        box->exec();
    }
}
