/*
 * Keeps one channel per open drawing, keyed by URI, to a window of this user listening on a Unix
 * socket whose name comes from the folder callback and the file's real path. Opened creates the
 * channel and connects; Changed, Saved and CursorRested queue Text, Saved or Select, and Write
 * sends one encoded message at a time without blocking, waking on a write notifier when the socket
 * is full. Read gathers the window's one-line answer and drops the channel on anything but
 * "taken". Disconnect discards the half-sent message and the queue, so each connection starts
 * again with a hello. The retry timer reconnects channels that differ from their file and were not
 * refused.
 */
#include "window_channels.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "app/editing/editor_channel.h"
#include "app/editing/forward_search.h"

namespace {

// A window's answer is one short line; anything longer is no answer.
constexpr std::size_t kMaxAnswerBytes = 1024;

// Whether the file holds exactly these bytes. Only a plain file is read: opening a pipe that
// has a drawing's name would wait for a writer.
bool FileHolds(const std::string& path, const std::string& text) {
    const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0) {
        return false;
    }
    // Closes the descriptor on every return below, the early size check included.
    const struct Closing {
        int file;
        ~Closing() { ::close(file); }
    } closing{file};
    struct stat status {};
    // A size that differs ends the check before any read: a 10-byte file never holds a 12-byte
    // text.
    if (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<uint64_t>(status.st_size) != text.size()) {
        return false;
    }
    char bytes[1 << 16];
    for (std::size_t at = 0; at < text.size();) {
        const ssize_t got = ::read(file, bytes, sizeof bytes);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero bytes before the end means the file shrank after fstat, and more bytes than remain
        // means it grew; either way it does not hold the text.
        if (got <= 0 || static_cast<std::size_t>(got) > text.size() - at ||
            std::memcmp(bytes, text.data() + at, static_cast<std::size_t>(got)) != 0) {
            return false;
        }
        at += static_cast<std::size_t>(got);
    }
    return true;
}

// A connection to whoever listens under the path, made at once or not at all, or -1. The
// buffer's text goes only to a listener of this user.
int ConnectTo(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must also hold the terminating NUL, so a path of exactly sizeof sun_path bytes is
    // refused.
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    // Non-blocking, so a listener whose backlog is full makes connect fail at once instead of
    // waiting.
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0) {
        return -1;
    }
    ucred peer{};
    socklen_t size = sizeof peer;
    // SO_PEERCRED gives the credentials of the process that listens, so a socket of another user
    // is closed before anything is sent.
    if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
        peer.uid != ::getuid()) {
        ::close(socket);
        return -1;
    }
    return socket;
}

}  // namespace

WindowChannels::WindowChannels(QObject* parent, const OpenDocuments& documents,
                               std::function<std::string(std::string&)> folder)
    : QObject(parent), documents_(documents), folder_(std::move(folder)), retry_(new QTimer(this)) {
    // The timer is only started by Connect, when a differing buffer finds no window, and stopped
    // by Retry once none is waiting.
    retry_->setInterval(kRetryMilliseconds);
    connect(retry_, &QTimer::timeout, this, &WindowChannels::Retry);
}

WindowChannels::~WindowChannels() {
    for (auto& [uri, channel] : channels_) {
        Disconnect(channel);
    }
}

WindowChannels::Channel* WindowChannels::Of(const std::string& uri) {
    const auto found = channels_.find(uri);
    return found == channels_.end() ? nullptr : &found->second;
}

void WindowChannels::Opened(const OpenDocument& document) {
    if (document.kind != OpenDocument::Kind::Drawing) {
        return;
    }
    // Dropping any channel first means a reopened URI starts with its real path resolved again,
    // refused cleared and an empty queue.
    Closed(document.uri);  // opened again: a channel of its own
    Channel& channel = channels_[document.uri];
    channel.uri = document.uri;
    // A file that cannot be opened, is no plain file, or holds other bytes counts as differing, so
    // its text is sent on connect and retried.
    channel.differs = !FileHolds(document.path, document.text);
    Connect(channel);
}

