// File names as the bytes they are, from the command line to the editor, the desktop's opener,
// a comparison and the watch of the file: no byte of a name is lost, replaced or read as an
// option or a placeholder.
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "app/form/paint_box.h"
#include "app/form/tfrm_main.h"
#include "app/program/viewer_command_line.h"
#include "model/terminal_text.h"
#include "platform/byte_arguments.h"
#include "window_fixture.h"

namespace {

// Names a user can give a drawing that each broke a step of the way once.
const std::string kHostileNames[] = {
    "pct%lname.obx",           "pct%cname.obx", "pct%%name.obx", "bad\xff.obx",
    "esc\x1b]0;t\x07name.obx", "new\nline.obx", "-lead.obx",     "rlo\xe2\x80\xaegnp.obx",
};

class WindowNamesTest : public WindowFixture {
  protected:
    WindowNamesTest() { start_.library = "standard.mcr"; }
    void BeforeWindow() override {
        here_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);  // names relative to here, as a user types them
    }
    void AfterWindow() override {
        std::filesystem::current_path(here_);
        for (const char* name : {"OMBRIX_EDITOR", "VISUAL", "EDITOR"}) {
            qunsetenv(name);
        }
        if (!path_.isEmpty()) {
            qputenv("PATH", path_);
        }
    }

    // The command line as main reads it: bytes.
    std::optional<ViewerCommandLine> Parse(const std::vector<std::string>& args) {
        std::string problem;
        auto line = ParseViewerCommandLine(ArgumentList("ombrix", args), problem);
        problem_ = problem;
        return line;
    }

    // A program in the test's bin folder that writes its arguments, each ended by a NUL, to
    // said.txt and exits with status.
    std::filesystem::path Recorder(const std::string& name, int status = 0) {
        std::filesystem::create_directories(folder_ / "bin");
        const std::filesystem::path program = folder_ / "bin" / name;
        std::ofstream(program) << "#!/bin/sh\nprintf '%s\\0' \"$@\" > \"" << Said().string()
                               << ".part\"\nmv \"" << Said().string() << ".part\" \""
                               << Said().string() << "\"\nexit " << status << "\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        std::filesystem::remove(Said());
        return program;
    }
    std::filesystem::path Said() const { return folder_ / "said.txt"; }
    // The arguments the recorder was started with; empty when it was not.
    std::vector<std::string> Arguments() {
        std::vector<std::string> arguments;
        if (!QTest::qWaitFor([&] { return std::filesystem::exists(Said()); },
                             kPatienceMilliseconds)) {
            return arguments;
        }
        std::ifstream in(Said(), std::ios::binary);
        const std::string all((std::istreambuf_iterator<char>(in)), {});
        for (std::size_t at = 0; at < all.size();) {
            const std::size_t end = all.find('\0', at);
            arguments.push_back(all.substr(at, end - at));
            at = end + 1;
        }
        std::filesystem::remove(Said());
        return arguments;
    }
    void PutBinFirstOnPath() {
        path_ = qgetenv("PATH");
        qputenv("PATH", QByteArray::fromStdString((folder_ / "bin").string() + ":") + path_);
    }

    std::filesystem::path here_;
    QByteArray path_;
    std::string problem_;
};

