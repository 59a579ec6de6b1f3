#include <sys/stat.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>

#include "app/app_icon.h"
#include "app/paint_box.h"
#include "app/tfrm_main.h"
#include "scene/load_command.h"

// What a desktop user expects of the window beyond its buttons: keys, the wheel, dragging the
// drawing, dropping a file, and a drawing that follows its file. Each of them goes through the
// buttons' handlers and the bars' values, so none can draw differently from a click.

namespace {

constexpr int kNotch = 120;  // eighths of a degree in one wheel notch

}  // namespace

TfrmMain::Seen TfrmMain::SeenOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return {};
    }
    return {static_cast<qint64>(status.st_size),         static_cast<qint64>(status.st_mtim.tv_sec),
            static_cast<qint64>(status.st_mtim.tv_nsec), static_cast<quint64>(status.st_ino),
            static_cast<quint64>(status.st_dev),         static_cast<quint32>(status.st_mode)};
}

void TfrmMain::AddDesktopHabits() {
    setWindowIcon(ApplicationIcon());
    setAcceptDrops(true);
    // Qt's horizontal bars take Right as a step to the left; on a drawing, Right goes right.
    scrLeftRight->setInvertedControls(false);
    pbScreen->installEventFilter(this);

    const auto shortcut = [this](const QKeySequence& keys, const std::function<void()>& action) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this,
                [this, action] { Run(action); });
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_O), [this] { btnLoadClick(btnLoad); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_P), [this] { btnPrintClick(btnPrint); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); });
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}) {
        shortcut(keys, [this] { btnZoomPlusClick(btnZoomPlus); });
    }
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { btnZoomMinusClick(btnZoomMinus); });
    shortcut(QKeySequence(Qt::Key_F5), [this] { Reload(); });
    // A comparison is reviewed from the keyboard: change after change, and either side alone.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::ALT | Qt::Key_Down), QKeySequence(Qt::Key_F7)}) {
        shortcut(keys, [this] { GoToChange(1); });
    }
    for (const QKeySequence& keys :
         {QKeySequence(Qt::ALT | Qt::Key_Up), QKeySequence(Qt::SHIFT | Qt::Key_F7)}) {
        shortcut(keys, [this] { GoToChange(-1); });
    }
    shortcut(QKeySequence(Qt::Key_F8), [this] { ShowNextSide(); });
    shortcut(QKeySequence(Qt::Key_Escape), [this] {
        CloseFind();
        ClearMeasure();
    });
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
        shortcut(keys, [this] { ShowContextMenu(pbScreen->mapToGlobal(QPoint(8, 8))); });
    }
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_F), [this] { OpenFind(); });
    shortcut(QKeySequence(Qt::Key_F3), [this] { GoToFound(1); });
    shortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), [this] { GoToFound(-1); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_E), [this] { OpenSelectionInEditor(false); });
    shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
             [this] { OpenSelectionInEditor(true); });
    shortcut(QKeySequence(Qt::Key_Home), [this] { FitWholeDrawing(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_C), [this] { CopyStatus(); });
    pbScreen->setMouseTracking(true);
    AddStatusRow();
    AddFindField();

    watcher_ = new QFileSystemWatcher(this);
    settle_ = new QTimer(this);
    settle_->setSingleShot(true);
    settle_->setInterval(100);  // an editor's save is several changes in a row
    connect(watcher_, &QFileSystemWatcher::fileChanged, settle_, qOverload<>(&QTimer::start));
    // A folder changes with every file in it: only a change of the drawing's own file waits
    // for the save to settle, so that a busy neighbour never holds the drawing back.
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] {
        if (current_file_.isEmpty()) {
            return;
        }
        const Seen now = SeenOf(current_bytes_);
        if (now != seen_ && now != settling_) {
            settling_ = now;
            settle_->start();
        }
    });
    connect(settle_, &QTimer::timeout, this, [this] { Run([this] { ReadAgainIfChanged(); }); });
}

void TfrmMain::Reload() {
    if (comparison_) {
        (void)ReadComparison(LoadConfirmation::Boxes);
    } else if (!current_bytes_.empty()) {
        OpenFile(current_bytes_);
    }
}

void TfrmMain::WatchFile(const std::string& path) {
    if (!watcher_->files().isEmpty()) {
        watcher_->removePaths(watcher_->files());
    }
    if (!watcher_->directories().isEmpty()) {
        watcher_->removePaths(watcher_->directories());
    }
    current_bytes_ = path;
    current_file_ = QFile::decodeName(QByteArray::fromStdString(path));
    seen_ = SeenOf(path);
    WatchAgain();
}

void TfrmMain::WatchAgain() {
    // The file as it is now, and the folders of its name and of the file it leads to: an editor
    // that saves by replacing the file ends the watch on the old one, and a link may be pointed
    // elsewhere.
    if (!watcher_->files().isEmpty()) {
        watcher_->removePaths(watcher_->files());
    }
    watcher_->addPath(current_file_);
    const QFileInfo info(current_file_);
    QStringList folders{info.absolutePath()};
    if (info.isSymLink()) {
        folders << QFileInfo(info.canonicalFilePath()).absolutePath();
    }
    for (const QString& folder : folders) {
        if (!folder.isEmpty() && !watcher_->directories().contains(folder)) {
            watcher_->addPath(folder);
        }
    }
}

