#include <sys/resource.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "app/form/tfrm_main.h"
#include "app/output/termination_signals.h"
#include "platform/output_file.h"
#include "platform/print_job.h"
#include "render/view_transform.h"
#include "window_fixture.h"

// Printing, to paper or a PDF file: a job cancelled, done or failed leaves the window ready for the
// next; a PDF is written whole, as the export tool writes, or not at all, whatever signal or limit
// comes in the middle.

namespace {

using ::testing::ElementsAre;

using WindowPrintTest = TracedWindowFixture;

TEST_F(WindowPrintTest, PrintCancelSucceedAndRecoverFromAFailedJob) {
    Show();
    ScriptedDialogs& dialogs = TestDialogs();
    QPrinter& printer = window_->Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    const std::string pdf = (folder_ / "page.pdf").string();
    printer.setOutputFileName(QString::fromStdString(pdf));

    TakeTrace();
    window_->btnPrintClick(nullptr);  // cancelled
    EXPECT_EQ(dialogs.print_dialogs, 1);
    EXPECT_EQ(window_->Printing, 0);
    EXPECT_THAT(TakeTrace(), ElementsAre());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));

    dialogs.confirm_print = true;
    window_->btnPrintClick(nullptr);  // an empty store: one empty page
    EXPECT_EQ(window_->Printing, 0);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(pdf)));
    EXPECT_THAT(TakeFigures(), ElementsAre());

    WriteLibrary("[2]\nRP 100 100 101 101\n");
    const std::string drawing = WriteFile("d.obx", "LI 1 2 3 4\nMC 10 10 0 0 2\n").string();
    dialogs.next_file = QString::fromStdString(drawing);
    window_->btnLoadClick(nullptr);
    TakeTrace();
    QFile::remove(QString::fromStdString(pdf));
    window_->btnPrintClick(nullptr);
    EXPECT_EQ(window_->Printing, 0);
    EXPECT_THAT(TakeFigures(),
                ElementsAre("screen MoveTo 4 8", "screen LineTo 12 16", "printer MoveTo 20 40",
                            "printer LineTo 60 80", "screen Rectangle 40 40 44 44",
                            "printer Rectangle 200 200 220 220"));
    QFile file(QString::fromStdString(pdf));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r"), 1);

    // A job that cannot start is dropped: Printing is cleared, and the next Print works.
    printer.setOutputFileName(QString::fromStdString((folder_ / "no" / "such" / "x.pdf").string()));
    EXPECT_THROW(window_->btnPrintClick(nullptr), PrintJobError);
    EXPECT_EQ(window_->Printing, 0);
    printer.setOutputFileName(QString::fromStdString(pdf));
    EXPECT_NO_THROW(window_->btnPrintClick(nullptr));

    // A drawing that fails in the middle of the job ends it too.
    window_->view.Zoom = 0x1p70f;
    window_->view.UpdatePrinterZoom();
    EXPECT_THROW(window_->btnPrintClick(nullptr), DrawingRangeError);
    EXPECT_EQ(window_->Printing, 0);
    window_->view.Zoom = 4.0f;
    window_->view.UpdatePrinterZoom();
    EXPECT_NO_THROW(window_->btnPrintClick(nullptr));
}

// Print preview (Ctrl+Shift+P) of a wide drawing shows a fitted page turned to suit it; the
// orientation the user turns it back to is the next preview's, until Turn to suit is checked again.
TEST_F(WindowPrintTest, ThePreviewTurnsAFittedPageAndKeepsTheUsersTurn) {
    Show();
    window_->OpenChosenFile(Drawing("wide.obx", "LI 0 0 400 100\n"));
    // Opens the preview by its keys, does what act does in it and closes it; how its page stood
    // when it opened. What the dialog answers is kept apart: it outlives a preview that failed
    // to open.
    const auto preview = [&](std::function<void(QPrintPreviewDialog&)> act) {
        auto opened = std::make_shared<std::optional<QPageLayout::Orientation>>();
        QTimer::singleShot(0, window_.get(), [opened, act] {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            *opened = dialog->printer()->pageLayout().orientation();
            act(*dialog);
            dialog->reject();
        });
        // The command Ctrl+Shift+P runs, as its action: a key goes where the keyboard is, and
        // after a dialog that is the window's only when the desktop says so.
        for (QAction* action : window_->Commands().Actions()) {
            if (action->text() == "Print preview...") {
                action->trigger();
            }
        }
        return *opened;
    };
    const auto portrait = [](QPrintPreviewDialog& dialog) {
        for (QAction* action : dialog.findChildren<QAction*>()) {
            if (action->text() == "Portrait") {
                action->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no Portrait button";
    };
    const auto suit = [](QPrintPreviewDialog& dialog) {
        return dialog.findChild<QCheckBox*>(QStringLiteral("turnToSuit"));
    };
    EXPECT_EQ(preview([&](QPrintPreviewDialog& dialog) {
                  ASSERT_NE(suit(dialog), nullptr);
                  EXPECT_TRUE(suit(dialog)->isChecked());
                  portrait(dialog);
              }),
              QPageLayout::Landscape);
    EXPECT_EQ(preview([&](QPrintPreviewDialog& dialog) {
                  ASSERT_NE(suit(dialog), nullptr);
                  EXPECT_FALSE(suit(dialog)->isChecked());
                  suit(dialog)->setChecked(true);
                  EXPECT_EQ(dialog.printer()->pageLayout().orientation(), QPageLayout::Landscape);
              }),
              QPageLayout::Portrait);
    EXPECT_EQ(preview([](QPrintPreviewDialog&) {}), QPageLayout::Landscape);
}

// Printing to a PDF file on a disk that fills up fails visibly and keeps the file that was there,
// as a write of the export tool does.
TEST_F(WindowPrintTest, APdfThatCannotBeWrittenWholeLeavesTheOldFile) {
    Show();
    ScriptedDialogs& dialogs = TestDialogs();
    dialogs.confirm_print = true;
    QPrinter& printer = window_->Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    const std::filesystem::path pdf = folder_ / "page.pdf";
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    WriteFile("page.pdf", "%PDF-1.4 the good old one\n%%EOF\n");

    {
        const FileSizeLimit nearly_full(400, SIG_IGN);  // bytes: less than any page
        ASSERT_TRUE(nearly_full.Set());
        QTest::mouseClick(window_->btnPrint, Qt::LeftButton);
    }

    EXPECT_EQ(window_->Printing, 0);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_THAT(dialogs.errors[0].text.toStdString(), testing::HasSubstr("was left as it was"));
    std::ifstream kept(pdf);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}),
              "%PDF-1.4 the good old one\n%%EOF\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
    EXPECT_EQ(printer.outputFileName().toStdString(), pdf.string());

    // With room again, the same Print replaces it.
    QTest::mouseClick(window_->btnPrint, Qt::LeftButton);
    EXPECT_EQ(dialogs.errors.size(), 1u);
    std::ifstream printed(pdf);
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(printed), {}).find("/Type /Page"),
              std::string::npos);
}

