#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <optional>

#include "platform/pending_temporary.h"

namespace {

Failure Because(const std::string& what) {
    return Failure{what + ": " + std::strerror(errno)};
}

Failure CannotWrite(const std::string& path) {
    if (errno == ELOOP) {
        return Failure{"cannot write " + path + ": its symbolic links lead round in a loop"};
    }
    return Because("cannot write " + path);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool SameInode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// What a file that is neither regular nor a folder is, in words.
std::optional<std::string> NoFile(mode_t mode) {
    if (S_ISFIFO(mode)) {
        return "it is a named pipe, not a file";
    }
    if (S_ISSOCK(mode)) {
        return "it is a socket, not a file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "it is a device, not a file";
    }
    return std::nullopt;
}

// A device or a pipe, written as a plain write would: opened, waiting for a reader if a pipe has
// none, and written.
Result<WrittenFile> WriteWhereItIs(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return Because("cannot open " + path);
    }
    const bool written = WriteAll(fd, bytes);
    const int saved = errno;
    if (::close(fd) != 0 || !written) {
        errno = written ? errno : saved;
        return Because("cannot write " + path);
    }
    return WrittenFile{};
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The name a symbolic link leads to, through every link on the way, as a write through the link
// would reach it; the path itself when it is no link. Nothing, with errno ELOOP, for a chain of
// links too long to be followed.
std::optional<std::string> FollowLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
        if (length <= 0) {
            return path;
        }
        const std::string next(target, static_cast<std::size_t>(length));
        path = next.front() == '/' ? next : FolderOf(path).append("/").append(next);
    }
    errno = ELOOP;
    return std::nullopt;
}

// A name beside the file's own, hidden, for mkstemp: as much of the file's name as fits, so that
// every name the folder takes has a temporary name it takes too.
std::string TemporaryBeside(const std::string& folder, const std::string& name) {
    constexpr std::string_view kSuffix = ".ombrix-XXXXXX";
    const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    const std::size_t limit = longest > 0 ? static_cast<std::size_t>(longest) : NAME_MAX;
    const std::size_t kept = std::min(name.size(), limit - 1 - kSuffix.size());
    return folder + "/." + name.substr(0, kept) + std::string(kSuffix);
}

// A regular file written where it is: every name of it shows the new bytes, and its room is
// reserved first, so that a full disk leaves the old bytes whole. Opened without waiting and
// looked at once open: a file swapped for a pipe since it was looked at is not written.
Result<WrittenFile> WriteInPlace(const std::string& path, std::string_view bytes,
                                 const struct stat& looked_at) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return CannotWrite(path);
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || !SameInode(opened, looked_at)) {
        ::close(fd);
        return Failure{"cannot write " + path + ": it changed while it was being written"};
    }
    const auto size = static_cast<off_t>(bytes.size());
    const int reserved = bytes.empty() ? 0 : ::posix_fallocate(fd, 0, size);
    if (reserved != 0) {
        ::close(fd);
        errno = reserved;
        return Because("cannot write " + path);
    }
    const bool written = WriteAll(fd, bytes) && ::ftruncate(fd, size) == 0 && ::fsync(fd) == 0;
    const int saved = errno;
    if (::close(fd) != 0 || !written) {
        errno = written ? errno : saved;
        return Because("cannot write " + path);
    }
    return WrittenFile{};
}

// A folder that takes no new file, where a file already there may still be written over.
bool ClosedFolder(int error) {
    return error == EACCES || error == EPERM;
}

