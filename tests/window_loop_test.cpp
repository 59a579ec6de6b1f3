#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QLocalSocket>
#include <QMimeData>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/editing/forward_search.h"
#include "app/editing/forward_server.h"
#include "app/form/paint_box.h"
#include "app/form/tfrm_main.h"
#include "app/program/viewer_command_line.h"
#include "app/session/file_follower.h"
#include "app/side_windows/findings_window.h"
#include "app/side_windows/library_window.h"
#include "window_fixture.h"
#include "window_socket.h"

// The editing loop: an editor's "show this line" reaches the window that shows the file.

namespace {

class WindowLoopTest : public WindowFixture {
  protected:
    WindowLoopTest() { start_.forward_search = true; }
    int Windows() const {
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            count += dynamic_cast<TfrmMain*>(widget) != nullptr ? 1 : 0;
        }
        return count;
    }
    // Runs the viewer with these arguments, the event loop turning meanwhile so that the window
    // of this process can answer; its standard error and exit status.
    std::pair<std::string, int> Viewer(const QStringList& arguments, bool display) {
        QProcess viewer;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtime_folder_.path());
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        // Without a display a viewer that starts a window of its own fails at once, so a clean
        // exit without one shows that no window started; with one it quits at its first frame.
        environment.insert("QT_QPA_PLATFORM", display ? "offscreen" : "xcb");
        if (display) {
            environment.insert("OMBRIX_QUIT_AFTER_FIRST_FRAME", "1");
        }
        viewer.setProcessEnvironment(environment);
        viewer.start(OMBRIX_VIEWER, arguments);
        EXPECT_TRUE(QTest::qWaitFor([&] { return viewer.state() == QProcess::NotRunning; },
                                    kPatienceMilliseconds));
        return {viewer.readAllStandardError().toStdString(), viewer.exitCode()};
    }
    // Sends these bytes to the window's socket as another process would; the window's answer.
    // With close_after the connection ends once the bytes are out, and nothing is waited for.
    std::string Send(const QByteArray& bytes, bool close_after = false) {
        QLocalSocket socket;
        socket.connectToServer(window_->findChild<ForwardServer*>()->SocketName());
        EXPECT_TRUE(socket.waitForConnected(kPatienceMilliseconds));
        socket.write(bytes);
        if (close_after) {
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return socket.bytesToWrite() == 0; }, kPatienceMilliseconds));
            socket.disconnectFromServer();
            return {};
        }
        return AnswerOn(socket, kPatienceMilliseconds);
    }
};

TEST(ForwardMessage, CarriesAnyNameAndRefusesWhatIsNoMessage) {
    const ForwardRequest odd{"/tmp/a\nb \xff.obx", 42, "Lamp \xc3\xa9"};
    std::string why;
    EXPECT_EQ(DecodeForwardRequest(EncodeForwardRequest(odd), why), odd) << why;
    const std::string good = EncodeForwardRequest({"/tmp/a.obx", 3, ""});
    const struct {
        std::string bytes;
        const char* why;
    } refused[] = {
        {std::string(kMaxForwardMessageBytes + 1, 'a'), "a message longer than 16 KiB"},
        {good.substr(0, 10) + '\0' + good.substr(10), "a message with a NUL byte"},
        {good.substr(0, good.size() - 3), "a message cut short"},
        {"ombrix-forward 2" + good.substr(16), "a message in a form this viewer does not read"},
        {EncodeForwardRequest({"a.obx", 3, ""}), "a message that names no file by its whole path"},
        {"ombrix-forward 1\nfile 2f61\nline -1\nfind \nend\n",
         "a message in a form this viewer does not read"},
        {"ombrix-forward 1\nfile 2f61\nline 99999999999\nfind \nend\n",
         "a message in a form this viewer does not read"},
        {"ombrix-forward 1\nfile 2f0061\nline 1\nfind \nend\n",
         "a message that names no file by its whole path"},
        {"ombrix-forward 1\nfile 2f6\nline 1\nfind \nend\n",
         "a message in a form this viewer does not read"},
        {"ombrix-forward 1\nfile 2f61\nline 1\nwhy 1\nfind \nend\n",
         "a message in a form this viewer does not read"},
    };
    for (const auto& c : refused) {
        why.clear();
        EXPECT_FALSE(DecodeForwardRequest(c.bytes, why)) << c.why;
        EXPECT_EQ(why, c.why);
    }
}

