#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/editing/forward_search.h"
#include "app/editing/forward_server.h"
#include "app/form/tfrm_main.h"
#include "app/program/viewer_command_line.h"
#include "app/session/file_follower.h"
#include "window_fixture.h"
#include "window_socket.h"

// The channel an editor reaches the window by: it stays open under any load, one window answers
// for a file, and it follows the file the window reads.

namespace {

class ChannelTest : public WindowFixture {
  protected:
    ChannelTest() { start_.forward_search = true; }
    static QString SocketOf(const TfrmMain& window) {
        return window.findChild<ForwardServer*>()->SocketName();
    }
    // Where a window showing this file listens.
    QString NameFor(const std::string& file) const {
        return ForwardSocketName(
            QFile::encodeName(runtime_folder_.path() + "/ombrix").toStdString(), RealPath(file));
    }
    // Sends these bytes to the socket as another process would; the answer, or "unreachable".
    static std::string Send(const QString& name, const QByteArray& bytes) {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (!socket.waitForConnected(1000)) {
            return "unreachable";
        }
        socket.write(bytes);
        return AnswerOn(socket, 5000);
    }
    static QByteArray Request(const std::string& file, int32_t line) {
        return QByteArray::fromStdString(EncodeForwardRequest({file, line, ""}));
    }
};

int OpenFiles() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

// Connects to the socket as many times as it can, up to count, holding every connection; a
// full queue is waited on a little. Only what a forked child may call.
[[noreturn]] void HoldConnections(const std::string& name, int count, int ready) {
    // Ends with the test, however the test ends, and holds none of its output open.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::alarm(120);
    const int nowhere = ::open("/dev/null", O_WRONLY);
    ::dup2(nowhere, STDOUT_FILENO);
    ::dup2(nowhere, STDERR_FILENO);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    for (int made = 0, waits = 0; made < count && waits < 2000;) {
        const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        if (socket < 0) {
            break;
        }
        if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            ++made;
            continue;
        }
        ::close(socket);
        if (errno != EAGAIN) {
            break;  // no one listens any more
        }
        ++waits;
        const timespec moment{0, 1000000};
        ::nanosleep(&moment, nullptr);
    }
    static_cast<void>(::write(ready, "x", 1));
    for (;;) {
        ::pause();
    }
}

// About 1,100 idle connections while the window has only a dozen files left: accepting fails
// for want of a file, the window closes its idlest connections to make room, and an editor's
// request still reaches it; at any time it holds no more than its cap open.
TEST_F(ChannelTest, TheWindowListensOnWhenItsFilesRunOut) {
    const std::string path = WriteFile("far.obx", "LI 0 0 1 1\nRV 300 200 310 210\n").string();
    window_->OpenFile(path);
    const QString name = NameFor(path);
    ASSERT_EQ(SocketOf(*window_), name);

    int ready[2];
    ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
    rlimit kept{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &kept), 0);
    const rlimit low{static_cast<rlim_t>(OpenFiles() + 12), kept.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    const pid_t attacker = ::fork();
    if (attacker == 0) {
        ::setrlimit(RLIMIT_NOFILE, &kept);
        HoldConnections(QFile::encodeName(name).toStdString(), 1100, ready[1]);
    }
    ASSERT_GT(attacker, 0);
    pollfd done{ready[0], POLLIN, 0};
    EXPECT_TRUE(QTest::qWaitFor([&] { return ::poll(&done, 1, 0) == 1; }, 60000));
    ::setrlimit(RLIMIT_NOFILE, &kept);
    EXPECT_EQ(Send(name, Request(path, 2)), "taken\n");
    EXPECT_EQ(window_->StatusText().toStdString(), "far.obx:2: RV 300 200 310 210");
    ::kill(attacker, SIGKILL);
    ::waitpid(attacker, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

// A crowd of connections that say nothing: the window keeps its cap, closing the idlest first,
// refuses none of them aloud, and takes the request that comes after.
TEST_F(ChannelTest, IdleConnectionsBeyondTheCapAreClosedOldestFirst) {
    const std::string path = WriteFile("far.obx", "LI 0 0 1 1\nRV 300 200 310 210\n").string();
    window_->OpenFile(path);
    window_->Say("before");
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (std::size_t i = 0; i < 3 * ForwardServer::kMaxConnections; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(SocketOf(*window_));
        ASSERT_TRUE(idle.back()->waitForConnected(1000));
    }
    const auto closed = [&] {
        int count = 0;
        for (const auto& socket : idle) {
            count += socket->state() == QLocalSocket::UnconnectedState ? 1 : 0;
        }
        return count;
    };
    const int beyond = static_cast<int>(idle.size() - ForwardServer::kMaxConnections);
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed() >= beyond; }, 10000)) << closed();
    for (int i = 0; i < beyond; ++i) {
        EXPECT_EQ(idle[static_cast<std::size_t>(i)]->state(), QLocalSocket::UnconnectedState) << i;
    }
    EXPECT_EQ(Send(SocketOf(*window_), Request(path, 2)), "taken\n");
    // One that opens and ends without a byte asked nothing: closed, with nothing said of it.
    window_->Say("after");
    idle.clear();
    const int looking = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string bytes = QFile::encodeName(SocketOf(*window_)).toStdString();
    std::memcpy(address.sun_path, bytes.c_str(), bytes.size() + 1);
    ASSERT_EQ(::connect(looking, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::shutdown(looking, SHUT_WR);
    std::string heard;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            char read[64];
            const ssize_t got = ::read(looking, read, sizeof read);
            heard.append(read, static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
            return got == 0;
        },
        5000));
    ::close(looking);
    EXPECT_EQ(heard, "");
    EXPECT_EQ(window_->StatusText(), "after");
}

