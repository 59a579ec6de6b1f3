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
    explicit TopRow(QWidget& window);

    // Says the text (bytes of the drawing, shown as the window shows its texts).
    void Say(const std::string& text);
    const QString& Text() const { return text_; }
    // From left to right; the row ends where the drawing area's vertical bar ends.
    void Layout(int left, int right);

  private:
    QLabel* label_;
    QString text_;
};
