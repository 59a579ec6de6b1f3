#pragma once

#include <sys/types.h>

#include <QObject>
#include <functional>
#include <string>

class QSocketNotifier;
class QTimer;

// A local socket that one process at a time listens under a name. It never takes a name another
// listener answers at, and at its end removes its name only while the name is still its own; a
// socket's file that no one answers at (left by a process that ended) is taken over. Accepting
// goes on under any load: when the process has no file left for a connection, make_room is asked
// to close one, and failing that the connection waits a moment in the queue. Nothing that
// happens to a connection ends the listening.
class LocalListener : public QObject {
  public:
    // accepted: a connection, its descriptor now the receiver's; make_room: closes a connection
    // of the receiver's, false when there is none to close.
    LocalListener(QObject* parent, std::function<void(int descriptor)> accepted,
                  std::function<bool()> make_room);
    ~LocalListener() override;
    LocalListener(const LocalListener&) = delete;
    LocalListener& operator=(const LocalListener&) = delete;

    enum class Outcome { Listening, Taken, Failed };
    // Listens under that path, instead of any other; Taken: another listener answers there.
    Outcome Listen(const std::string& path);
    // Stops listening; the name is removed while it is still this listener's.
    void Close();
    bool Listening() const { return socket_ >= 0; }
    // The name listened under; empty when not listening.
    const std::string& Path() const { return path_; }
    // Whether the name still leads to this listener: it may have been removed from outside.
    bool OwnsName() const;

  private:
    void Accept();

    std::function<void(int)> accepted_;
    std::function<bool()> make_room_;
    int socket_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    QTimer* wait_for_room_;
    std::string path_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};
