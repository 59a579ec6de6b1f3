#pragma once

#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QDialog;
class QListWidget;
class QWidget;
class ViewerSession;

// A window beside the viewer listing a comparison's changes, one a row in the words of the list
// ombrix-diff writes, the change gone to marked; a click on a row (or the arrows) goes to that
// change in the viewer, and Enter or a double click on it opens its line in the editor. It holds no
// comparison: once shown, it follows the session's, with new rows when it is read again and the
// change gone to marked, and it empties and closes when the comparison ends.
class ChangeList : public QObject {
  public:
    // go_to: goes to the change at that row; open: opens its line.
    ChangeList(QWidget& viewer, ViewerSession& session, std::function<void(int row)> go_to,
               std::function<void(int row)> open);

    // Shows the list of the comparison under review, made at its first use.
    void Show();

  private:
    void Follow();
    void Mark();

    QWidget& viewer_;
    ViewerSession& session_;
    std::function<void(int)> go_to_;
    std::function<void(int)> open_;
    QDialog* list_ = nullptr;
    QListWidget* rows_ = nullptr;
};