// The file at place (path's own name, or where its links lead) written under a temporary name
// beside it and renamed there; old is what is there now, if anything.
Result<WrittenFile> WriteBeside(const std::string& path, const std::string& place,
                                std::string_view bytes, const struct stat* old) {
    std::string temporary = TemporaryBeside(FolderOf(place), NameOf(place));
    const int fd = CreatePendingTemporary(temporary);
    if (fd < 0) {
        if (old != nullptr && ClosedFolder(errno)) {
            const int refused = errno;
            Result<WrittenFile> written = WriteInPlace(place, bytes, *old);
            if (written) {
                written.Value().in_place_in_closed_folder = true;
                return written;
            }
            // The file cannot be written either: the folder's refusal is the reason.
            errno = refused;
        }
        return CannotWrite(path);
    }
    // A file written anew keeps what the old one had that a plain write would keep: its
    // permissions and, where this process may set them, its owner and group. A new file gets
    // the permissions a plain create would give it.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = old != nullptr ? (old->st_mode & 07777) : (0666 & ~mask);
    if (old != nullptr && (old->st_uid != ::geteuid() || old->st_gid != ::getegid())) {
        (void)::fchown(fd, old->st_uid, old->st_gid);  // only as the owner or root
    }
    const bool complete = WriteAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    const int saved = errno;
    const bool closed = ::close(fd) == 0;
    if (!complete || !closed || ::rename(temporary.c_str(), place.c_str()) != 0) {
        errno = complete && closed ? errno : saved;
        const Failure failure = Because("cannot write " + path);
        ::unlink(temporary.c_str());
        ForgetPendingTemporary();
        return failure;
    }
    ForgetPendingTemporary();
    return WrittenFile{};
}

}  // namespace

Result<WrittenFile> WriteOutputFile(const std::string& path, std::string_view bytes,
                                    OtherFiles others) {
    // What the name leads to now, through every link: the kernel's answer, which also knows the
    // names of open files (/dev/stdout, /proc/self/fd/N) that lead to no place by their text.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno != ENOENT) {
            return CannotWrite(path);
        }
        // A new file, or one a link leads to that is not there yet: made where the link leads.
        const std::optional<std::string> place = FollowLinks(path);
        if (!place) {
            return CannotWrite(path);
        }
        return WriteBeside(path, *place, bytes, nullptr);
    }
    if (S_ISDIR(status.st_mode)) {
        return Failure{"cannot write " + path + ": it is a folder"};
    }
    if (const std::optional<std::string> no_file = NoFile(status.st_mode)) {
        if (others == OtherFiles::kRefused || S_ISSOCK(status.st_mode)) {
            return Failure{"cannot write " + path + ": " + *no_file};
        }
        return WriteWhereItIs(path, bytes);
    }
    const std::optional<std::string> place = FollowLinks(path);
    if (!place) {
        return CannotWrite(path);
    }
    // A name that leads to the file by no place in a folder (an open file's, whose link reads
    // "pipe:[...]" or names a file since removed or replaced) is written through as it is.
    struct stat placed {};
    if (::stat(place->c_str(), &placed) != 0 || !SameInode(placed, status)) {
        return WriteInPlace(path, bytes, status);
    }
    // A file this user may not write is refused, as a plain write refuses it, though its folder
    // would take a new file in its place. One of another owner is written where it is, so that it
    // keeps its owner, as a plain write keeps it; root gives a new file the old owner.
    if (::faccessat(AT_FDCWD, place->c_str(), W_OK, AT_EACCESS) != 0) {
        return CannotWrite(path);
    }
    if (status.st_nlink > 1 || (status.st_uid != ::geteuid() && ::geteuid() != 0)) {
        return WriteInPlace(*place, bytes, status);
    }
    return WriteBeside(path, *place, bytes, &status);
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec)) {
        return true;
    }
    const auto canonical_a = std::filesystem::weakly_canonical(a, ec);
    const auto canonical_b = std::filesystem::weakly_canonical(b, ec);
    return !ec && canonical_a == canonical_b;
}

Status WriteStandardOutput(std::string_view bytes) {
    if (!WriteAll(STDOUT_FILENO, bytes)) {
        return Because("cannot write to standard output");
    }
    return Done{};
}

bool StandardOutputBuffer::Drain() {
    const std::string_view pending(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(buffer_, buffer_ + sizeof buffer_);
    if (error_ == 0 && !WriteAll(STDOUT_FILENO, pending)) {
        error_ = errno;
    }
    return error_ == 0;
}

StandardOutputBuffer::int_type StandardOutputBuffer::overflow(int_type c) {
    if (!Drain()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int StandardOutputBuffer::sync() {
    return Drain() ? 0 : -1;
}

Status StandardOutputBuffer::Finish() {
    if (!Drain()) {
        return Failure{std::string("cannot write to standard output: ") + std::strerror(error_)};
    }
    return Done{};
}
