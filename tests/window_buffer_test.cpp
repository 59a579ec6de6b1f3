#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QLocalSocket>
#include <QMouseEvent>
#include <QProcess>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/editing/buffer_channels.h"
#include "app/editing/editor_channel.h"
#include "app/editing/forward_search.h"
#include "app/form/paint_box.h"
#include "app/form/tfrm_main.h"
#include "app/side_windows/findings_window.h"
#include "app/side_windows/library_window.h"
#include "window_fixture.h"
#include "window_socket.h"

// The window follows an editor's buffer over the window's socket: the unsaved text is drawn as
// it comes, the cursor's line selected, and the file drawn again when the buffer is saved or the
// editor goes. The way back: a double click asks the editor that has the file open to show the
// line, and starts no other.

namespace {

constexpr const char* kFileText = "LI 10 10 200 150\nRV 300 200 400 260\n";
constexpr const char* kBufferText = "LI 10 10 200 150\nRV 50 200 150 260\nLI 0 100 400 100\n";

class WindowBufferTest : public WindowFixture {
  protected:
    WindowBufferTest() { start_.forward_search = true; }

    std::string Folder() const {
        return QFile::encodeName(runtime_folder_.path() + "/ombrix").toStdString();
    }
    // A language server session's channel to the window that shows file, its hello answered.
    std::unique_ptr<QLocalSocket> OpenChannel(const std::string& file) {
        auto channel = std::make_unique<QLocalSocket>();
        channel->connectToServer(ForwardSocketName(Folder(), RealPath(file)));
        EXPECT_TRUE(channel->waitForConnected(5000));
        Write(*channel, EncodeBufferHello(file));
        EXPECT_EQ(AnswerOn(*channel, 5000), "taken\n");
        return channel;
    }
    static void Write(QLocalSocket& channel, const std::string& bytes) {
        channel.write(bytes.data(), static_cast<qint64>(bytes.size()));
        channel.flush();
    }
    // Waits until the window's drawing has this many primitives.
    bool DrawsPrimitives(int32_t count) {
        return QTest::qWaitFor([&] { return window_->drawing.PrimitiveCount() == count; },
                               kPatienceMilliseconds);
    }
    // What ombrix-render draws of this text at the window's view and size.
    QImage Rendered(const std::string& text) {
        const std::string drawing = WriteFile("rendered.obx", text).string();
        const std::string png = (folder_ / "rendered.png").string();
        const QImage& shown = window_->ScreenImage();
        QProcess tool;
        tool.start(OMBRIX_RENDER_TOOL,
                   {QString::fromStdString(drawing), "-o", QString::fromStdString(png), "--size",
                    QStringLiteral("%1x%2").arg(shown.width()).arg(shown.height()), "--scale",
                    QString::number(static_cast<double>(window_->view.Zoom), 'g', 9), "--scroll",
                    QStringLiteral("%1,%2").arg(window_->view.ScrollX).arg(window_->view.ScrollY),
                    "--library", QString::fromStdString((folder_ / "standard.mcr").string())});
        EXPECT_TRUE(tool.waitForFinished(kPatienceMilliseconds));
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        return QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
    }
    // Sends the bytes on a channel to the window that shows file and reads until the window
    // closes it: all it answered. Plain POSIX: an answer and the close that follows at once are
    // both read.
    std::string Exchange(const std::string& file, const std::string& bytes) const {
        const int channel = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string name =
            QFile::encodeName(ForwardSocketName(Folder(), RealPath(file))).toStdString();
        std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
        if (::connect(channel, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            ::write(channel, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            ::close(channel);
            return "unreachable";
        }
        std::string heard;
        const bool closed = QTest::qWaitFor(
            [&] {
                char read[256];
                const ssize_t got = ::read(channel, read, sizeof read);
                heard.append(read, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
                return got == 0;
            },
            kPatienceMilliseconds);
        ::close(channel);
        return closed ? heard : heard + " (left open)";
    }
    QImage Shown() { return window_->ScreenImage().convertToFormat(QImage::Format_RGB32); }
    int32_t SelectedLine() {
        const LocatedFigure* chosen = window_->Session().Inspected().Chosen(window_->Figures());
        return chosen == nullptr ? 0 : chosen->line;
    }
};

// Text after text is drawn from the buffer as the file would be, the caption saying it is
// unsaved, the view and the selected line kept; a change on disk waits; "saved" and the channel's
// end each bring back the file, pixels and caption.
TEST_F(WindowBufferTest, TheUnsavedBufferIsDrawnUntilSavedOrClosed) {
    WriteLibrary("[1]\nRP 0 0 10 10\n");
    const std::string path = WriteFile("live.obx", kFileText).string();
    window_->OpenFile(path);
    const std::string file_caption = window_->Caption();
    auto channel = OpenChannel(path);

    // The editor's text as it was opened is the file's: no mark.
    Write(*channel, EncodeBufferText(1, kFileText) + EncodeBufferSelect(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return SelectedLine() == 1; }, kPatienceMilliseconds));
    EXPECT_EQ(window_->Caption(), file_caption);
    Write(*channel, EncodeBufferSelect(40));
    ASSERT_TRUE(QTest::qWaitFor([&] { return SelectedLine() == 0; }, kPatienceMilliseconds));
    const View view = window_->view;
    Write(*channel, EncodeBufferText(2, kBufferText));
    ASSERT_TRUE(DrawsPrimitives(3));
    EXPECT_EQ(window_->Caption(), file_caption + kUnsavedMark);
    EXPECT_EQ(window_->view.Zoom, view.Zoom);
    EXPECT_EQ(window_->view.ScrollX, view.ScrollX);
    EXPECT_EQ(window_->view.ScrollY, view.ScrollY);
    EXPECT_TRUE(Shown() == Rendered(kBufferText));

    // The cursor's line is selected; a line that draws nothing clears it without a word.
    Write(*channel, EncodeBufferSelect(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return SelectedLine() == 2; }, kPatienceMilliseconds));
    EXPECT_EQ(window_->StatusText().toStdString(), "live.obx:2: RV 50 200 150 260");
    const View selected_view = window_->view;
    // Typing on: the line selected stays selected, the view where it was.
    Write(*channel, EncodeBufferText(3, std::string(kBufferText) + "LI 0 0 5 5\n"));
    ASSERT_TRUE(DrawsPrimitives(4));
    EXPECT_EQ(SelectedLine(), 2);
    EXPECT_EQ(window_->view.ScrollX, selected_view.ScrollX);
    EXPECT_EQ(window_->view.ScrollY, selected_view.ScrollY);
    Write(*channel, EncodeBufferSelect(40));
    ASSERT_TRUE(QTest::qWaitFor([&] { return SelectedLine() == 0; }, kPatienceMilliseconds));
    EXPECT_EQ(window_->StatusText(), "");

    // A save by another program while the buffer is shown does not replace the buffer.
    const int64_t looked_at = window_->ChangesLookedAt();
    WriteFile("live.obx", "LI 10 10 200 150\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return window_->ChangesLookedAt() > looked_at; },
                                kPatienceMilliseconds));
    EXPECT_EQ(window_->drawing.PrimitiveCount(), 4);

