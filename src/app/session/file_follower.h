#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class PathWatch;
class QTimer;

// The drawing follows its file: when an editor saves it, it is read again. The file and the
// folders of its name and of the file it leads to are watched; a change waits for the save to
// settle, and a file that cannot be read yet is tried again at its next change.
class FileFollower : public QObject {
    Q_OBJECT

  public:
    // read_again reads the file again; true when it could.
    FileFollower(QObject* parent, std::function<bool()> read_again);

    // Follows the file of that name (its bytes), instead of any other.
    void Follow(const std::string& path);
    // Told the name of each file followed from then on, each in the order it asked.
    void WhenFollowing(std::function<void(const QString& name)> followed) {
        followed_.push_back(std::move(followed));
    }
    // Told each time the file was read again after a change.
    void WhenReadAgain(std::function<void()> read) { read_.push_back(std::move(read)); }
    // The file followed, as its bytes and as Qt names it; empty before any.
    const std::string& Bytes() const { return bytes_; }
    const QString& Name() const { return name_; }
    // How often a change has settled and been looked at, read again or not: what a wait for
    // the watch ends on.
    int64_t ChangesLookedAt() const { return changes_looked_at_; }

  private:
    struct Seen {
        qint64 size = -1;
        qint64 modified_seconds = 0;
        qint64 modified_nanoseconds = 0;
        quint64 inode = 0;
        quint64 device = 0;
        quint32 mode = 0;  // a file saved unreadable is read once its mode lets it be
        bool operator==(const Seen&) const = default;
    };
    static Seen SeenOf(const std::string& path);
    void WatchAgain();
    void FolderChanged();
    void ReadAgainIfChanged();

    std::function<bool()> read_again_;
    std::vector<std::function<void(const QString&)>> followed_;
    std::vector<std::function<void()>> read_;
    PathWatch* watch_;
    QTimer* settle_;
    std::string bytes_;
    QString name_;
    Seen seen_;
    Seen settling_;  // the file as the change that started the settling left it
    int64_t changes_looked_at_ = 0;
};
