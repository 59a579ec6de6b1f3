// The window's page printing: the printer's paper read as the layout takes it, the choice kept
// from one use to the next, and a printed PDF page for page what the export tool writes.
#include "app/output/print_preview.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

#include "qt_canvas/paged_drawing.h"
#include "scene/drawing_loader.h"

namespace {

// A printer's paper, orientation and margins, and the choice, as the layout gets them.
TEST(PrintPreview, ThePrintersPaperIsTheLayoutsPaper) {
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setPageSize(QPageSize(QPageSize::A3));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageMargins(QMarginsF(5, 6, 7, 8), QPageLayout::Millimeter);
    const PageSetup setup = PageSetupOf(printer, {PagePlacement::Tiled, 2.5, true});
    EXPECT_NEAR(setup.paper.width_mm, 297.0, 0.5);
    EXPECT_NEAR(setup.paper.height_mm, 420.0, 0.5);
    EXPECT_TRUE(setup.landscape);
    EXPECT_NEAR(setup.margins.left, 5.0, 1e-6);
    EXPECT_NEAR(setup.margins.top, 6.0, 1e-6);
    EXPECT_NEAR(setup.margins.right, 7.0, 1e-6);
    EXPECT_NEAR(setup.margins.bottom, 8.0, 1e-6);
    EXPECT_EQ(setup.placement, PagePlacement::Tiled);
    EXPECT_EQ(setup.units_per_mm, 2.5);
}

TEST(PrintPreview, TheChoiceIsRemembered) {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const PagePrinting first = RememberedPagePrinting();
    EXPECT_EQ(first.placement, PagePlacement::FitPage);
    EXPECT_FALSE(first.screen_colours);
    RememberPagePrinting({PagePlacement::ToScale, 0.25, true});
    const PagePrinting again = RememberedPagePrinting();
    EXPECT_EQ(again.placement, PagePlacement::ToScale);
    EXPECT_EQ(again.units_per_mm, 0.25);
    EXPECT_TRUE(again.screen_colours);
}

// Ctrl+Shift+P's dialog opens with the placement among the dialog's own tools, and closes.
TEST(PrintPreview, ThePreviewOpensWithThePlacementInItsToolBar) {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const std::string examples = OMBRIX_EXAMPLES;
    Result<Drawing> drawing = LoadDrawing(examples + "/symbols.obx");
    ASSERT_TRUE(drawing);
    drawing.Value().identity = NewDrawingIdentity();
    MacroLibrarySource library(examples + "/standard.mcr");
    const DrawingFigures figures(drawing.Value(), library.ReadingFor(drawing.Value()));
    QWidget window;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        auto* placement = dialog->findChild<QComboBox*>(QStringLiteral("pagePlacement"));
        ASSERT_NE(placement, nullptr);
        const QWidget* bar = placement->parentWidget();
        ASSERT_NE(bar, nullptr);
        EXPECT_NE(bar->parentWidget(), bar);
        EXPECT_NE(qobject_cast<QToolBar*>(bar->parentWidget()), nullptr);
        EXPECT_EQ(placement->window(), dialog);
        dialog->reject();
    });
    ShowPrintPreview(&window, figures, drawing.Value(), "Ombrix: " + examples + "/symbols.obx");
    EXPECT_TRUE(seen);
}

// The preview is titled by the caption line, else by the file's name, by the terminal's rule:
// no control byte reaches the title raw, and "[*]" shows as itself.
TEST(PrintPreview, ThePreviewIsTitledByTheTerminalsRule) {
    QTemporaryDir work;
    const struct {
        std::string name;
        std::string caption;  // the drawing's caption line, if any
        const char* title;
    } cases[] = {
        {"plain.obx", "[Title \033]0;PWNED\007 [*]]",
         R"(Print preview: Title \x1b]0;PWNED\x07 [*])"},
        {"esc\x1b]0;t\x07.obx", "", R"(Print preview: esc\x1b]0;t\x07.obx)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string path = work.path().toStdString() + "/" + c.name;
        std::ofstream(path, std::ios::binary) << c.caption << "\nLI 0 0 10 10\n";
        Result<Drawing> drawing = LoadDrawing(path);
        ASSERT_TRUE(drawing);
        drawing.Value().identity = NewDrawingIdentity();
        MacroLibrarySource library(work.filePath("standard.mcr").toStdString());
        const DrawingFigures figures(drawing.Value(), library.ReadingFor(drawing.Value()));
        QWidget window;
        QString shown;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            shown = dialog->windowHandle()->title();
            dialog->reject();
        });
        ShowPrintPreview(&window, figures, drawing.Value(), "Ombrix: " + path);
        EXPECT_EQ(shown.toStdString(), c.title);
    }
}

