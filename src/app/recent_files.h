#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/viewport.h"
#include "render/view_transform.h"

class FileFollower;
class QSettings;
class QWidget;

// What the viewer remembers between its runs, where the desktop keeps a program's settings: the
// window's size, and the last ten drawings opened, the newest first, each with the view it was
// left at, so that one opened again from the list comes back as it was.
class RecentFiles : public QObject {
    Q_OBJECT

  public:
    using ViewChange = std::function<void(Viewport&)>;
    // Each drawing the follower follows is an opened one. view: the window's view; a drawing
    // opened again from the list is opened, then its view changed to the one it was left at.
    RecentFiles(QWidget& window, FileFollower& follower, const View& view,
                std::function<void(const std::string& path)> open,
                std::function<void(const ViewChange& change)> change_view);
    ~RecentFiles() override;

    // The window at the size it had when it last closed.
    void RestoreSize();
    // A drawing opened: it comes first in the list, and the one left keeps its view. Names are
    // kept as their bytes, so any name opens again as it was.
    void Opened(const std::string& path);
    std::vector<std::string> Files() const;
    std::optional<View> ViewOf(const std::string& path) const;
    // A menu of the list there; a row opens its file again.
    void PopUp(QPoint global);

    static constexpr int kKept = 10;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void KeepView();

    QWidget& window_;
    const View& view_;
    std::function<void(const std::string&)> open_;
    std::function<void(const ViewChange&)> change_view_;
    QSettings* settings_;
    std::string current_;
};
