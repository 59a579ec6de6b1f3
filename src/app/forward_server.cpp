#include "app/forward_server.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QVariant>

namespace {

// A sender that says nothing more for this long has said all it will.
constexpr int kQuietMilliseconds = 3000;
constexpr char kBuffer[] = "ombrixForwardBytes";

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
                             std::function<void(const std::string&)> say)
    : QObject(parent),
      take_(std::move(take)),
      say_(std::move(say)),
      server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &ForwardServer::Accept);
}

ForwardServer::~ForwardServer() {
    server_->close();  // removes the socket's file: no sender finds a window that is gone
}

void ForwardServer::Listen(const std::string& file) {
    const std::string real = RealPath(file);
    if (real == shown_ && server_->isListening()) {
        return;
    }
    server_->close();
    shown_ = real;
    std::string why;
    const std::string folder = ForwardFolder(why);
    if (folder.empty() || real.empty()) {
        return;
    }
    const QString name = ForwardSocketName(folder, real);
    if (server_->listen(name)) {
        return;
    }
    // A socket's file left by a window that ended without closing it: no one answers there.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (!probe.waitForConnected(200)) {
        QLocalServer::removeServer(name);
        server_->listen(name);
    }
}

QString ForwardServer::SocketName() const {
    return server_->isListening() ? server_->fullServerName() : QString();
}

void ForwardServer::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        socket->setProperty(kBuffer, QByteArray());  // unanswered, nothing read yet
        if (!FromThisUser(*socket)) {
            Answer(socket, "a connection from another user");
            continue;
        }
        auto* quiet = new QTimer(socket);
        quiet->setSingleShot(true);
        connect(quiet, &QTimer::timeout, socket,
                [this, socket] { Answer(socket, "a message cut short"); });
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket, quiet] {
            quiet->start(kQuietMilliseconds);
            Read(socket);
        });
        // Closed before the message's end: what came is not a message.
        connect(socket, &QLocalSocket::readChannelFinished, socket,
                [this, socket] { Answer(socket, "a message cut short"); });
        quiet->start(kQuietMilliseconds);
        if (socket->bytesAvailable() > 0) {
            Read(socket);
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

void ForwardServer::Answer(QLocalSocket* socket, const std::string& why_refused) {
    if (!socket->property(kBuffer).isValid()) {
        return;  // one answer a connection
    }
    socket->setProperty(kBuffer, QVariant());
    if (!why_refused.empty()) {
        say_("refused on the window's socket: " + why_refused);
    }
    const std::string answer = why_refused.empty() ? "taken\n" : "refused " + why_refused + "\n";
    if (socket->isOpen()) {
        socket->write(answer.data(), static_cast<qint64>(answer.size()));
        socket->disconnectFromServer();
    }
}
