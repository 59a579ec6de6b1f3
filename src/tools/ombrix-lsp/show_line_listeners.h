#pragma once

#include <QObject>
#include <QPointer>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document_follower.h"

class LanguageServer;
class LocalListener;
class QLocalSocket;
class QTimer;

// The way back from a window into the running editor: for every file the editor has open, and
// only when the editor can be asked to show a document, a socket of this user's under the file's
// name (EditorSocketName) where a window asks for a line to be shown. The editor is asked
// (window/showDocument) and the window told "taken" when it showed it, else "refused" with why:
// also when the editor said no, answered with an error or not within kAnswerMilliseconds, and for
// a message the decoder refuses, another user's connection or a file this session does not have
// open. Where another session listens under a file's name already, that one keeps it; this one
// tries again every kRetryMilliseconds while it has the file open.
class ShowLineListeners : public QObject, public DocumentFollower {
  public:
    // folder: where this user's sockets are, or why there is none (ForwardFolder).
    ShowLineListeners(QObject* parent, LanguageServer& server,
                      std::function<std::string(std::string& why)> folder);
    ~ShowLineListeners() override;
    ShowLineListeners(const ShowLineListeners&) = delete;
    ShowLineListeners& operator=(const ShowLineListeners&) = delete;

    void Opened(const OpenDocument& document) override;
    // A new file exists once it is saved: listened for from then on.
    void Saved(const OpenDocument& document) override { Opened(document); }
    void Closed(const std::string& uri) override;

    static constexpr int kAnswerMilliseconds = 2000;
    static constexpr int kRetryMilliseconds = 2000;
    static constexpr std::size_t kMaxConnections = 32;

  private:
    struct File {
        std::set<std::string> uris;  // the editor's names for it; a link gives a second
        std::unique_ptr<LocalListener> listener;
    };
    void Listen(const std::string& real, File& file);
    void Take(const std::string& real, int descriptor);
    bool CloseOldest();
    void Read(QLocalSocket* socket, const std::string& real);
    void Answer(QLocalSocket* socket, const std::string& why_refused);
    void Retry();

    LanguageServer& server_;
    std::function<std::string(std::string&)> folder_;
    std::map<std::string, File> files_;                // by real path
    std::map<std::string, std::string> real_;          // the real path of each URI listened for
    std::vector<QPointer<QLocalSocket>> connections_;  // oldest first
    QTimer* retry_;
};
