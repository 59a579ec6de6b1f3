#include "platform/path_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

// A file's content, its permissions and its leaving; a folder's files coming and going.
constexpr uint32_t kFileEvents =
    IN_ATTRIB | IN_MODIFY | IN_MOVE | IN_MOVE_SELF | IN_DELETE | IN_DELETE_SELF | IN_CLOSE_WRITE;
constexpr uint32_t kFolderEvents =
    IN_ATTRIB | IN_MOVE | IN_MOVE_SELF | IN_CREATE | IN_DELETE | IN_DELETE_SELF | IN_MODIFY;
constexpr uint32_t kFolderEntryEvents =
    IN_MOVE | IN_MOVE_SELF | IN_CREATE | IN_DELETE | IN_DELETE_SELF;

}  // namespace

PathWatch::PathWatch(QObject* parent,
                     std::function<void(const std::string& name, bool folder)> changed)
    : QObject(parent),
      changed_(std::move(changed)),
      inotify_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    if (inotify_ >= 0) {
        notifier_ = new QSocketNotifier(inotify_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &PathWatch::Read);
    }
}

PathWatch::~PathWatch() {
    if (inotify_ >= 0) {
        ::close(inotify_);
    }
}

bool PathWatch::Add(const std::string& name, bool folder) {
    return Watch(name, folder, folder ? kFolderEvents : kFileEvents);
}

bool PathWatch::AddFolderEntries(const std::string& folder) {
    return Watch(folder, true, kFolderEntryEvents | IN_ONLYDIR);
}

bool PathWatch::Watch(const std::string& name, bool folder, uint32_t events) {
    if (inotify_ < 0 || name.empty()) {
        return false;
    }
    const int watch = ::inotify_add_watch(inotify_, name.c_str(), events);
    if (watch < 0) {
        return false;
    }
    watches_[watch] = {name, folder};
    return true;
}

void PathWatch::RemoveFiles() {
    for (auto it = watches_.begin(); it != watches_.end();) {
        if (!it->second.second) {
            ::inotify_rm_watch(inotify_, it->first);
            it = watches_.erase(it);
        } else {
            ++it;
        }
    }
}

void PathWatch::RemoveAll() {
    for (const auto& [watch, name] : watches_) {
        ::inotify_rm_watch(inotify_, watch);
    }
    watches_.clear();
}

bool PathWatch::Watches(const std::string& name, bool folder) const {
    for (const auto& [watch, watched] : watches_) {
        if (watched == std::pair(name, folder)) {
            return true;
        }
    }
    return false;
}

void PathWatch::Read() {
    alignas(inotify_event) std::array<char, 4096> buffer{};
    std::vector<std::pair<std::string, bool>> changed;
    for (;;) {
        const ssize_t got = ::read(inotify_, buffer.data(), buffer.size());
        if (got <= 0) {
            break;
        }
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
            inotify_event event{};
            std::memcpy(&event, buffer.data() + at, sizeof event);
            at += static_cast<ssize_t>(sizeof event + event.len);
            if ((event.mask & IN_Q_OVERFLOW) != 0) {
                // Events were lost: anything watched may have changed.
                for (const auto& [watch, name] : watches_) {
                    if (std::find(changed.begin(), changed.end(), name) == changed.end()) {
                        changed.push_back(name);
                    }
                }
                continue;
            }
            const auto watched = watches_.find(event.wd);
            if (watched == watches_.end()) {
                continue;
            }
            if (std::find(changed.begin(), changed.end(), watched->second) == changed.end()) {
                changed.push_back(watched->second);
            }
            if ((event.mask & IN_IGNORED) != 0) {
                watches_.erase(watched);  // the file is gone or replaced: its watch ended
            }
        }
    }
    for (const auto& [name, folder] : changed) {
        changed_(name, folder);
    }
}