// Printing to a PDF writes as the export tool writes: a link is written through to its file,
// and a file whose name takes all the room a name has is written as any other.
TEST_F(WindowPrintTest, APdfIsWrittenThroughALinkAndUnderTheLongestName) {
    Show();
    TestDialogs().confirm_print = true;
    QPrinter& printer = window_->Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    const std::string longest(250, 'p');
    const std::filesystem::path real = folder_ / (longest + ".pdf");
    const std::filesystem::path link = folder_ / "page.pdf";
    WriteFile(real.filename().string(), "old");
    std::filesystem::create_symlink(real.filename(), link);
    for (const auto& chosen : {link, real}) {
        SCOPED_TRACE(chosen.filename().string().substr(0, 20));
        printer.setOutputFileName(QString::fromStdString(chosen.string()));
        QTest::mouseClick(window_->btnPrint, Qt::LeftButton);
        EXPECT_TRUE(TestDialogs().errors.empty());
        EXPECT_TRUE(std::filesystem::is_symlink(link));
        std::ifstream printed(real);
        EXPECT_NE(std::string(std::istreambuf_iterator<char>(printed), {}).find("/Type /Page"),
                  std::string::npos);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 2);
    }
}

// Printing to a file that is a named pipe with no reader is refused at once, in the error box:
// the window never waits for a reader.
TEST_F(WindowPrintTest, APdfIsNeverPrintedIntoAPipe) {
    Show();
    TestDialogs().confirm_print = true;
    QPrinter& printer = window_->Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    const std::filesystem::path pipe = folder_ / "page.pdf";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    printer.setOutputFileName(QString::fromStdString(pipe.string()));
    QTest::mouseClick(window_->btnPrint, Qt::LeftButton);
    ASSERT_EQ(TestDialogs().errors.size(), 1u);
    EXPECT_EQ(TestDialogs().errors[0].text.toStdString(),
              "The PDF file could not be written: cannot write " + pipe.string() +
                  ": it is a named pipe, not a file; " + pipe.string() + " was left as it was.");
    EXPECT_EQ(std::filesystem::status(pipe).type(), std::filesystem::file_type::fifo);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
}

// The whole-file writer takes SIGTERM and SIGINT while it writes a PDF, to remove its temporary
// file; the window's own handling must follow it: the window closes and the program lives on to
// end with status 0, as it does before any print.
TEST_F(WindowPrintTest, SignalsAfterAPrintToAPdfCloseTheWindow) {
    Show();
    CloseOnTerminationSignals(*window_);
    TestDialogs().confirm_print = true;
    QPrinter& printer = window_->Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString((folder_ / "page.pdf").string()));
    QTest::mouseClick(window_->btnPrint, Qt::LeftButton);
    ASSERT_TRUE(TestDialogs().errors.empty());
    ASSERT_TRUE(std::filesystem::exists(folder_ / "page.pdf"));
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        Show();
        ASSERT_TRUE(window_->isVisible());
        ASSERT_EQ(std::raise(signal), 0);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window_->isVisible(); }, kPatienceMilliseconds));
        EXPECT_TRUE(TerminationRequested());
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
}

// A signal in the middle of a write (here a file size limit's): the whole-file writer removes its
// temporary file, then the handler the program had takes the signal and the program goes on; the
// old file stays as it was.
TEST_F(WindowPrintTest, AWriteEndedByASignalLeavesNoFileAndHandsTheSignalOn) {
    static volatile std::sig_atomic_t counted = 0;
    const std::filesystem::path picture = WriteFile("picture.png", "old");
    Result<WrittenFile> written = Failure{"not written"};
    {
        const FileSizeLimit nearly_full(400, [](int) { counted = counted + 1; });
        ASSERT_TRUE(nearly_full.Set());
        written = WriteOutputFile(picture.string(), std::string(4096, 'x'), OtherFiles::kRefused);
    }
    EXPECT_FALSE(written.Ok());
    EXPECT_GE(counted, 1);
    std::ifstream kept(picture);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
}

}  // namespace
