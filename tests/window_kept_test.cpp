#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "app/form/paint_box.h"
#include "app/form/tfrm_main.h"
#include "app/form/zoom_box.h"
#include "app/session/file_follower.h"
#include "app/session/folder_neighbours.h"
#include "app/side_windows/recent_files.h"
#include "window_fixture.h"

// What the viewer keeps between runs: the recent drawings with the view each was left at and the
// window's size, read as anything another program or a hand may have left there; and the folder's
// drawings stepped through in one order that reaches each.

namespace {

class KeptTest : public WindowFixture {
  protected:
    void BeforeWindow() override { Settings().clear(); }
    void AfterWindow() override { Settings().clear(); }
    static QSettings& Settings() {
        static QSettings settings(QSettings::NativeFormat, QSettings::UserScope,
                                  QStringLiteral("ombrix"), QStringLiteral("ombrix"));
        return settings;
    }
    RecentFiles& Recent() { return *window_->findChild<RecentFiles*>(); }
    // The rows of the recent drawings' menu, as it pops up.
    QMenu* RecentMenu() {
        Recent().PopUp(window_->mapToGlobal(QPoint(8, 8)));
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
};

// A kept list in any shape: one name as text or bytes (which Qt would take apart into its
// characters), a list of either with what is no name among them, an earlier version's form,
// ten thousand names. Read, it holds the names alone, at most ten; written back after the next
// opening, it holds them as they were, the new one first.
TEST_F(KeptTest, ARecentListOfAnyShapeIsReadWholeAndBounded) {
    const std::string a = WriteFile("a.obx", "LI 0 0 1 1\n").string();
    const std::string b = WriteFile("b \xff.obx", "LI 0 0 1 1\n").string();
    QVariantList many;
    std::vector<std::string> first_ten;
    for (int i = 0; i < 10000; ++i) {
        const std::string name = "/far/" + std::to_string(i) + ".obx";
        many.append(QByteArray::fromStdString(name));
        if (i < 10) {
            first_ten.push_back(name);
        }
    }
    const struct {
        const char* shape;
        QString key;
        QVariant kept;
        std::vector<std::string> read;
    } cases[] = {
        {"one name as text", "recent/names", QString::fromStdString(a), {a}},
        {"one name as bytes", "recent/names", QByteArray::fromStdString(b), {b}},
        {"a list of text and bytes",
         "recent/names",
         QVariantList{QString::fromStdString(a), QByteArray::fromStdString(b)},
         {a, b}},
        {"no names among names",
         "recent/names",
         QVariantList{42, QString(), QByteArray("x\0y", 3), QVariantList{QString("/n.obx")},
                      QString::fromStdString(a), QString::fromStdString(a), QByteArray(5000, 'z')},
         {a}},
        {"a list of text",
         "recent/names",
         QStringList{QString::fromStdString(a), "/c.obx"},
         {a, "/c.obx"}},
        {"a size", "recent/names", QSize(3, 4), {}},
        {"an earlier version's list",
         "recent/files",
         QStringList{QString::fromStdString(a), "/c.obx"},
         {a, "/c.obx"}},
        {"an earlier version's one name", "recent/files", QString::fromStdString(a), {a}},
        {"ten thousand names", "recent/names", many, first_ten},
    };
    const std::string opened = WriteFile("opened.obx", "LI 0 0 1 1\n").string();
    for (const auto& c : cases) {
        Settings().clear();
        Settings().setValue(c.key, c.kept);
        EXPECT_EQ(Recent().Files(), c.read) << c.shape;
        window_->OpenFile(opened);
        std::vector<std::string> written{opened};
        for (const std::string& name : c.read) {
            if (written.size() < RecentFiles::kKept && name != opened) {
                written.push_back(name);
            }
        }
        EXPECT_EQ(Recent().Files(), written) << c.shape;
        const QVariantList kept = Settings().value("recent/names").toList();
        ASSERT_EQ(kept.size(), static_cast<qsizetype>(written.size())) << c.shape;
        for (qsizetype i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(kept[i].typeId(), QMetaType::QByteArray) << c.shape;
            EXPECT_EQ(kept[i].toByteArray().toStdString(), written[static_cast<std::size_t>(i)]);
        }
        EXPECT_FALSE(Settings().contains("recent/files")) << c.shape;
        QMenu* menu = RecentMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->actions().size(), static_cast<qsizetype>(written.size())) << c.shape;
        menu->close();
    }
}

// A name is shown in the recent drawings' menu as it is: a '&' in it is no access key.
TEST_F(KeptTest, ARecentNameShowsItsAmpersands) {
    const std::string names[] = {WriteFile("R&D.obx", "LI 0 0 1 1\n").string(),
                                 WriteFile("a&&b&.obx", "LI 0 0 1 1\n").string()};
    Settings().setValue("recent/names", QVariantList{QByteArray::fromStdString(names[0]),
                                                     QByteArray::fromStdString(names[1])});
    QMenu* menu = RecentMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(menu->actions()[i]->iconText().toStdString(), names[i]);
    }
    menu->close();
}

