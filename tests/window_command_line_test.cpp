#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QStringList>
#include <QTest>
#include <QUrl>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/form/paint_box.h"
#include "app/form/tfrm_main.h"
#include "app/program/viewer_command_line.h"
#include "macro/macro_library.h"
#include "platform/byte_arguments.h"
#include "window_fixture.h"

// The viewer's command line: what it reads from the arguments, and what the window opens on.

namespace {

using ::testing::Contains;

using WindowCommandLineTest = WindowFixture;

// The options and drawings as main hands them over: what they name, or the problem in words.
TEST(ViewerCommandLine, ReadsADrawingALibraryOrAComparison) {
    const struct {
        QStringList arguments;
        bool read;
        const char* drawing;
        const char* library;
        const char* compare_old;
        bool version;
        const char* problem;  // when refused; nullptr: any words
    } cases[] = {
        {{"ombrix", "--library", "x.mcr", "a.obx"}, true, "a.obx", "x.mcr", "", false, nullptr},
        {{"ombrix", "--version"}, true, "", "", "", true, nullptr},
        {{"ombrix", "--compare", "a.obx", "b.obx"}, true, "b.obx", "", "a.obx", false, nullptr},
        {{"ombrix", "a.obx", "b.obx"}, false, "", "", "", false, "one drawing at a time"},
        {{"ombrix", "--frob"}, false, "", "", "", false, nullptr},
        {{"ombrix", "--compare", "a.obx"},
         false,
         "",
         "",
         "",
         false,
         "--compare takes two drawings, OLD and NEW"},
    };
    for (const auto& c : cases) {
        const std::string said = c.arguments.join(' ').toStdString();
        std::string problem;
        const auto line = ParseViewerCommandLine(c.arguments, problem);
        ASSERT_EQ(line.has_value(), c.read) << said << ": " << problem;
        if (line) {
            EXPECT_EQ(line->drawing, c.drawing) << said;
            EXPECT_EQ(line->library, c.library) << said;
            EXPECT_EQ(line->compare_old, c.compare_old) << said;
            EXPECT_EQ(line->version, c.version) << said;
        } else if (c.problem != nullptr) {
            EXPECT_EQ(problem, c.problem) << said;
        }
    }
}

// ombrix FILE:LINE and FILE:LINE:COL, as ombrix-check and ombrix-diff print them, name a file
// and a line; a file whose name really ends in :N is the file it is. A line must be a whole
// number from 1: anything else before an existing file is refused, naming the file and the line.
TEST(ViewerCommandLine, AFileAndALine) {
    const std::set<std::string> files = {"a.obx", "odd.obx:7", "b:3"};
    const auto exists = [&](const std::string& name) { return files.contains(name); };
    const struct {
        std::string argument;
        std::string file;
        int32_t line;
        bool refused;
    } cases[] = {
        {"a.obx", "a.obx", 0, false},
        {"a.obx:12", "a.obx", 12, false},
        {"a.obx:12:5", "a.obx", 12, false},
        {"odd.obx:7", "odd.obx:7", 0, false},
        {"missing.obx:3", "missing.obx:3", 0, false},
        {"a.obx:x", "a.obx:x", 0, false},  // no number: a name
        {"a.obx:7", "a.obx", 7, false},
        {"a.obx:7:12", "a.obx", 7, false},
        {"a.obx:999999999", "a.obx", 999999999, false},
        {"b:3", "b:3", 0, false},  // a file whose name ends in :N is that file
        {"b:3:4", "b:3", 4, false},
        {"gone.obx:3", "gone.obx:3", 0, false},  // no such file: the load says so
        {"a.obx:0", "a.obx", 0, true},
        {"a.obx:000", "a.obx", 0, true},
        {"a.obx:-3", "a.obx", 0, true},
        {"a.obx:+3", "a.obx", 0, true},
        {"a.obx:1234567890", "a.obx", 0, true},
        {"a.obx:0:5", "a.obx", 0, true},
    };
    for (const auto& c : cases) {
        const FileAndLine split = SplitFileAndLine(c.argument, exists);
        EXPECT_EQ(split.file, c.file) << c.argument;
        EXPECT_EQ(split.line, c.line) << c.argument;
        EXPECT_EQ(!split.problem.empty(), c.refused) << c.argument;
        if (c.refused) {
            // The refusal names the file and the line it was given.
            const std::string given = c.argument.substr(0, c.argument.find(':', 6));
            EXPECT_EQ(split.problem.rfind(given + ": ", 0), 0u) << split.problem;
        }
    }
}

TEST_F(WindowCommandLineTest, AFileFromTheCommandLineOrADropLoadsAsLoadDoes) {
    WriteLibrary("[1]\nRP 95 95 105 105\n");
    const QString path = Drawing("a.obx", "[Title]\nLI 0 0 10 10\nMC 20 20 0 0 1\n");
    window_->OpenChosenFile(path);
    EXPECT_EQ(window_->Caption(), "Ombrix: " + path.toStdString() + " - [Title]");
    ASSERT_EQ(TestDialogs().boxes.size(), 1u);
    EXPECT_EQ(TestDialogs().boxes[0].text, "Done.");
    EXPECT_EQ(window_->drawing.PrimitiveCount(), 1);
    // The open dialog then starts with that file.
    QTest::keyClick(window_.get(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(TestDialogs().open_dialogs.size(), 1u);
    EXPECT_THAT(TestDialogs().open_dialogs[0].selected_files, Contains(path));

    const QString dropped = Drawing("b.obx", "LI 0 0 1 1\nLI 0 0 2 2\n");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dropped)});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window_.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window_.get(), &drop);
    EXPECT_EQ(window_->Caption(), "Ombrix: " + dropped.toStdString());
    EXPECT_EQ(window_->drawing.PrimitiveCount(), 2);
    EXPECT_EQ(TestDialogs().boxes.back().text, "Done.");

    // Placements without a readable library: "Done." says which file it looked for.
    window_->library = MacroLibrarySource((folder_ / "nowhere.mcr").string());
    window_->OpenChosenFile(path);
    EXPECT_EQ(TestDialogs().boxes.back().informative.toStdString(),
              "the macro library " + window_->library.Path() +
                  " cannot be read (No such file or directory); its placements draw nothing.");
    // A folder is no drawing: nothing changes, the box says why.
    window_->OpenChosenFile(QString::fromStdString(folder_.string()));
    EXPECT_EQ(TestDialogs().boxes.back().text, "Error in loading...");
    EXPECT_EQ(TestDialogs().boxes.back().informative, "it is a folder, not a file");
    EXPECT_EQ(window_->Caption(), "Ombrix: " + path.toStdString() + " - [Title]");
}

