#include "show_line_listeners.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QLocalSocket>
#include <QTimer>
#include <QVariant>
#include <algorithm>

#include "app/editing/editor_channel.h"
#include "app/editing/forward_search.h"
#include "language_server.h"
#include "platform/local_listener.h"

namespace {

// A sender that says nothing more for this long has said all it will.
constexpr int kQuietMilliseconds = 3000;
// The bytes read so far; no such property once the connection is answered.
constexpr char kBytes[] = "ombrixShowBytes";
// Set while the editor is being asked: the sender has said all it has to say.
constexpr char kAsked[] = "ombrixShowAsked";
constexpr char kCutShort[] = "a message cut short";
// No request is longer: a path and three short lines (the decoder says so in its own words).
constexpr qsizetype kMaxRequestBytes = qsizetype{16} << 10;

bool FromThisUser(const QLocalSocket& socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer,
                        &size) == 0 &&
           peer.uid == ::getuid();
}

// The answer is one line of printable ASCII, whatever the editor said.
std::string AnswerLine(const std::string& why_refused) {
    if (why_refused.empty()) {
        return "taken\n";
    }
    std::string line = "refused " + why_refused.substr(0, 400);
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c < ' ' || c > '~'; }, '?');
    return line + "\n";
}

}  // namespace

ShowLineListeners::ShowLineListeners(QObject* parent, LanguageServer& server,
                                     std::function<std::string(std::string&)> folder)
    : QObject(parent), server_(server), folder_(std::move(folder)), retry_(new QTimer(this)) {
    retry_->setInterval(kRetryMilliseconds);
    connect(retry_, &QTimer::timeout, this, &ShowLineListeners::Retry);
}

ShowLineListeners::~ShowLineListeners() {
    // Closed while what their handlers use is still here, and without calling them.
    for (const QPointer<QLocalSocket>& socket : std::exchange(connections_, {})) {
        if (socket) {
            socket->disconnect();
            delete socket.data();
        }
    }
    files_.clear();  // each listener removes its name
}

void ShowLineListeners::Opened(const OpenDocument& document) {
    if (!server_.CanShowDocuments() || real_.contains(document.uri)) {
        return;
    }
    const std::string real = RealPath(document.path);
    if (real.empty()) {
        return;  // no file yet: no window shows it
    }
    real_[document.uri] = real;
    File& file = files_[real];
    file.uris.insert(document.uri);
    if (!file.listener) {
        Listen(real, file);
    }
    retry_->start();
}

void ShowLineListeners::Closed(const std::string& uri) {
    const auto found = real_.find(uri);
    if (found == real_.end()) {
        return;
    }
    const auto file = files_.find(found->second);
    real_.erase(found);
    if (file != files_.end() && (file->second.uris.erase(uri), file->second.uris.empty())) {
        files_.erase(file);  // the listener removes its name
    }
    if (files_.empty()) {
        retry_->stop();
    }
}

void ShowLineListeners::Listen(const std::string& real, File& file) {
    std::string why;
    const std::string folder = folder_(why);
    if (folder.empty()) {
        return;
    }
    if (!file.listener) {
        file.listener = std::make_unique<LocalListener>(
            nullptr, [this, real](int descriptor) { Take(real, descriptor); },
            [this] { return CloseOldest(); });
    }
    // Another session's name is left to it; tried again at the next retry.
    file.listener->Listen(QFile::encodeName(EditorSocketName(folder, real)).toStdString());
}

void ShowLineListeners::Retry() {
    for (auto& [real, file] : files_) {
        if (!file.listener || !file.listener->Listening() || !file.listener->OwnsName()) {
            Listen(real, file);
        }
    }
}

bool ShowLineListeners::CloseOldest() {
    std::erase_if(connections_, [](const QPointer<QLocalSocket>& socket) { return !socket; });
    if (connections_.empty()) {
        return false;
    }
    QLocalSocket* oldest = connections_.front();
    connections_.erase(connections_.begin());
    oldest->disconnect();  // closed unanswered
    oldest->abort();
    oldest->deleteLater();
    return true;
}