    Write(*channel, EncodeBufferSaved());
    ASSERT_TRUE(DrawsPrimitives(1));
    EXPECT_EQ(window_->Caption(), file_caption);
    EXPECT_TRUE(Shown() == Rendered("LI 10 10 200 150\n"));

    WriteFile("live.obx", kFileText);
    ASSERT_TRUE(DrawsPrimitives(2));
    Write(*channel, EncodeBufferText(4, kBufferText));
    ASSERT_TRUE(DrawsPrimitives(3));
    EXPECT_EQ(window_->Caption(), file_caption + kUnsavedMark);
    channel->disconnectFromServer();
    ASSERT_TRUE(DrawsPrimitives(2));
    EXPECT_EQ(window_->Caption(), file_caption);
    EXPECT_TRUE(Shown() == Rendered(kFileText));
}

// Opening another drawing ends the channels of the one before: their text is not drawn over it.
TEST_F(WindowBufferTest, AnotherDrawingOpenedEndsTheChannel) {
    const std::string path = WriteFile("live.obx", kFileText).string();
    const std::string other = WriteFile("other.obx", "LI 0 0 9 9\n").string();
    window_->OpenFile(path);
    auto channel = OpenChannel(path);
    Write(*channel, EncodeBufferText(1, kBufferText));
    ASSERT_TRUE(DrawsPrimitives(3));
    window_->OpenFile(other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return channel->state() == QLocalSocket::UnconnectedState; },
                                kPatienceMilliseconds));
    EXPECT_EQ(window_->drawing.PrimitiveCount(), 1);
    EXPECT_EQ(window_->Caption().find(kUnsavedMark), std::string::npos);
}

