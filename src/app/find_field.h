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

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    Actions actions_;
};
