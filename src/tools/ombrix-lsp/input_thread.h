#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "message_stream.h"

// The editor's messages read on a thread of their own and handed one by one to the thread that
// owns receiver, through its event loop: the loop serves the windows' sockets too while the
// editor is quiet. At most one message waits for the loop beyond the one it handles; the reader
// reads the next meanwhile.
class InputThread {
  public:
    using Take = std::function<void(Incoming incoming)>;
    // Starts reading the descriptor at once; take runs on receiver's thread, never after the
    // end of this object.
    InputThread(int descriptor, QObject* receiver, Take take);
    // Stops handing messages over. The reading thread may be waiting for input that never
    // comes: it is left to end with the process, touching nothing of the caller's.
    ~InputThread();
    InputThread(const InputThread&) = delete;
    InputThread& operator=(const InputThread&) = delete;

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};
