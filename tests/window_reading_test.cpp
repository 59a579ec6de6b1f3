#include <QDeadlineTimer>
#include <QStringList>
#include <QTest>
#include <filesystem>
#include <string>

#include "app/form/tfrm_main.h"
#include "window_fixture.h"

// Reading a drawing into the window: what the "Done." box says of the reading, and the file
// followed as it changes, however it is saved and wherever its name leads.

namespace {

using WindowReadingTest = WindowFixture;

// The "Done." box lists, one line each below its text, what the reading noticed that changes the
// picture, and where to read more; a drawing that places macros names the library they come
// from, and one with nothing to say gets the plain box.
TEST_F(WindowReadingTest, TheDoneBoxSaysWhatTheReadingNoticed) {
    WriteLibrary("[1] Dot\nRP 95 95 105 105\n");
    const QString library = "placements take their macros from " +
                            QString::fromStdString(window_->library.Path()) + ".";
    window_->OpenChosenFile(Drawing("plain.obx", "LI 0 0 10 10\n"));
    EXPECT_EQ(TestDialogs().boxes.back().text, "Done.");
    EXPECT_EQ(TestDialogs().boxes.back().informative, "");
    window_->OpenChosenFile(Drawing("clean.obx", "LI 0 0 10 10\nMC 20 20 0 0 1\n"));
    EXPECT_EQ(TestDialogs().boxes.back().text, "Done.");
    EXPECT_EQ(TestDialogs().boxes.back().informative, library);

    std::string many;
    for (int i = 0; i < 1001; ++i) {
        many += "LI 0 0 1 1\n";
    }
    const QString path = Drawing("noticed.obx", "MC 20 20 0 0 9\n" + many);
    window_->OpenChosenFile(path);
    EXPECT_EQ(TestDialogs().boxes.back().text, "Done.");
    const QStringList lines = TestDialogs().boxes.back().informative.split('\n');
    EXPECT_EQ(lines, QStringList({
                         library,
                         "reading stopped at the 1000th primitive; line 1002 and everything after "
                         "it were ignored.",
                         "placements name 1 macro the library lacks: 9; they draw nothing.",
                         "ombrix-check " + path + " lists each line these come from.",
                         "F4 goes to each in the window, in a list of every finding.",
                     }));
}

TEST_F(WindowReadingTest, AFileThatChangesIsReadAgainWithoutABox) {
    const QString path = Drawing("live.obx", "LI 0 0 1 1\n");
    window_->OpenChosenFile(path);
    ASSERT_EQ(TestDialogs().boxes.size(), 1u);
    const auto wait_for = [this](int count) {
        return QTest::qWaitFor([this, count] { return window_->drawing.PrimitiveCount() == count; },
                               kPatienceMilliseconds);
    };
    // Edited in place.
    WriteFile("live.obx", "LI 0 0 1 1\nLI 0 0 2 2\n");
    EXPECT_TRUE(wait_for(2));
    // Saved by replacing: a new file renamed over the old one.
    WriteFile("live.new", "LI 0 0 1 1\nLI 0 0 2 2\nLI 0 0 3 3\n");
    std::filesystem::rename(folder_ / "live.new", folder_ / "live.obx");
    EXPECT_TRUE(wait_for(3));
    // Gone for a while: the drawing stays, and the watch goes on.
    const int64_t looked = window_->ChangesLookedAt();
    std::filesystem::remove(folder_ / "live.obx");
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_->ChangesLookedAt() > looked; },
                                kPatienceMilliseconds));
    EXPECT_EQ(window_->drawing.PrimitiveCount(), 3);
    WriteFile("live.obx", "LI 0 0 1 1\n");
    EXPECT_TRUE(wait_for(1));
    EXPECT_EQ(TestDialogs().boxes.size(), 1u);
    // F5 reads it again as Load does, and says so in the top row rather than in a box.
    QTest::keyClick(window_.get(), Qt::Key_F5);
    EXPECT_EQ(TestDialogs().boxes.size(), 1u);
    EXPECT_EQ(window_->StatusText(), "Done.");
}