// A recent drawing that cannot be opened changes nothing, not the view either; a question names
// it and why, and OK drops it from the list, Cancel keeps it.
TEST_F(KeptTest, ARecentDrawingThatCannotBeOpenedChangesNothing) {
    const std::string shown = WriteFile("shown.obx", "LI 0 0 10 10\n").string();
    const std::string gone = WriteFile("gone.obx", "LI 0 0 1 1\n").string();
    const std::string folder = (folder_ / "a folder.obx").string();
    std::filesystem::create_directory(folder);
    const struct {
        std::string file;
        int answer;
        const char* why;
    } cases[] = {
        {gone, kAnswerCancel, "No such file or directory"},
        {gone, kAnswerOk, "No such file or directory"},
        {folder, kAnswerOk, "it is a folder, not a file"},
    };
    for (const auto& c : cases) {
        Settings().setValue("recent/names", QVariantList{QByteArray::fromStdString(c.file)});
        // The file left with a view of its own, as it is kept.
        window_->view.Zoom = 3.0f;
        window_->OpenFile(c.file == folder ? shown : c.file);
        std::filesystem::remove(gone);
        window_->OpenFile(shown);
        window_->view.Zoom = 2.0f;
        window_->view.ScrollX = 17;
        const View before = window_->view;
        const std::string caption = window_->Caption();
        TestDialogs().Reset();
        TestDialogs().answer = c.answer;
        QMenu* menu = RecentMenu();
        ASSERT_NE(menu, nullptr);
        const QList<QAction*> rows = menu->actions();
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const QAction* action) {
            return QFile::encodeName(action->text()).toStdString() == c.file;
        });
        ASSERT_NE(row, rows.end()) << c.file;
        (*row)->trigger();
        menu->close();
        ASSERT_EQ(TestDialogs().boxes.size(), 1u) << c.file;
        EXPECT_EQ(TestDialogs().boxes[0].text.toStdString(),
                  c.file + " cannot be opened: " + c.why + ".");
        EXPECT_EQ(TestDialogs().boxes[0].flags, kMessageBoxOkCancel);
        EXPECT_EQ(window_->view.Zoom, before.Zoom) << c.file;
        EXPECT_EQ(window_->view.ScrollX, before.ScrollX) << c.file;
        EXPECT_EQ(window_->Caption(), caption);
        EXPECT_EQ(window_->findChild<FileFollower*>()->Bytes(), shown);
        const std::vector<std::string> files = Recent().Files();
        EXPECT_EQ(std::count(files.begin(), files.end(), c.file), c.answer == kAnswerOk ? 0 : 1)
            << c.file;
        WriteFile("gone.obx", "LI 0 0 1 1\n");
    }
}

// The kept size is the window's within the screen's room, and never smaller than its controls
// need; what is no size leaves the window as it is.
TEST_F(KeptTest, TheKeptSizeIsBoundedByTheScreen) {
    const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
    const QSize smallest(RecentFiles::kSmallestWidth, RecentFiles::kSmallestHeight);
    const QSize start = window_->size();
    const struct {
        QVariant kept;
        QSize size;
    } cases[] = {
        {QSize(20000, 20000), room},
        {QSize(INT_MAX, INT_MAX), room},
        {QSize(1, 1), smallest.boundedTo(room)},
        {QSize(1, 20000), QSize(smallest.width(), room.height())},
        {QSize(450, 300), QSize(450, 300).expandedTo(smallest).boundedTo(room)},
        {QSize(0, 0), start},
        {QSize(-5, -5), start},
        {QString("20000x20000"), start},
        {QRect(0, 0, 20000, 20000), start},
    };
    for (const auto& c : cases) {
        window_->resize(start);
        Settings().setValue("window/size", c.kept);
        Recent().RestoreSize();
        EXPECT_EQ(window_->size(), c.size) << c.kept.toString().toStdString();
    }
}

