/*
 * Shows a macro library's symbols as a grid of pictures that can be narrowed by number or name,
 * tells how often the chosen symbol is used, and opens one on Enter or a double click. Actions
 * supplies the library's reading, the count of uses and the opening. A watch on the library file
 * and on its folder restarts a single-shot timer, so a burst of changes ends in one Refresh.
 * Refresh rebuilds the grid only for a reading other than the one shown. The label below counts
 * visible symbols while none is chosen, and otherwise names the chosen one and its uses.
 */
#include "app/side_windows/library_window.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <vector>

#include "platform/path_watch.h"
#include "qt_canvas/drawing_text.h"

namespace {

// The side of each symbol's picture in pixels; the grid adds room around it for the name.
constexpr int kCell = 96;
// Opening, counting uses and keeping the choice across a refresh all read the number from here,
// not from the item's text.
constexpr int kNumberRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;  // the name alone, as typing narrows by it

// Enter on a symbol opens it, as a double click does.
class SymbolList : public QListWidget {
  public:
    using QListWidget::QListWidget;
    std::function<void()> open;

  protected:
    // Before any window's shortcut: Enter here is the list's own.
    bool event(QEvent* event) override {
        // Accepting the override makes Qt deliver Enter to keyPressEvent here instead of firing a
        // window shortcut bound to it.
        if (event->type() == QEvent::ShortcutOverride && IsEnter(event)) {
            event->accept();
            return true;
        }
        return QListWidget::event(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        // With no open callback set, Enter falls back to the list's own handling.
        if (IsEnter(event) && open) {
            open();
            return;
        }
        QListWidget::keyPressEvent(event);
    }

  private:
    static bool IsEnter(QEvent* event) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;
    }
};

}  // namespace

LibraryWindow::LibraryWindow(QWidget& viewer, const std::string& library_file, Actions actions)
    : QDialog(&viewer),
      actions_(std::move(actions)),
      filter_(new QLineEdit(this)),
      symbols_(new SymbolList(this)),
      used_(new QLabel(this)),
      settle_(new QTimer(this)),
      watch_(new PathWatch(this, [this](const std::string&, bool) { settle_->start(); })) {
    setObjectName(QStringLiteral("library"));
    // The whole path: a library beside the program and one beside the drawings share a name.
    setWindowTitle(
        LiteralWindowTitle(QStringLiteral("Ombrix: library ") + ShownOnScreen(library_file)));
    filter_->setObjectName(QStringLiteral("libraryFilter"));
    filter_->setPlaceholderText(QStringLiteral("Find a number or a name"));
    filter_->setAccessibleName(QStringLiteral("Find a number or a name"));
    filter_->setClearButtonEnabled(true);
    symbols_->setObjectName(QStringLiteral("librarySymbols"));
    symbols_->setAccessibleName(QStringLiteral("The library's symbols"));
    symbols_->setViewMode(QListView::IconMode);
    symbols_->setResizeMode(QListView::Adjust);
    symbols_->setMovement(QListView::Static);
    symbols_->setIconSize(QSize(kCell, kCell));
    // Room below each cell for a name of two lines, wrapped, not cut.
    symbols_->setGridSize(QSize(kCell + 44, kCell + 52));
    symbols_->setWordWrap(true);
    symbols_->setTextElideMode(Qt::ElideNone);
    used_->setObjectName(QStringLiteral("lblUsed"));
    // It names the chosen symbol as its header has it: words, never markup.
    used_->setTextFormat(Qt::PlainText);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filter_);
    layout->addWidget(symbols_);
    layout->addWidget(used_);
    connect(filter_, &QLineEdit::textChanged, this, &LibraryWindow::Filter);
    connect(symbols_, &QListWidget::currentItemChanged, this, &LibraryWindow::Chosen);
    const auto open = [this] {
        if (QListWidgetItem* item = symbols_->currentItem(); item != nullptr) {
            actions_.open(item->data(kNumberRole).toInt());
        }
    };
    connect(symbols_, &QListWidget::itemDoubleClicked, this, open);
    // symbols_ was made as a SymbolList in the initializer, which this cast relies on. Enter and a
    // double click then both open the current symbol.
    static_cast<SymbolList*>(symbols_)->open = open;
    // The library's file, by its bytes, and its folder for an editor that saves by replacing it.
    const std::string folder = library_file.substr(0, library_file.rfind('/') + 1);
    watch_->Add(library_file, false);
    watch_->Add(folder.empty() ? std::string(".") : folder, true);
    // Changes arriving within 100 ms of each other restart the timer, so only the last one leads
    // to a Refresh.
    settle_->setSingleShot(true);
    settle_->setInterval(100);
    connect(settle_, &QTimer::timeout, this, [this, library_file] {
        // An editor that replaces the file can leave no watch on it, so the watch is added again
        // before the file is read.
        if (!watch_->Watches(library_file, false)) {
            watch_->Add(library_file, false);
        }
        Refresh();
    });
    resize(640, 480);
}

