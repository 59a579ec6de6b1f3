#include "platform/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iterator>

namespace {

Failure Because(const std::string& what) {
    return Failure{what + ": " + std::strerror(errno)};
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

Status WriteDirectly(const std::string& path, std::string_view bytes) {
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
    return Done{};
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a symbolic link leads to, through every link on the way, as a write through the
// link would reach it; the path itself when it is no link.
std::string FollowLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
        if (length < 0) {
            return path;
        }
        const std::string next(target, static_cast<std::size_t>(length));
        if (next.front() == '/') {
            path = next;
        } else {
            path = FolderOf(path).append("/").append(next);
        }
    }
    return path;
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

// The temporary file being written, so that a signal that ends the program removes it first.
char pending_temporary[PATH_MAX + 1];
volatile std::sig_atomic_t temporary_pending = 0;

// What each signal did before the writer took it: the writer removes its file and then does that,
// so that a program's own handling (a window that closes cleanly) goes on as before any write.
constexpr int kRemovingSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGXFSZ};
struct sigaction before_writer[std::size(kRemovingSignals)];

void RemovePendingAndHandOn(int signal, siginfo_t* info, void* context) {
    if (temporary_pending != 0) {
        ::unlink(pending_temporary);
    }
    for (std::size_t i = 0; i < std::size(kRemovingSignals); ++i) {
        if (kRemovingSignals[i] != signal) {
            continue;
        }
        const struct sigaction& previous = before_writer[i];
        if ((previous.sa_flags & SA_SIGINFO) != 0) {
            previous.sa_sigaction(signal, info, context);
        } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
            previous.sa_handler(signal);
        } else {
            // The default ends the program: it is restored and the signal raised again.
            ::sigaction(signal, &previous, nullptr);
            ::raise(signal);
        }
        return;
    }
}

void RemovePendingOnSignals() {
    static const bool installed = [] {
        for (std::size_t i = 0; i < std::size(kRemovingSignals); ++i) {
            const int signal = kRemovingSignals[i];
            struct sigaction& current = before_writer[i];
            // A signal the caller ignores stays ignored: the write then fails and says so.
            if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
                struct sigaction action {};
                action.sa_sigaction = RemovePendingAndHandOn;
                action.sa_flags = SA_SIGINFO | (current.sa_flags & SA_RESTART);
                sigemptyset(&action.sa_mask);
                ::sigaction(signal, &action, nullptr);
            }
        }
        return true;
    }();
    (void)installed;
}

// A file with other names (hard links) is written where it is, so that every name shows the new
// picture; its room is reserved first, so that a full disk leaves the old one whole.
Status WriteReservedInPlace(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return Because("cannot write " + path);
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
    return Done{};
}

}  // namespace

Status WriteOutputFile(const std::string& path, std::string_view bytes) {
    // Devices, pipes and what /dev/stdout or /proc/self/fd name are written where they are; a
    // link is written through, to the file it leads to, as other export tools do.
    if (path.starts_with("/dev/") || path.starts_with("/proc/")) {
        return WriteDirectly(path, bytes);
    }
    const std::string target = FollowLinks(path);
    struct stat status {};
    const bool exists = ::stat(target.c_str(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode)) {
        if (S_ISDIR(status.st_mode)) {
            return Failure{"cannot write " + path + ": it is a folder"};
        }
        return WriteDirectly(target, bytes);
    }
    if (exists && status.st_nlink > 1) {
        return WriteReservedInPlace(target, bytes);
    }
    std::string temporary = TemporaryBeside(FolderOf(target), NameOf(target));
    if (temporary.size() > PATH_MAX) {
        errno = ENAMETOOLONG;
        return Because("cannot write " + path);
    }
    RemovePendingOnSignals();
    // Named where a signal finds it before the file exists, so that none is ever left behind.
    std::memcpy(pending_temporary, temporary.c_str(), temporary.size() + 1);
    temporary_pending = 1;
    const int fd = ::mkstemp(pending_temporary);
    if (fd < 0) {
        temporary_pending = 0;
        return Because("cannot write " + path);
    }
    temporary = pending_temporary;
    // A file written anew keeps what the old one had that a plain write would keep: its
    // permissions and, where this process may set them, its owner and group. A new file gets
    // the permissions a plain create would give it.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = exists ? (status.st_mode & 07777) : (0666 & ~mask);
    if (exists && (status.st_uid != ::geteuid() || status.st_gid != ::getegid())) {
        (void)::fchown(fd, status.st_uid, status.st_gid);  // only as the owner or root
    }
    const bool complete = WriteAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    const int saved = errno;
    const bool closed = ::close(fd) == 0;
    if (!complete || !closed || ::rename(temporary.c_str(), target.c_str()) != 0) {
        errno = complete && closed ? errno : saved;
        const Failure failure = Because("cannot write " + path);
        ::unlink(temporary.c_str());
        temporary_pending = 0;
        return failure;
    }
    temporary_pending = 0;
    return Done{};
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
