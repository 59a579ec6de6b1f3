#include "platform/local_listener.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <optional>

namespace {

// How long a connection waits in the queue when the process has no file for it.
constexpr int kRoomWaitMilliseconds = 100;
// Connections taken at one turn of the event loop; the rest at the next, so the window answers.
constexpr int kAcceptsATurn = 64;

std::optional<sockaddr_un> AddressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        return std::nullopt;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

// Whether a listener answers at the path. A full queue is an answer too: someone listens.
bool SomeoneAnswers(const sockaddr_un& address) {
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (probe < 0) {
        return true;  // cannot tell: the name is not taken from whoever may hold it
    }
    const int connected =
        ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const bool answers = connected == 0 || errno == EAGAIN || errno == EINPROGRESS;
    ::close(probe);
    return answers;
}

// The folder's lock, held while a name is taken or given up: two processes never both find a
// name free, nor does one remove the name the other has just taken.
class FolderLock {
  public:
    explicit FolderLock(const std::string& path) {
        const std::size_t slash = path.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
        folder_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder_ >= 0) {
            while (::flock(folder_, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~FolderLock() {
        if (folder_ >= 0) {
            ::close(folder_);  // and with it the lock
        }
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

  private:
    int folder_ = -1;
};

}  // namespace

LocalListener::LocalListener(QObject* parent, std::function<void(int)> accepted,
                             std::function<bool()> make_room)
    : QObject(parent),
      accepted_(std::move(accepted)),
      make_room_(std::move(make_room)),
      wait_for_room_(new QTimer(this)) {
    wait_for_room_->setSingleShot(true);
    connect(wait_for_room_, &QTimer::timeout, this, [this] {
        if (notifier_ != nullptr) {
            notifier_->setEnabled(true);
        }
    });
}

LocalListener::~LocalListener() {
    Close();
}

LocalListener::Outcome LocalListener::Listen(const std::string& path) {
    Close();
    const std::optional<sockaddr_un> address = AddressOf(path);
    if (!address) {
        return Outcome::Failed;
    }
    const FolderLock lock(path);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0) {
        return Outcome::Failed;
    }
    const auto bind = [&] {
        return ::bind(socket, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
    };
    bool bound = bind();
    if (!bound && errno == EADDRINUSE) {
        if (SomeoneAnswers(*address)) {
            ::close(socket);
            return Outcome::Taken;
        }
        // A socket's file left by a process that ended without removing it: no one answers.
        ::unlink(path.c_str());
        bound = bind();
    }
    struct stat status {};
    if (!bound || ::chmod(path.c_str(), 0600) != 0 || ::listen(socket, SOMAXCONN) != 0 ||
        ::lstat(path.c_str(), &status) != 0) {
        if (bound) {
            ::unlink(path.c_str());
        }
        ::close(socket);
        return Outcome::Failed;
    }
    socket_ = socket;
    path_ = path;
    device_ = status.st_dev;
    inode_ = status.st_ino;
    notifier_ = new QSocketNotifier(socket_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &LocalListener::Accept);
    return Outcome::Listening;
}

void LocalListener::Close() {
    if (socket_ < 0) {
        return;
    }
    delete notifier_;
    notifier_ = nullptr;
    wait_for_room_->stop();
    {
        const FolderLock lock(path_);
        if (OwnsName()) {
            ::unlink(path_.c_str());
        }
    }
    ::close(socket_);
    socket_ = -1;
    path_.clear();
}

bool LocalListener::OwnsName() const {
    struct stat status {};
    return socket_ >= 0 && ::lstat(path_.c_str(), &status) == 0 && status.st_dev == device_ &&
           status.st_ino == inode_;
}

void LocalListener::Accept() {
    for (int taken = 0; taken < kAcceptsATurn;) {
        const int connection = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection >= 0) {
            ++taken;
            accepted_(connection);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED) {
            continue;
        }
        if ((errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) &&
            make_room_()) {
            continue;
        }
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            // No room for the connection now: it waits in the queue, and the listening goes on.
            notifier_->setEnabled(false);
            wait_for_room_->start(kRoomWaitMilliseconds);
        }
        return;
    }
}
