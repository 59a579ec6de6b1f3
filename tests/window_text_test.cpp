// The words of a drawing, a library and a file's name as the window shows them: its bytes read as
// UTF-8 where they are valid and as Windows-1252 otherwise; as the characters they are, in boxes
// too, never read as markup and never loading a file; titles by the terminal's rule; F4's list and
// count as ombrix-check lists them.
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QTreeWidget>
#include <QWindow>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/form/tfrm_main.h"
#include "app/side_windows/findings_window.h"
#include "app/side_windows/library_window.h"
#include "model/findings.h"
#include "model/terminal_text.h"
#include "platform/viewer_dialogs.h"
#include "qt_canvas/drawing_text.h"
#include "window_fixture.h"

namespace {

// What a person reads of a tooltip or a label: Qt shows it as markup when it looks like markup.
QString SeenText(const QString& text, Qt::TextFormat format = Qt::AutoText) {
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text))) {
        return text;
    }
    QTextDocument document;  // only parsed: no layout, so no image is loaded here
    document.setHtml(text);
    return document.toPlainText();
}

class WindowTextTest : public WindowFixture {
  protected:
    QLabel* Status() const { return window_->findChild<QLabel*>(QStringLiteral("lblStatus")); }
};

// A text that looks like markup, in a drawing's text, a token a finding quotes and a macro's
// header, shows as its own characters in the top row's label and tooltip, the findings' tooltips
// and the library's rows, tooltips and status line.
TEST_F(WindowTextTest, MarkupInADrawingOrALibraryShowsAsItsCharacters) {
    const struct {
        std::string text;  // a text and a macro's name
        std::string word;  // a field no number: the finding quotes it
    } cases[] = {
        {"<h1>Heading</h1> spoofed", "<h1>big</h1>"},
        {"<a href=file:///etc/passwd>a link</a>", "<a>x</a>"},
        {"<img src=/dev/zero> zero", "<img>"},
        {"&lt;b&gt; as written", "&lt;b&gt;"},
        {"<b>bold</b>  two  blanks", "<br>"},
        {"<qt>all of it", "<qt>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ReopenWindow();
        WriteLibrary("[1] " + c.text + "\nLI 0 0 10 10\n");
        const std::string path = WriteFile("markup.obx", "TE 10 10 " + c.text + "\nLI " + c.word +
                                                             " 0 0 0\nMC 50 50 0 0 1\n")
                                     .string();
        window_->OpenFile(path);
        window_->SelectLine(1);
        const std::string said = window_->StatusText().toStdString();
        ASSERT_EQ(said, "markup.obx:1: TE 10 10 \"" + c.text + "\"");
        EXPECT_EQ(Status()->textFormat(), Qt::PlainText);
        EXPECT_EQ(SeenText(Status()->toolTip()).toStdString(), said);
        QString label = Status()->text();
        label.chop(label.endsWith(QChar(0x2026)) ? 1 : 0);  // cut where the row ends
        EXPECT_TRUE(said.starts_with(label.toStdString())) << label.toStdString();

        QTest::keyClick(window_.get(), Qt::Key_F4);
        auto* findings = window_->findChild<FindingsWindow*>();
        ASSERT_NE(findings, nullptr);
        auto* rows = findings->findChild<QTreeWidget*>(QStringLiteral("findingRows"));
        const std::string quoted = "'" + c.word + "'";
        int quoting = 0;
        for (int i = 0; i < rows->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = rows->topLevelItem(i);
            const std::string written = AsText(findings->Rows()[static_cast<std::size_t>(i)]);
            EXPECT_EQ(SeenText(row->toolTip(3)).toStdString(), written);
            quoting += written.find(quoted) != std::string::npos &&
                               row->text(3).toStdString().find(quoted) != std::string::npos
                           ? 1
                           : 0;
        }
        EXPECT_EQ(quoting, 1);

        QTest::keyClick(window_.get(), Qt::Key_F6);
        auto* library = window_->findChild<LibraryWindow*>();
        ASSERT_NE(library, nullptr);
        auto* symbols = library->findChild<QListWidget*>(QStringLiteral("librarySymbols"));
        ASSERT_EQ(symbols->count(), 1);
        EXPECT_EQ(symbols->item(0)->text().toStdString(), "1 " + c.text);
        EXPECT_EQ(SeenText(symbols->item(0)->toolTip()).toStdString(), "[1] " + c.text);
        symbols->setCurrentRow(0);
        const auto* used = library->findChild<QLabel*>(QStringLiteral("lblUsed"));
        EXPECT_EQ(used->textFormat(), Qt::PlainText);
        EXPECT_EQ(used->text().toStdString(), "1 " + c.text + ": used once");
    }
}

// Resident memory now, and the most the process has held since the count was set back.
std::size_t KibFromStatus(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(field)) {
            return std::stoul(line.substr(std::string(field).size()));
        }
    }
    return 0;
}