// A folder that others can enter is never taken for the user's own: the fallback is used.
TEST(ForwardMessage, TheRuntimeFolderIsTheUsersAlone) {
    const std::filesystem::path open = std::filesystem::temp_directory_path() / "ombrix-open-run";
    std::filesystem::create_directories(open);
    ::chmod(open.c_str(), 0755);
    const QByteArray kept = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(open.string()));
    std::string why;
    const std::string folder = ForwardFolder(why);
    qputenv("XDG_RUNTIME_DIR", kept);
    EXPECT_EQ(folder, "/tmp/ombrix-" + std::to_string(::getuid())) << why;
    struct stat status {};
    ASSERT_EQ(::lstat(folder.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700U);
    std::filesystem::remove_all(open);
}

// A second `ombrix FILE:LINE` of the file on show selects in this window and starts none of its
// own; another file, or --new-window, does open a window.
TEST_F(WindowLoopTest, ASecondStartGoesToTheWindowThatShowsTheFile) {
    const std::string path = WriteFile("far.obx", "LI 0 0 1 1\nRV 300 200 310 210\nTE 9 4 lamp\n");
    const std::string other = WriteFile("other.obx", "LI 0 0 1 1\n");
    window_->OpenFile(path);
    struct stat status {};
    ASSERT_EQ(::stat(window_->findChild<ForwardServer*>()->SocketName().toUtf8(), &status), 0);
    EXPECT_EQ(status.st_mode & 077, 0U);

    auto [said, status_code] = Viewer({QString::fromStdString(path) + ":2"}, false);
    EXPECT_EQ(status_code, 0) << said;
    EXPECT_EQ(said, "");
    EXPECT_EQ(window_->StatusText().toStdString(), "far.obx:2: RV 300 200 310 210");
    EXPECT_EQ(Windows(), 1);

    std::tie(said, status_code) = Viewer({"--find", "LAMP", QString::fromStdString(path)}, false);
    EXPECT_EQ(status_code, 0) << said;
    EXPECT_EQ(window_->StatusText().toStdString(), "1 of 1  far.obx:3: TE 9 4 \"lamp\"");

    for (const QStringList& opens_one :
         {QStringList{QString::fromStdString(other) + ":1"},
          QStringList{"--new-window", QString::fromStdString(path)}}) {
        std::tie(said, status_code) = Viewer(opens_one, true);
        EXPECT_EQ(status_code, 0) << said;
        EXPECT_THAT(said, ::testing::HasSubstr("first frame")) << opens_one.join(' ').toStdString();
    }
    EXPECT_EQ(window_->StatusText().toStdString(), "1 of 1  far.obx:3: TE 9 4 \"lamp\"");
}

// What is no request of this user for this file is refused, said in the top row, and leaves the
// window as it was: it still takes the next good request.
TEST_F(WindowLoopTest, AHostileMessageIsRefusedAndTheWindowGoesOn) {
    const std::string path = WriteFile("far.obx", "LI 0 0 1 1\nRV 300 200 310 210\n");
    window_->OpenFile(path);
    window_->SelectLine(1);
    const QByteArray good = QByteArray::fromStdString(EncodeForwardRequest({path, 2, ""}));
    const struct {
        QByteArray bytes;
        const char* why;
    } hostile[] = {
        {QByteArray(1 << 20, 'a'), "a message longer than 16 KiB"},
        {good.left(20) + QByteArray(1, '\0') + good.mid(20), "a message with a NUL byte"},
        {QByteArray::fromStdString(EncodeForwardRequest({"/etc/passwd", 1, ""})),
         "a message names a file this window does not show"},
    };
    for (const auto& h : hostile) {
        const std::string answer = Send(h.bytes);
        // The answer to a sender that goes on writing past the bound may be lost with the
        // connection the window closed: the window's own word is what counts.
        if (h.bytes.size() <= static_cast<qsizetype>(kMaxForwardMessageBytes)) {
            EXPECT_EQ(answer, std::string("refused ") + h.why + "\n");
        }
        EXPECT_EQ(window_->StatusText().toStdString(),
                  std::string("refused on the window's socket: ") + h.why);
    }
    // A sender that ends mid-message: the window says so once it sees the connection end.
    Send(good.left(good.size() / 2), true);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return window_->StatusText() ==
                   QStringLiteral("refused on the window's socket: a message cut short");
        },
        kPatienceMilliseconds))
        << window_->StatusText().toStdString();
    EXPECT_EQ(Send(good), "taken\n");
    EXPECT_EQ(window_->StatusText().toStdString(), "far.obx:2: RV 300 200 310 210");
}

