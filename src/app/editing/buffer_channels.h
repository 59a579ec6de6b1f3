#pragma once

#include <QByteArray>
#include <QObject>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/editing/editor_channel.h"

class QLocalSocket;
class ViewerSession;

// The window's end of an editor's buffers: a language server session that has the file shown
// open keeps a connection to the window's socket, and the window draws the buffer's text as it
// comes, follows the editor's cursor, and draws the file again once the buffer is saved or the
// connection ends, whatever the reason. A channel that names a file the window does not show is
// refused; a fault on one is said in the top row and ends it. Opening another drawing ends the
// channels of the one before.
class BufferChannels : public QObject {
    Q_OBJECT

  public:
    BufferChannels(QObject* parent, ViewerSession& session);
    ~BufferChannels() override;

    // A connection whose first bytes (read already: first) open a buffer channel; it is the
    // channels' from now on.
    void Take(QLocalSocket* socket, const QByteArray& first);
    std::size_t Count() const { return channels_.size(); }

    // More would be no editor's but a crowd's: a channel beyond these is refused.
    static constexpr std::size_t kMaxChannels = 8;

  private:
    struct Channel {
        QLocalSocket* socket = nullptr;
        BufferChannelReader reader;
        bool taken = false;  // its first line was answered "taken"
        std::string file;    // the real path of the file it is of, once taken
    };

    Channel* Find(const QLocalSocket* socket);
    void Read(Channel& channel);
    bool Hello(Channel& channel, const BufferMessage& hello);
    void Refuse(Channel& channel, const std::string& why);
    // Ends the channel; a fault is said. The file is drawn again where its buffer was on show.
    void End(QLocalSocket* socket, const std::string& fault);
    void EndChannelsOfOtherFiles();

    ViewerSession& session_;
    std::vector<std::unique_ptr<Channel>> channels_;
    const QLocalSocket* holder_ = nullptr;  // the channel whose text is on show
};
