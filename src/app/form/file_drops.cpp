#include "app/form/file_drops.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

namespace {

// The file a drag carries, as its name's bytes (the URL's percent-encoding undone, so that a name
// that is not UTF-8 keeps every byte), or nothing.
std::string LocalFile(const QMimeData* data) {
    const QList<QUrl> urls = data->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) {
        return {};
    }
    return QByteArray::fromPercentEncoding(urls.first().path(QUrl::FullyEncoded).toLatin1())
        .toStdString();
}

}  // namespace

FileDrops::FileDrops(QWidget& window, std::function<void(const std::string&)> open)
    : QObject(&window), open_(std::move(open)) {
    window.setAcceptDrops(true);
    window.installEventFilter(this);
}

bool FileDrops::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::DragEnter) {
        auto* enter = static_cast<QDragEnterEvent*>(event);
        if (LocalFile(enter->mimeData()).empty()) {
            enter->ignore();
        } else {
            enter->acceptProposedAction();
        }
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        const std::string path = LocalFile(drop->mimeData());
        if (path.empty()) {
            drop->ignore();
        } else {
            drop->acceptProposedAction();
            open_(path);
        }
        return true;
    }
    return false;
}
