#pragma once

#include <QObject>
#include <functional>
#include <map>
#include <string>

class QSocketNotifier;

// Watches files and folders named by their bytes, whatever the bytes (a name need not be
// UTF-8). Tells changed the name of each file or folder that changed.
class PathWatch : public QObject {
  public:
    PathWatch(QObject* parent, std::function<void(const std::string& name, bool folder)> changed);
    ~PathWatch() override;
    PathWatch(const PathWatch&) = delete;
    PathWatch& operator=(const PathWatch&) = delete;

    // False when the name cannot be watched (it does not exist, say).
    bool Add(const std::string& name, bool folder);
    // A folder's files coming and going only, not their content: told as a folder's change.
    bool AddFolderEntries(const std::string& folder);
    void RemoveFiles();
    void RemoveAll();
    bool Watches(const std::string& name, bool folder) const;
    // Tells now what changed up to this moment, before the event loop would.
    void ReadPending() { Read(); }

  private:
    bool Watch(const std::string& name, bool folder, uint32_t events);
    void Read();

    std::function<void(const std::string&, bool)> changed_;
    int inotify_;
    QSocketNotifier* notifier_ = nullptr;
    std::map<int, std::pair<std::string, bool>> watches_;  // by watch descriptor
};