void ShowLineListeners::Take(const std::string& real, int descriptor) {
    std::erase_if(connections_, [](const QPointer<QLocalSocket>& socket) { return !socket; });
    if (connections_.size() >= kMaxConnections) {
        CloseOldest();
    }
    auto* socket = new QLocalSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        ::close(descriptor);
        delete socket;
        return;
    }
    connections_.emplace_back(socket);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    socket->setProperty(kBytes, QByteArray());
    if (!FromThisUser(*socket)) {
        Answer(socket, "a connection from another user");
        return;
    }
    auto* quiet = new QTimer(socket);
    quiet->setSingleShot(true);
    const auto cut_short = [this, socket] {
        if (!socket->property(kAsked).toBool()) {
            Answer(socket, kCutShort);
        }
    };
    connect(quiet, &QTimer::timeout, socket, cut_short);
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket, quiet, real] {
        if (!socket->property(kAsked).toBool()) {
            quiet->start(kQuietMilliseconds);
            Read(socket, real);
        }
    });
    // Closed before the message's end: what came is not a message.
    connect(socket, &QLocalSocket::readChannelFinished, socket, cut_short);
    quiet->start(kQuietMilliseconds);
    if (socket->bytesAvailable() > 0) {
        Read(socket, real);
    }
}

void ShowLineListeners::Read(QLocalSocket* socket, const std::string& real) {
    const QVariant held = socket->property(kBytes);
    if (!held.isValid() || socket->property(kAsked).toBool()) {
        return;  // answered already, or the editor is being asked
    }
    // Never more than the bound and one byte, whatever the sender writes.
    QByteArray bytes = held.toByteArray();
    bytes += socket->read(kMaxRequestBytes + 1 - bytes.size());
    socket->setProperty(kBytes, bytes);
    const std::string_view message(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (bytes.size() <= kMaxRequestBytes && !ShowLineComplete(message) &&
        message.find('\0') == std::string_view::npos) {
        return;  // more to come
    }
    std::string why;
    const std::optional<ShowLineRequest> request = DecodeShowLine(message, why);
    if (!request) {
        Answer(socket, why);
        return;
    }
    const auto file = files_.find(real);
    if (file == files_.end() || RealPath(request->file) != real) {
        Answer(socket, "a message names a file this editor's session does not have open");
        return;
    }
    socket->setProperty(kAsked, true);
    auto* waiting = new QTimer(socket);
    waiting->setSingleShot(true);
    connect(waiting, &QTimer::timeout, socket, [this, socket] {
        Answer(socket, "the editor did not answer within " +
                           std::to_string(kAnswerMilliseconds / 1000) + " s");
    });
    waiting->start(kAnswerMilliseconds);
    server_.ShowLine(*file->second.uris.begin(), request->line, request->column,
                     [this, guard = QPointer<QLocalSocket>(socket)](const std::string& why_not) {
                         if (guard) {
                             Answer(guard, why_not);
                         }
                     });
}

void ShowLineListeners::Answer(QLocalSocket* socket, const std::string& why_refused) {
    const QVariant held = socket->property(kBytes);
    if (!held.isValid()) {
        return;  // one answer a connection
    }
    socket->setProperty(kBytes, QVariant());
    if (held.toByteArray().isEmpty() && why_refused == kCutShort) {
        // A connection that closes or stays quiet without a byte asked nothing (another session
        // looking whether this one listens): nothing to refuse.
        socket->disconnectFromServer();
        return;
    }
    if (socket->isOpen()) {
        const std::string answer = AnswerLine(why_refused);
        socket->write(answer.data(), static_cast<qint64>(answer.size()));
        socket->disconnectFromServer();
    }
}
