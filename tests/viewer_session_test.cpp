/*
 * Drives a ViewerSession with no widget through opening, reloading, a file changed or removed on
 * disk, selecting, finding and comparing, then checks what it holds and the exact order of its
 * signals. The fixture writes a library, builds the session over the shared host with an action
 * runner that turns thrown exceptions into entries of errors_, and connects a RecordingObserver
 * that renders each signal as one text line. Each test drives the session, then compares Take()
 * with the expected lines, which also clears them. Disk changes are awaited by polling the
 * follower's ChangesLookedAt count, never a fixed sleep.
 */
#include <QTest>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/session/file_follower.h"
#include "app/session/viewer_session.h"
#include "test_support.h"

// The viewer's session without a widget: what it holds after open, reload, a change of the file,
// select, find and compare, and what it told an observer of each.

namespace {

// Every signal of the session, one line a signal, in the order it came.
class RecordingObserver {
  public:
    // Each lambda captures this and appends to told_, so the observer has to stay at one address;
    // the fixture keeps it behind a unique_ptr.
    explicit RecordingObserver(ViewerSession& session) {
        QObject::connect(&session, &ViewerSession::Opening, [this](const std::string& path) {
            // Only the file name is kept, so "/tmp/run/a.obx" becomes "opening a.obx" and the
            // expected lines do not depend on the temporary folder.
            told_.push_back("opening " + std::filesystem::path(path).filename().string());
        });
        QObject::connect(&session, &ViewerSession::DrawingRead,
                         [this] { told_.push_back("read"); });
        QObject::connect(&session, &ViewerSession::FileFollowed, [this](const QString& name) {
            told_.push_back("followed " +
                            std::filesystem::path(name.toStdString()).filename().string());
        });
        QObject::connect(&session, &ViewerSession::FileReadAgain,
                         [this] { told_.push_back("read again"); });
        QObject::connect(&session, &ViewerSession::ViewChanged,
                         [this] { told_.push_back("view"); });
        QObject::connect(&session, &ViewerSession::PictureChanged,
                         [this] { told_.push_back("picture"); });
        QObject::connect(&session, &ViewerSession::StateChanged,
                         [this] { told_.push_back("state"); });
        QObject::connect(&session, &ViewerSession::Searched,
                         [this](const QString& query, bool matched) {
                             // For example, Find("HELLO") with one hit records "searched HELLO
                             // matched".
                             told_.push_back("searched " + query.toStdString() +
                                             (matched ? " matched" : " unmatched"));
                         });
        // An empty text still records "said " with a trailing space, which the expected sequences
        // rely on.
        QObject::connect(&session, &ViewerSession::Said,
                         [this](const std::string& text) { told_.push_back("said " + text); });
    }

    // What it was told since the last call, and forgets it.
    std::vector<std::string> Take() { return std::exchange(told_, {}); }
    // Unlike Take, this leaves the lines in place, so it can be polled repeatedly inside qWaitFor.
    bool Holds(const std::string& line) const {
        return std::find(told_.begin(), told_.end(), line) != told_.end();
    }

  private:
    std::vector<std::string> told_;
};

class ViewerSessionTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The library is written first because the session is given its path as it is built.
        WriteLibrary("[1] Box\nLI 0 0 10 10\n");
        // The third argument runs each action the session hands it and catches std::exception into
        // errors_, so a failure shows up later as a non-empty errors_ instead of escaping the
        // event loop.
        session_ = std::make_unique<ViewerSession>(
            *host_, (folder_ / "standard.mcr").string(),
            [this](const std::function<void()>& action) {
                try {
                    action();
                } catch (const std::exception& error) {
                    errors_.push_back(error.what());
                }
            },
            nullptr);
        // This runs before the observer exists, so anything the resize signals is never recorded.
        session_->Area().SetArea(400, 300);
        observer_ = std::make_unique<RecordingObserver>(*session_);
    }

    // Waits for the file's watch to look at a change: never a fixed time.
    bool WaitForLook(int64_t looked) {
        // qWaitFor returns false on timeout, which the callers pass to ASSERT_TRUE.
        return QTest::qWaitFor([&] { return session_->Follower().ChangesLookedAt() > looked; },
                               kPatienceMilliseconds);
    }

    std::unique_ptr<ViewerSession> session_;
    std::unique_ptr<RecordingObserver> observer_;
    std::vector<std::string> errors_;
};