void TfrmMain::ReadAgainIfChanged() {
    if (current_file_.isEmpty()) {
        return;
    }
    ++changes_looked_at_;
    const Seen now = SeenOf(current_bytes_);
    if (now.size < 0) {
        return;  // gone for a moment, as during a save: the drawing stays, the watch goes on
    }
    if (now == seen_) {
        if (!watcher_->files().contains(current_file_)) {
            watcher_->addPath(current_file_);
        }
        return;
    }
    WatchAgain();
    // Seen only once read: a file that cannot be read yet (saved without read permission, say)
    // is tried again at its next change, a change of its permissions included.
    const bool read = comparison_ ? ReadComparison(LoadConfirmation::Silent)
                                  : Load(current_bytes_, LoadConfirmation::Silent);
    if (read) {
        seen_ = now;
    }
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile()) {
        event->acceptProposedAction();
    }
}

void TfrmMain::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) {
        return;
    }
    event->acceptProposedAction();
    const QString path = urls.first().toLocalFile();
    Run([this, path] { OpenChosenFile(path); });
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtFind && event->type() == QEvent::KeyPress) {
        return FindFieldKey(static_cast<QKeyEvent*>(event));
    }
    if (watched == pbScreen) {
        if (event->type() == QEvent::Wheel) {
            return WheelOverDrawing(static_cast<QWheelEvent*>(event));
        }
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
            event->type() == QEvent::MouseButtonRelease ||
            event->type() == QEvent::MouseButtonDblClick) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // A measurement, a zoom box and a click come first; else the drag moves the view.
            return ClickOverDrawing(mouse) || DragOverDrawing(mouse);
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TfrmMain::WheelOverDrawing(QWheelEvent* event) {
    const QPoint angle = event->angleDelta();
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    if (event->modifiers() & Qt::ControlModifier) {
        wheel_zoom_ += delta;
        for (; wheel_zoom_ >= kNotch; wheel_zoom_ -= kNotch) {
            Dispatch(&TfrmMain::btnZoomPlusClick, btnZoomPlus);
        }
        for (; wheel_zoom_ <= -kNotch; wheel_zoom_ += kNotch) {
            Dispatch(&TfrmMain::btnZoomMinusClick, btnZoomMinus);
        }
        return true;
    }
    // A notch moves the bar as its arrows do three times, away from the turn of the wheel.
    QScrollBar* bar = (event->modifiers() & Qt::ShiftModifier) ? scrLeftRight : scrTopDown;
    wheel_scroll_ += delta;
    const int notches = wheel_scroll_ / kNotch;
    wheel_scroll_ -= notches * kNotch;
    if (notches != 0) {
        bar->setValue(bar->value() - notches * 3 * bar->singleStep());
    }
    return true;
}

bool TfrmMain::ClickOverDrawing(QMouseEvent* event) {
    switch (event->type()) {
        case QEvent::MouseMove:
            if (event->buttons() & Qt::RightButton) {
                DragBox(event->position());
                return true;
            }
            if (measuring_ && (event->buttons() & Qt::LeftButton)) {
                Run([this, at = event->position()] { Measure(press_at_, at); });
                return true;
            }
            ShowPointer(event->position());
            return false;
        case QEvent::MouseButtonPress:
            press_at_ = event->position();
            if (event->button() == Qt::RightButton) {
                StartBox(event->position());
                return true;
            }
            measuring_ = event->button() == Qt::LeftButton &&
                         (event->modifiers() & Qt::ShiftModifier) && !comparison_;
            if (event->button() == Qt::LeftButton && !measuring_ && measure_) {
                Run([this] { ClearMeasure(); });  // the next click ends a measurement
            }
            return measuring_;
        case QEvent::MouseButtonRelease: {
            if (event->button() == Qt::RightButton) {
                bool boxed = false;
                Run([this, &boxed, at = event->position()] { boxed = EndBox(at); });
                if (!boxed) {
                    ShowContextMenu(event->globalPosition().toPoint());
                }
                return true;
            }
            if (measuring_) {
                measuring_ = false;
                return true;
            }
            // A click, not a drag: what lies there is selected.
            const QPointF moved = event->position() - press_at_;
            if (event->button() == Qt::LeftButton && !comparison_ &&
                std::abs(moved.x()) + std::abs(moved.y()) <= 3.0) {
                Run([this, at = event->position()] { SelectAt(at); });
            }
            return false;
        }
        case QEvent::MouseButtonDblClick:
            if (event->button() == Qt::LeftButton && !comparison_) {
                Run([this] { OpenSelectionInEditor(false); });
                return true;
            }
            return false;
        default:
            return false;
    }
}

bool TfrmMain::DragOverDrawing(QMouseEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (event->button() != Qt::LeftButton) {
                return false;
            }
            dragging_ = true;
            drag_start_ = event->position().toPoint();
            drag_bar_x_ = scrLeftRight->value();
            drag_bar_y_ = scrTopDown->value();
            return true;
        case QEvent::MouseMove: {
            if (!dragging_ || !(event->buttons() & Qt::LeftButton) || !(view.Zoom > 0.0f)) {
                return false;
            }
            // The point under the pointer stays under it: pixels moved, in drawing units.
            const QPoint moved = event->position().toPoint() - drag_start_;
            const double units_x = std::round(moved.x() / static_cast<double>(view.Zoom));
            const double units_y = std::round(moved.y() / static_cast<double>(view.Zoom));
            const auto bounded = [](double value) {
                return static_cast<int>(std::clamp(value, -1e6, 1e6));
            };
            scrLeftRight->setValue(bounded(drag_bar_x_ - units_x));
            scrTopDown->setValue(bounded(drag_bar_y_ - units_y));
            return true;
        }
        case QEvent::MouseButtonRelease:
            dragging_ = false;
            return event->button() == Qt::LeftButton;
        default:
            return false;
    }
}
