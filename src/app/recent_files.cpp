#include "app/recent_files.h"

#include <QEvent>
#include <QMenu>
#include <QSettings>
#include <QWidget>
#include <cmath>

#include "app/file_follower.h"

namespace {

const QString kFiles = QStringLiteral("recent/files");
const QString kSize = QStringLiteral("window/size");

QString ViewKey(const QString& path) {
    // A path as a key of its own, whatever characters it holds.
    return QStringLiteral("views/") +
           QString::fromLatin1(path.toUtf8().toBase64(QByteArray::Base64UrlEncoding |
                                                      QByteArray::OmitTrailingEquals));
}

}  // namespace

RecentFiles::RecentFiles(QWidget& window, FileFollower& follower, const View& view,
                         std::function<void(const QString&)> open,
                         std::function<void(const ViewChange&)> change_view)
    : QObject(&window),
      window_(window),
      view_(view),
      open_(std::move(open)),
      change_view_(std::move(change_view)),
      settings_(new QSettings(QSettings::NativeFormat, QSettings::UserScope,
                              QStringLiteral("ombrix"), QStringLiteral("ombrix"), this)) {
    window_.installEventFilter(this);
    follower.WhenFollowing([this](const QString& name) { Opened(name); });
}

RecentFiles::~RecentFiles() = default;

void RecentFiles::RestoreSize() {
    const QSize size = settings_->value(kSize).toSize();
    if (size.isValid() && size.width() > 0 && size.height() > 0) {
        window_.resize(size);
    }
}

void RecentFiles::Opened(const QString& path) {
    KeepView();
    current_ = path;
    QStringList files = Files();
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kKept) {
        settings_->remove(ViewKey(files.takeLast()));
    }
    settings_->setValue(kFiles, files);
}

QStringList RecentFiles::Files() const {
    return settings_->value(kFiles).toStringList();
}

std::optional<View> RecentFiles::ViewOf(const QString& path) const {
    const QList<QVariant> kept = settings_->value(ViewKey(path)).toList();
    if (kept.size() != 3) {
        return std::nullopt;
    }
    bool zoom_read = false, x_read = false, y_read = false;
    View view;
    const double zoom = kept[0].toDouble(&zoom_read);
    view.ScrollX = kept[1].toInt(&x_read);
    view.ScrollY = kept[2].toInt(&y_read);
    // A kept zoom is one the view drew; what was edited into the file by hand may not be.
    if (!zoom_read || !x_read || !y_read || !std::isfinite(zoom) ||
        !(zoom >= 1e-6 && zoom <= 1e6)) {
        return std::nullopt;
    }
    view.Zoom = static_cast<float>(zoom);
    view.UpdatePrinterZoom();
    return view;
}

void RecentFiles::PopUp(QPoint global) {
    auto* menu = new QMenu(&window_);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(QStringLiteral("Recent drawings"));
    const QStringList files = Files();
    for (const QString& path : files) {
        menu->addAction(path, this, [this, path] {
            KeepView();  // the view of the file left, before the list's one opens
            const View kept = ViewOf(path).value_or(View{});
            open_(path);
            change_view_([kept](Viewport& area) { area.view = kept; });
        });
    }
    if (files.isEmpty()) {
        menu->addAction(QStringLiteral("No drawing opened yet"))->setEnabled(false);
    }
    menu->popup(global);
}

void RecentFiles::KeepView() {
    if (!current_.isEmpty()) {
        const View& view = view_;
        settings_->setValue(ViewKey(current_),
                            QList<QVariant>{double{view.Zoom}, view.ScrollX, view.ScrollY});
    }
}

bool RecentFiles::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Close) {
        KeepView();
        settings_->setValue(kSize, window_.size());
        settings_->sync();
    }
    return false;
}