// An image named in a text the top row says is never loaded when its tooltip shows: first a
// large file of zeros, where loading it would show as memory the window took; only then the
// endless one.
TEST_F(WindowTextTest, AnImageInATextLoadsNothingWhenItsTooltipShows) {
    const std::filesystem::path zeros = folder_ / "zeros";
    std::ofstream(zeros).close();
    constexpr std::uintmax_t kZeros = 256u << 20;
    std::filesystem::resize_file(zeros, kZeros);  // sparse: no room taken on the disk
    for (const std::string& source : {zeros.string(), std::string("/dev/zero")}) {
        SCOPED_TRACE(source);
        const std::string path =
            WriteFile("image.obx", "TE 10 10 <img src=" + source + "> zero\n").string();
        window_->OpenFile(path);
        window_->SelectLine(1);
        ASSERT_TRUE(window_->StatusText().contains("<img src="));
        QLabel* status = Status();
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
        const std::size_t before = KibFromStatus("VmRSS:");
        const QPoint at = status->rect().center();
        QHelpEvent tip(QEvent::ToolTip, at, status->mapToGlobal(at));
        QCoreApplication::sendEvent(status, &tip);
        ASSERT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(SeenText(QToolTip::text()).toStdString(), window_->StatusText().toStdString());
        const std::size_t peak = KibFromStatus("VmHWM:");
        QToolTip::hideText();
        ASSERT_LT(peak, before + (64u << 10)) << "KiB before " << before << ", at most " << peak;
    }
}

