#include <sys/stat.h>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "app/form/paint_box.h"
#include "app/form/tfrm_main.h"
#include "window_fixture.h"

// Save as and Save, as a user reaches them: the buttons' keys and the commands' keys, the dialog
// answered by the test, the file written checked against the export tool's own picture.

namespace {

namespace fs = std::filesystem;

class WindowSaveTest : public WindowFixture {
  protected:
    void BeforeWindow() override {
        fs::copy_file(fs::path(OMBRIX_EXAMPLES) / "standard.mcr", folder_ / "standard.mcr");
    }

    // The example drawing, copied into the test's folder, open in the window.
    std::string OpenExample(const std::string& name) {
        const fs::path copy = folder_ / name;
        fs::copy_file(fs::path(OMBRIX_EXAMPLES) / name, copy);
        window_->OpenChosenFile(QString::fromStdString(copy.string()));
        return copy.string();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window_.get(), key, modifiers);
    }
    // A button's access key: the button shows itself pressed a moment, then clicks.
    void AccessKey(QPushButton* button, Qt::Key key) {
        Key(key, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([button] { return !button->isDown(); }, kPatienceMilliseconds));
    }
    // Save as through its button's key, the dialog answered with file and filter.
    void SaveAs(const fs::path& file, const QString& filter = {}) {
        TestDialogs().next_file = QString::fromStdString(file.string());
        TestDialogs().next_filter = filter;
        AccessKey(window_->btnSaveAs, Qt::Key_A);
    }
    std::string Status() const { return window_->StatusText().toStdString(); }
    static std::string Bytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // The picture ombrix-render --fit makes of the drawing with the window's library.
    QImage Rendered(const std::string& drawing, const QStringList& options) {
        const QString png = QString::fromStdString((folder_ / "rendered.png").string());
        QProcess tool;
        tool.start(
            OMBRIX_RENDER_TOOL,
            QStringList{QString::fromStdString(drawing), "--fit", "--library",
                        QString::fromStdString(window_->library.Path()), "--quiet", "-o", png} +
                options);
        EXPECT_TRUE(tool.waitForFinished(kPatienceMilliseconds));
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        return QImage(png);
    }
};

TEST_F(WindowSaveTest, SaveIsGreyedUntilASaveAsAndTheKeysSayWhy) {
    EXPECT_FALSE(window_->btnSaveAs->isEnabled());
    Key(Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(Status(), "no drawing is open: load one first");
    EXPECT_TRUE(TestDialogs().open_dialogs.empty());

    OpenExample("symbols.obx");
    EXPECT_TRUE(window_->btnSaveAs->isEnabled());
    EXPECT_FALSE(window_->btnSave->isEnabled());
    EXPECT_EQ(window_->btnSaveAs->toolTip(),
              "Save the drawing as a picture... (Ctrl+Shift+S, Alt+A)");
    EXPECT_EQ(window_->btnSave->toolTip(), "Save the picture again (Ctrl+S, Alt+S)");
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_S, Qt::AltModifier}, std::pair{Qt::Key_S, Qt::ControlModifier}}) {
        Key(Qt::Key_E, Qt::ControlModifier);  // the row says something else first
        ASSERT_EQ(Status(), "nothing is selected: click a figure first");
        Key(key, modifiers);
        EXPECT_EQ(Status(),
                  "nothing saved yet: Save as (Ctrl+Shift+S, Alt+A) chooses the file first");
    }
    EXPECT_TRUE(TestDialogs().open_dialogs.empty());

    // A cancelled dialog changes nothing.
    TestDialogs().next_file.reset();
    AccessKey(window_->btnSaveAs, Qt::Key_A);
    ASSERT_EQ(TestDialogs().open_dialogs.size(), 1u);
    const ScriptedDialogs::OpenDialogSeen& seen = TestDialogs().open_dialogs[0];
    EXPECT_EQ(seen.accept_mode, QFileDialog::AcceptSave);
    EXPECT_EQ(seen.name_filters,
              QStringList({"PNG image (*.png)", "SVG drawing (*.svg)", "PDF document (*.pdf)",
                           "DXF drawing for CAD (*.dxf)"}));
    EXPECT_EQ(seen.selected_filter, "PNG image (*.png)");
    ASSERT_EQ(seen.selected_files.size(), 1);
    EXPECT_EQ(seen.selected_files[0].toStdString(), (folder_ / "symbols.png").string());
    EXPECT_FALSE(window_->btnSave->isEnabled());
    EXPECT_FALSE(fs::exists(folder_ / "symbols.png"));
}