// A drawing saved without read permission stays as it was, and is read once it may be: a change
// of its mode alone is enough.
TEST_F(WindowReadingTest, ADrawingSavedUnreadableIsReadOnceItMayBe) {
    namespace fs = std::filesystem;
    window_->OpenChosenFile(Drawing("locked.obx", "LI 0 0 1 1\n"));
    ASSERT_EQ(window_->drawing.PrimitiveCount(), 1);
    const AsAnyUser as_any_user;
    WriteFile("locked.new", "LI 0 0 1 1\nLI 0 0 2 2\n");
    fs::permissions(folder_ / "locked.new", fs::perms::none);
    const int64_t looked = window_->ChangesLookedAt();
    fs::rename(folder_ / "locked.new", folder_ / "locked.obx");
    // The save settles and its reading fails.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_->ChangesLookedAt() > looked; },
                                kPatienceMilliseconds));
    EXPECT_EQ(window_->drawing.PrimitiveCount(), 1);
    fs::permissions(folder_ / "locked.obx", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(QTest::qWaitFor([this] { return window_->drawing.PrimitiveCount() == 2; },
                                kPatienceMilliseconds));
}

// The watch follows the drawing wherever its name leads: through a link pointed elsewhere, past
// a moment when the name was a folder, and however busy its neighbours are.
TEST_F(WindowReadingTest, TheWatchFollowsTheDrawingsName) {
    namespace fs = std::filesystem;
    const auto count_becomes = [this](int count) {
        return QTest::qWaitFor([this, count] { return window_->drawing.PrimitiveCount() == count; },
                               kPatienceMilliseconds);
    };
    fs::create_directories(folder_ / "elsewhere");
    WriteFile("one.obx", "LI 0 0 1 1\n");
    WriteFile("elsewhere/two.obx", "LI 0 0 1 1\nLI 0 0 2 2\n");
    fs::create_symlink("one.obx", folder_ / "link.obx");
    window_->OpenChosenFile(QString::fromStdString((folder_ / "link.obx").string()));
    ASSERT_EQ(window_->drawing.PrimitiveCount(), 1);
    // ln -sfn: the link now leads to another file, in another folder, whose edits then show.
    fs::remove(folder_ / "link.obx");
    fs::create_symlink("elsewhere/two.obx", folder_ / "link.obx");
    EXPECT_TRUE(count_becomes(2));
    WriteFile("elsewhere/two.obx", "LI 0 0 1 1\nLI 0 0 2 2\nLI 0 0 3 3\n");
    EXPECT_TRUE(count_becomes(3));

    // The name briefly a folder, then a file saved into place again.
    window_->OpenChosenFile(QString::fromStdString((folder_ / "one.obx").string()));
    ASSERT_EQ(window_->drawing.PrimitiveCount(), 1);
    fs::remove(folder_ / "one.obx");
    fs::create_directory(folder_ / "one.obx");
    const int64_t looked = window_->ChangesLookedAt();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window_->ChangesLookedAt() > looked; },
                                kPatienceMilliseconds));
    EXPECT_EQ(window_->drawing.PrimitiveCount(), 1);
    fs::remove(folder_ / "one.obx");
    WriteFile("one.new", "LI 0 0 1 1\nLI 0 0 2 2\n");
    fs::rename(folder_ / "one.new", folder_ / "one.obx");
    EXPECT_TRUE(count_becomes(2));

    // A neighbour saved every 20 ms, by renaming as editors do, all the while, does not hold
    // the drawing's own change back.
    WriteFile("one.obx", "LI 0 0 1 1\nLI 0 0 2 2\nLI 0 0 3 3\nLI 0 0 4 4\n");
    const QDeadlineTimer patience(kPatienceMilliseconds);
    bool read = false;
    for (int save = 0; !read && !patience.hasExpired(); ++save) {
        WriteFile("neighbour.new", std::to_string(save));
        fs::rename(folder_ / "neighbour.new", folder_ / "neighbour.obx");
        QTest::qWait(20);
        read = window_->drawing.PrimitiveCount() == 4;
    }
    EXPECT_TRUE(read);
}

}  // namespace