// A drawing read from its lines, with its figures, for a test of its own.
struct Figured {
    explicit Figured(const std::string& path) : drawing(LoadDrawing(path).Value()) {
        drawing.identity = NewDrawingIdentity();
        figures = std::make_unique<DrawingFigures>(drawing, library.ReadingFor(drawing));
    }
    static std::string Write(const QTemporaryDir& work, const std::string& name,
                             const std::string& lines) {
        const std::string path = work.filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path, std::ios::binary) << lines;
        return path;
    }
    Drawing drawing;
    MacroLibrarySource library{std::string(OMBRIX_EXAMPLES) + "/standard.mcr"};
    std::unique_ptr<DrawingFigures> figures;
};

// A fitted page turns to the drawing's shape; a page to scale or tiled keeps the printer's; an
// orientation the user chose is kept whatever the drawing.
TEST(PrintPreview, AFittedPageTurnsToSuitTheDrawingUnlessTheUserTurnedIt) {
    QTemporaryDir work;
    constexpr auto kUp = QPageLayout::Portrait;
    constexpr auto kTurned = QPageLayout::Landscape;
    const struct {
        const char* lines;
        PagePlacement placement;
        std::optional<QPageLayout::Orientation> chosen;
        QPageLayout::Orientation printer;
        QPageLayout::Orientation expected;
    } cases[] = {
        {"LI 0 0 400 100\n", PagePlacement::FitPage, std::nullopt, kUp, kTurned},
        {"LI 0 0 100 400\n", PagePlacement::FitPage, std::nullopt, kTurned, kUp},
        {"RV 0 0 100 100\n", PagePlacement::FitPage, std::nullopt, kTurned, kUp},
        {"TE 0 0 a wide line of text, wider than it is high\n", PagePlacement::FitPage,
         std::nullopt, kUp, kTurned},
        {"", PagePlacement::FitPage, std::nullopt, kTurned, kUp},  // nothing drawn: upright
        {"LI 0 0 400 100\n", PagePlacement::ToScale, std::nullopt, kUp, kUp},
        {"LI 0 0 400 100\n", PagePlacement::Tiled, std::nullopt, kUp, kUp},
        {"LI 0 0 100 400\n", PagePlacement::Tiled, std::nullopt, kTurned, kTurned},
        {"LI 0 0 400 100\n", PagePlacement::FitPage, kUp, kTurned, kUp},
        {"LI 0 0 100 400\n", PagePlacement::FitPage, kTurned, kUp, kTurned},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lines) + " placed " + std::to_string(int(c.placement)));
        const Figured drawn(Figured::Write(work, "d.obx", c.lines));
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setPageOrientation(c.printer);
        PagePrinting choice{c.placement, 1.0, false, c.chosen};
        EXPECT_EQ(OrientationFor(printer, *drawn.figures, choice), c.expected);
    }
}