// The picture is the export tool's --fit at the window's zoom, pixel for pixel; Save writes the
// same file again with the drawing and the zoom as they are then.
TEST_F(WindowSaveTest, SaveAsWritesWhatTheExportToolDrawsAndSaveWritesItAgain) {
    const std::string drawing = OpenExample("symbols.obx");
    const fs::path picture = folder_ / "out" / "symbols picture.png";
    fs::create_directories(picture.parent_path());
    SaveAs(picture);
    QImage rendered = Rendered(drawing, {});
    QImage written(QString::fromStdString(picture.string()));
    ASSERT_FALSE(written.isNull());
    EXPECT_EQ(written.size(), rendered.size());
    EXPECT_TRUE(written == rendered);
    EXPECT_EQ(Status(), "saved symbols picture.png: the whole drawing as PNG, " +
                            std::to_string(written.width()) + "x" +
                            std::to_string(written.height()) + " pixels at zoom 4 (in " +
                            picture.parent_path().string() + ")");
    EXPECT_TRUE(window_->btnSave->isEnabled());

    // Zoomed in one step and the drawing edited on disk: Save, by its button.
    Key(Qt::Key_Plus);
    const int64_t looked = window_->ChangesLookedAt();
    std::ofstream(drawing, std::ios::app) << "LI 0 0 300 200\n";
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->ChangesLookedAt() > looked; },
                                kPatienceMilliseconds));
    QTest::mouseClick(window_->btnSave, Qt::LeftButton);
    rendered = Rendered(drawing, {"--zoom", "+"});
    written = QImage(QString::fromStdString(picture.string()));
    EXPECT_EQ(written.size(), rendered.size());
    EXPECT_TRUE(written == rendered);
    EXPECT_NE(Status().find("pixels at zoom 6 (in"), std::string::npos) << Status();
    ASSERT_EQ(TestDialogs().open_dialogs.size(), 1u);  // Save asks nothing

    // The next Save as starts at the last file.
    TestDialogs().next_file.reset();
    Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(TestDialogs().open_dialogs.size(), 2u);
    EXPECT_EQ(TestDialogs().open_dialogs[1].selected_files, QStringList({picture.c_str()}));

    // Another drawing writes over no picture of the one before: Save waits for its own Save as,
    // which starts in the last picture's folder, under the drawing's own name.
    OpenExample("sheet.obx");
    EXPECT_FALSE(window_->btnSave->isEnabled());
    AccessKey(window_->btnSaveAs, Qt::Key_A);
    ASSERT_EQ(TestDialogs().open_dialogs.size(), 3u);
    EXPECT_EQ(TestDialogs().open_dialogs[2].selected_files,
              QStringList({(picture.parent_path() / "sheet.png").c_str()}));
}

