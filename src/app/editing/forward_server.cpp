#include "app/editing/forward_server.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QLocalSocket>
#include <QTimer>
#include <QVariant>
#include <algorithm>

#include "app/editing/editor_channel.h"
#include "platform/local_listener.h"

namespace {

// A sender that says nothing more for this long has said all it will.
constexpr int kQuietMilliseconds = 3000;
constexpr char kBuffer[] = "ombrixForwardBytes";
constexpr char kQuiet[] = "ombrixQuiet";
constexpr char kCutShort[] = "a message cut short";
// How often the window looks whether it still listens under its file's name.
constexpr int kCheckMilliseconds = 3000;

// Whether the other end of the connection runs as this user; the folder is closed to others
// already, and this holds even where it was opened to them.
bool FromThisUser(const QLocalSocket& socket) {
    struct ucred peer {};
    socklen_t size = sizeof peer;
    return ::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer,
                        &size) == 0 &&
           peer.uid == ::getuid();
}

}  // namespace

ForwardServer::ForwardServer(QObject* parent,
                             std::function<std::string(const ForwardRequest&)> take,
                             std::function<void(const std::string&)> say,
                             std::function<std::string(std::string&)> folder)
    : QObject(parent),
      take_(std::move(take)),
      say_(std::move(say)),
      folder_(std::move(folder)),
      listener_(new LocalListener(
          this, [this](int descriptor) { Take(descriptor); }, [this] { return MakeRoom(); })),
      check_(new QTimer(this)) {
    // Whatever became of the socket (its file removed, the name left by the window that had it),
    // the window listens again within this.
    check_->setInterval(kCheckMilliseconds);
    connect(check_, &QTimer::timeout, this, [this] {
        if (!listener_->Listening() || !listener_->OwnsName()) {
            Claim(false);  // why not is said where a drawing is opened, not over what is said
        }
    });
}

ForwardServer::~ForwardServer() {
    // Closed while what their handlers use is still here, and without calling them.
    for (const auto& [socket, activity] : std::exchange(connections_, {})) {
        socket->disconnect();
        delete socket;
    }
    listener_->Close();  // removes the socket's file: no sender finds a window that is gone
}

void ForwardServer::Listen(const std::string& file) {
    ListenFor(file, true);
}

void ForwardServer::ListenFor(const std::string& file, bool say_why_not) {
    const std::string real = RealPath(file);
    if (real == shown_ && listener_->Listening()) {
        return;
    }
    listener_->Close();
    shown_ = real;
    if (real.empty()) {
        check_->stop();
        return;
    }
    Claim(say_why_not);
    check_->start();
}

void ForwardServer::ListenBeforeOpening(const std::string& file) {
    ListenFor(file, false);
}

void ForwardServer::Claim(bool say_why_not) {
    std::string why;
    const std::string folder = folder_(why);
    if (folder.empty()) {
        if (say_why_not && !std::exchange(no_folder_said_, true)) {
            say_(why);
        }
        return;
    }
    // Taken by another window, or failed: tried again at the next check.
    listener_->Listen(QFile::encodeName(ForwardSocketName(folder, shown_)).toStdString());
}

QString ForwardServer::SocketName() const {
    return listener_->Listening() ? QFile::decodeName(QByteArray::fromStdString(listener_->Path()))
                                  : QString();
}

void ForwardServer::Take(int descriptor) {
    if (connections_.size() >= cap_) {
        CloseIdlest();
    }
    auto* socket = new QLocalSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        ::close(descriptor);
        delete socket;
        return;
    }
    connections_.emplace_back(socket, ++activity_);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QObject::destroyed, this, [this](QObject* gone) {
        std::erase_if(connections_, [gone](const auto& open) { return open.first == gone; });
        if (connections_.empty()) {
            cap_ = kMaxConnections;  // the crowd has gone
        }
    });
    socket->setProperty(kBuffer, QByteArray());  // unanswered, nothing read yet
    if (!FromThisUser(*socket)) {
        Answer(socket, "a connection from another user");
        return;
    }
    auto* quiet = new QTimer(socket);
    quiet->setObjectName(kQuiet);
    quiet->setSingleShot(true);
    connect(quiet, &QTimer::timeout, socket, [this, socket] { Answer(socket, kCutShort); });
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket, quiet] {
        quiet->start(kQuietMilliseconds);
        Touch(socket);
        Read(socket);
    });
    // Closed before the message's end: what came is not a message.
    connect(socket, &QLocalSocket::readChannelFinished, socket,
            [this, socket] { Answer(socket, kCutShort); });
    quiet->start(kQuietMilliseconds);
    if (socket->bytesAvailable() > 0) {
        Read(socket);
    }
}