void WindowChannels::Changed(const OpenDocument& document) {
    Channel* channel = Of(document.uri);
    if (channel == nullptr) {
        return;
    }
    channel->differs = true;
    // Any edit clears a refusal, so a window that said no is asked again.
    channel->refused = false;
    if (channel->socket >= 0) {
        Queue(*channel, Next::Text);
    } else {
        // Connect queues Text itself because differs was just set.
        Connect(*channel);  // the text comes with the connection
    }
}

void WindowChannels::Saved(const OpenDocument& document) {
    Channel* channel = Of(document.uri);
    if (channel == nullptr) {
        return;
    }
    // Once the buffer matches the file, Retry skips this channel; with no socket the window is not
    // told, since it already draws the file.
    channel->differs = false;
    if (channel->socket >= 0) {
        Queue(*channel, Next::Saved);
    }
}

void WindowChannels::Closed(const std::string& uri) {
    if (Channel* channel = Of(uri)) {
        Disconnect(*channel);
        channels_.erase(uri);
    }
}

void WindowChannels::CursorRested(const OpenDocument& document, int32_t line) {
    Channel* channel = Of(document.uri);
    // A cursor rest may open the connection, but not to a window that refused; when no window
    // listens, the line is dropped rather than kept.
    if (channel == nullptr || (channel->socket < 0 && (channel->refused || !Connect(*channel)))) {
        return;
    }
    channel->select = line;
    Queue(*channel, Next::Select);
}

bool WindowChannels::Connect(Channel& channel) {
    if (channel.socket >= 0) {
        return true;
    }
    const OpenDocument* document = documents_.Find(channel.uri);
    if (document == nullptr) {
        return false;
    }
    // The real path is resolved once and kept; while it is empty, each Connect tries again.
    if (channel.real.empty()) {
        channel.real = RealPath(document->path);  // a new file exists once it is saved
    }
    std::string why;
    // The folder callback is asked only once the file has a real path; an empty folder means no
    // connection.
    const std::string folder = channel.real.empty() ? std::string() : folder_(why);
    channel.socket =
        folder.empty()
            ? -1
            : ConnectTo(QFile::encodeName(ForwardSocketName(folder, channel.real)).toStdString());
    if (channel.socket < 0) {
        // Only a differing buffer starts the timer; a channel that matches its file waits for the
        // next change or cursor rest.
        if (channel.differs && !retry_->isActive()) {
            retry_->start();
        }
        return false;
    }
    // The callbacks capture the URI and look the channel up again, so one that fires after the
    // channel was erased does nothing.
    const std::string uri = channel.uri;
    channel.readable = new QSocketNotifier(channel.socket, QSocketNotifier::Read, this);
    connect(channel.readable, &QSocketNotifier::activated, this, [this, uri] {
        if (Channel* open = Of(uri)) {
            Read(*open);
        }
    });
    channel.writable = new QSocketNotifier(channel.socket, QSocketNotifier::Write, this);
    // Enabled only once a send would block, so the notifier does not fire while nothing waits.
    channel.writable->setEnabled(false);
    connect(channel.writable, &QSocketNotifier::activated, this, [this, uri] {
        if (Channel* open = Of(uri)) {
            Write(*open);
        }
    });
    // Every connection opens with the hello for the real path, followed by the text when it
    // differs; anything queued before is dropped.
    channel.writing = EncodeBufferHello(channel.real);
    channel.written = 0;
    channel.queued.clear();
    channel.answer.clear();
    if (channel.differs) {
        channel.queued.push_back(Next::Text);
    }
    Write(channel);
    // The first send can fail and disconnect, so the socket is checked again rather than returning
    // true.
    return channel.socket >= 0;
}

void WindowChannels::Disconnect(Channel& channel) {
    if (channel.socket < 0) {
        return;
    }
    // Notifiers may be the ones calling: disabled now, deleted once they have returned.
    for (QSocketNotifier* notifier : {channel.readable, channel.writable}) {
        // Both notifiers exist whenever socket is not -1: Connect creates them right after
        // connecting, with no return in between.
        notifier->setEnabled(false);
        notifier->deleteLater();
    }
    channel.readable = channel.writable = nullptr;
    ::close(channel.socket);
    channel.socket = -1;
    channel.writing.clear();
    channel.written = 0;
    channel.queued.clear();
    channel.answer.clear();
}

