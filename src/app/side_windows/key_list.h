#pragma once

#include <QObject>
#include <QStringList>

class QDialog;
class QLineEdit;
class QWidget;

// A window beside the viewer listing every key, one command a line, then what the pointer does,
// one gesture a line, both narrowed as you type.
class KeyList : public QObject {
  public:
    explicit KeyList(QWidget& viewer);

    // Shows the list of these lines, made at its first use, with the filter ready for typing.
    void Show(const QStringList& keys, const QStringList& gestures);

  private:
    QWidget& viewer_;
    QDialog* list_ = nullptr;
    QLineEdit* filter_ = nullptr;
};
