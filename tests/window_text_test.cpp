// F4's list and count as ombrix-check lists them.
#include <QHelpEvent>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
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

#include "app/findings_window.h"
#include "app/library_window.h"
#include "app/tfrm_main.h"
#include "model/findings.h"
#include "model/terminal_text.h"
#include "qt_canvas/drawing_text.h"
#include "scripted_dialogs.h"
#include "test_support.h"

namespace {

class WindowTextTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        TestDialogs().Reset();
        NewWindow();
    }
    void TearDown() override {
        window_.reset();
        CoreTest::TearDown();
    }
    void NewWindow() {
        window_.reset();
        window_ = std::make_unique<TfrmMain>(TestDialogs(), (folder_ / "standard.mcr").string());
        window_->show();
        QCoreApplication::processEvents();
    }
    QLabel* Status() const { return window_->findChild<QLabel*>(QStringLiteral("lblStatus")); }

    std::unique_ptr<TfrmMain> window_;
};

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
        NewWindow();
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

}  // namespace