bool ForwardServer::MakeRoom() {
    if (connections_.empty()) {
        return false;
    }
    // The process has no file left: from now on the window holds half the connections it held,
    // so that the rest of it has files to work with (a file the toolkit cannot get ends the
    // program).
    cap_ = std::max<std::size_t>(1, connections_.size() / 2);
    do {
        CloseIdlest();
    } while (connections_.size() > cap_);
    return true;
}

bool ForwardServer::CloseIdlest() {
    const auto idlest =
        std::min_element(connections_.begin(), connections_.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    if (idlest == connections_.end()) {
        return false;
    }
    QLocalSocket* socket = idlest->first;
    connections_.erase(idlest);
    socket->disconnect();  // closed unanswered
    socket->abort();       // its file is free at once
    socket->deleteLater();
    return true;
}

void ForwardServer::Touch(QLocalSocket* socket) {
    for (auto& [open, activity] : connections_) {
        if (open == socket) {
            activity = ++activity_;
        }
    }
}

void ForwardServer::Read(QLocalSocket* socket) {
    if (!socket->property(kBuffer).isValid() || !socket->isOpen()) {
        return;  // answered already, or gone
    }
    // Never more than the bound and one byte, whatever the sender writes.
    QByteArray bytes = socket->property(kBuffer).toByteArray();
    const qint64 room = static_cast<qint64>(kMaxForwardMessageBytes) + 1 - bytes.size();
    bytes += socket->read(room);
    socket->setProperty(kBuffer, bytes);
    const std::string_view message(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (buffers_ && OpensBufferChannel(message)) {
        HandOver(socket, bytes);
        return;
    }
    if (bytes.size() <= static_cast<qsizetype>(kMaxForwardMessageBytes) &&
        !ForwardMessageComplete(message) && message.find('\0') == std::string_view::npos) {
        return;  // more to come
    }
    std::string why;
    const std::optional<ForwardRequest> request = DecodeForwardRequest(message, why);
    if (!request) {
        Answer(socket, why);
    } else if (RealPath(request->file) != shown_ || shown_.empty()) {
        Answer(socket, "a message names a file this window does not show");
    } else {
        Answer(socket, take_(*request));
    }
}

void ForwardServer::HandOver(QLocalSocket* socket, const QByteArray& bytes) {
    std::erase_if(connections_, [socket](const auto& open) { return open.first == socket; });
    if (connections_.empty()) {
        cap_ = kMaxConnections;
    }
    // Neither its quiet timer nor any handler here acts on it any more.
    delete socket->findChild<QTimer*>(kQuiet, Qt::FindDirectChildrenOnly);
    socket->disconnect();
    socket->setProperty(kBuffer, QVariant());
    buffers_(socket, bytes);
}

void ForwardServer::Answer(QLocalSocket* socket, const std::string& why_refused) {
    if (!socket->property(kBuffer).isValid()) {
        return;  // one answer a connection
    }
    const bool said_nothing = socket->property(kBuffer).toByteArray().isEmpty();
    socket->setProperty(kBuffer, QVariant());
    if (said_nothing && why_refused == kCutShort) {
        // A connection that closes or stays quiet without a byte asked nothing (another window
        // looking whether this one listens): nothing to refuse.
        socket->disconnectFromServer();
        return;
    }
    if (!why_refused.empty()) {
        say_("refused on the window's socket: " + why_refused);
    }
    const std::string answer = why_refused.empty() ? "taken\n" : "refused " + why_refused + "\n";
    if (socket->isOpen()) {
        socket->write(answer.data(), static_cast<qint64>(answer.size()));
        socket->disconnectFromServer();
    }
}
