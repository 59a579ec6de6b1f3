#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "app/forward_search.h"

class QLocalServer;
class QLocalSocket;

// The window's end of "show this line in the viewer": it listens under the name of the file it
// shows, for this user alone, and hands on each request that names that file. Any other message
// (too long, cut short, a NUL, a file this window does not show, another user's connection) is
// refused with its reason, said to the sender and in the window; none changes the window.
class ForwardServer : public QObject {
    Q_OBJECT

  public:
    // take: does what the request asks, or says why it cannot (then it did nothing);
    // say: the window's top row, for a refusal.
    ForwardServer(QObject* parent, std::function<std::string(const ForwardRequest&)> take,
                  std::function<void(const std::string&)> say);
    ~ForwardServer() override;

    // Listens for requests that name this file (its bytes), and no longer for the one before.
    // When another window already listens for it, that window keeps serving it.
    void Listen(const std::string& file);
    // Where it listens; empty when it does not.
    QString SocketName() const;

  private:
    void Accept();
    void Read(QLocalSocket* socket);
    void Answer(QLocalSocket* socket, const std::string& why_refused);

    std::function<std::string(const ForwardRequest&)> take_;
    std::function<void(const std::string&)> say_;
    QLocalServer* server_;
    std::string shown_;  // the real path of the file listened for
};
