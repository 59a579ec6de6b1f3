#pragma once

#include <QImage>
#include <QStringList>
#include <QWidget>
#include <functional>

// The drawing area. It shows the picture that the last redraw made, so a window passing over it
// does not erase the drawing, and a frame while it has the keyboard's focus. Tab selects figures
// in it, so Ctrl+Tab and Ctrl+Shift+Tab are the ways out.
class PaintBox : public QWidget {
  public:
    using Source = std::function<const QImage&()>;

    PaintBox(QWidget* parent, Source source);

    // The area's own keys, one a line as the key list shows them.
    static QStringList KeyList();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The window's caption names the drawing: so does the area, for screen readers.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Source source_;
};
