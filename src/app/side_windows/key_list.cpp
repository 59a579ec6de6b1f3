#include "app/side_windows/key_list.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

KeyList::KeyList(QWidget& viewer) : QObject(&viewer), viewer_(viewer) {}

void KeyList::Show(const QStringList& lines) {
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
        rows->addItems(lines);
        auto* layout = new QVBoxLayout(list_);
        layout->addWidget(filter_);
        layout->addWidget(rows);
        connect(filter_, &QLineEdit::textChanged, rows, [rows](const QString& text) {
            for (int i = 0; i < rows->count(); ++i) {
                QListWidgetItem* row = rows->item(i);
                row->setHidden(!row->text().contains(text, Qt::CaseInsensitive));
            }
        });
        list_->resize(420, 480);
    }
    list_->show();
    list_->raise();
    list_->activateWindow();
    filter_->setFocus();
}