// Line 1 a line, line 2 a text, line 3 another line.
constexpr const char* kDrawing = "LI 0 0 100 100\nTE 50 50 hello\nLI 200 200 300 300\n";

TEST_F(ViewerSessionTest, OpeningTellsTheDrawingReadAndFollowedAndAFailureChangesNothing) {
    const std::string path = WriteFile("a.obx", kDrawing).string();
    // The expected order is: read, state, an empty "said", followed, then a second state once the
    // file is followed.
    ASSERT_TRUE(session_->Open(path, LoadConfirmation::Boxes));
    EXPECT_EQ(observer_->Take(), (std::vector<std::string>{"opening a.obx", "read", "state",
                                                           "said ", "followed a.obx", "state"}));
    EXPECT_EQ(session_->File(), path);
    EXPECT_EQ(session_->Source().file, path);
    EXPECT_EQ(session_->CurrentDrawing().PrimitiveCount(), 3);
    EXPECT_FALSE(session_->Comparing());

    // A file that cannot be read leaves the drawing and the file followed as they were.
    std::string why;
    EXPECT_FALSE(
        session_->Open((folder_ / "missing.obx").string(), LoadConfirmation::DoneBox, &why));
    EXPECT_FALSE(why.empty());
    std::vector<std::string> told = observer_->Take();
    EXPECT_EQ(told.front(), "opening missing.obx");
    EXPECT_TRUE(std::none_of(told.begin(), told.end(), [](const std::string& line) {
        return line == "read" || line.starts_with("followed");
    }));
    EXPECT_EQ(session_->File(), path);
    EXPECT_EQ(session_->CurrentDrawing().PrimitiveCount(), 3);

    // Reload reads the file followed again, as Load does.
    WriteFile("a.obx", "LI 0 0 1 1\n");
    // The file was rewritten with one line, so a count of 1 after Reload shows it read the disk
    // again rather than reusing the earlier reading.
    session_->Reload();
    told = observer_->Take();
    EXPECT_NE(std::find(told.begin(), told.end(), "read"), told.end());
    EXPECT_NE(std::find(told.begin(), told.end(), "followed a.obx"), told.end());
    EXPECT_EQ(session_->CurrentDrawing().PrimitiveCount(), 1);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(ViewerSessionTest, AChangedFileIsReadAgainAndDropsTheSelectionOfTheReadingBefore) {
    const std::string path = WriteFile("live.obx", kDrawing).string();
    ASSERT_TRUE(session_->Open(path, LoadConfirmation::Silent));
    session_->SelectLine(3);
    ASSERT_TRUE(session_->Inspected().HasSelection());
    observer_->Take();

    // Baseline for the watch counter, which must have grown by the time "read again" arrives.
    const int64_t looked = session_->Follower().ChangesLookedAt();
    WriteFile("live.obx", "LI 0 0 1 1\nLI 0 0 2 2\n");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return observer_->Holds("read again"); }, kPatienceMilliseconds));
    EXPECT_GT(session_->Follower().ChangesLookedAt(), looked);
    EXPECT_EQ(session_->CurrentDrawing().PrimitiveCount(), 2);
    EXPECT_FALSE(session_->Inspected().HasSelection());
    // Read silently, not as a new file: the selection's words go, and nothing is followed anew.
    const std::vector<std::string> told = observer_->Take();
    // There is no "opening" and no "followed": a reread only emits read, an empty said that clears
    // the selection's words, state, then read again.
    EXPECT_EQ(told, (std::vector<std::string>{"read", "said ", "state", "read again"}));

    // Gone for a while: looked at, the drawing stays and nothing is told of a reading.
    const int64_t before_removal = session_->Follower().ChangesLookedAt();
    // Removing the file must count as a look without a reading, so the two-primitive drawing
    // stays.
    std::filesystem::remove(folder_ / "live.obx");
    ASSERT_TRUE(WaitForLook(before_removal));
    EXPECT_EQ(session_->CurrentDrawing().PrimitiveCount(), 2);
    EXPECT_FALSE(observer_->Holds("read again"));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(ViewerSessionTest, SelectingAndFindingSayWhatTheyFoundAndMoveTheView) {
    ASSERT_TRUE(session_->Open(WriteFile("s.obx", kDrawing).string(), LoadConfirmation::Silent));
    observer_->Take();

    session_->SelectLine(3);
    std::vector<std::string> told = observer_->Take();
    ASSERT_EQ(told.size(), 3u);
    // rfind with position 0 only matches at the start, so this checks the line begins with "said
    // s.obx:3".
    EXPECT_EQ(told[0].rfind("said s.obx:3", 0), 0u) << told[0];
    EXPECT_EQ(told[1], "state");
    EXPECT_EQ(told[2], "view");
    EXPECT_TRUE(session_->Inspected().HasSelection());

    // A line that draws nothing is said, and neither the selection nor the view changes.
    const View before = session_->CurrentView();
    session_->SelectLine(9);
    EXPECT_EQ(observer_->Take(), (std::vector<std::string>{"said s.obx:9 draws nothing"}));
    EXPECT_EQ(session_->CurrentView().ScrollX, before.ScrollX);
    EXPECT_TRUE(session_->Inspected().HasSelection());

    EXPECT_EQ(session_->Find(QStringLiteral("HELLO")), 1u);
    told = observer_->Take();
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.front(), "searched HELLO matched");
    EXPECT_EQ(told.back(), "view");
    EXPECT_TRUE(session_->Inspected().HasMatches());

    EXPECT_EQ(session_->Find(QStringLiteral("absent")), 0u);
    EXPECT_EQ(observer_->Take(), (std::vector<std::string>{"searched absent unmatched",
                                                           "said no match", "state", "picture"}));
    EXPECT_FALSE(session_->Inspected().HasSelection());

    session_->EndFind();
    EXPECT_FALSE(session_->Inspected().HasMatches());
}

