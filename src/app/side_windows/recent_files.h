#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/view/viewport.h"
#include "render/view_transform.h"

class QSettings;
class QWidget;
class ViewerSession;

// What the viewer remembers between its runs, where the desktop keeps a program's settings: the
// window's size, and the last ten drawings opened, the newest first, each with the view it was
// left at, so that one opened again from the list comes back as it was.
class RecentFiles : public QObject {
    Q_OBJECT

  public:
    using ViewChange = std::function<void(Viewport&)>;
    // Each drawing the session follows is an opened one, left at the session's view; a drawing
    // opened again from the list is opened (open says why it could not be, or nothing), then its
    // view changed to the one it was left at. One that cannot be opened changes nothing, and
    // ask_drop (the file's name and why, for a question with OK and Cancel) decides whether it
    // leaves the list.
    RecentFiles(QWidget& window, ViewerSession& session,
                std::function<std::string(const std::string& path)> open,
                std::function<void(const ViewChange& change)> change_view,
                std::function<bool(const std::string& path, const std::string& why)> ask_drop);
    ~RecentFiles() override;

    // The window at the size it had when it last closed, within the screen's room and no smaller
    // than its controls need.
    void RestoreSize();
    // A drawing opened: it comes first in the list, and the one left keeps its view. Names are
    // kept as their bytes, so any name opens again as it was.
    void Opened(const std::string& path);
    // The list as kept, read as whatever another program or a hand may have left there: one
    // name or a list of them, of text or of bytes, in this version's form or an earlier one's;
    // what is no name is passed over, and no more than ten are read.
    std::vector<std::string> Files() const;
    std::optional<View> ViewOf(const std::string& path) const;
    // A drawing just opened by a way that brings no view of its own (the next in the folder):
    // shown at the view it was left at, else fitted as Home fits it; never at the view of the
    // drawing before it.
    void ShowAsLeft(const std::string& path);
    // A menu of the list there; a row opens its file again.
    void PopUp(QPoint global);

    static constexpr int kKept = 10;
    // The smallest size the window opens at: its buttons and the zoom box whole.
    static constexpr int kSmallestWidth = 400;
    static constexpr int kSmallestHeight = 200;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void KeepView();
    void OpenAgain(const std::string& path);
    void Keep(const std::vector<std::string>& files);

    QWidget& window_;
    ViewerSession& session_;
    const View& view_;
    std::function<std::string(const std::string&)> open_;
    std::function<void(const ViewChange&)> change_view_;
    std::function<bool(const std::string&, const std::string&)> ask_drop_;
    QSettings* settings_;
    std::string current_;
};
