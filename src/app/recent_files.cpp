#include "app/recent_files.h"

#include <QEvent>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QWidget>
#include <cmath>

#include "app/file_follower.h"
#include "qt_canvas/drawing_text.h"

namespace {

const QString kNames = QStringLiteral("recent/names");  // the names' bytes
const QString kFiles = QStringLiteral("recent/files");  // as an earlier version kept them
const QString kSize = QStringLiteral("window/size");

QString ViewKey(const std::string& path) {
    // A path as a key of its own, whatever bytes it holds.
    return QStringLiteral("views/") +
           QString::fromLatin1(QByteArray::fromStdString(path).toBase64(
               QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

}  // namespace

RecentFiles::RecentFiles(QWidget& window, FileFollower& follower, const View& view,
                         std::function<void(const std::string&)> open,
                         std::function<void(const ViewChange&)> change_view)
    : QObject(&window),
      window_(window),
      view_(view),
      open_(std::move(open)),
      change_view_(std::move(change_view)),
      settings_(new QSettings(QSettings::NativeFormat, QSettings::UserScope,
                              QStringLiteral("ombrix"), QStringLiteral("ombrix"), this)) {
    window_.installEventFilter(this);
    follower.WhenFollowing([this, &follower](const QString&) { Opened(follower.Bytes()); });
}

RecentFiles::~RecentFiles() = default;

void RecentFiles::RestoreSize() {
    const QSize size = settings_->value(kSize).toSize();
    if (size.isValid() && size.width() > 0 && size.height() > 0) {
        window_.resize(size);
    }
}

void RecentFiles::Opened(const std::string& path) {
    KeepView();
    current_ = path;
    std::vector<std::string> files = Files();
    std::erase(files, path);
    files.insert(files.begin(), path);
    while (files.size() > static_cast<std::size_t>(kKept)) {
        settings_->remove(ViewKey(files.back()));
        files.pop_back();
    }
    QVariantList kept;
    for (const std::string& file : files) {
        kept.append(QByteArray::fromStdString(file));
    }
    settings_->setValue(kNames, kept);
    settings_->remove(kFiles);
}

std::vector<std::string> RecentFiles::Files() const {
    std::vector<std::string> files;
    if (settings_->contains(kNames)) {
        for (const QVariant& name : settings_->value(kNames).toList()) {
            files.push_back(name.toByteArray().toStdString());
        }
    } else {
        for (const QString& name : settings_->value(kFiles).toStringList()) {
            files.push_back(QFile::encodeName(name).toStdString());
        }
    }
    return files;
}

std::optional<View> RecentFiles::ViewOf(const std::string& path) const {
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
    const std::vector<std::string> files = Files();
    for (const std::string& path : files) {
        menu->addAction(ShownOnScreen(path), this, [this, path] {
            KeepView();  // the view of the file left, before the list's one opens
            const View kept = ViewOf(path).value_or(View{});
            open_(path);
            change_view_([kept](Viewport& area) { area.view = kept; });
        });
    }
    if (files.empty()) {
        menu->addAction(QStringLiteral("No drawing opened yet"))->setEnabled(false);
    }
    menu->popup(global);
}

void RecentFiles::KeepView() {
    if (!current_.empty()) {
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
