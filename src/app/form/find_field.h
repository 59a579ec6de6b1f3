#pragma once

#include <QLineEdit>
#include <functional>

// The find field in the top row (Ctrl+F): what is typed is found as it is typed; Enter goes to
// the next match, Shift+Enter to the previous, Esc closes it.
class FindField : public QLineEdit {
  public:
    struct Actions {
        std::function<void(const QString& text)> typed;
        std::function<void(int step)> go;
        std::function<void()> close;
    };

    FindField(QWidget& window, int left, int top, Actions actions);
    // Shows it with what it holds selected, to be typed over.
    void Open();
    // Coloured while what it holds matches nothing.
    void ShowFound(bool found);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    Actions actions_;
};
