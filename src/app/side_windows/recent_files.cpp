#include "app/side_windows/recent_files.h"

#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "app/session/viewer_session.h"
#include "qt_canvas/drawing_text.h"

namespace {

const QString kNames = QStringLiteral("recent/names");  // the names' bytes
const QString kFiles = QStringLiteral("recent/files");  // as an earlier version kept them
const QString kSize = QStringLiteral("window/size");
const QString kViews = QStringLiteral("views");
// No file's whole name is longer on this system.
constexpr std::size_t kLongestName = 4096;

QString ViewName(const std::string& path) {
    // A path as a key of its own, whatever bytes it holds.
    return QString::fromLatin1(QByteArray::fromStdString(path).toBase64(
        QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString ViewKey(const std::string& path) {
    return kViews + QStringLiteral("/") + ViewName(path);
}

// A kept name as its bytes: text is a name as Qt reads it, bytes are the name itself; anything
// else is no name. Nothing when it is none.
std::optional<std::string> NameOf(const QVariant& kept) {
    std::string name;
    if (kept.typeId() == QMetaType::QByteArray) {
        name = kept.toByteArray().toStdString();
    } else if (kept.typeId() == QMetaType::QString) {
        name = QFile::encodeName(kept.toString()).toStdString();
    } else {
        return std::nullopt;
    }
    if (name.empty() || name.size() > kLongestName || name.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    return name;
}

// The names kept under one key, of whatever shape: a list of names, or a single one (which Qt
// would otherwise take apart into its characters).
std::vector<std::string> NamesOf(const QVariant& kept) {
    QVariantList rows;
    if (kept.typeId() == QMetaType::QVariantList) {
        rows = kept.toList();
    } else if (kept.typeId() == QMetaType::QStringList) {
        for (const QString& name : kept.toStringList()) {
            rows.append(name);
        }
    } else {
        rows.append(kept);
    }
    std::vector<std::string> names;
    for (const QVariant& row : rows) {
        const std::optional<std::string> name = NameOf(row);
        if (name && std::find(names.begin(), names.end(), *name) == names.end()) {
            names.push_back(*name);
            if (names.size() == static_cast<std::size_t>(RecentFiles::kKept)) {
                break;
            }
        }
    }
    return names;
}

}  // namespace

RecentFiles::RecentFiles(QWidget& window, ViewerSession& session,
                         std::function<std::string(const std::string&)> open,
                         std::function<void(const ViewChange&)> change_view,
                         std::function<bool(const std::string&, const std::string&)> ask_drop)
    : QObject(&window),
      window_(window),
      session_(session),
      view_(session.CurrentView()),
      open_(std::move(open)),
      change_view_(std::move(change_view)),
      ask_drop_(std::move(ask_drop)),
      settings_(new QSettings(QSettings::NativeFormat, QSettings::UserScope,
                              QStringLiteral("ombrix"), QStringLiteral("ombrix"), this)) {
    window_.installEventFilter(this);
    connect(&session, &ViewerSession::FileFollowed, this,
            [this, &session](const QString&) { Opened(session.File()); });
}

RecentFiles::~RecentFiles() = default;

void RecentFiles::RestoreSize() {
    const QVariant kept = settings_->value(kSize);
    const QSize size = kept.typeId() == QMetaType::QSize ? kept.toSize() : QSize();
    if (size.isEmpty()) {
        return;  // none kept, or no size
    }
    // A size kept on a larger screen, or edited by hand, is no reason for a window larger than
    // the screen or too small to see.
    const QScreen* screen =
        window_.screen() != nullptr ? window_.screen() : QGuiApplication::primaryScreen();
    const QSize room = screen != nullptr ? screen->availableGeometry().size()
                                         : QSize(kSmallestWidth, kSmallestHeight);
    window_.resize(
        size.expandedTo(QSize(kSmallestWidth, kSmallestHeight)).boundedTo(room).expandedTo({1, 1}));
}

void RecentFiles::Opened(const std::string& path) {
    KeepView();
    current_ = path;
    std::vector<std::string> files = Files();
    std::erase(files, path);
    files.insert(files.begin(), path);
    files.resize(std::min(files.size(), static_cast<std::size_t>(kKept)));
    Keep(files);
}

void RecentFiles::Keep(const std::vector<std::string>& files) {
    QVariantList kept;
    QSet<QString> views;
    for (const std::string& file : files) {
        kept.append(QByteArray::fromStdString(file));
        views.insert(ViewName(file));
    }
    settings_->setValue(kNames, kept);
    settings_->remove(kFiles);
    // The views of drawings no longer listed go with them, however many were left.
    settings_->beginGroup(kViews);
    for (const QString& view : settings_->childKeys()) {
        if (!views.contains(view)) {
            settings_->remove(view);
        }
    }
    settings_->endGroup();
}

std::vector<std::string> RecentFiles::Files() const {
    return NamesOf(settings_->contains(kNames) ? settings_->value(kNames)
                                               : settings_->value(kFiles));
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
        !(zoom >= kLeastZoom && zoom <= kMostZoom)) {
        return std::nullopt;
    }
    view.Zoom = static_cast<float>(zoom);
    view.UpdatePrinterZoom();
    return view;
}

void RecentFiles::ShowAsLeft(const std::string& path) {
    if (const std::optional<View> kept = ViewOf(path)) {
        change_view_([&kept](Viewport& area) { area.view = *kept; });
        return;
    }
    std::optional<std::string> said;
    change_view_([this, &said](Viewport& area) {
        said = session_.FitWholeDrawing();
        if (!said) {
            area.Take(Viewport::Step::Start);  // nothing drawn: nothing to fit
        }
    });
    if (said && !said->empty()) {
        session_.Say(*said);
        session_.TellOpened();  // what the opening told stays over it
    }
}

void RecentFiles::PopUp(QPoint global) {
    auto* menu = new QMenu(&window_);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(QStringLiteral("Recent drawings"));
    const std::vector<std::string> files = Files();
    for (const std::string& path : files) {
        // A '&' in a name is a character of the name, not the menu's access key.
        QString shown = ShownOnScreen(path);
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        menu->addAction(shown, this, [this, path] { OpenAgain(path); });
    }
    if (files.empty()) {
        menu->addAction(QStringLiteral("No drawing opened yet"))->setEnabled(false);
    }
    menu->popup(global);
}

void RecentFiles::OpenAgain(const std::string& path) {
    KeepView();  // the view of the file left, before the list's one opens
    const View kept = ViewOf(path).value_or(View{});
    const std::string why = open_(path);
    if (why.empty()) {
        change_view_([kept](Viewport& area) { area.view = kept; });
        return;
    }
    if (ask_drop_(path, why)) {
        std::vector<std::string> files = Files();
        std::erase(files, path);
        Keep(files);
    }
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