// A channel at fault is refused or ended, said in the top row, and the file is drawn again.
TEST_F(WindowBufferTest, AFaultOnTheChannelIsSaidAndTheFileDrawn) {
    const std::string path = WriteFile("live.obx", kFileText).string();
    const std::string other = WriteFile("other.obx", "LI 0 0 9 9\n").string();
    window_->OpenFile(path);
    const std::string file_caption = window_->Caption();
    const struct {
        const char* name;
        std::string hello;
        std::string after;  // once taken: a text drawn, then the fault
        std::string answer;
        std::string said;
    } cases[] = {
        {"a text longer than the longest drawing", EncodeBufferHello(path),
         EncodeBufferText(1, kBufferText) + "text 2 " + std::to_string(kMaxBufferBytes + 1) + "\n",
         "taken\n",
         "the editor's text no longer reaches the window: a text longer than the longest "
         "drawing"},
        {"an unknown message", EncodeBufferHello(path),
         EncodeBufferText(1, kBufferText) + "scroll 3\n", "taken\n",
         "the editor's text no longer reaches the window: a message in a form this viewer does "
         "not read"},
        {"a hello that names no file", "ombrix-buffer 1 zz\n", "",
         "refused a channel that names no file by its whole path\n",
         "refused on the window's socket: a channel that names no file by its whole path"},
        {"another file", EncodeBufferHello(other), "",
         "refused a channel names a file this window does not show\n",
         "refused on the window's socket: a channel names a file this window does not show"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Exchange(path, c.hello + c.after), c.answer);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window_->StatusText().toStdString() == c.said; },
                                    kPatienceMilliseconds))
            << window_->StatusText().toStdString();
        EXPECT_EQ(window_->drawing.PrimitiveCount(), 2);
        EXPECT_EQ(window_->Caption(), file_caption);
    }
    // So many editors' buffers at once are taken, and one more is refused.
    std::vector<std::unique_ptr<QLocalSocket>> open;
    for (std::size_t i = 0; i < BufferChannels::kMaxChannels; ++i) {
        open.push_back(OpenChannel(path));
    }
    EXPECT_EQ(Exchange(path, EncodeBufferHello(path)),
              "refused the window has 8 editors' buffers open already\n");
}

// An editor's session listening for the file: it records one request and answers "taken".
class FakeEditor {
  public:
    explicit FakeEditor(const std::string& socket_name, std::string answer = "taken\n")
        : answer_(std::move(answer)) {
        listening_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, socket_name.c_str(), socket_name.size() + 1);
        bound_ =
            ::bind(listening_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(listening_, 4) == 0;
        path_ = socket_name;
        thread_ = std::thread([this] {
            const int connection = ::accept(listening_, nullptr, nullptr);
            if (connection < 0) {
                return;
            }
            char bytes[512];
            while (!ShowLineComplete(request_)) {
                const ssize_t got = ::read(connection, bytes, sizeof bytes);
                if (got <= 0) {
                    break;
                }
                request_.append(bytes, static_cast<std::size_t>(got));
            }
            static_cast<void>(::write(connection, answer_.data(), answer_.size()));
            ::close(connection);
            done_ = true;
        });
    }
    ~FakeEditor() {
        ::shutdown(listening_, SHUT_RDWR);
        if (thread_.joinable()) {
            thread_.join();
        }
        ::close(listening_);
        std::filesystem::remove(path_);
    }
    bool Bound() const { return bound_; }
    // The request received, once the thread is done with it.
    std::string Request() {
        static_cast<void>(QTest::qWaitFor([this] { return done_.load(); }, kPatienceMilliseconds));
        if (done_ && thread_.joinable()) {
            thread_.join();
        }
        return done_ ? request_ : std::string();
    }

  private:
    int listening_ = -1;
    bool bound_ = false;
    std::string path_;
    std::string answer_;
    std::string request_;
    std::atomic<bool> done_ = false;
    std::thread thread_;
};