// Tiles' crop marks and labels lie within what the printer prints, whatever its margins (Qt's
// own, small ones too): the printed area moves in to make room, nothing reaches the paper's edge.
TEST(PrintPreview, TileMarksAndLabelsLieWithinWhatThePrinterPrints) {
    const Figured drawn(std::string(OMBRIX_EXAMPLES) + "/symbols.obx");
    const std::optional<double> margins[] = {std::nullopt, 0.0, 2.0, 10.0};  // nothing: Qt's
    for (const std::optional<double> margin : margins) {
        SCOPED_TRACE(margin ? std::to_string(*margin) + " mm" : "Qt's own margins");
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setPageSize(QPageSize(QPageSize::A5));
        if (margin) {
            printer.setPageMargins(QMarginsF(*margin, *margin, *margin, *margin),
                                   QPageLayout::Millimeter);
        }
        const QPageLayout layout = printer.pageLayout();
        const int dpi = printer.resolution();
        const PagePrinting tiles{PagePlacement::Tiled, 0.5, false};
        const Result<PagedDrawing> paged =
            PagedDrawing::Lay(*drawn.figures, PrintedPageSetup(printer, tiles), dpi);
        ASSERT_TRUE(paged) << paged.Reason();
        ASSERT_GT(paged.Value().Pages().pages.size(), 1u);
        // The paper with room around it, so that what passes its edge shows too.
        const QRect paper = layout.fullRectPixels(dpi);
        const QRect prints = layout.paintRectPixels(dpi);
        const int around = dpi / 2;
        for (std::size_t page = 0; page < paged.Value().Pages().pages.size(); ++page) {
            SCOPED_TRACE(page);
            QImage image(paper.size() + QSize(2 * around, 2 * around), QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                painter.translate(around, around);
                paged.Value().Paint(painter, page, false);
            }
            const QRectF printable = [&] {
                const PointRect& r = paged.Value().Pages().pages[page].printable;
                const double dots = dpi / 72.0;
                return QRectF(r.x * dots, r.y * dots, r.width * dots, r.height * dots);
            }();
            int64_t outside = 0;
            int64_t marks = 0;  // in the margins: the crop marks and the label
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (image.pixel(x, y) == qRgb(255, 255, 255)) {
                        continue;
                    }
                    const QPoint at(x - around, y - around);
                    outside += prints.adjusted(-1, -1, 1, 1).contains(at) ? 0 : 1;
                    marks += printable.adjusted(-1, -1, 1, 1).contains(QPointF(at)) ? 0 : 1;
                }
            }
            EXPECT_EQ(outside, 0);
            EXPECT_GT(marks, 50);
        }
    }
}

// The orientation the user turns the page to in the preview is kept for the next preview and in
// the settings, whatever the drawing; "Turn to suit" turns fitted pages to the drawing again.
TEST(PrintPreview, ThePreviewKeepsTheOrientationTheUserChose) {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QTemporaryDir work;
    const Figured tall(Figured::Write(work, "tall.obx", "LI 0 0 100 400\n"));
    const Figured wide(Figured::Write(work, "wide.obx", "LI 0 0 400 100\n"));
    QWidget window;
    // Shows the preview of a drawing, does what act does in it, and says how its page stood
    // when it opened.
    const auto preview = [&](const Figured& drawn,
                             const std::function<void(QPrintPreviewDialog&)>& act) {
        std::optional<QPageLayout::Orientation> opened;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            opened = dialog->printer()->pageLayout().orientation();
            act(*dialog);
            dialog->reject();
        });
        ShowPrintPreview(&window, *drawn.figures, drawn.drawing, "Ombrix: d.obx");
        return opened;
    };
    const auto action = [](QPrintPreviewDialog& dialog, const QString& text) {
        for (QAction* a : dialog.findChildren<QAction*>()) {
            if (a->text() == text) {
                return a;
            }
        }
        ADD_FAILURE() << "no action " << text.toStdString();
        return static_cast<QAction*>(nullptr);
    };
    const auto suit = [](QPrintPreviewDialog& dialog) {
        return dialog.findChild<QCheckBox*>(QStringLiteral("turnToSuit"));
    };

    // Turned to suit at first; the user turns the tall drawing's page.
    EXPECT_EQ(preview(tall,
                      [&](QPrintPreviewDialog& dialog) {
                          ASSERT_NE(suit(dialog), nullptr);
                          EXPECT_TRUE(suit(dialog)->isChecked());
                          EXPECT_TRUE(action(dialog, "Portrait")->isChecked());
                          action(dialog, "Landscape")->trigger();
                          EXPECT_EQ(dialog.printer()->pageLayout().orientation(),
                                    QPageLayout::Landscape);
                          EXPECT_FALSE(suit(dialog)->isChecked());
                      }),
              QPageLayout::Portrait);
    EXPECT_EQ(RememberedPagePrinting().orientation, QPageLayout::Landscape);

    // Kept for the next preview; Turn to suit turns it back, and the button shows it.
    EXPECT_EQ(preview(tall,
                      [&](QPrintPreviewDialog& dialog) {
                          EXPECT_FALSE(suit(dialog)->isChecked());
                          EXPECT_TRUE(action(dialog, "Landscape")->isChecked());
                          suit(dialog)->setChecked(true);
                          EXPECT_EQ(dialog.printer()->pageLayout().orientation(),
                                    QPageLayout::Portrait);
                          EXPECT_TRUE(action(dialog, "Portrait")->isChecked());
                      }),
              QPageLayout::Landscape);
    EXPECT_EQ(RememberedPagePrinting().orientation, std::nullopt);

    // The wide drawing's page is turned to suit; the user clicks the button already down, and
    // that is a choice too.
    EXPECT_EQ(preview(wide,
                      [&](QPrintPreviewDialog& dialog) {
                          EXPECT_TRUE(action(dialog, "Landscape")->isChecked());
                          action(dialog, "Landscape")->trigger();
                          EXPECT_FALSE(suit(dialog)->isChecked());
                      }),
              QPageLayout::Landscape);
    EXPECT_EQ(RememberedPagePrinting().orientation, QPageLayout::Landscape);
    EXPECT_EQ(preview(tall, [](QPrintPreviewDialog&) {}), QPageLayout::Landscape);
}