TEST_F(ViewerSessionTest, ComparingReviewsTheChangesUntilADrawingIsOpened) {
    const std::string old_path = WriteFile("old.obx", "LI 0 0 100 100\n").string();
    const std::string new_path =
        WriteFile("new.obx", "LI 0 0 100 100\nLI 200 200 300 300\n").string();
    ASSERT_TRUE(session_->Open(old_path, LoadConfirmation::Silent));
    observer_->Take();

    // An OLD that cannot be read leaves the session viewing its drawing.
    EXPECT_FALSE(session_->OpenComparison((folder_ / "gone.obx").string(), new_path));
    EXPECT_FALSE(session_->Comparing());
    EXPECT_EQ(session_->Review(), nullptr);
    EXPECT_EQ(session_->File(), old_path);
    EXPECT_EQ(observer_->Take(), (std::vector<std::string>{"state"}));

    ASSERT_TRUE(session_->OpenComparison(old_path, new_path));
    EXPECT_TRUE(session_->Comparing());
    ASSERT_NE(session_->Review(), nullptr);
    // NEW adds one line to OLD, so the review lists one changed line.
    EXPECT_EQ(session_->Review()->ListLines().size(), 1u);
    EXPECT_EQ(session_->File(), new_path);
    // The caption names OLD first, then NEW, by their full paths.
    EXPECT_EQ(host_->Caption(), "Ombrix: compare " + old_path + " with " + new_path);
    std::vector<std::string> told = observer_->Take();
    EXPECT_EQ(told.front(), "read");
    EXPECT_NE(std::find(told.begin(), told.end(), "followed new.obx"), told.end());
    EXPECT_EQ(told.back(), "said " + ComparisonReview::Legend());

    // GoToChange(1) leaves Current() at 0, so the argument counts from 1 while the index counts
    // from 0; only the first two of the three lines are checked.
    session_->GoToChange(1);
    told = observer_->Take();
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[0], "view");
    EXPECT_EQ(told[1], "state");
    EXPECT_EQ(session_->Review()->Current(), 0);

    // Opening a drawing ends the comparison.
    ASSERT_TRUE(session_->Open(old_path, LoadConfirmation::Silent));
    EXPECT_FALSE(session_->Comparing());
    EXPECT_EQ(session_->Review(), nullptr);
    EXPECT_TRUE(errors_.empty());
}

}  // namespace
