#pragma once

#include <QObject>
#include <QString>
#include <string>

#include "app/view/viewport.h"

class QLabel;
class QWidget;

// The top row's free space, right of the zoom box: what the window can say beyond the picture,
// across the whole of it, and below that at its right end, in a place of its own, where the
// pointer is. It follows the window's width and moves nothing the form puts in place. What does
// not fit is left out at the end, so that a FILE:LINE and its command stay whole and the
// coordinates go first; the whole of it is the tooltip. A message (why a key did nothing, what a
// command did) shows until the next click or key in the drawing area, or until what the window
// holds changes: then what the row says of that shows again.
class TopRow : public QObject {
  public:
    // The row starts right of field while it shows and ends where right_edge does; what it says
    // is the drawing area's description for screen readers too.
    TopRow(QWidget& window, const QWidget& field, const QWidget& right_edge, QWidget& area);
    TopRow(const TopRow&) = delete;
    TopRow& operator=(const TopRow&) = delete;

    // Says the text (UTF-8; names by their bytes), as the window shows names and messages:
    // what the window holds, such as the selection. A message showing gives way to it.
    void Say(const std::string& text);
    // Says a message, until the next click or key in the drawing area.
    void Tell(const std::string& message);
    // What the row shows: the message, else the text.
    const QString& Text() const { return telling_ ? message_ : text_; }
    // Shows where the pointer is, in whole drawing units, whatever the row says beside it.
    void ShowPlace(UnitPoint unit);
    bool ShowsPlace() const;
    // Puts the whole of what it says on the clipboard, when it says anything.
    void Copy() const;
    void Layout();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Show();

    const QWidget& field_;
    const QWidget& right_edge_;
    QWidget& area_;
    QLabel* label_;
    QLabel* place_;
    QString text_;
    QString message_;
    bool telling_ = false;
};