// The findings window lists what ombrix-check prints of the same drawing, by line; F4 opens it
// and steps, a click goes to a finding's line, and it follows the file when it is saved again.
TEST_F(WindowLoopTest, TheFindingsWindowListsWhatTheCheckPrintsAndGoesToEach) {
    WriteLibrary("[1] Dot\nRP 95 95 105 105\nXY 1\n");
    const std::string path =
        WriteFile("noticed.obx", "LI 0 0 10 10\nMC 20 20 0 0 9\nRV 1 2 3\nMC 40 40 0 0 1\nXX 5\n");
    window_->OpenFile(path);
    QTest::keyClick(window_.get(), Qt::Key_F4);
    auto* findings = window_->findChild<FindingsWindow*>();
    ASSERT_NE(findings, nullptr);
    EXPECT_TRUE(findings->isVisible());

    QProcess check;
    check.start(OMBRIX_CHECK_TOOL,
                {"--library", QString::fromStdString((folder_ / "standard.mcr").string()),
                 QString::fromStdString(path)});
    ASSERT_TRUE(check.waitForFinished(kPatienceMilliseconds));
    QStringList printed = QString::fromUtf8(check.readAllStandardOutput()).split('\n');
    printed.removeAll(QString());
    QStringList listed;
    for (const FindingRow& row : findings->Rows()) {
        listed << QString::fromStdString(AsText(row));
    }
    EXPECT_EQ(listed, printed);
    ASSERT_GE(listed.size(), 4);  // a missing field, a missing macro, an unknown command, XY

    // F4 went to the first, by line: the missing macro's placement draws nothing, so the top row
    // says the finding; a click on the missing field's row selects the rectangle it drew.
    EXPECT_EQ(findings->Current(), 0);
    EXPECT_EQ(window_->StatusText(), listed[0]);
    auto* rows = findings->findChild<QTreeWidget*>(QStringLiteral("findingRows"));
    QTreeWidgetItem* third_line =
        rows->findItems(QStringLiteral("3"), Qt::MatchExactly, 1).value(0);
    ASSERT_NE(third_line, nullptr);
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                      rows->visualItemRect(third_line).center());
    EXPECT_EQ(window_->StatusText().toStdString(), "noticed.obx:3: RV 1 2 3 0");
    EXPECT_TRUE(window_->Session().Inspected().HasSelection());
    // The arrows in the list go to their row's line too; that line draws nothing, so nothing
    // stays selected: the rectangle is not what the finding names.
    QApplication::setActiveWindow(findings);
    rows->setFocus();
    QTest::keyClick(rows, Qt::Key_Up);
    EXPECT_EQ(window_->StatusText(), listed[0]);
    EXPECT_FALSE(window_->Session().Inspected().HasSelection());
    QApplication::setActiveWindow(window_.get());
    // Shift+F4 from the first goes round to the last: the library's line.
    QTest::keyClick(window_.get(), Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(findings->Current(), static_cast<int>(listed.size()) - 1);
    EXPECT_EQ(window_->StatusText(), listed.back());

    // Saved again with one finding fewer: the list follows.
    const int64_t looked = window_->ChangesLookedAt();
    WriteFile("noticed.obx", "LI 0 0 10 10\nMC 20 20 0 0 9\nRV 1 2 3 4\nMC 40 40 0 0 1\nXX 5\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->ChangesLookedAt() > looked; },
                                kPatienceMilliseconds));
    EXPECT_EQ(static_cast<int>(findings->Rows().size()), listed.size() - 1);
}

