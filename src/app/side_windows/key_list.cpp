/*
 * Builds a dialog on its first Show, with a filter field above two lists: the keys and the pointer
 * gestures. The lists are filled only from that first call's lines; later calls just show and
 * raise the dialog and focus the filter. Typing hides, in both lists, every row lacking the typed
 * text.
 */
#include "app/side_windows/key_list.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// Shows the rows that hold the text, in any case.
void Narrow(QListWidget& rows, const QString& text) {
    // Empty text is contained in every row, so clearing the filter shows all rows again.
    for (int i = 0; i < rows.count(); ++i) {
        QListWidgetItem* row = rows.item(i);
        row->setHidden(!row->text().contains(text, Qt::CaseInsensitive));
    }
}

}  // namespace

KeyList::KeyList(QWidget& viewer) : QObject(&viewer), viewer_(viewer) {}

void KeyList::Show(const QStringList& keys, const QStringList& gestures) {
    if (list_ == nullptr) {
        list_ = new QDialog(&viewer_);
        list_->setObjectName(QStringLiteral("keyList"));
        list_->setWindowTitle(QStringLiteral("Ombrix: keys"));
        filter_ = new QLineEdit(list_);
        filter_->setObjectName(QStringLiteral("keyFilter"));
        filter_->setAccessibleName(QStringLiteral("Find a key or a command"));
        filter_->setPlaceholderText(QStringLiteral("Find a key or a command"));
        filter_->setClearButtonEnabled(true);
        auto* rows = new QListWidget(list_);
        rows->setObjectName(QStringLiteral("keyRows"));
        rows->setAccessibleName(QStringLiteral("Keys"));
        rows->addItems(keys);
        auto* pointer = new QListWidget(list_);
        pointer->setObjectName(QStringLiteral("gestureRows"));
        pointer->setAccessibleName(QStringLiteral("The pointer"));
        pointer->addItems(gestures);
        auto* layout = new QVBoxLayout(list_);
        layout->addWidget(filter_);
        layout->addWidget(rows, 2);
        layout->addWidget(new QLabel(QStringLiteral("The pointer over the drawing:"), list_));
        layout->addWidget(pointer, 1);
        connect(filter_, &QLineEdit::textChanged, rows, [rows, pointer](const QString& text) {
            Narrow(*rows, text);
            Narrow(*pointer, text);
        });
        list_->resize(460, 640);
    }
    list_->show();
    list_->raise();
    list_->activateWindow();
    // The filter keeps its last text, and the lists stay narrowed by it, when the dialog is shown
    // again.
    filter_->setFocus();
}
