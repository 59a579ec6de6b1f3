#pragma once

#include <QString>
#include <string>

class QLabel;
class QWidget;

// The top row's free space, right of the zoom box: what the window can say beyond the picture.
// It follows the window's width and moves nothing the form puts in place; what does not fit is
// left out in the middle, and the whole of it is the tooltip.
class TopRow {
  public:
    // The row starts right of field while it shows and ends where right_edge does.
    TopRow(QWidget& window, const QWidget& field, const QWidget& right_edge);
    TopRow(const TopRow&) = delete;
    TopRow& operator=(const TopRow&) = delete;

    // Says the text (bytes of the drawing, shown as the window shows its texts).
    void Say(const std::string& text);
    const QString& Text() const { return text_; }
    // Puts the whole of it on the clipboard, when it says anything.
    void Copy() const;
    void Layout();

  private:
    const QWidget& field_;
    const QWidget& right_edge_;
    QLabel* label_;
    QString text_;
};