std::string ExampleLibrary() {
    std::ifstream file(OMBRIX_EXAMPLES "/standard.mcr", std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The lit pixels of a symbol's cell: how many, and the box around them.
struct Lit {
    int count = 0;
    QRect box;
};
Lit LitIn(const QImage& cell) {
    Lit lit;
    for (int y = 0; y < cell.height(); ++y) {
        for (int x = 0; x < cell.width(); ++x) {
            if (cell.pixel(x, y) != qRgb(0, 0, 0)) {
                ++lit.count;
                lit.box |= QRect(x, y, 1, 1);
            }
        }
    }
    return lit;
}

Lit SymbolLit(const MacroLibrary& library, const SymbolScale& scale, int32_t number) {
    return LitIn(SymbolPicture(library, number, 96, scale.ZoomOf(number)));
}

// Every macro of the examples' library draws something in its cell, its name from its header,
// all at one scale: symbols of one width are drawn equally wide, a junction dot far smaller than
// a lamp.
TEST(LibrarySymbols, EachMacroIsDrawnInItsCellAtTheLibrarysScale) {
    const MacroLibrary library = MacroLibrary::FromBytes(ExampleLibrary());
    ASSERT_EQ(library.Numbers().size(), 19U);
    const SymbolScale scale(library, 96);
    for (const int32_t number : library.Numbers()) {
        EXPECT_GT(SymbolLit(library, scale, number).count, 4) << number;
        EXPECT_FALSE(scale.DrawnSmaller(number)) << number;
        EXPECT_EQ(scale.ZoomOf(number), scale.ZoomOf(1)) << number;
    }
    const int resistor = SymbolLit(library, scale, 1).box.width();
    EXPECT_GT(resistor, 96 / 2);
    for (const int32_t alike : {13, 14, 11}) {  // inductor, fuse, switch: 16 units wide too
        EXPECT_NEAR(SymbolLit(library, scale, alike).box.width(), resistor, 2) << alike;
    }
    const Lit junction = SymbolLit(library, scale, 16);
    const Lit lamp = SymbolLit(library, scale, 12);
    EXPECT_LT(junction.box.width() * 3, lamp.box.width());
    EXPECT_EQ(MacroName(library.HeaderText(3)), "Electrolytic capacitor");
    EXPECT_EQ(MacroName("[7]"), "");
}

// A body far larger than the rest does not shrink them: it alone is drawn at a zoom of its own.
TEST(LibrarySymbols, AFarLargerBodyIsDrawnSmallerAlone) {
    const MacroLibrary library = MacroLibrary::FromBytes(
        "[1] Wire\nLI 92 100 108 100\n[2] Dot\nSA 100 100\n[3] Short\nLI 96 100 104 100\n"
        "[4] Frame\nRV 0 0 200 200\n[5] Nothing\n");
    const SymbolScale scale(library, 96);
    EXPECT_TRUE(scale.DrawnSmaller(4));
    for (const int32_t number : {1, 2, 3, 5}) {
        EXPECT_FALSE(scale.DrawnSmaller(number)) << number;
        EXPECT_EQ(scale.ZoomOf(number), scale.ZoomOf(1)) << number;
    }
    const int wire = SymbolLit(library, scale, 1).box.width();
    EXPECT_NEAR(SymbolLit(library, scale, 3).box.width() * 2, wire, 3);
    EXPECT_GT(wire, 96 / 2);
    const Lit frame = SymbolLit(library, scale, 4);
    EXPECT_GT(frame.box.width(), 96 / 2);
    EXPECT_LT(frame.box.width(), 96);
    EXPECT_EQ(SymbolLit(library, scale, 5).count, 0);
}

// F6 shows the library's symbols; typing narrows them by number or name; choosing one says how
// often the drawing places it and highlights those; Enter opens its block in the editor; an edit
// of the library shows in the window.
TEST_F(WindowLoopTest, TheLibraryWindowFiltersCountsAndFollowsItsFile) {
    WriteLibrary(ExampleLibrary());
    const std::string path =
        WriteFile("uses.obx", "MC 20 20 0 0 1\nMC 60 20 0 0 1\nMC 100 20 1 0 1\nMC 20 60 0 0 12\n");
    window_->OpenFile(path);
    QTest::keyClick(window_.get(), Qt::Key_F6);
    auto* library = window_->findChild<LibraryWindow*>();
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(library->isVisible());
    EXPECT_EQ(library->windowTitle().toStdString(),
              "Ombrix: library " + (folder_ / "standard.mcr").string());
    EXPECT_EQ(library->Shown().size(), 19);
    EXPECT_EQ(library->Shown().value(0), "1 Resistor");

    auto* filter = library->findChild<QLineEdit*>(QStringLiteral("libraryFilter"));
    const struct {
        const char* typed;
        QStringList shown;
    } filters[] = {
        {"res", {"1 Resistor"}},
        {"CAP", {"2 Capacitor", "3 Electrolytic capacitor"}},
        {"19", {"19 Test point"}},
        {"nothing", {}},
    };
    for (const auto& f : filters) {
        filter->setText(f.typed);
        EXPECT_EQ(library->Shown(), f.shown) << f.typed;
    }
    filter->setText("1");
    EXPECT_EQ(library->Shown().size(), 11);  // 1 and 10 to 19

    auto* symbols = library->findChild<QListWidget*>(QStringLiteral("librarySymbols"));
    symbols->setCurrentRow(0);
    EXPECT_EQ(library->UsedText(), "1 Resistor: used 3 times");
    EXPECT_THAT(window_->StatusText().toStdString(),
                ::testing::StartsWith("1 of 3  uses.obx:1: MC"));
    // Esc ends the highlight as it ends a find, though no find field was open.
    const auto find_next = [&] {
        for (QAction* action : window_->Commands().Actions()) {
            if (action->text().startsWith("Find next")) {
                return action->isEnabled();
            }
        }
        return false;
    };
    EXPECT_TRUE(find_next());
    QTest::keyClick(window_.get(), Qt::Key_Escape);
    EXPECT_FALSE(find_next());
    symbols->setCurrentItem(symbols->findItems("10 Op-amp", Qt::MatchExactly).value(0));
    EXPECT_EQ(library->UsedText(), "10 Op-amp: not used in the drawing");

    // Enter opens the block's header line in the editor.
    const std::filesystem::path said = folder_ / "editor.txt";
    const std::filesystem::path editor =
        WriteFile("editor.sh", "#!/bin/sh\necho \"$1 $2\" > \"" + said.string() + "\"\n");
    std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
    qputenv("OMBRIX_EDITOR", ("\"" + editor.string() + "\" %f %l").c_str());
    symbols->setCurrentRow(0);
    QTest::keyClick(symbols, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return std::filesystem::exists(said) && std::filesystem::file_size(said) > 0; },
        kPatienceMilliseconds));
    qunsetenv("OMBRIX_EDITOR");
    std::ifstream opened(said);
    std::string file, line;
    opened >> file >> line;
    EXPECT_EQ(file, (folder_ / "standard.mcr").string());
    EXPECT_EQ(line, "6");

    filter->clear();
    WriteLibrary(ExampleLibrary() + "[20] Relay\nRV 90 90 110 110\n");
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return library->Shown().size() == 20; }, kPatienceMilliseconds));
    EXPECT_EQ(library->Shown().back(), "20 Relay");
}

