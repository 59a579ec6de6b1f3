#include "app/file_follower.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QStringList>
#include <QTimer>

FileFollower::FileFollower(QObject* parent, std::function<bool()> read_again)
    : QObject(parent),
      read_again_(std::move(read_again)),
      watcher_(new QFileSystemWatcher(this)),
      settle_(new QTimer(this)) {
    settle_->setSingleShot(true);
    settle_->setInterval(100);  // an editor's save is several changes in a row
    connect(watcher_, &QFileSystemWatcher::fileChanged, settle_, qOverload<>(&QTimer::start));
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &FileFollower::FolderChanged);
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
    if (!watcher_->files().isEmpty()) {
        watcher_->removePaths(watcher_->files());
    }
    if (!watcher_->directories().isEmpty()) {
        watcher_->removePaths(watcher_->directories());
    }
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
    if (!watcher_->files().isEmpty()) {
        watcher_->removePaths(watcher_->files());
    }
    watcher_->addPath(name_);
    const QFileInfo info(name_);
    QStringList folders{info.absolutePath()};
    if (info.isSymLink()) {
        folders << QFileInfo(info.canonicalFilePath()).absolutePath();
    }
    for (const QString& folder : folders) {
        if (!folder.isEmpty() && !watcher_->directories().contains(folder)) {
            watcher_->addPath(folder);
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
        if (!watcher_->files().contains(name_)) {
            watcher_->addPath(name_);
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