// The format is the name's extension's, else the chosen filter's; Save keeps it. A .dxf name
// saves the drawing for CAD instead of a picture.
TEST_F(WindowSaveTest, TheFormatFollowsTheNameOrElseTheFilter) {
    OpenExample("sheet.obx");
    const struct {
        const char* name;
        QString filter;
        std::string starts;
    } cases[] = {
        {"e", "", "\x89PNG"},  // the filter the dialog starts with, for sheet.png
        {"a.svg", "PNG image (*.png)", "<?xml"},
        {"b.PDF", "SVG drawing (*.svg)", "%PDF-"},
        {"c", "SVG drawing (*.svg)", "<?xml"},
        {"d.txt", "PDF document (*.pdf)", "%PDF-"},
        {"f.DXF", "PNG image (*.png)", "999\ndxflib"},
        {"g", "DXF drawing for CAD (*.dxf)", "999\ndxflib"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveAs(folder_ / c.name, c.filter);
        EXPECT_EQ(Bytes(folder_ / c.name).substr(0, c.starts.size()), c.starts) << Status();
        fs::remove(folder_ / c.name);
        Key(Qt::Key_S, Qt::ControlModifier);
        const std::string bytes = Bytes(folder_ / c.name);
        EXPECT_EQ(bytes.substr(0, c.starts.size()), c.starts) << Status();
        if (c.starts == "%PDF-") {  // the program that made it, in UTF-16
            EXPECT_NE(bytes.find(std::string("\0o\0m\0b\0r\0i\0x)", 13)), std::string::npos);
        }
    }
    // The DXF is the export tool's, byte for byte: macros as blocks, in drawing units.
    const std::string drawing = OpenExample("symbols.obx");
    SaveAs(folder_ / "cad.dxf");
    EXPECT_EQ(Status(),
              "saved cad.dxf: the drawing for CAD, in drawing units (in " + folder_.string() + ")");
    QProcess tool;
    tool.start(OMBRIX_RENDER_TOOL, {QString::fromStdString(drawing), "--library",
                                    QString::fromStdString(window_->library.Path()), "-o",
                                    QString::fromStdString((folder_ / "tool.dxf").string())});
    ASSERT_TRUE(tool.waitForFinished(kPatienceMilliseconds));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_EQ(Bytes(folder_ / "cad.dxf"), Bytes(folder_ / "tool.dxf"));
}

// Pictures come out in the screen's colours, as the dialog says: Ctrl+I's black on white is the
// export tool's --paper, pixel for pixel, and Save keeps the colours the screen has then. A PDF
// or SVG is titled by the caption line without its brackets, else by the drawing's file name.
TEST_F(WindowSaveTest, PicturesTakeTheScreensColoursAndTheCaptionLineAsTitle) {
    const std::string drawing = OpenExample("symbols.obx");
    const struct {
        bool paper;
        QRgb background;
        QRgb lines;
        QStringList tool_options;
        const char* title;
        const char* said;
    } cases[] = {
        {false,
         qRgb(0, 0, 0),
         qRgb(255, 255, 255),
         {},
         "Save the drawing as (pictures white on black, as on screen)",
         "saved colours.png: the whole drawing as PNG, "},
        {true,
         qRgb(255, 255, 255),
         qRgb(0, 0, 0),
         {"--paper"},
         "Save the drawing as (pictures black on white, as on screen)",
         "saved colours.png: the whole drawing as PNG, black on white as on screen, "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paper ? "black on white" : "white on black");
        if (c.paper) {  // the screen is white on black until Ctrl+I
            Key(Qt::Key_I, Qt::ControlModifier);
        }
        TestDialogs().Reset();
        SaveAs(folder_ / "colours.png");
        ASSERT_EQ(TestDialogs().open_dialogs.size(), 1u);
        EXPECT_EQ(TestDialogs().open_dialogs[0].title.toStdString(), c.title);
        const auto* note = window_->findChild<QLabel*>(QStringLiteral("saveAsColours"));
        ASSERT_NE(note, nullptr);
        EXPECT_TRUE(note->text().contains(c.paper ? "on screen: black on white. DXF draws every "
                                                    "figure in colour 7"
                                                  : "on screen: white on black. DXF draws every "
                                                    "figure in colour 7"))
            << note->text().toStdString();
        EXPECT_TRUE(Status().starts_with(c.said)) << Status();
        QImage written(QString::fromStdString((folder_ / "colours.png").string()));
        ASSERT_FALSE(written.isNull());
        EXPECT_TRUE(written == Rendered(drawing, c.tool_options));
        written = written.convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(written.pixel(0, 0), c.background);
        EXPECT_EQ(written.pixel(written.width() - 1, written.height() - 1), c.background);
        int64_t lines = 0;
        for (int y = 0; y < written.height(); ++y) {
            for (int x = 0; x < written.width(); ++x) {
                lines += written.pixel(x, y) == c.lines ? 1 : 0;
            }
        }
        EXPECT_GT(lines, 1000);

        // Save again after the screen turned: the colours are the screen's then.
        Key(Qt::Key_I, Qt::ControlModifier);
        Key(Qt::Key_S, Qt::ControlModifier);
        written = QImage(QString::fromStdString((folder_ / "colours.png").string()))
                      .convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(written.pixel(0, 0), c.lines);
        Key(Qt::Key_I, Qt::ControlModifier);
        if (c.paper) {
            Key(Qt::Key_I, Qt::ControlModifier);
        }
    }

    const auto pdf_info = [](const fs::path& pdf) {
        QProcess info;
        info.start("pdfinfo", {QString::fromStdString(pdf.string())});
        EXPECT_TRUE(info.waitForFinished(kPatienceMilliseconds));
        return QString::fromUtf8(info.readAllStandardOutput()).toStdString();
    };
    const bool poppler = !QStandardPaths::findExecutable("pdfinfo").isEmpty();
    SaveAs(folder_ / "titled.pdf");
    SaveAs(folder_ / "titled.svg");
    EXPECT_NE(
        Bytes(folder_ / "titled.svg").find("<title>Symbol gallery and a small amplifier</title>"),
        std::string::npos);
    if (poppler) {
        EXPECT_THAT(pdf_info(folder_ / "titled.pdf"),
                    testing::ContainsRegex("(^|\n)Title: +Symbol gallery and a small amplifier\n"));
    }
    window_->OpenChosenFile(Drawing("no caption.obx", "LI 0 0 100 50\n"));
    SaveAs(folder_ / "untitled.pdf");
    if (poppler) {
        EXPECT_THAT(pdf_info(folder_ / "untitled.pdf"),
                    testing::ContainsRegex("(^|\n)Title: +no caption.obx\n"));
    }
}

// Neither ever writes the drawing or the library, by any name, nor any other drawing or library:
// the dialog refuses them, says why and keeps the user in it; a refused Save as leaves Save as it
// was. A Save to a file that has become a drawing since is refused in the top row.
TEST_F(WindowSaveTest, NeitherWritesADrawingNorALibrary) {
    const std::string drawing = OpenExample("symbols.obx");
    fs::create_symlink(drawing, folder_ / "link.png");
    fs::copy_file(fs::path(OMBRIX_EXAMPLES) / "sheet.obx", folder_ / "other.obx");
    fs::copy_file(fs::path(OMBRIX_EXAMPLES) / "sheet.obx", folder_ / "notes");
    fs::copy_file(fs::path(OMBRIX_EXAMPLES) / "standard.mcr", folder_ / "x.mcr");
    fs::copy_file(fs::path(OMBRIX_EXAMPLES) / "standard.mcr", folder_ / "symbols.txt");
    std::ofstream(folder_ / "comments.OBX") << "; a drawing that draws nothing yet\n";
    const struct {
        fs::path target;
        std::string said;
    } cases[] = {
        {drawing, "symbols.obx is the drawing itself; choose another file"},
        {folder_ / "link.png", "link.png is the drawing itself; choose another file"},
        {window_->library.Path(), "standard.mcr is the macro library; choose another file"},
        {folder_ / "other.obx",
         "other.obx is a drawing: a picture never replaces one; choose another file"},
        {folder_ / "notes",
         "notes is a drawing: a picture never replaces one; choose another file"},
        {folder_ / "x.mcr",
         "x.mcr is a macro library: a picture never replaces one; choose another file"},
        {folder_ / "symbols.txt",
         "symbols.txt is a macro library: a picture never replaces one; choose another file"},
        {folder_ / "comments.OBX",
         "comments.OBX has a drawing's extension (.obx) and would be opened as one; choose "
         "another name"},
        {folder_ / "new.mcr",
         "new.mcr has a macro library's extension (.mcr) and would be read as one; choose "
         "another name"},
    };
    std::map<fs::path, std::string> before;
    for (const auto& entry : fs::directory_iterator(folder_)) {
        before[entry.path()] = Bytes(entry.path());
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.filename().string());
        TestDialogs().refusals.clear();
        Key(Qt::Key_E, Qt::ControlModifier);  // the row says something else first
        const std::string row = Status();
        SaveAs(c.target);
        ASSERT_EQ(TestDialogs().refusals.size(), 1u);
        EXPECT_EQ(TestDialogs().refusals[0].toStdString(), c.said);
        EXPECT_EQ(Status(), row);  // cancelled after the refusal: nothing more is said
        EXPECT_FALSE(window_->btnSave->isEnabled());
    }
    for (const auto& [file, bytes] : before) {
        EXPECT_EQ(Bytes(file), bytes) << file;
    }
    EXPECT_TRUE(fs::is_symlink(folder_ / "link.png"));
    EXPECT_FALSE(fs::exists(folder_ / "new.mcr"));

    // The user stays in the dialog and chooses another file, which is written.
    TestDialogs().refusals.clear();
    TestDialogs().then_file = QString::fromStdString((folder_ / "picture.png").string());
    SaveAs(folder_ / "other.obx");
    EXPECT_EQ(TestDialogs().refusals.size(), 1u);
    EXPECT_TRUE(Status().starts_with("saved picture.png: the whole drawing as PNG")) << Status();
    EXPECT_EQ(Bytes(folder_ / "other.obx"), before[folder_ / "other.obx"]);

    // The picture becomes a drawing (an editor wrote one over it): Save refuses it.
    fs::copy_file(fs::path(OMBRIX_EXAMPLES) / "sheet.obx", folder_ / "picture.png",
                  fs::copy_options::overwrite_existing);
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Status(),
              "nothing saved: picture.png is a drawing: a picture never replaces one; choose "
              "another file (in " +
                  folder_.string() + ")");
    EXPECT_EQ(Bytes(folder_ / "picture.png"), before[folder_ / "other.obx"]);
}

