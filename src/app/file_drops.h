#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

// A file dropped on the window opens as Load opens it: the first of the files dropped, when it
// is a local file.
class FileDrops : public QObject {
  public:
    FileDrops(QWidget& window, std::function<void(const QString& path)> open);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void(const QString&)> open_;
};
