#pragma once

#include <QObject>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "document_follower.h"

class QSocketNotifier;
class QTimer;

// The open drawings' buffers drawn live: for each, a channel to the window of this user that
// shows its file, carrying the buffer's text on every change, "saved" on save and the line the
// cursor rests on. Nothing here ever waits on a window: a channel is written as far as the
// window takes, and when it lags, a newer text replaces one still queued. A window that is not
// there is looked for again at the next change, and every kRetryMilliseconds while the buffer
// differs from its file, so a window opened later catches up. A closed buffer, and the end of
// the server, close its channel: the window draws the file again.
class WindowChannels : public QObject, public DocumentFollower {
  public:
    // folder: where this user's sockets are, or why there is none (ForwardFolder).
    WindowChannels(QObject* parent, const OpenDocuments& documents,
                   std::function<std::string(std::string& why)> folder);
    ~WindowChannels() override;
    WindowChannels(const WindowChannels&) = delete;
    WindowChannels& operator=(const WindowChannels&) = delete;

    void Opened(const OpenDocument& document) override;
    void Changed(const OpenDocument& document) override;
    void Saved(const OpenDocument& document) override;
    void Closed(const std::string& uri) override;
    void CursorRested(const OpenDocument& document, int32_t line) override;

    static constexpr int kRetryMilliseconds = 2000;

  private:
    enum class Next { Text, Saved, Select };
    struct Channel {
        std::string uri;
        std::string real;      // the file's real path; empty while it does not exist
        bool differs = false;  // the buffer holds other text than the file
        bool refused = false;  // the window said no: asked again after the next change
        int socket = -1;
        QSocketNotifier* readable = nullptr;
        QSocketNotifier* writable = nullptr;
        std::string writing;  // the bytes being written now
        std::size_t written = 0;
        std::vector<Next> queued;  // what comes after them, encoded when its turn comes
        int32_t select = 0;        // the line of a queued Select
        std::string answer;        // what the window said so far
    };

    Channel* Of(const std::string& uri);
    // Connects the channel when it has none and a window listens; false when none does.
    bool Connect(Channel& channel);
    void Disconnect(Channel& channel);
    void Queue(Channel& channel, Next next);
    // Writes as much as the window takes now.
    void Write(Channel& channel);
    void Read(Channel& channel);
    void Retry();

    const OpenDocuments& documents_;
    std::function<std::string(std::string&)> folder_;
    std::map<std::string, Channel> channels_;  // by URI
    QTimer* retry_;
};