// Each hostile name, as FILE:LINE, reaches the editor as itself, absolute, whichever way the
// editor is named; it is compared, its file is followed when it changes, and it opens dropped.
TEST_F(WindowNamesTest, AHostileNameIsTheFileItNamesEverywhere) {
    const std::string recorder = Recorder("gedit").string();
    for (const std::string& name : kHostileNames) {
        SCOPED_TRACE(Shown(name));
        WriteFile(name, "LI 0 0 10 10\nLI 0 20 10 20\n");
        const std::string absolute = (folder_ / name).string();

        const auto line = Parse({"--", name + ":2"});  // "--": a name may start with "-"
        ASSERT_TRUE(line) << problem_;
        OpenFromCommandLine(*window_, *line);
        ASSERT_EQ(window_->drawing.PrimitiveCount(), 2);
        qputenv("OMBRIX_EDITOR", ("\"" + recorder + "\" %f %l %c %%").c_str());
        QTest::keyClick(window_.get(), Qt::Key_E, Qt::ControlModifier);
        EXPECT_EQ(Arguments(), (std::vector<std::string>{absolute, "2", "1", "%"}));
        qunsetenv("OMBRIX_EDITOR");
        // VISUAL set empty is unset: EDITOR names the editor.
        qputenv("VISUAL", "");
        qputenv("EDITOR", recorder.c_str());
        QTest::keyClick(window_.get(), Qt::Key_E, Qt::ControlModifier);
        EXPECT_EQ(Arguments(), (std::vector<std::string>{"+2", absolute}));
        qunsetenv("VISUAL");
        qunsetenv("EDITOR");

        // The file is followed by its own name.
        WriteFile(name, "LI 0 0 10 10\nLI 0 20 10 20\nLI 0 40 10 40\n");
        EXPECT_TRUE(QTest::qWaitFor([&] { return window_->drawing.PrimitiveCount() == 3; },
                                    kPatienceMilliseconds));

        WriteFile("plain.obx", "LI 0 0 10 10\n");
        const auto compare = Parse({"--compare", "--", "plain.obx", name});
        ASSERT_TRUE(compare) << problem_;
        OpenFromCommandLine(*window_, *compare);
        EXPECT_TRUE(window_->Comparing());
        EXPECT_EQ(window_->drawing.PrimitiveCount(), 3);

        // Dropped on the window, by a URL of its exact bytes.
        WriteFile(name, "LI 0 0 10 10\n");
        QMimeData data;
        data.setUrls({QUrl(QString::fromLatin1(
            "file://" + QByteArray::fromStdString(absolute).toPercentEncoding("/")))});
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(window_.get(), &enter);
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_.get(), &drop);
        EXPECT_FALSE(window_->Comparing());
        EXPECT_EQ(window_->drawing.PrimitiveCount(), 1);
    }
    EXPECT_EQ(TestDialogs().errors.size(), 0u);
}

// With no editor named, the desktop's opener gets the file by a URL of its exact bytes; an
// opener that fails is said in the top row once it has ended.
TEST_F(WindowNamesTest, TheDesktopOpenerGetsTheExactFileAndItsFailureIsSaid) {
    Recorder("xdg-open", 4);
    PutBinFirstOnPath();
    const std::string name = "bad\xff -x%l.obx";
    WriteFile(name, "LI 0 0 10 10\n");
    const auto line = Parse({name + ":1"});
    ASSERT_TRUE(line) << problem_;
    OpenFromCommandLine(*window_, *line);
    QTest::keyClick(window_.get(), Qt::Key_E, Qt::ControlModifier);
    const std::vector<std::string> arguments = Arguments();
    ASSERT_EQ(arguments.size(), 1u);
    EXPECT_EQ(QByteArray::fromPercentEncoding(QByteArray::fromStdString(arguments[0])),
              QByteArray::fromStdString("file://" + (folder_ / name).string()));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return window_->StatusText().contains("failed (exit status 4)"); },
                        kPatienceMilliseconds))
        << window_->StatusText().toStdString();
}

// An editor that cannot be started is said in the top row, with the system's reason.
TEST_F(WindowNamesTest, AnEditorThatCannotStartIsSaid) {
    WriteFile("a.obx", "LI 0 0 10 10\n");
    const auto line = Parse({"a.obx:1"});
    ASSERT_TRUE(line) << problem_;
    OpenFromCommandLine(*window_, *line);
    const std::string not_executable = WriteFile("plain.txt", "").string();
    const struct {
        std::string editor;
        std::string said;
    } cases[] = {
        {"/nowhere/ed", "cannot start the editor /nowhere/ed for a.obx:1: no such program"},
        {"no-such-editor-here",
         "cannot start the editor no-such-editor-here for a.obx:1: no "
         "such program"},
        {not_executable,
         "cannot start the editor " + not_executable + " for a.obx:1: Permission denied"},
    };
    for (const auto& c : cases) {
        qputenv("OMBRIX_EDITOR", ("\"" + c.editor + "\" %f").c_str());
        QTest::keyClick(window_.get(), Qt::Key_E, Qt::ControlModifier);
        EXPECT_EQ(window_->StatusText().toStdString(), c.said);
    }
}

