#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/editing/forward_search.h"

class LocalListener;
class QLocalSocket;
class QTimer;

// The window's end of "show this line in the viewer": it listens under the name of the file it
// reads now, for this user alone, and hands on each request that names that file. Any other
// message (too long, cut short, a NUL, a file this window does not show, another user's
// connection) is refused with its reason, said to the sender and in the window; none changes the
// window. A name another window listens under is left to it: this one listens once the name is
// free. However many connect, it keeps at most kMaxConnections open, closing the idlest first,
// and whatever becomes of its socket it listens again.
class ForwardServer : public QObject {
    Q_OBJECT

  public:
    // take: does what the request asks, or says why it cannot (then it did nothing);
    // say: the window's top row, for a refusal and for why no request can reach the window;
    // folder: where the sockets are, or why there is none (ForwardFolder).
    ForwardServer(QObject* parent, std::function<std::string(const ForwardRequest&)> take,
                  std::function<void(const std::string&)> say,
                  std::function<std::string(std::string& why)> folder = ForwardFolder);
    ~ForwardServer() override;

    // Listens for requests that name this file (its bytes; a link is followed to the file it
    // leads to now), and no longer for the one before.
    void Listen(const std::string& file);
    // The same while the drawing is still being opened: why no request can reach the window is
    // said once it is open, where the opening does not wipe it out.
    void ListenBeforeOpening(const std::string& file);
    // Where it listens; empty when it does not.
    QString SocketName() const;
    // Hands each connection that opens an editor's buffer channel, with the bytes read of it, to
    // take: it is no request to answer and close, but stays open while the buffer does, and
    // counts no more among the connections here.
    void HandBuffersTo(std::function<void(QLocalSocket*, const QByteArray&)> take) {
        buffers_ = std::move(take);
    }

    static constexpr std::size_t kMaxConnections = 32;

  private:
    void ListenFor(const std::string& file, bool say_why_not);
    void Claim(bool say_why_not);
    void Take(int descriptor);
    bool MakeRoom();
    bool CloseIdlest();
    void Read(QLocalSocket* socket);
    void Answer(QLocalSocket* socket, const std::string& why_refused);
    void Touch(QLocalSocket* socket);
    void HandOver(QLocalSocket* socket, const QByteArray& bytes);

    std::function<std::string(const ForwardRequest&)> take_;
    std::function<void(const std::string&)> say_;
    std::function<std::string(std::string&)> folder_;
    std::function<void(QLocalSocket*, const QByteArray&)> buffers_;
    LocalListener* listener_;
    QTimer* check_;
    std::string shown_;  // the real path of the file listened for
    std::vector<std::pair<QLocalSocket*, uint64_t>> connections_;  // with their last activity
    uint64_t activity_ = 0;
    std::size_t cap_ = kMaxConnections;
    bool no_folder_said_ = false;
};
