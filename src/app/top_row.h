#pragma once

#include <QString>
#include <string>

#include "app/viewport.h"

class QLabel;
class QWidget;

// The top row's free space, right of the zoom box: what the window can say beyond the picture,
// and at its right end, in a place of its own, where the pointer is. It follows the window's
// width and moves nothing the form puts in place. What does not fit is left out at the end, so
// that a FILE:LINE and its command stay whole and the coordinates go first; the whole of it is
// the tooltip.
class TopRow {
  public:
    // The row starts right of field while it shows and ends where right_edge does; what it says
    // is the drawing area's description for screen readers too.
    TopRow(QWidget& window, const QWidget& field, const QWidget& right_edge, QWidget& area);
    TopRow(const TopRow&) = delete;
    TopRow& operator=(const TopRow&) = delete;

    // Says the text (UTF-8; names by their bytes), as the window shows names and messages.
    void Say(const std::string& text);
    const QString& Text() const { return text_; }
    // Shows where the pointer is, in whole drawing units, whatever the row says beside it.
    void ShowPlace(UnitPoint unit);
    bool ShowsPlace() const;
    // Puts the whole of what it says on the clipboard, when it says anything.
    void Copy() const;
    void Layout();

  private:
    void Show();

    const QWidget& field_;
    const QWidget& right_edge_;
    QWidget& area_;
    QLabel* label_;
    QLabel* place_;
    QString text_;
};