void WindowChannels::Queue(Channel& channel, Next next) {
    // A newer text, or the file's, replaces what the window has not been sent yet.
    std::erase_if(channel.queued, [next](Next queued) {
        // A Select replaces only an older Select; a Text or Saved replaces any queued Text or
        // Saved and keeps Selects, so queued [Text, Select] plus Saved becomes [Select, Saved].
        return next == Next::Select ? queued == Next::Select : queued != Next::Select;
    });
    channel.queued.push_back(next);
    // When a message is half sent, the write notifier or the running Write loop takes the queue up
    // later.
    if (channel.written == channel.writing.size()) {
        Write(channel);
    }
}

void WindowChannels::Write(Channel& channel) {
    while (channel.socket >= 0) {
        if (channel.written == channel.writing.size()) {
            channel.writing.clear();
            channel.written = 0;
            if (channel.queued.empty()) {
                channel.writable->setEnabled(false);
                return;
            }
            // Messages are encoded only when their turn comes, so a Text carries the document's
            // version and text at send time, not at queue time.
            const Next next = channel.queued.front();
            channel.queued.erase(channel.queued.begin());
            const OpenDocument* document = documents_.Find(channel.uri);
            // A Text whose document is gone encodes nothing; writing stays empty and the loop
            // moves to the next entry.
            if (next == Next::Text && document != nullptr) {
                channel.writing = EncodeBufferText(document->version, document->text);
            } else if (next == Next::Saved) {
                channel.writing = EncodeBufferSaved();
            } else if (next == Next::Select) {
                channel.writing = EncodeBufferSelect(channel.select);
            }
            continue;
        }
        const ssize_t wrote =
            ::send(channel.socket, channel.writing.data() + channel.written,
                   channel.writing.size() - channel.written, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (wrote > 0) {
            channel.written += static_cast<std::size_t>(wrote);
        } else if (wrote < 0 && errno == EINTR) {
            continue;
        } else if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            channel.writable->setEnabled(true);  // the rest when the window has read some
            return;
        } else {
            // A zero-byte send also lands here.
            Disconnect(channel);  // the window went away
        }
    }
}

void WindowChannels::Read(Channel& channel) {
    char bytes[512];
    for (;;) {
        const ssize_t got = ::recv(channel.socket, bytes, sizeof bytes, MSG_DONTWAIT);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        }
        if (got <= 0) {
            Disconnect(channel);  // the window closed it: looked for again when needed
            return;
        }
        // Bytes after the answer's line end are still read, so the socket keeps draining, but
        // dropped.
        if (channel.answer.find('\n') != std::string::npos) {
            continue;  // answered already: the window says nothing more that counts
        }
        channel.answer.append(bytes, static_cast<std::size_t>(got));
        const std::size_t end = channel.answer.find('\n');
        // A line past kMaxAnswerBytes with no end disconnects without refusing, so the window is
        // looked for again later.
        if (end == std::string::npos && channel.answer.size() > kMaxAnswerBytes) {
            Disconnect(channel);
            return;
        }
        // Only a line that is exactly "taken" keeps the channel: "taken\n" keeps it, "taken!\n" or
        // "busy\n" refuses.
        if (end != std::string::npos && channel.answer.compare(0, end, "taken") != 0) {
            // Refused: this window is not asked again before the buffer changes.
            channel.refused = true;
            Disconnect(channel);
            return;
        }
    }
}

void WindowChannels::Retry() {
    bool waiting = false;
    for (auto& [uri, channel] : channels_) {
        if (channel.socket < 0 && channel.differs && !channel.refused) {
            // Connect is called first so that every eligible channel is tried even after one has
            // failed.
            waiting = !Connect(channel) || waiting;
        }
    }
    // The timer stops once no differing, unrefused channel is left without a connection.
    if (!waiting) {
        retry_->stop();
    }
}