// N and P (Space and Backspace in the drawing area) open the next and the previous drawing of
// the folder in name order, numbers by value, passing over what is no drawing; the ends are said.
TEST_F(WindowLoopTest, NextAndPreviousDrawingOfTheFolder) {
    WriteFile("a.obx", "LI 0 0 1 1\n");
    WriteFile("b.txt", "not a drawing\n");
    WriteFile("b10.obx", "LI 0 0 3 3\n");
    WriteFile("b2.obx", "LI 0 0 2 2\n");
    window_->OpenFile((folder_ / "a.obx").string());
    const auto shown = [&] { return window_->findChild<FileFollower*>()->Name(); };
    const auto press = [&](Qt::Key key) { QTest::keyClick(window_.get(), key); };
    press(Qt::Key_N);
    EXPECT_TRUE(shown().endsWith("/b2.obx"));
    press(Qt::Key_N);
    EXPECT_TRUE(shown().endsWith("/b10.obx"));
    press(Qt::Key_N);
    EXPECT_TRUE(shown().endsWith("/b10.obx"));
    EXPECT_EQ(window_->StatusText(), "b10.obx is the last drawing of its folder");
    window_->pbScreen->setFocus();
    QTest::keyClick(window_->pbScreen, Qt::Key_Backspace);
    EXPECT_TRUE(shown().endsWith("/b2.obx"));
    press(Qt::Key_P);
    EXPECT_TRUE(shown().endsWith("/a.obx"));
    press(Qt::Key_P);
    EXPECT_EQ(window_->StatusText(), "a.obx is the first drawing of its folder");
    QTest::keyClick(window_->pbScreen, Qt::Key_Space);
    EXPECT_TRUE(shown().endsWith("/b2.obx"));
    // From a file that is no drawing, the drawings on either side of its name.
    window_->OpenFile((folder_ / "b.txt").string());
    press(Qt::Key_P);
    EXPECT_TRUE(shown().endsWith("/a.obx"));
    // A name that is not UTF-8 opens by its bytes; a hidden file is passed over.
    WriteFile(".hidden.obx", "LI 0 0 1 1\n");
    WriteFile("c\xff.obx", "LI 0 0 4 4\n");
    window_->OpenFile((folder_ / "b10.obx").string());
    press(Qt::Key_N);
    EXPECT_EQ(window_->findChild<FileFollower*>()->Bytes(), (folder_ / "c\xff.obx").string());
    EXPECT_NE(window_->drawing.identity, 0U);
    press(Qt::Key_N);
    EXPECT_EQ(window_->StatusText(), "c\\xff.obx is the last drawing of its folder");
}

