#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/output_file.h"
#include "test_support.h"

// The whole-file writer decides by what the file is, never by how its name reads: each case names
// a target, made as the case says, and what writing it does in the window (pipes, devices and
// sockets refused) and in the tools (written as a plain write would).

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

ino_t Inode(const fs::path& file) {
    struct stat status {};
    return ::stat(file.c_str(), &status) == 0 ? status.st_ino : 0;
}

// The hidden temporary files a write leaves beside its place, which must be none.
int Temporaries(const fs::path& folder) {
    int found = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        found += entry.path().filename().string().find(".ombrix-") != std::string::npos ? 1 : 0;
    }
    return found;
}

class OutputFileTest : public CoreTest {
  protected:
    void TearDown() override {
        if (!shared_.empty()) {
            fs::remove_all(shared_);
        }
        CoreTest::TearDown();
    }
    // A folder of its own in /dev/shm, a memory file system whose path merely starts as the
    // devices' do; the test's folder where there is none.
    fs::path DevShm() {
        char name[] = "/dev/shm/ombrix-writes-XXXXXX";
        if (shared_.empty()) {
            shared_ = ::mkdtemp(name) != nullptr ? fs::path(name) : fs::path();
        }
        return shared_.empty() ? folder_ : shared_;
    }

    fs::path shared_;
};

// A socket bound at path and closed: its name stays, and nothing listens there.
fs::path Socket(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    return path;
}

constexpr std::string_view kPicture = "\x89PNG new picture";

