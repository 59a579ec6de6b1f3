#include <QImage>
#include <QMouseEvent>
#include <QStringList>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/form/paint_box.h"
#include "app/form/tfrm_main.h"
#include "platform/editor_command.h"
#include "window_fixture.h"

// A line opened in the editor: OMBRIX_EDITOR's template filled in, and a double click on a figure
// opening its line.

namespace {

using WindowEditorTest = WindowFixture;

// OMBRIX_EDITOR's template: words as a shell splits them, %f, %l and %c put in once, so that a
// file whose name holds a placeholder is the file it is.
TEST(EditorCommand, PutsTheFileLineAndColumnInOnce) {
    const struct {
        const char* command_template;
        const char* file;
        QStringList command;
    } cases[] = {
        {"vi +%l %f", "/d/a.obx", {"vi", "+12", "/d/a.obx"}},
        {"code -g %f:%l:%c", "/d/a.obx", {"code", "-g", "/d/a.obx:12:1"}},
        {"vi +%l %f", "/d/a%l%c%f.obx", {"vi", "+12", "/d/a%l%c%f.obx"}},
        {"\"my editor\" \"%f\"", "/d/x y.obx", {"my editor", "/d/x y.obx"}},
        // Double quotes group words, single quotes do not: the program's own splitting.
        {"'my editor' %f", "/a", {"'my", "editor'", "/a"}},
        {"ed %x 100% %%f %%%f %", "/a", {"ed", "%x", "100%", "%f", "%/a", "%"}},
        {"", "/a", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EditorCommand(c.command_template, c.file, 12, 1), c.command)
            << c.command_template << " with " << c.file;
    }
}

// A click selects the figure under it and the top row names its line; a double click opens
// that line in the editor OMBRIX_EDITOR names, with the file, line and column put in; Esc
// clears the selection, and the picture is as before.
TEST_F(WindowEditorTest, AClickNamesTheLineAndADoubleClickOpensItInTheEditor) {
    WriteLibrary("[1]\nRP 95 95 105 105\n");
    const QString path = Drawing("inspect.obx", "; a comment\nLI 0 10 50 10\nMC 20 30 0 0 1\n");
    window_->OpenChosenFile(path);
    const QImage before = window_->ScreenImage().copy();
    // Where the pointer is, in whole drawing units: 4 pixels a unit at the start-up zoom.
    Mouse(QEvent::MouseMove, QPoint(101, 43), Qt::NoButton);
    EXPECT_EQ(Place(), "25, 10");
    Mouse(QEvent::MouseButtonPress, QPoint(100, 40), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, QPoint(100, 40), Qt::NoButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(window_->StatusText().toStdString(), "inspect.obx:2: LI 0 10 50 10");
    EXPECT_NE(window_->ScreenImage(), before);  // highlighted
    // A placement's figure names the placement's line and the library's line of its body.
    Mouse(QEvent::MouseButtonPress, QPoint(80, 120), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, QPoint(80, 120), Qt::NoButton);
    QCoreApplication::processEvents();
    EXPECT_THAT(window_->StatusText().toStdString(),
                testing::Eq("inspect.obx:3: MC 20 30 0 0 1 [1]; standard.mcr:2: RP 95 95 105 105, "
                            "placed RP 15 25 25 35"));

    const std::filesystem::path said = folder_ / "editor.txt";
    // A recording editor: it writes what it was given.
    const std::filesystem::path editor =
        WriteFile("editor.sh", "#!/bin/sh\necho \"$1 $2 $3\" > \"" + said.string() + "\"\n");
    std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
    qputenv("OMBRIX_EDITOR", ("\"" + editor.string() + "\" %f %l %c").c_str());
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(80, 120),
                      window_->pbScreen->mapToGlobal(QPointF(80, 120)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window_->pbScreen, &twice);
    QCoreApplication::processEvents();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return std::filesystem::exists(said); }, kPatienceMilliseconds))
        << window_->StatusText().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::filesystem::file_size(said) > 0; },
                                kPatienceMilliseconds));
    std::ifstream opened(said);
    std::string file, line, column;
    opened >> file >> line >> column;
    EXPECT_EQ(file, path.toStdString());
    EXPECT_EQ(line, "3");
    EXPECT_EQ(column, "1");
    qunsetenv("OMBRIX_EDITOR");

    QTest::keyClick(window_.get(), Qt::Key_Escape);
    EXPECT_EQ(window_->ScreenImage(), before);
    EXPECT_TRUE(window_->StatusText().isEmpty());
}

}  // namespace