// What the file is decides, never its name: a pipe, a socket or a device is refused in the top
// row without waiting (the pipe has no reader: a write would hold the window until the test's
// time ran out); a link that loops is an error; a file in /dev/shm is a file.
TEST_F(WindowSaveTest, AFileThatIsNoFileIsRefusedWithoutWaiting) {
    OpenExample("sheet.obx");
    ASSERT_EQ(::mkfifo((folder_ / "pipe.png").c_str(), 0600), 0);
    fs::create_symlink("loop.png", folder_ / "loop.png");
    const struct {
        fs::path target;
        std::string said;  // empty: saved
    } cases[] = {
        {folder_ / "pipe.png",
         "nothing saved: cannot write pipe.png: it is a named pipe, not a file (in " +
             folder_.string() + ")"},
        {folder_ / "pipe.dxf",  // the same pipe through a link, for CAD
         "nothing saved: cannot write pipe.dxf: it is a named pipe, not a file (in " +
             folder_.string() + ")"},
        {"/dev/null", "nothing saved: cannot write null: it is a device, not a file (in /dev)"},
        {folder_ / "loop.png",
         "nothing saved: cannot write loop.png: its symbolic links lead round in a loop (in " +
             folder_.string() + ")"},
    };
    fs::create_symlink("pipe.png", folder_ / "pipe.dxf");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.string());
        SaveAs(c.target);
        EXPECT_EQ(Status(), c.said);
        EXPECT_FALSE(window_->btnSave->isEnabled());
    }
    EXPECT_EQ(fs::status(folder_ / "pipe.png").type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_symlink(folder_ / "loop.png"));
    if (fs::is_directory("/dev/shm")) {
        const fs::path shared = fs::path("/dev/shm") / ("ombrix-" + folder_.filename().string());
        fs::create_directories(shared);
        std::ofstream(shared / "sheet.png") << "old";
        SaveAs(shared / "sheet.png");
        const std::string picture = Bytes(shared / "sheet.png");
        fs::remove_all(shared);
        EXPECT_TRUE(Status().starts_with("saved sheet.png: the whole drawing as PNG")) << Status();
        EXPECT_TRUE(picture.starts_with("\x89PNG"));
    }
}

