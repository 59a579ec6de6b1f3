#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTest>
#include <QUrl>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>

#include "app/form/paint_box.h"
#include "app/form/tfrm_main.h"
#include "app/program/viewer_command_line.h"
#include "app/side_windows/recent_files.h"
#include "macro/macro_library.h"
#include "model/drawing.h"
#include "platform/byte_arguments.h"
#include "platform/editor_command.h"
#include "platform/viewer_dialogs.h"
#include "qt_canvas/bounds_canvas.h"
#include "qt_canvas/drawing_text.h"
#include "scene/drawing_extent.h"
#include "window_fixture.h"

namespace {

using ::testing::Contains;

using WindowDesktopTest = WindowFixture;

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

// A click selects the figure under it and the top row names its line; a double click opens
// that line in the editor OMBRIX_EDITOR names, with the file, line and column put in; Esc
// clears the selection, and the picture is as before.
TEST_F(WindowDesktopTest, AClickNamesTheLineAndADoubleClickOpensItInTheEditor) {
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

// Ctrl+F finds texts as the window shows them, ignoring case, placed symbols' texts included at
// their placement's line; Enter and F3 go on, Shift+Enter and Shift+F3 back, "#N" finds the
// placements of macro N, and Esc closes the field and the highlights.
TEST_F(WindowDesktopTest, FindGoesFromMatchToMatch) {
    WriteLibrary("[1]\nTE 100 100 R-label\n[2]\nSA 100 100\n");
    const QString path =
        Drawing("find.obx", "TE 0 0 r1\nTE 10 0 caf\xe9 R2\nMC 50 50 0 0 1\nMC 300 300 0 0 2\n");
    window_->OpenChosenFile(path);
    const QImage before = window_->ScreenImage().copy();
    QTest::keyClick(window_.get(), Qt::Key_F, Qt::ControlModifier);
    QLineEdit* field = window_->findChild<QLineEdit*>("txtFind");
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isVisible());
    QTest::keyClicks(field, "r");
    EXPECT_THAT(window_->StatusText().toStdString(),
                testing::StartsWith("1 of 3  find.obx:1: TE 0 0"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_THAT(window_->StatusText().toStdString(), testing::StartsWith("2 of 3  "));
    QTest::keyClick(window_.get(), Qt::Key_F3);
    EXPECT_THAT(window_->StatusText().toStdString(),
                testing::StartsWith("3 of 3  find.obx:3: MC 50 50 0 0 1"));
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_THAT(window_->StatusText().toStdString(), testing::StartsWith("2 of 3  "));
    QTest::keyClick(window_.get(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_THAT(window_->StatusText().toStdString(), testing::StartsWith("1 of 3  "));
    // Back from the first goes round to the last, and on from the last to the first.
    QTest::keyClick(window_.get(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_THAT(window_->StatusText().toStdString(),
                testing::StartsWith("3 of 3  find.obx:3: MC 50 50 0 0 1"));
    QTest::keyClick(window_.get(), Qt::Key_F3);
    EXPECT_THAT(window_->StatusText().toStdString(),
                testing::StartsWith("1 of 3  find.obx:1: TE 0 0"));

    field->clear();
    QTest::keyClicks(field, "CAF\u00c9");
    EXPECT_THAT(window_->StatusText().toStdString(), testing::StartsWith("1 of 1  "));
    field->clear();
    QTest::keyClicks(field, "#2");
    EXPECT_THAT(window_->StatusText().toStdString(),
                testing::StartsWith("1 of 1  find.obx:4: MC 300 300 0 0 2"));
    field->clear();
    QTest::keyClicks(field, "nothing here");
    EXPECT_EQ(window_->StatusText(), "no match");

    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(field->isVisible());
    window_->view = View{};
    window_->Reload();
    EXPECT_EQ(window_->ScreenImage(), before);
}

// A selection belongs to the reading it was made of: once the file is read again, Ctrl+E names no
// figure of the old reading.
TEST_F(WindowDesktopTest, ASelectionEndsWhenTheFileIsReadAgain) {
    const QString path = Drawing("again.obx", "LI 0 0 10 0\nLI 0 10 50 10\n");
    window_->OpenChosenFile(path);
    Mouse(QEvent::MouseButtonPress, QPoint(100, 40), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, QPoint(100, 40), Qt::NoButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(window_->StatusText(), "again.obx:2: LI 0 10 50 10");
    WriteFile("again.obx", "LI 0 0 10 0\n");
    EXPECT_TRUE(QTest::qWaitFor([this] { return window_->drawing.PrimitiveCount() == 1; },
                                kPatienceMilliseconds));
    QTest::keyClick(window_.get(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(window_->StatusText(), "nothing is selected: click a figure first");
}

// The pointer's place shows in a place of its own whatever else the row says; what does not fit
// is left out at the end, so FILE:LINE and the command stay whole; a placed figure is named by
// its placement, the macro's header, and the library's line with the placed coordinates after.
TEST_F(WindowDesktopTest, TheTopRowTellsTheTruth) {
    WriteLibrary("[1] Resistor\nLI 0 0 1 1\nRV 95 98 105 102\n");
    const QString path = Drawing("row.obx", "LI 0 10 50 10\nMC 50 25 0 0 1\n");
    window_->OpenChosenFile(path);
    Mouse(QEvent::MouseMove, QPoint(30, 30), Qt::NoButton);
    QTest::mouseClick(window_->pbScreen, Qt::LeftButton, Qt::NoModifier, QPoint(100, 40));
    EXPECT_EQ(window_->StatusText(), "row.obx:1: LI 0 10 50 10");
    Mouse(QEvent::MouseMove, QPoint(101, 43), Qt::NoButton);
    EXPECT_EQ(Place(), "25, 10");  // while something is selected too
    const auto* place = window_->findChild<QLabel*>(QStringLiteral("lblPlace"));
    const auto* status = window_->findChild<QLabel*>(QStringLiteral("lblStatus"));
    EXPECT_FALSE(status->geometry().intersects(place->geometry()));

    // The resistor's body line is drawn about the placement: 95..105 becomes 45..55.
    QTest::mouseClick(window_->pbScreen, Qt::LeftButton, Qt::NoModifier, QPoint(180, 100));
    const QString whole = window_->StatusText();
    EXPECT_EQ(whole,
              "row.obx:2: MC 50 25 0 0 1 [1] Resistor; standard.mcr:3: RV 95 98 105 102, "
              "placed RV 45 23 55 27");
    EXPECT_EQ(status->toolTip(), whole);
    // However narrow the row, what shows is the start of the whole: the end goes first.
    window_->resize(800, window_->height());
    QCoreApplication::processEvents();
    const QString wide = status->text();
    EXPECT_TRUE(wide.startsWith("row.obx:2: MC 50 25 0 0 1 [1] Resistor; standard.mcr:3: RV"))
        << wide.toStdString();
    window_->resize(600, window_->height());
    QCoreApplication::processEvents();
    const QString narrow = status->text();
    EXPECT_LT(narrow.size(), wide.size());
    EXPECT_TRUE(whole.startsWith(narrow.chopped(1))) << narrow.toStdString();
    EXPECT_FALSE(Place().isEmpty());
}

// A click on a placed figure selects the placement: all it drew highlighted, the stroke clicked
// marked more strongly; FILE:LINE and #N highlight the same; Ctrl+Shift+E opens the clicked
// stroke's library line.
TEST_F(WindowDesktopTest, SelectingAPlacementMeansOneThing) {
    WriteLibrary("[1] Pair\nLI 90 100 110 100\nLI 90 104 110 104\n");
    window_->OpenChosenFile(Drawing("pair.obx", "MC 50 50 0 0 1\nMC 50 64 0 0 1\n"));
    // The colour at a drawing unit, wherever the view has gone.
    const auto colour = [this](int x, int y) {
        const View& view = window_->view;
        return window_->ScreenImage().pixel(
                   static_cast<int>((x - view.ScrollX) * double{view.Zoom}),
                   static_cast<int>((y - view.ScrollY) * double{view.Zoom})) &
               0xffffff;
    };
    const QRgb highlight = 0xffb000, strong = 0x00d0ff, plain = colour(50, 64);
    // The first placement's strokes lie at y 50 and 54, the second's at 64 and 68.
    QTest::mouseClick(window_->pbScreen, Qt::LeftButton, Qt::NoModifier, QPoint(200, 216));
    EXPECT_EQ(colour(50, 54), strong);
    EXPECT_EQ(colour(50, 50), highlight);
    EXPECT_EQ(colour(50, 64), plain);

    window_->SelectLine(1);
    EXPECT_EQ(colour(50, 54), highlight);
    EXPECT_EQ(colour(50, 50), highlight);
    EXPECT_EQ(colour(50, 64), plain);

    QTest::keyClick(window_.get(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(window_->findChild<QLineEdit*>("txtFind"), "#1");
    EXPECT_THAT(window_->StatusText().toStdString(), testing::StartsWith("1 of 2  pair.obx:1: "));
    EXPECT_EQ(colour(50, 54), strong);  // the placement gone to, every figure of it
    EXPECT_EQ(colour(50, 50), strong);
    EXPECT_EQ(colour(50, 64), highlight);  // the other match
    QTest::keyClick(window_.get(), Qt::Key_Escape);
    window_->scrLeftRight->setValue(0);
    window_->scrTopDown->setValue(0);

    const auto [file, line] = EditorOpens([this] {
        QTest::mouseClick(window_->pbScreen, Qt::LeftButton, Qt::NoModifier, QPoint(200, 216));
        QTest::keyClick(window_.get(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    });
    EXPECT_EQ(file, (folder_ / "standard.mcr").string());
    EXPECT_EQ(line, "3");
}

// The match gone to is drawn unlike the others; no match colours the field; going to a text
// brings the middle of its cell to the middle of the area.
TEST_F(WindowDesktopTest, FindMarksTheCurrentMatch) {
    window_->OpenChosenFile(
        Drawing("marks.obx", "TE 0 0 one\nTE 0 20 another\nTE 300 200 a rather long label\n"));
    const auto count = [this](QRgb wanted) {
        int found = 0;
        const QImage& image = window_->ScreenImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                found += (image.pixel(x, y) & 0xffffff) == wanted ? 1 : 0;
            }
        }
        return found;
    };
    QTest::keyClick(window_.get(), Qt::Key_F, Qt::ControlModifier);
    auto* field = window_->findChild<QLineEdit*>("txtFind");
    const QColor normal = field->palette().color(QPalette::Base);
    QTest::keyClicks(field, "o");
    EXPECT_THAT(window_->StatusText().toStdString(), testing::StartsWith("1 of 3  "));
    EXPECT_GT(count(0x00d0ff), 0);  // the current one
    EXPECT_GT(count(0xffb000), 0);  // the other

    QTest::keyClicks(field, "zzz");
    EXPECT_EQ(window_->StatusText(), "no match");
    EXPECT_NE(field->palette().color(QPalette::Base), normal);
    EXPECT_EQ(count(0x00d0ff), 0);
    field->clear();
    QTest::keyClicks(field, "long label");
    EXPECT_EQ(field->palette().color(QPalette::Base), normal);
    // The middle of the area shows the text's cell, not its starting point.
    const double middle_x = window_->view.ScrollX + 521 / 2.0 / window_->view.Zoom;
    const double middle_y = window_->view.ScrollY + 305 / 2.0 / window_->view.Zoom;
    EXPECT_GT(middle_x, 300 + 5);
    EXPECT_GT(middle_y, 200);
    EXPECT_LT(middle_y, 200 + 5);
}

// The last ten drawings opened are in a menu (Ctrl+R, and a row of the context menu); one opened
// from it comes back at the view it was left at; the window's size is kept when it closes.
TEST_F(WindowDesktopTest, RecentDrawingsAndTheWindowsSizeAreRemembered) {
    const QString first = Drawing("first.obx", "LI 0 0 10 10\n");
    window_->OpenChosenFile(first);
    QTest::keyClick(window_->pbScreen, Qt::Key_Plus);
    QTest::keyClick(window_->pbScreen, Qt::Key_Right);
    const View left = window_->view;
    for (int i = 0; i < 11; ++i) {
        window_->OpenChosenFile(Drawing("other" + std::to_string(i) + ".obx", "LI 0 0 1 1\n"));
    }
    window_->OpenChosenFile(first);  // by name: the view stays as it is
    EXPECT_EQ(window_->view.Zoom, left.Zoom);
    window_->view.Zoom = 4.0f;
    window_->OpenChosenFile(Drawing("last.obx", "LI 0 0 1 1\n"));
    window_->scrLeftRight->setValue(0);

    QTest::keyClick(window_.get(), Qt::Key_R, Qt::ControlModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QStringList rows;
    for (const QAction* row : menu->actions()) {
        rows << row->text();
    }
    ASSERT_EQ(rows.size(), 10);
    EXPECT_EQ(rows[0], Drawing("last.obx", "LI 0 0 1 1\n"));
    EXPECT_EQ(rows[1], first);
    menu->actions()[1]->trigger();
    menu->close();
    EXPECT_EQ(window_->Caption(), "Ombrix: " + first.toStdString());
    EXPECT_EQ(window_->view.Zoom, 4.0f);  // as it was when first.obx was left last
    // ... and the view it had before is kept for it as well, once it is left again.
    window_->view = left;
    window_->OpenChosenFile(Drawing("again.obx", "LI 0 0 1 1\n"));
    QTest::keyClick(window_.get(), Qt::Key_R, Qt::ControlModifier);
    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions()[1]->text(), first);
    menu->actions()[1]->trigger();
    menu->close();
    EXPECT_EQ(window_->view.Zoom, left.Zoom);
    EXPECT_EQ(window_->view.ScrollX, left.ScrollX);
    EXPECT_EQ(window_->scrLeftRight->value(), left.ScrollX);
    EXPECT_EQ(window_->txtZoom->text().toFloat(), left.Zoom);
    // A name that is not UTF-8 is listed escaped and opens again by its bytes.
    const std::string odd = WriteFile("odd\xff.obx", "LI 0 0 1 1\n").string();
    window_->OpenFile(odd);
    window_->OpenChosenFile(first);
    QTest::keyClick(window_.get(), Qt::Key_R, Qt::ControlModifier);
    menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->actions()[1]->text().endsWith(QStringLiteral("odd\\xff.obx")));
    menu->actions()[1]->trigger();
    menu->close();
    EXPECT_EQ(window_->Caption(), "Ombrix: " + odd);

    window_->resize(640, 420);
    window_->close();
    TfrmMain next(TestDialogs(), (folder_ / "standard.mcr").string());
    next.findChild<RecentFiles*>()->RestoreSize();
    EXPECT_EQ(next.size(), QSize(640, 420));
}

}  // namespace