QImage Page(const QString& pdf, int page, const QString& work) {
    const QString stem = work + "/p" + QString::number(page) + QFileInfo(pdf).baseName();
    QProcess::execute("pdftoppm", {"-r", "48", "-png", "-singlefile", "-f", QString::number(page),
                                   "-l", QString::number(page), pdf, stem});
    return QImage(stem + ".png").convertToFormat(QImage::Format_RGB32);
}

int Pages(const QString& pdf) {
    QProcess info;
    info.start("pdfinfo", {pdf});
    info.waitForFinished();
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n')) {
        if (line.startsWith("Pages:")) {
            return line.mid(6).trimmed().toInt();
        }
    }
    return 0;
}

// The same tiles from the window's printer, printing to a PDF file, and from the export tool.
TEST(PrintPreview, APrintedPdfIsTheToolsPdfOfTheSameOptions) {
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty() ||
        QStandardPaths::findExecutable("pdfinfo").isEmpty()) {
        GTEST_SKIP() << "poppler-utils is not installed";
    }
    QTemporaryDir work;
    const std::string examples = OMBRIX_EXAMPLES;
    const QString tool_pdf = work.filePath("tool.pdf");
    ASSERT_EQ(
        QProcess::execute(OMBRIX_RENDER_TOOL,
                          {QString::fromStdString(examples + "/symbols.obx"), "--library",
                           QString::fromStdString(examples + "/standard.mcr"), "--page", "A4",
                           "--landscape", "--units-per-mm", "0.5", "--tiles", "-o", tool_pdf}),
        0);

    Result<Drawing> drawing = LoadDrawing(examples + "/symbols.obx");
    ASSERT_TRUE(drawing);
    drawing.Value().identity = NewDrawingIdentity();
    MacroLibrarySource library(examples + "/standard.mcr");
    const DrawingFigures figures(drawing.Value(), library.ReadingFor(drawing.Value()));
    QPrinter printer(QPrinter::ScreenResolution);
    const QString printed_pdf = work.filePath("printed.pdf");
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed_pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    // The tool's 10 mm: the printer's 2 mm and the room the tiles' marks take within what the
    // printer prints.
    printer.setPageMargins(QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);
    ASSERT_EQ(PagedDrawing::kTileMarksMm, 8.0);
    ASSERT_EQ(printer.resolution(), 96);
    const Status printed =
        PrintPages(printer, figures, {PagePlacement::Tiled, 0.5, false}, "symbols");
    ASSERT_TRUE(printed) << printed.Reason();

    QProcess info;
    info.start("pdfinfo", {printed_pdf});
    info.waitForFinished();
    const QString said = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(said.contains(QRegularExpression("Title: +symbols\n"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QRegularExpression("Creator: +ombrix " OMBRIX_VERSION "\n")));

    const int pages = Pages(tool_pdf);
    EXPECT_EQ(pages, 4);
    ASSERT_EQ(Pages(printed_pdf), pages);
    for (int page = 1; page <= pages; ++page) {
        const QImage tool = Page(tool_pdf, page, work.path());
        const QImage window = Page(printed_pdf, page, work.path());
        ASSERT_FALSE(tool.isNull());
        ASSERT_EQ(tool.size(), window.size()) << "page " << page;
        int64_t differ = 0;
        for (int y = 0; y < tool.height(); ++y) {
            for (int x = 0; x < tool.width(); ++x) {
                differ += tool.pixel(x, y) != window.pixel(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(differ, 0) << "page " << page;
    }
}

}  // namespace