void LibraryWindow::Refresh() {
    const std::shared_ptr<const MacroLibrary> reading = actions_.reading();
    // An empty grid always rebuilds, so a null reading passes again and says it cannot be read.
    if (reading == shown_ && symbols_->count() > 0) {
        return;  // the same reading: the same pictures
    }
    shown_ = reading;
    // The chosen symbol is read by its number before clear, and chosen again below if the new
    // reading still has it.
    const int current = symbols_->currentItem() != nullptr
                            ? symbols_->currentItem()->data(kNumberRole).toInt()
                            : -1;
    symbols_->clear();
    if (!reading) {
        used_->setText(QStringLiteral("The library cannot be read."));
        return;
    }
    const SymbolScale scale(*reading, kCell);
    for (const int32_t number : reading->Numbers()) {
        const std::string name = MacroName(reading->HeaderText(number));
        const QImage picture = SymbolPicture(*reading, number, kCell, scale.ZoomOf(number));
        auto* item = new QListWidgetItem(
            QIcon(QPixmap::fromImage(picture)),
            QString::number(number) + " " + ShownDrawingText(name) +
                (scale.DrawnSmaller(number) ? QStringLiteral(" (drawn smaller)") : QString()));
        item->setData(kNumberRole, number);
        item->setData(kNameRole, ShownDrawingText(name));
        item->setToolTip(PlainToolTip(ShownDrawingText(reading->HeaderText(number))));
        symbols_->addItem(item);
        // setCurrentItem runs Chosen, which asks show_uses again for the kept symbol.
        if (number == current) {
            symbols_->setCurrentItem(item);
        }
    }
    // The rebuilt items all start visible, so the filter's text is applied to them anew.
    Filter(filter_->text());
}

void LibraryWindow::Filter(const QString& text) {
    // For example, "12" shows symbols 12, 120 and 1234 by number prefix, and any whose name holds
    // "12" in any case. Empty or blank text shows them all.
    const QString wanted = text.trimmed();
    for (int i = 0; i < symbols_->count(); ++i) {
        QListWidgetItem* item = symbols_->item(i);
        const QString number = QString::number(item->data(kNumberRole).toInt());
        const QString name = item->data(kNameRole).toString();
        item->setHidden(!wanted.isEmpty() && !number.startsWith(wanted) &&
                        !name.contains(wanted, Qt::CaseInsensitive));
    }
    // With a symbol chosen, the label keeps the words Chosen gave it. Otherwise it reads, for
    // example, "7 of 40 symbols".
    if (symbols_->currentItem() == nullptr) {
        const qsizetype shown = Shown().size();
        used_->setText(shown == symbols_->count()
                           ? QStringLiteral("%1 symbols").arg(shown)
                           : QStringLiteral("%1 of %2 symbols").arg(shown).arg(symbols_->count()));
    }
}

void LibraryWindow::Chosen() {
    QListWidgetItem* item = symbols_->currentItem();
    if (item == nullptr) {
        return;
    }
    const int used = actions_.show_uses(item->data(kNumberRole).toInt());
    used_->setText(item->text() + ": " +
                   (used == 0   ? QStringLiteral("not used in the drawing")
                    : used == 1 ? QStringLiteral("used once")
                                : QStringLiteral("used %1 times").arg(used)));
}

// Gives the texts of the visible items in grid order, each with any " (drawn smaller)" suffix.
QStringList LibraryWindow::Shown() const {
    QStringList shown;
    for (int i = 0; i < symbols_->count(); ++i) {
        if (!symbols_->item(i)->isHidden()) {
            shown << symbols_->item(i)->text();
        }
    }
    return shown;
}

QString LibraryWindow::UsedText() const {
    return used_->text();
}
