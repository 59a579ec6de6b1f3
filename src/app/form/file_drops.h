#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>

class QWidget;

// A file dropped on the window opens as Load opens it: the first of the files dropped, when it
// is a local file, by its name's bytes.
class FileDrops : public QObject {
  public:
    FileDrops(QWidget& window, std::function<void(const std::string& path)> open);

    // The gesture as the key list shows it.
    static QString Gesture() {
        return QStringLiteral("Load a drawing (drop its file on the window)");
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void(const std::string&)> open_;
};
