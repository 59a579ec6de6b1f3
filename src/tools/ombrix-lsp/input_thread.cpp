#include "input_thread.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <variant>

struct InputThread::Shared {
    std::mutex mutex;
    std::condition_variable handed;
    bool stopped = false;
    int waiting = 0;  // messages handed to the loop that it has not started on
};

InputThread::InputThread(int descriptor, QObject* receiver, Take take)
    : shared_(std::make_shared<Shared>()) {
    std::thread([descriptor, receiver, take = std::move(take), shared = shared_] {
        MessageReader reader(descriptor);
        for (;;) {
            Incoming incoming = reader.Next();
            const bool ended = std::holds_alternative<InputEnd>(incoming);
            std::unique_lock lock(shared->mutex);
            shared->handed.wait(lock, [&] { return shared->stopped || shared->waiting == 0; });
            if (shared->stopped) {
                return;
            }
            ++shared->waiting;
            // Posted under the lock: the receiver is not destroyed before stopped is set.
            QMetaObject::invokeMethod(
                receiver,
                [take, shared, incoming = std::move(incoming)]() mutable {
                    {
                        const std::lock_guard taken(shared->mutex);
                        --shared->waiting;
                        if (shared->stopped) {
                            return;
                        }
                    }
                    shared->handed.notify_all();
                    take(std::move(incoming));
                },
                Qt::QueuedConnection);
            if (ended) {
                return;
            }
        }
    }).detach();
}

InputThread::~InputThread() {
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->stopped = true;
    }
    shared_->handed.notify_all();
}
