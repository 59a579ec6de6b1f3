// The window's page printing: the printer's paper read as the layout takes it, the choice kept
// from one use to the next, and a printed PDF page for page what the export tool writes.
#include "app/output/print_preview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <fstream>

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
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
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