// A --new-window on an open file leaves the name to the window that has it, and closing it takes
// nothing from that one; once the first closes, the other answers in its place.
TEST_F(ChannelTest, OneWindowAnswersForAFile) {
    const std::string path = WriteFile("far.obx", "LI 0 0 1 1\nRV 300 200 310 210\n").string();
    window_->OpenFile(path);
    const QString name = NameFor(path);
    ASSERT_EQ(SocketOf(*window_), name);
    auto second = NewWindow();
    second->OpenFile(path);
    EXPECT_EQ(SocketOf(*second), QString());
    second.reset();
    EXPECT_TRUE(std::filesystem::exists(QFile::encodeName(name).toStdString()));
    EXPECT_EQ(Send(name, Request(path, 2)), "taken\n");
    EXPECT_EQ(window_->StatusText().toStdString(), "far.obx:2: RV 300 200 310 210");

    second = NewWindow();
    second->OpenFile(path);
    EXPECT_EQ(SocketOf(*second), QString());
    window_.reset();
    EXPECT_TRUE(QTest::qWaitFor([&] { return SocketOf(*second) == name; }, 15000));
    EXPECT_EQ(Send(name, Request(path, 2)), "taken\n");
    EXPECT_EQ(second->StatusText().toStdString(), "far.obx:2: RV 300 200 310 210");
    // A socket's file no one answers at, left by a window that ended, is taken over at once;
    // one removed from outside is made again.
    second.reset();
    const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string bytes = QFile::encodeName(name).toStdString();
    std::memcpy(address.sun_path, bytes.c_str(), bytes.size() + 1);
    ASSERT_EQ(::bind(left, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(left);
    window_ = NewWindow();
    window_->OpenFile(path);
    EXPECT_EQ(SocketOf(*window_), name);
    std::filesystem::remove(bytes);
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(bytes); }, 15000));
    EXPECT_EQ(Send(name, Request(path, 1)), "taken\n");
}

// The socket is named for the file the window reads now: a link pointed at another drawing
// moves it there, and the old file's name no longer reaches the window.
TEST_F(ChannelTest, ALinkPointedElsewhereMovesTheSocket) {
    const std::string one = WriteFile("one.obx", "LI 0 0 1 1\n").string();
    const std::string two = WriteFile("two.obx", "LI 0 0 1 1\nRV 300 200 310 210\n").string();
    const std::filesystem::path link = folder_ / "shown.obx";
    std::filesystem::create_symlink("one.obx", link);
    window_->OpenFile(link.string());
    EXPECT_EQ(SocketOf(*window_), NameFor(one));
    std::filesystem::create_symlink("two.obx", folder_ / "pointing.obx");
    std::filesystem::rename(folder_ / "pointing.obx", link);
    EXPECT_TRUE(QTest::qWaitFor([&] { return SocketOf(*window_) == NameFor(two); }, 10000));
    EXPECT_FALSE(std::filesystem::exists(QFile::encodeName(NameFor(one)).toStdString()));
    EXPECT_EQ(Send(NameFor(one), Request(one, 1)), "unreachable");
    EXPECT_EQ(Send(NameFor(two), Request(link.string(), 2)), "taken\n");
    EXPECT_EQ(window_->StatusText().toStdString(), "shown.obx:2: RV 300 200 310 210");
    EXPECT_EQ(Send(NameFor(two), Request(two, 2)), "taken\n");
}

