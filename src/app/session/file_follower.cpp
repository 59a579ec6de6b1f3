#include "app/session/file_follower.h"

#include <sys/stat.h>

#include <QFile>
#include <QTimer>
#include <cstdlib>
#include <vector>

#include "platform/path_watch.h"

namespace {

// The folder a file name is in, by its bytes.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

FileFollower::FileFollower(QObject* parent, std::function<bool()> read_again)
    : QObject(parent),
      read_again_(std::move(read_again)),
      watch_(new PathWatch(this,
                           [this](const std::string&, bool folder) {
                               folder ? FolderChanged() : settle_->start();
                           })),
      settle_(new QTimer(this)) {
    settle_->setSingleShot(true);
    settle_->setInterval(100);  // an editor's save is several changes in a row
    connect(settle_, &QTimer::timeout, this, &FileFollower::ReadAgainIfChanged);
}

FileFollower::Seen FileFollower::SeenOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return {};
    }
    return {static_cast<qint64>(status.st_size),         static_cast<qint64>(status.st_mtim.tv_sec),
            static_cast<qint64>(status.st_mtim.tv_nsec), static_cast<quint64>(status.st_ino),
            static_cast<quint64>(status.st_dev),         static_cast<quint32>(status.st_mode)};
}

void FileFollower::Follow(const std::string& path) {
    watch_->RemoveAll();
    bytes_ = path;
    name_ = QFile::decodeName(QByteArray::fromStdString(path));
    seen_ = SeenOf(path);
    WatchAgain();
    for (const auto& followed : followed_) {
        followed(name_);
    }
}

void FileFollower::WatchAgain() {
    // The file as it is now, and the folders of its name and of the file it leads to: an editor
    // that saves by replacing the file ends the watch on the old one, and a link may be pointed
    // elsewhere.
    watch_->RemoveFiles();
    watch_->Add(bytes_, false);
    std::vector<std::string> folders{FolderOf(bytes_)};
    if (char* target = ::realpath(bytes_.c_str(), nullptr)) {
        folders.push_back(FolderOf(target));
        std::free(target);  // realpath allocates what it returns
    }
    for (const std::string& folder : folders) {
        if (!watch_->Watches(folder, true)) {
            watch_->Add(folder, true);
        }
    }
}

void FileFollower::FolderChanged() {
    // A folder changes with every file in it: only a change of the drawing's own file waits for
    // the save to settle, so that a busy neighbour never holds the drawing back.
    if (name_.isEmpty()) {
        return;
    }
    const Seen now = SeenOf(bytes_);
    if (now != seen_ && now != settling_) {
        settling_ = now;
        settle_->start();
    }
}

void FileFollower::ReadAgainIfChanged() {
    if (name_.isEmpty()) {
        return;
    }
    ++changes_looked_at_;
    const Seen now = SeenOf(bytes_);
    if (now.size < 0) {
        return;  // gone for a moment, as during a save: the drawing stays, the watch goes on
    }
    if (now == seen_) {
        if (!watch_->Watches(bytes_, false)) {
            watch_->Add(bytes_, false);
        }
        return;
    }
    WatchAgain();
    // Seen only once read: a file that cannot be read yet (saved without read permission, say)
    // is tried again at its next change, a change of its permissions included.
    if (read_again_()) {
        seen_ = now;
        for (const auto& read : read_) {
            read();
        }
    }
}