// A double click on a placement asks the editor that has the drawing open to show its line and
// column (here the placement read from the second piece of a long line), and starts no editor of
// its own; with no editor listening, it starts OMBRIX_EDITOR.
TEST_F(WindowBufferTest, ADoubleClickShowsTheLineInTheRunningEditor) {
    WriteLibrary("[1]\nRP 95 95 105 105\n");
    const std::string path =
        WriteFile("back.obx", "LI 0 10 50 10\n;" + std::string(1022, 'x') + "MC 20 30 0 0 1\n")
            .string();
    window_->OpenFile(path);
    const std::filesystem::path marker = folder_ / "started";
    qputenv("OMBRIX_EDITOR", ("touch \"" + marker.string() + "-%l\"").c_str());
    const auto double_click = [this](QPoint at) {
        QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(at),
                          window_->pbScreen->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_->pbScreen, &twice);
    };
    {
        FakeEditor editor(
            QFile::encodeName(EditorSocketName(Folder(), RealPath(path))).toStdString());
        ASSERT_TRUE(editor.Bound());
        Mouse(QEvent::MouseButtonPress, QPoint(80, 120), Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, QPoint(80, 120), Qt::NoButton);
        double_click(QPoint(80, 120));
        std::string why;
        const auto request = DecodeShowLine(editor.Request(), why);
        ASSERT_TRUE(request.has_value()) << why;
        EXPECT_EQ(request->file, path);
        EXPECT_EQ(request->line, 2);
        EXPECT_EQ(request->column, 1024);
        EXPECT_EQ(window_->StatusText().toStdString(), "line 2 of back.obx is shown in the editor");
    }
    // With the editor gone, Ctrl+E on line 1 starts OMBRIX_EDITOR; started in order, one for
    // line 2 would be there by then.
    Mouse(QEvent::MouseButtonPress, QPoint(100, 40), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, QPoint(100, 40), Qt::NoButton);
    ASSERT_EQ(SelectedLine(), 1);
    QTest::keyClick(window_->pbScreen, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(marker.string() + "-1"); },
                                kPatienceMilliseconds));
    EXPECT_FALSE(std::filesystem::exists(marker.string() + "-2"));
    // An editor that has the file open and refuses: the editor starts all the same, and the top
    // row says why the running one did not show it.
    std::filesystem::remove(marker.string() + "-1");
    FakeEditor refusing(QFile::encodeName(EditorSocketName(Folder(), RealPath(path))).toStdString(),
                        "refused the file is not open here\n");
    QTest::keyClick(window_->pbScreen, Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(marker.string() + "-1"); },
                                kPatienceMilliseconds));
    EXPECT_EQ(window_->StatusText().toStdString(),
              "opened back.obx:1 in touch (the editor that has it open refused: the file is not "
              "open here)");
    qunsetenv("OMBRIX_EDITOR");
}

// A row of the findings list (double clicked) and the library window's Enter ask the editor that
// has their file open, at the row's line and column and at the block's header line.
TEST_F(WindowBufferTest, TheFindingsListAndTheLibraryWindowAskTheRunningEditor) {
    const std::string library = (folder_ / "standard.mcr").string();
    WriteLibrary("; symbols\n[1] Dot\nRP 95 95 105 105\n");
    const std::string path = WriteFile("noticed.obx", "LI 0 0 10 10\n  RV 1 2 3\n").string();
    window_->OpenFile(path);
    qputenv("OMBRIX_EDITOR", "false");
    const auto asked = [this](const std::string& file, const std::function<void()>& open) {
        FakeEditor editor(
            QFile::encodeName(EditorSocketName(Folder(), RealPath(file))).toStdString());
        EXPECT_TRUE(editor.Bound());
        open();
        std::string why;
        const auto request = DecodeShowLine(editor.Request(), why);
        EXPECT_TRUE(request.has_value()) << why;
        return request.value_or(ShowLineRequest{});
    };

    QTest::keyClick(window_.get(), Qt::Key_F6);
    auto* library_window = window_->findChild<LibraryWindow*>();
    ASSERT_NE(library_window, nullptr);
    auto* symbols = library_window->findChild<QListWidget*>(QStringLiteral("librarySymbols"));
    ASSERT_NE(symbols, nullptr);
    symbols->setCurrentRow(0);
    const ShowLineRequest from_library =
        asked(library, [&] { QTest::keyClick(symbols, Qt::Key_Return); });
    EXPECT_EQ(from_library, (ShowLineRequest{library, 2, 1}));
    QApplication::setActiveWindow(window_.get());

    QTest::keyClick(window_.get(), Qt::Key_F4);
    auto* findings = window_->findChild<FindingsWindow*>();
    ASSERT_NE(findings, nullptr);
    ASSERT_FALSE(findings->Rows().empty());
    const FindingRow row = findings->Rows().front();
    ASSERT_EQ(row.line, 2);
    auto* rows = findings->findChild<QTreeWidget*>(QStringLiteral("findingRows"));
    const QPoint at = rows->visualItemRect(rows->topLevelItem(0)).center();
    const ShowLineRequest from_row = asked(path, [&] {
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, at);
    });
    EXPECT_EQ(from_row, (ShowLineRequest{path, 2, row.column}));
    EXPECT_GT(row.column, 1);
    // The viewer went to the line too, and the top row ends saying where it is shown.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return window_->StatusText() == "line 2 of noticed.obx is shown in the editor"; },
        kPatienceMilliseconds))
        << window_->StatusText().toStdString();

    qunsetenv("OMBRIX_EDITOR");
}

}  // namespace