// The sockets' folder: the runtime folder when it is the user's alone, else the fallback when
// that is; a fallback that another user made, that others may enter, or that is no folder of
// its own leaves no folder, and why says what to do about it.
TEST(ForwardFolder, IsTheUsersAloneOrNoneWithTheWayOut) {
    const QTemporaryDir scratch(QStringLiteral("/tmp/ombrix-folders-XXXXXX"));
    const std::string base = scratch.path().toStdString();
    const auto folder = [&](const std::string& name, mode_t mode) {
        const std::string path = base + "/" + name;
        std::filesystem::create_directory(path);
        ::chmod(path.c_str(), mode);
        return path;
    };
    const std::string own = folder("own", 0700);
    const std::string open = folder("open", 0755);
    const std::string others = folder("others", 0700);
    ASSERT_EQ(::chown(others.c_str(), 65534, 65534), 0);  // the tests run as root
    std::filesystem::create_symlink(own, base + "/link");
    std::filesystem::create_directory(base + "/fresh-parent");
    const std::string plain = base + "/plain";
    std::ofstream(plain) << "x";
    const std::string too_long = folder(std::string(60, 'l'), 0700);
    const std::string way_out =
        "set XDG_RUNTIME_DIR to a folder of yours closed to others, of a name of at most 50 bytes";
    const struct {
        const char* runtime;
        std::string fallback;
        std::string folder;
        std::string why;
    } cases[] = {
        {own.c_str(), others, own + "/ombrix", ""},
        {open.c_str(), own, own, ""},
        {too_long.c_str(), own, own, ""},
        {"relative", own, own, ""},
        {nullptr, base + "/fresh-parent/made", base + "/fresh-parent/made", ""},
        {nullptr, others, "",
         "ombrix FILE:LINE cannot reach this window: " + others +
             " is not a folder of this user's alone; have it removed, or " + way_out},
        {nullptr, open, "",
         "ombrix FILE:LINE cannot reach this window: " + open +
             " is not a folder of this user's alone; have it removed, or " + way_out},
        {nullptr, base + "/link", "",
         "ombrix FILE:LINE cannot reach this window: " + base +
             "/link is not a folder of this user's alone; have it removed, or " + way_out},
        {open.c_str(), plain, "",
         "ombrix FILE:LINE cannot reach this window: " + plain +
             " is not a folder of this user's alone; have it removed, "
             "or " +
             way_out},
        {nullptr, base + "/missing/deeper", "",
         "ombrix FILE:LINE cannot reach this window: " + base +
             "/missing/deeper cannot be made (No such file or directory); " + way_out},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_EQ(ForwardFolderOf(c.runtime, c.fallback, why), c.folder) << c.fallback;
        EXPECT_EQ(why, c.why) << c.fallback;
    }
}

// Without a folder for its socket the window says why once, in the top row, where the opening
// of the drawing leaves it, and not again at the next drawing.
TEST_F(ChannelTest, NoFolderForTheSocketIsSaidOnce) {
    window_ = std::make_unique<TfrmMain>(TestDialogs(), (folder_ / "standard.mcr").string());
    int said = 0;
    TfrmMain& window = *window_;
    auto* server = new ForwardServer(
        &window, [](const ForwardRequest&) { return std::string(); },
        [&window, &said](const std::string& text) {
            ++said;
            window.Say(text);
        },
        [](std::string& why) {
            why = "no folder, and the way out";
            return std::string();
        });
    auto* follower = window.findChild<FileFollower*>();
    follower->WhenFollowing(
        [server, follower](const QString&) { server->Listen(follower->Bytes()); });
    // As the command line opens a drawing: listening already while it is opened.
    const std::string first = WriteFile("a.obx", "LI 0 0 1 1\n").string();
    server->ListenBeforeOpening(first);
    window.OpenFile(first);
    EXPECT_EQ(window.StatusText(), "no folder, and the way out");
    EXPECT_EQ(server->SocketName(), QString());
    window.OpenFile(WriteFile("b.obx", "LI 0 0 1 1\n").string());
    EXPECT_EQ(said, 1);
}

}  // namespace