TEST_F(OutputFileTest, WhatTheFileIsDecidesHowItIsWritten) {
    const struct {
        const char* what;
        std::function<fs::path()> make;
        OtherFiles others;
        std::string error;  // after "cannot write PATH: "; empty: written
        // What must hold afterwards, beyond the bytes of a written file.
        std::function<void(const fs::path&)> check;
    } cases[] = {
        {"a regular file in /dev/shm, replaced whole by a new file",
         [&] {
             std::ofstream(DevShm() / "kept.png") << "old";
             return DevShm() / "kept.png";
         },
         OtherFiles::kRefused,
         "",
         {}},
        {"a new file in /dev/shm",
         [&] { return DevShm() / "new.png"; },
         OtherFiles::kRefused,
         "",
         {}},
        {"a named pipe, in the window, with no reader: refused at once",
         [&] {
             const fs::path fifo = folder_ / "pipe.png";
             ::mkfifo(fifo.c_str(), 0600);
             return fifo;
         },
         OtherFiles::kRefused, "it is a named pipe, not a file",
         [](const fs::path& fifo) { EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo); }},
        {"a socket, in the window", [&] { return Socket(folder_ / "socket-w.png"); },
         OtherFiles::kRefused, "it is a socket, not a file",
         [](const fs::path& socket) {
             EXPECT_EQ(fs::status(socket).type(), fs::file_type::socket);
         }},
        {"a socket, in the tools",
         [&] { return Socket(folder_ / "socket-t.png"); },
         OtherFiles::kWritten,
         "it is a socket, not a file",
         {}},
        {"/dev/null, in the window",
         [] { return fs::path("/dev/null"); },
         OtherFiles::kRefused,
         "it is a device, not a file",
         {}},
        {"/dev/null, in the tools",
         [] { return fs::path("/dev/null"); },
         OtherFiles::kWritten,
         "",
         {}},
        {"a folder", [&] { return folder_; }, OtherFiles::kWritten, "it is a folder", {}},
        {"a link that loops, left as it is",
         [&] {
             fs::create_symlink("loop-b.png", folder_ / "loop-a.png");
             fs::create_symlink("loop-a.png", folder_ / "loop-b.png");
             return folder_ / "loop-a.png";
         },
         OtherFiles::kWritten, "its symbolic links lead round in a loop",
         [&](const fs::path& link) {
             EXPECT_EQ(fs::read_symlink(link), "loop-b.png");
             EXPECT_EQ(fs::read_symlink(folder_ / "loop-b.png"), "loop-a.png");
         }},
        {"a link through a folder that loops",
         [&] {
             fs::create_symlink("loop-folder", folder_ / "loop-folder");
             return folder_ / "loop-folder" / "x.png";
         },
         OtherFiles::kRefused,
         "its symbolic links lead round in a loop",
         {}},
        {"a link to a file, which is written",
         [&] {
             WriteFile("real.png", "old");
             fs::create_symlink("real.png", folder_ / "link.png");
             return folder_ / "link.png";
         },
         OtherFiles::kRefused, "",
         [&](const fs::path& link) {
             EXPECT_TRUE(fs::is_symlink(link));
             EXPECT_EQ(Bytes(folder_ / "real.png"), kPicture);
         }},
        {"a link to a file not there yet, which is made",
         [&] {
             fs::create_symlink("made.png", folder_ / "dangling.png");
             return folder_ / "dangling.png";
         },
         OtherFiles::kRefused, "",
         [&](const fs::path& link) {
             EXPECT_TRUE(fs::is_symlink(link));
             EXPECT_EQ(Bytes(folder_ / "made.png"), kPicture);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path target = c.make();
        const ino_t before = Inode(target);
        const Result<WrittenFile> written = WriteOutputFile(target.string(), kPicture, c.others);
        if (c.error.empty()) {
            ASSERT_TRUE(written.Ok()) << written.Reason();
            EXPECT_FALSE(written.Value().in_place_in_closed_folder);
            if (fs::is_regular_file(target)) {
                EXPECT_EQ(Bytes(target), kPicture);
            }
            if (before != 0 && fs::is_regular_file(target) && !fs::is_symlink(target)) {
                EXPECT_NE(Inode(target), before) << "written in place, not beside";
            }
        } else {
            ASSERT_FALSE(written.Ok());
            EXPECT_EQ(written.Reason(), "cannot write " + target.string() + ": " + c.error);
        }
        EXPECT_EQ(Temporaries(folder_), 0);
        EXPECT_EQ(Temporaries(DevShm()), 0);
        if (c.check) {
            c.check(target);
        }
    }
}

// A tool's output may be a pipe another program reads, as a plain write to it would be.
TEST_F(OutputFileTest, AToolWritesIntoAPipeThatIsRead) {
    const fs::path fifo = folder_ / "pipe.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string read;
    std::thread reader([&] { read = Bytes(fifo); });
    const Result<WrittenFile> written =
        WriteOutputFile(fifo.string(), kPicture, OtherFiles::kWritten);
    reader.join();
    ASSERT_TRUE(written.Ok()) << written.Reason();
    EXPECT_EQ(read, kPicture);
}

// A write that fails in /dev/shm (a file-size limit here, its signal ignored as the tools do)
// leaves the old file whole and no temporary file: it was written beside, not in place.
TEST_F(OutputFileTest, AFailedWriteInDevShmLeavesTheOldFile) {
    const fs::path kept = DevShm() / "kept.png";
    std::ofstream(kept) << "old";
    Result<WrittenFile> written = Failure{"not written"};
    {
        const FileSizeLimit nearly_full(400, SIG_IGN);
        ASSERT_TRUE(nearly_full.Set());
        written = WriteOutputFile(kept.string(), std::string(4096, 'x'), OtherFiles::kRefused);
    }
    ASSERT_FALSE(written.Ok());
    EXPECT_EQ(written.Reason(), "cannot write " + kept.string() + ": File too large");
    EXPECT_EQ(Bytes(kept), "old");
    EXPECT_EQ(Temporaries(kept.parent_path()), 0);
}

// A folder that takes no new file: a file there that may be written is written over in place,
// and the writer says so; a new file, or one that may not be written, is refused as a plain
// write would be, the old bytes kept. Root writes anything, so the test writes as any user does.
TEST_F(OutputFileTest, AClosedFolderHasItsWritableFilesWrittenInPlace) {
    const fs::path closed = folder_ / "closed";
    fs::create_directories(closed);
    std::ofstream(closed / "open.png") << "old picture, longer than the new one";
    std::ofstream(closed / "locked.png") << "old";
    fs::permissions(closed / "locked.png", fs::perms::owner_read);
    fs::permissions(closed, fs::perms::owner_read | fs::perms::owner_exec);
    const ino_t before = Inode(closed / "open.png");
    Result<WrittenFile> open = Failure{};
    Result<WrittenFile> locked = Failure{};
    Result<WrittenFile> fresh = Failure{};
    {
        const AsAnyUser as_any_user;
        open = WriteOutputFile((closed / "open.png").string(), kPicture, OtherFiles::kRefused);
        locked = WriteOutputFile((closed / "locked.png").string(), kPicture, OtherFiles::kRefused);
        fresh = WriteOutputFile((closed / "new.png").string(), kPicture, OtherFiles::kRefused);
    }
    fs::permissions(closed, fs::perms::owner_all);
    ASSERT_TRUE(open.Ok()) << open.Reason();
    EXPECT_TRUE(open.Value().in_place_in_closed_folder);
    EXPECT_EQ(Bytes(closed / "open.png"), kPicture);
    EXPECT_EQ(Inode(closed / "open.png"), before);
    ASSERT_FALSE(locked.Ok());
    EXPECT_EQ(locked.Reason(),
              "cannot write " + (closed / "locked.png").string() + ": Permission denied");
    EXPECT_EQ(Bytes(closed / "locked.png"), "old");
    ASSERT_FALSE(fresh.Ok());
    EXPECT_EQ(fresh.Reason(),
              "cannot write " + (closed / "new.png").string() + ": Permission denied");
    EXPECT_FALSE(fs::exists(closed / "new.png"));
}

// An open file's name (what /dev/stdout names when the output goes into a file) whose file has
// no place of its own any more is written through that name, in place.
TEST_F(OutputFileTest, AnOpenFilesNameWithNoPlaceIsWrittenThrough) {
    const fs::path file = WriteFile("gone.png", "old");
    const int fd = ::open(file.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    fs::remove(file);
    const std::string name = "/proc/self/fd/" + std::to_string(fd);
    const Result<WrittenFile> written = WriteOutputFile(name, kPicture, OtherFiles::kRefused);
    std::string bytes(64, '\0');
    const ssize_t read = ::pread(fd, bytes.data(), bytes.size(), 0);
    ::close(fd);
    ASSERT_TRUE(written.Ok()) << written.Reason();
    EXPECT_EQ(bytes.substr(0, static_cast<std::size_t>(std::max<ssize_t>(read, 0))), kPicture);
    EXPECT_EQ(Temporaries(folder_), 0);
    EXPECT_FALSE(fs::exists(file));
}

}  // namespace