// A folder that takes no new file, with a picture in it that may be written: Save writes it over
// in place, and says so. Root writes anything, so the window writes as any user does.
TEST_F(WindowSaveTest, AClosedFolderHasItsPictureWrittenInPlaceAndSaysSo) {
    OpenExample("sheet.obx");
    const fs::path closed = folder_ / "closed";
    fs::create_directories(closed);
    SaveAs(closed / "sheet.png");
    SaveAs(closed / "sheet.dxf");
    fs::permissions(closed, fs::perms::owner_read | fs::perms::owner_exec);
    {
        const AsAnyUser as_any_user;
        for (const char* name : {"sheet.png", "sheet.dxf"}) {
            SCOPED_TRACE(name);
            std::ofstream(closed / name, std::ios::trunc) << "old";
            SaveAs(closed / name);
            EXPECT_TRUE(Status().starts_with(
                "saved " + std::string(name) +
                " over the old file in place (its folder takes no new file): "))
                << Status();
            EXPECT_NE(Bytes(closed / name), "old");
        }
    }
    fs::permissions(closed, fs::perms::owner_all);
    EXPECT_EQ(std::distance(fs::directory_iterator(closed), {}), 2);
}

// A file that cannot be written says why, leaves nothing half-written, and a Save that fails
// leaves the last picture as it was.
TEST_F(WindowSaveTest, AFailedSaveSaysWhyAndLeavesNothingHalfWritten) {
    OpenExample("sheet.obx");
    const fs::path locked = folder_ / "locked";
    fs::create_directories(locked);
    SaveAs(locked / "sheet.png");
    const std::string saved = Bytes(locked / "sheet.png");
    ASSERT_FALSE(saved.empty()) << Status();
    fs::permissions(locked / "sheet.png", fs::perms::owner_read);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    {
        const AsAnyUser as_any_user;
        SaveAs(locked / "other.png");
        EXPECT_EQ(Status(), "nothing saved: cannot write other.png: Permission denied (in " +
                                locked.string() + ")");
        Key(Qt::Key_Plus);
        AccessKey(window_->btnSave, Qt::Key_S);  // the last Save as is still sheet.png
        EXPECT_EQ(Status(), "nothing saved: cannot write sheet.png: Permission denied (in " +
                                locked.string() + ")");
    }
    fs::permissions(locked, fs::perms::owner_all);
    EXPECT_EQ(Bytes(locked / "sheet.png"), saved);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(locked)) {
        files += entry.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(files, 1);
    SaveAs(folder_ / "missing" / "sheet.png");
    EXPECT_EQ(Status(), "nothing saved: cannot write sheet.png: No such file or directory (in " +
                            (folder_ / "missing").string() + ")");
}

