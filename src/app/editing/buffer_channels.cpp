/*
 * Serves editors' connections on the window's socket: each connection's bytes go through its
 * BufferChannelReader, and its messages drive the session. A Hello is answered "taken" only when
 * it names the file shown and the window is not comparing. Text messages show the buffer through
 * ShowBuffer and make that socket holder_; a Saved message or the channel's end calls DropBuffer
 * only for the holder. Handlers look their channel up again by socket with Find, since End
 * destroys the Channel and its reader while a handler may still be running.
 */
#include "app/editing/buffer_channels.h"

#include <QLocalSocket>
#include <algorithm>
#include <utility>

#include "app/editing/forward_search.h"
#include "app/session/viewer_session.h"

BufferChannels::BufferChannels(QObject* parent, ViewerSession& session)
    : QObject(parent), session_(session) {
    connect(&session_, &ViewerSession::FileFollowed, this, [this] { EndChannelsOfOtherFiles(); });
}

BufferChannels::~BufferChannels() {
    // Closed without their handlers: the session may be gone already.
    for (const auto& channel : std::exchange(channels_, {})) {
        channel->socket->disconnect();
        delete channel->socket;
    }
}

BufferChannels::Channel* BufferChannels::Find(const QLocalSocket* socket) {
    const auto found = std::find_if(channels_.begin(), channels_.end(),
                                    [socket](const auto& open) { return open->socket == socket; });
    return found == channels_.end() ? nullptr : found->get();
}

void BufferChannels::Take(QLocalSocket* socket, const QByteArray& first) {
    // Owned by this object from now on, so it goes with it.
    socket->setParent(this);
    auto channel = std::make_unique<Channel>();
    channel->socket = socket;
    channel->reader.Add(
        std::string_view(first.constData(), static_cast<std::size_t>(first.size())));
    Channel& taken = *channel;
    // Stored before the count is checked, so that Refuse, which ends it through End's lookup in
    // channels_, finds it; with 8 open, the ninth is refused.
    channels_.push_back(std::move(channel));
    if (channels_.size() > kMaxChannels) {
        Refuse(taken,
               "the window has " + std::to_string(kMaxChannels) + " editors' buffers open already");
        return;
    }
    // Handlers capture the socket, not the Channel, as End may have destroyed the Channel by the
    // time they run.
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (Channel* open = Find(socket)) {
            Read(*open);
        }
    });
    // Whatever came last is read before the channel ends.
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
        if (Channel* open = Find(socket)) {
            Read(*open);
        }
        End(socket, {});
    });
    // The first bytes, fed to the reader above, are handled now.
    Read(taken);
}

void BufferChannels::Read(Channel& channel) {
    QLocalSocket* socket = channel.socket;
    if (socket->bytesAvailable() > 0) {
        const QByteArray bytes = socket->readAll();
        channel.reader.Add(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
    // Texts one after another are drawn once, the last: the window keeps up with the typing.
    std::optional<BufferMessage> text;
    const auto draw = [this, socket, &text] {
        if (text) {
            holder_ = socket;
            session_.ShowBuffer({text->version, std::move(text->text)});
            text.reset();
        }
    };
    // Three texts in one read show only the third; a Saved or Select first draws any pending text,
    // so the drop or the cursor acts on the latest text.
    while (std::optional<BufferMessage> message = channel.reader.Next()) {
        switch (message->kind) {
            case BufferMessage::Kind::Hello:
                // A refused hello has ended the channel, so channel is not touched again.
                if (!Hello(channel, *message)) {
                    return;
                }
                break;
            case BufferMessage::Kind::Text:
                text = std::move(message);
                break;
            case BufferMessage::Kind::Saved:
                draw();
                // Only the channel whose text is on show drops the buffer, which draws the file
                // again.
                if (holder_ == socket) {
                    holder_ = nullptr;
                    session_.DropBuffer();
                }
                break;
            case BufferMessage::Kind::Select:
                draw();
                session_.FollowCursor(message->line);
                break;
        }
        if (Find(socket) == nullptr) {
            return;  // what it did ended the channel
        }
    }
    draw();
    // A copy: ending the channel ends its reader.
    const std::string fault = channel.reader.Fault();
    if (!fault.empty()) {
        // A taken channel ends with the fault said; one not yet taken is answered "refused".
        if (channel.taken) {
            End(socket, fault);
        } else {
            Refuse(channel, fault);
        }
    }
}

bool BufferChannels::Hello(Channel& channel, const BufferMessage& hello) {
    const std::string shown = RealPath(session_.File());
    if (session_.Comparing()) {
        Refuse(channel, "this window compares two drawings");
        return false;
    }
    // Both by real path, so two names of one file match; with no file shown, every channel is
    // refused.
    if (shown.empty() || RealPath(hello.file) != shown) {
        Refuse(channel, "a channel names a file this window does not show");
        return false;
    }
    channel.taken = true;
    channel.file = shown;
    channel.socket->write("taken\n");
    return true;
}

void BufferChannels::Refuse(Channel& channel, const std::string& why) {
    QLocalSocket* socket = channel.socket;
    session_.Say("refused on the window's socket: " + why);
    const std::string answer = "refused " + why + "\n";
    // The editor gets the line "refused <why>"; End is given no fault, as the top row has it
    // already.
    socket->write(answer.data(), static_cast<qint64>(answer.size()));
    End(socket, {});
}

void BufferChannels::End(QLocalSocket* socket, const std::string& fault) {
    const auto found = std::find_if(channels_.begin(), channels_.end(),
                                    [socket](const auto& open) { return open->socket == socket; });
    if (found == channels_.end()) {
        return;
    }
    // Destroys the Channel and its reader; a caller's reference to it is no longer usable after
    // this.
    channels_.erase(found);
    // Drops this object's handlers on the socket, so the disconnect below can't run the
    // disconnected handler, and End, again.
    socket->disconnect(this);
    // What was answered reaches the other end before the socket goes.
    socket->flush();
    // Deleted once the disconnect completes, or at once below if it is already unconnected.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromServer();
    if (socket->state() == QLocalSocket::UnconnectedState) {
        socket->deleteLater();
    }
    if (holder_ == socket) {
        holder_ = nullptr;
        session_.DropBuffer();
    }
    // Said after the file is drawn again, which clears the top row.
    if (!fault.empty()) {
        session_.Say("the editor's text no longer reaches the window: " + fault);
    }
}

void BufferChannels::EndChannelsOfOtherFiles() {
    const std::string shown = RealPath(session_.File());
    std::vector<QLocalSocket*> others;
    // Sockets are gathered first, as End erases from channels_. Channels not yet taken hold no
    // file and stay open.
    for (const auto& channel : channels_) {
        if (channel->taken && channel->file != shown) {
            others.push_back(channel->socket);
        }
    }
    for (QLocalSocket* socket : others) {
        // Its hold went with the drawing it was of: the drawing opened is not drawn again.
        if (holder_ == socket) {
            holder_ = nullptr;
        }
        End(socket, {});
    }
}