// A file name is the bytes it is: one that is not valid UTF-8 opens from the command line.
TEST_F(WindowCommandLineTest, AFileNameThatIsNotUtf8Opens) {
    const std::string name = "n\xff\xfe.obx";
    const std::string path = WriteFile(name, "[Odd]\nLI 0 0 1 1\n").string();
    std::string problem;
    const auto line = ParseViewerCommandLine(ArgumentList("ombrix", {path}), problem);
    ASSERT_TRUE(line) << problem;
    EXPECT_EQ(ArgumentBytes(line->drawing), path);
    window_->OpenFile(ArgumentBytes(line->drawing));
    EXPECT_EQ(TestDialogs().boxes.back().text, "Done.");
    EXPECT_EQ(window_->drawing.PrimitiveCount(), 1);
    EXPECT_EQ(window_->Caption(), "Ombrix: " + path + " - [Odd]");
}

// The line's figures are selected and centred when the viewer opens on FILE:LINE.
TEST_F(WindowCommandLineTest, OpeningOnALineSelectsItsFigures) {
    const QString path = Drawing("far.obx", "LI 0 0 1 1\nRV 300 200 310 210\n");
    window_->OpenChosenFile(path);
    window_->SelectLine(2);
    EXPECT_EQ(window_->StatusText().toStdString(), "far.obx:2: RV 300 200 310 210");
    // Centred: the box is in the middle of the drawing area.
    const int32_t middle_x = window_->pbScreen->width() / 2;
    EXPECT_NEAR(static_cast<double>(305 - window_->view.ScrollX) * window_->view.Zoom, middle_x,
                24);
}

// What the viewer's command line names is what the window opens on: FILE:LINE and FILE:LINE:COL
// on that line's figures, --find on its first match, a plain name on no selection; a relative
// name from where the viewer was started.
TEST_F(WindowCommandLineTest, TheCommandLineOpensOnItsLineOrItsMatch) {
    const QString path = Drawing("far.obx", "LI 0 0 1 1\nRV 300 200 310 210\nTE 900 40 lamp\n");
    const struct {
        std::vector<std::string> arguments;
        const char* status;  // the start of the status row
    } cases[] = {
        {{path.toStdString() + ":2"}, "far.obx:2: RV 300 200 310 210"},
        {{path.toStdString() + ":1:3"}, "far.obx:1: LI 0 0 1 1"},
        {{"far.obx:2"}, "far.obx:2: RV 300 200 310 210"},
        {{"--find", "LAMP", path.toStdString()}, "1 of 1  far.obx:3: TE 900 40 \"lamp\""},
        {{path.toStdString()}, ""},
    };
    const QString started_in = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(folder_.string()));
    for (const auto& c : cases) {
        window_ = std::make_unique<TfrmMain>(TestDialogs(), (folder_ / "standard.mcr").string());
        window_->show();
        std::string problem;
        const auto line = ParseViewerCommandLine(ArgumentList("ombrix", c.arguments), problem);
        ASSERT_TRUE(line) << problem;
        OpenFromCommandLine(*window_, *line);
        EXPECT_EQ(window_->drawing.PrimitiveCount(), 3) << c.arguments.back();
        EXPECT_THAT(window_->StatusText().toStdString(), testing::StartsWith(c.status))
            << c.arguments.back();
        if (*c.status == '\0') {
            EXPECT_EQ(window_->view.ScrollX, 0);
            EXPECT_TRUE(window_->StatusText().isEmpty());
        }
    }
    QDir::setCurrent(started_in);
    // The figures of the line are centred: the box is in the middle of the drawing area.
    window_ = std::make_unique<TfrmMain>(TestDialogs(), (folder_ / "standard.mcr").string());
    window_->show();
    std::string problem;
    OpenFromCommandLine(
        *window_,
        *ParseViewerCommandLine(ArgumentList("ombrix", {path.toStdString() + ":2"}), problem));
    const int32_t middle_x = window_->pbScreen->width() / 2;
    EXPECT_NEAR(static_cast<double>(305 - window_->view.ScrollX) * window_->view.Zoom, middle_x,
                24);
}

}  // namespace