// --find reads its text as the find field does: a UTF-8 argument finds the text typed.
TEST_F(WindowNamesTest, FindFromTheCommandLineReadsTextAsTheFieldDoes) {
    WriteFile("g.obx",
              "TE 0 0 Gr\xc3\xb6\xc3\x9f"
              "e\nTE 0 40 other\n");
    const auto line = Parse({"--find",
                             "gr\xc3\xb6\xc3\x9f"
                             "e",
                             "g.obx"});
    ASSERT_TRUE(line) << problem_;
    EXPECT_EQ(line->find, QString::fromUtf8("grÖße").toLower());
    OpenFromCommandLine(*window_, *line);
    EXPECT_FALSE(window_->StatusText().contains("no match")) << window_->StatusText().toStdString();
    EXPECT_FALSE(window_->StatusText().isEmpty());
}

// The top row, its tooltip, the clipboard and a box show names and texts by the terminal's rule:
// no control, reordering or invisible character passes raw, no byte of a name is lost, and a
// text reads as the picture draws it.
TEST_F(WindowNamesTest, NamesAndTextsShowByOneRuleOnEveryScreen) {
    const struct {
        std::string name;
        std::string text;
        QString shown;  // the top row's FILE:LINE and line
    } cases[] = {
        {"esc\x1b]0;t\x07.obx", "plain", R"(esc\x1b]0;t\x07.obx:1: TE 0 0 "plain")"},
        {"new\nline.obx",
         "a\xe2\x80\xa8"
         "b",
         R"(new\x0aline.obx:1: TE 0 0 "a\u{2028}b")"},
        {"bad\xff.obx", "R1\xe2\x80\x8b", R"(bad\xff.obx:1: TE 0 0 "R1\u{200b}")"},
        {"rlo\xe2\x80\xae.obx", "c1\xc2\x9b", R"(rlo\u{202e}.obx:1: TE 0 0 "c1\xc2\x9b")"},
        {"1252.obx", "\xe9t\xe9", QString::fromUtf8(R"(1252.obx:1: TE 0 0 "été")")},
        {"caf\xc3\xa9.obx", "\xe2\x81\xa6x",
         QString::fromUtf8(R"(café.obx:1: TE 0 0 "\u{2066}x")")},
    };
    const auto* status = window_->findChild<QLabel*>(QStringLiteral("lblStatus"));
    for (const auto& c : cases) {
        SCOPED_TRACE(Shown(c.name));
        WriteFile(c.name, "TE 0 0 " + c.text + "\n");
        const auto line = Parse({c.name + ":1"});
        ASSERT_TRUE(line) << problem_;
        OpenFromCommandLine(*window_, *line);
        // What the opening says of the reading (bytes that are not text) gives way at a key.
        QTest::keyClick(window_->pbScreen, Qt::Key_Shift);
        EXPECT_EQ(window_->StatusText(), c.shown);
        EXPECT_EQ(status->toolTip(), c.shown);
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(window_.get(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.shown);
        // Every box the window shows goes through the host's one door.
        window_->MessageBox("cannot open " + c.name, " Error", kMessageBoxOk, c.text);
        EXPECT_EQ(TestDialogs().boxes.back().text,
                  "cannot open " + c.shown.left(c.shown.indexOf(":1: ")));
        EXPECT_EQ(TestDialogs().boxes.back().informative.toStdString(), Shown(c.text));
    }
}

}  // namespace