// The window's title says a caption line as the drawing's text and names by their bytes, each
// by the terminal's rule: no control byte or reordering character reaches it raw.
TEST_F(WindowTextTest, TheTitleShowsCaptionsAndNamesByTheTerminalsRule) {
    const struct {
        std::string name;
        std::string caption;  // the drawing's caption line, if any
        QString title;        // after "Ombrix: " and the folder
    } cases[] = {
        {"plain.obx", "[Title \033]0;PWNED\007 \033[2J]",
         R"(plain.obx - [Title \x1b]0;PWNED\x07 \x1b[2J])"},
        {"esc\x1b]0;t\x07.obx", "", R"(esc\x1b]0;t\x07.obx)"},
        {"new\nline.obx", "[a\xe2\x80\xa8z]", R"(new\x0aline.obx - [a\u{2028}z])"},
        {"rlo\xe2\x80\xaegnp.obx",
         "[\xe2\x80\xae"
         "cba]",
         R"(rlo\u{202e}gnp.obx - [\u{202e}cba])"},
        // Each part by its own reading: a name that is no UTF-8 by its bytes, a caption line of
        // Windows-1252 as the picture draws it.
        {"bad\xff.obx", "[R\xc3\xa9sum\xc3\xa9]", QString::fromUtf8(R"(bad\xff.obx - [Résumé])")},
        {"caf\xc3\xa9.obx", "[\xe9t\xe9]", QString::fromUtf8("café.obx - [été]")},
        {"dash - [x].obx", "", "dash - [x].obx"},
        {"<b>tag<b>.obx", "[<h1>x</h1>]", "<b>tag<b>.obx - [<h1>x</h1>]"},
        // Not the mark of unsaved changes.
        {"a[*]b.obx", "[*]", "a[*]b.obx - [*]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Shown(c.name));
        const std::string path =
            WriteFile(c.name, c.caption.empty() ? "LI 0 0 1 1\n" : c.caption + "\nLI 0 0 1 1\n")
                .string();
        window_->OpenFile(path);
        EXPECT_EQ(window_->windowHandle()->title().toStdString(),
                  ("Ombrix: " + ShownOnScreen(folder_.string() + "/") + c.title).toStdString());
        // The caption the window keeps is the file's own bytes, as the load sets it.
        EXPECT_EQ(window_->Caption(),
                  "Ombrix: " + path + (c.caption.empty() ? "" : " - " + c.caption));
    }
}

// F4 lists what ombrix-check prints of the same drawing and library, row for row, the first 1000
// findings of a file and one row counting the rest, and says how many there are.
TEST_F(WindowTextTest, TheFindingsListAndItsCountAreTheChecksOwn) {
    const auto lines = [](int count, const std::string& line) {
        std::string all;
        for (int i = 0; i < count; ++i) {
            all += line;
        }
        return all;
    };
    const struct {
        const char* what;
        std::string drawing;
        std::string library;
        QString summary;
        std::string more;  // the more-findings row's message, if any
    } cases[] = {
        {"4996 findings", lines(999, "LI a b c d e\n") + "XX\n", "",
         "4996 findings; as ombrix-check reports them, the first 1000 of a file are listed and "
         "the rest counted.",
         "3996 more findings from here on are not listed"},
        {"exactly 1000", lines(200, "LI a b c d e\n"), "",
         "1000 findings; the same ombrix-check reports.", ""},
        {"1001", lines(200, "LI a b c d e\n") + "XX\n", "",
         "1001 findings; as ombrix-check reports them, the first 1000 of a file are listed and "
         "the rest counted.",
         "1 more finding from here on is not listed"},
        {"past the primitives' room", lines(1300, "LI a b 0 0\n"), "",
         "2001 findings; as ombrix-check reports them, the first 1000 of a file are listed and "
         "the rest counted.",
         "1000 more findings from here on are not listed"},
        {"a library of 1501", "MC 0 0 0 0 1\n", "[1] Many\n" + lines(1500, "XY 1\n"),
         "1501 findings; as ombrix-check reports them, the first 1000 of a file are listed and "
         "the rest counted.",
         "501 more findings from here on are not listed"},
        {"one", "XX\n", "", "1 finding; the same ombrix-check reports.", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReopenWindow();
        WriteLibrary(c.library);
        const std::string path = WriteFile("many.obx", c.drawing).string();
        window_->OpenFile(path);
        QTest::keyClick(window_.get(), Qt::Key_F4);
        auto* findings = window_->findChild<FindingsWindow*>();
        ASSERT_NE(findings, nullptr);

        QProcess check;
        check.start(OMBRIX_CHECK_TOOL,
                    {"--library", QString::fromStdString((folder_ / "standard.mcr").string()),
                     QString::fromStdString(path)});
        ASSERT_TRUE(check.waitForFinished(60000));
        QStringList printed = QString::fromUtf8(check.readAllStandardOutput()).split('\n');
        printed.removeAll(QString());
        QStringList listed;
        std::string more;
        for (const FindingRow& row : findings->Rows()) {
            listed << QString::fromStdString(AsText(row));
            more = row.name == kMoreFindings ? row.message : more;
        }
        EXPECT_EQ(listed, printed);
        EXPECT_LE(listed.size(), 1002);
        EXPECT_EQ(more, c.more);
        EXPECT_EQ(
            findings->findChild<QLabel*>(QStringLiteral("findingsSummary"))->text().toStdString(),
            c.summary.toStdString());
    }
}

TEST(DrawingText, Utf8WhereValidWindows1252Otherwise) {
    const struct {
        std::string bytes;
        QString shown;
    } cases[] = {
        {"plain", "plain"},
        {"Gr\xc3\xbc\xc3\x9f"
         "e",
         QString::fromUtf8("Grüße")},
        {"caf\xe9 \x80", QString::fromUtf8("café €")},
        {"\x93quoted\x94", QString::fromUtf8("“quoted”")},
        {std::string(253, 'a') + "\xc3\xa9", QString(253, 'a') + QString::fromUtf8("é")},
        // A character the 255-byte limit cut in two is dropped.
        {std::string(254, 'a') + "\xc3", QString(254, 'a')},
        {std::string(253, 'a') + "\xe2\x82", QString(253, 'a')},
        // A shorter text with such an end is no cut UTF-8 but Windows-1252.
        {"caf\xc3", QString::fromUtf8("cafÃ")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DrawingText(c.bytes), c.shown) << c.bytes;
    }
}

// A file name is whatever its owner chose: in a box it is shown as the characters it is, never
// read as markup that shows a picture from the working folder or a link a click would open.
TEST(MessageBoxes, ShowFileNamesAndReasonsAsPlainText) {
    const QString name = QStringLiteral("<img src=pic.png><a href=https://example.org>x</a>.obx");
    const QString reason = QStringLiteral("<b>no such file</b> <a href=file:///etc>here</a>");
    std::unique_ptr<QMessageBox> boxes[] = {
        NewMessageBox(nullptr, "Error in loading...", name, kMessageBoxOk, reason),
        NewMessageBox(nullptr, name, "Done.", kMessageBoxOkCancel, reason),
        NewErrorBox(nullptr, "Ombrix", name),
    };
    for (const auto& box : boxes) {
        const QList<QLabel*> labels = box->findChildren<QLabel*>();
        ASSERT_FALSE(labels.isEmpty());
        QStringList shown;
        for (const QLabel* label : labels) {
            SCOPED_TRACE(label->text().toStdString());
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            EXPECT_FALSE(label->openExternalLinks());
            EXPECT_FALSE(label->textInteractionFlags() & Qt::LinksAccessibleByMouse);
            shown << label->text();
        }
        EXPECT_TRUE(shown.contains(name) || box->windowTitle() == name);
    }
}

}  // namespace