// What a command tells shows across the top row's free width, and gives way to what the row says
// of the selection at the next key or click in the drawing area.
TEST_F(WindowSaveTest, AMessageGivesWayToTheSelectionAtTheNextKeyOrClick) {
    OpenExample("sheet.obx");
    const auto* status = window_->findChild<QLabel*>(QStringLiteral("lblStatus"));
    const auto* place = window_->findChild<QLabel*>(QStringLiteral("lblPlace"));
    EXPECT_GE(status->x(), window_->txtZoom->geometry().right());
    EXPECT_EQ(status->geometry().right(), window_->scrTopDown->geometry().right());
    EXPECT_FALSE(status->geometry().intersects(place->geometry()));
    EXPECT_LT(place->geometry().bottom(), window_->pbScreen->y());

    QTest::keyClick(window_->pbScreen, Qt::Key_Tab);
    const std::string selected = Status();
    ASSERT_TRUE(selected.starts_with("sheet.obx:")) << selected;
    const std::string nothing_saved =
        "nothing saved yet: Save as (Ctrl+Shift+S, Alt+A) chooses the file first";
    QTest::keyClick(window_->pbScreen, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Status(), nothing_saved);
    EXPECT_EQ(status->toolTip().toStdString(), nothing_saved);
    QTest::keyClick(window_->pbScreen, Qt::Key_Right);  // moves the view, says nothing
    EXPECT_EQ(Status(), selected);

    SaveAs(folder_ / "sheet.png");
    EXPECT_TRUE(Status().starts_with("saved sheet.png: the whole drawing as PNG")) << Status();
    QTest::mouseClick(window_->pbScreen, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    EXPECT_TRUE(Status().starts_with("sheet.obx:")) << Status();  // what the click selected
}

}  // namespace