// The folder's order is one total order, whatever the names: ASCII digits by their value,
// digits of other scripts and anything else as characters, the bytes last. Stepping with N from
// the first drawing reaches every drawing once, and P from the last the same way back.
TEST_F(KeptTest, TheFolderOrderIsTotalAndNReachesEveryDrawing) {
    const struct {
        const char* before;
        const char* after;
    } pairs[] = {
        {"b2.obx", "b10.obx"},
        {"b02.obx", "b2.obx"},  // the same number: the bytes decide
        {"B2.obx", "b2.obx"},
        {"a.obx", "a1.obx"},
        {"a9.obx", "a\xef\xbc\x91.obx"},  // a fullwidth 1 is no ASCII digit
        {"az.obx", "a\xd9\xa3.obx"},      // nor an Arabic-Indic 3
        {"a\xd9\xa3.obx", "a\xef\xbc\x91.obx"},
        {"x.obx", "x\xff.obx"},
        {"n99999999999999999999.obx", "n100000000000000000000.obx"},
    };
    for (const auto& p : pairs) {
        EXPECT_TRUE(DrawingNameBefore(p.before, p.after)) << p.before << " " << p.after;
        EXPECT_FALSE(DrawingNameBefore(p.after, p.before)) << p.before << " " << p.after;
    }

    const char* const pieces[] = {"a",
                                  "A",
                                  "b",
                                  "z",
                                  "0",
                                  "00",
                                  "1",
                                  "2",
                                  "9",
                                  "10",
                                  "007",
                                  "\xef\xbc\x91",
                                  "\xef\xbc\x92",
                                  "\xd9\xa3",
                                  "\xc3\xa9",
                                  "\xc3\x89",
                                  "\xff",
                                  "_",
                                  "-",
                                  ".",
                                  " "};
    std::mt19937 random(39);
    std::set<std::string> names;
    while (names.size() < 300) {
        std::string name;
        for (std::size_t count = 1 + random() % 4; count > 0; --count) {
            name += pieces[random() % std::size(pieces)];
        }
        if (name.front() != '.') {
            names.insert(name + ".obx");
        }
    }
    const std::vector<std::string> all(names.begin(), names.end());
    const std::vector<std::string> some(all.begin(), all.begin() + 60);
    for (const std::string& a : some) {
        EXPECT_FALSE(DrawingNameBefore(a, a)) << a;
        for (const std::string& b : some) {
            if (a != b) {
                EXPECT_NE(DrawingNameBefore(a, b), DrawingNameBefore(b, a)) << a << " " << b;
            }
            for (const std::string& c : some) {
                if (DrawingNameBefore(a, b) && DrawingNameBefore(b, c)) {
                    EXPECT_TRUE(DrawingNameBefore(a, c)) << a << " " << b << " " << c;
                }
            }
        }
    }
    for (const std::string& name : all) {
        WriteFile(name, "LI 0 0 1 1\n");
    }
    std::vector<std::string> sorted = all;
    std::sort(sorted.begin(), sorted.end(), DrawingNameBefore);
    FolderDrawings folder(nullptr);
    for (const int step : {1, -1}) {
        std::string at = (folder_ / (step > 0 ? sorted.front() : sorted.back())).string();
        std::multiset<std::string> reached{std::filesystem::path(at).filename().string()};
        std::string why;
        for (std::string next; !(next = folder.Neighbour(at, step, why)).empty(); at = next) {
            reached.insert(std::filesystem::path(next).filename().string());
            ASSERT_LE(reached.size(), all.size());
        }
        EXPECT_EQ(reached, std::multiset<std::string>(all.begin(), all.end()));
    }
    EXPECT_EQ(folder.Listings(), 1);
}

// The folder is listed once; a file that comes or goes lists it again at the next step, a
// drawing written in place does not.
TEST_F(KeptTest, TheFolderIsListedAgainOnlyWhenItsFilesComeOrGo) {
    for (const char* name : {"a.obx", "b.obx", "c.obx"}) {
        WriteFile(name, "LI 0 0 1 1\n");
    }
    FolderDrawings folder(nullptr);
    const auto step = [&](const char* from, int by) {
        std::string why;
        const std::string next = folder.Neighbour((folder_ / from).string(), by, why);
        return next.empty() ? why : std::filesystem::path(next).filename().string();
    };
    EXPECT_EQ(step("a.obx", 1), "b.obx");
    EXPECT_EQ(step("b.obx", 1), "c.obx");
    EXPECT_EQ(step("c.obx", -1), "b.obx");
    WriteFile("b.obx", "LI 0 0 2 2\n");
    EXPECT_EQ(step("b.obx", -1), "a.obx");
    EXPECT_EQ(folder.Listings(), 1);
    WriteFile("b5.obx", "LI 0 0 1 1\n");
    EXPECT_EQ(step("c.obx", -1), "b5.obx");
    EXPECT_EQ(folder.Listings(), 2);
    std::filesystem::remove(folder_ / "b5.obx");
    EXPECT_EQ(step("c.obx", -1), "b.obx");
    std::filesystem::rename(folder_ / "c.obx", folder_ / "d.obx");
    EXPECT_EQ(step("b.obx", 1), "d.obx");
    EXPECT_EQ(step("d.obx", 1), "d.obx is the last drawing of its folder");
    EXPECT_EQ(folder.Listings(), 4);
}

// The last ten drawings opened are in a menu (Ctrl+R, and a row of the context menu); one opened
// from it comes back at the view it was left at; the window's size is kept when it closes.
TEST_F(KeptTest, RecentDrawingsAndTheWindowsSizeAreRemembered) {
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
    EXPECT_EQ(window_->txtZoom->text().toStdString(), ZoomText(left.Zoom, '.'));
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