// Ctrl+Shift+C puts the drawing area's picture on the clipboard as PNG and as SVG; Ctrl+I shows
// it black on white on the screen alone: the trace (and so the printer) draws as before.
TEST_F(WindowLoopTest, ThePictureGoesToTheClipboardAndCanBeShownOnPaper) {
    std::ostringstream trace;
    window_->AttachTrace(trace);
    window_->OpenFile(WriteFile("box.obx", "RP 2 2 40 30\nTE 5 50 lamp\n"));
    QTest::keyClick(window_.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    const QImage png = QImage::fromData(copied->data("image/png"), "PNG");
    EXPECT_EQ(png.size(), window_->ScreenImage().size());
    EXPECT_EQ(png.pixel(1, 1), qRgb(0, 0, 0));
    const QString svg = QString::fromUtf8(copied->data("image/svg+xml"));
    EXPECT_TRUE(svg.contains("<svg")) << svg.left(200).toStdString();
    EXPECT_TRUE(svg.contains("lamp"));
    EXPECT_EQ(window_->StatusText(), "the picture is on the clipboard, as PNG and as SVG");

    const auto redrawn = [&] {
        trace.str({});
        window_->RedrawAll();
        return trace.str();
    };
    const std::string on_black = redrawn();
    const QRgb inside_black = window_->ScreenImage().pixel(10 * 4 - 2, 10 * 4 - 2);
    QTest::keyClick(window_.get(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(redrawn(), on_black);
    EXPECT_EQ(window_->ScreenImage().pixel(1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(inside_black, qRgb(255, 255, 255));
    EXPECT_EQ(window_->ScreenImage().pixel(10 * 4 - 2, 10 * 4 - 2), qRgb(0, 0, 0));
    QTest::keyClick(window_.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(
        QImage::fromData(QGuiApplication::clipboard()->mimeData()->data("image/png")).pixel(1, 1),
        qRgb(255, 255, 255));
    QTest::keyClick(window_.get(), Qt::Key_I, Qt::ControlModifier);
    window_->RedrawAll();
    EXPECT_EQ(window_->ScreenImage().pixel(1, 1), qRgb(0, 0, 0));
}

}  // namespace
