#include "app/side_windows/key_list.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

void ShowKeyList(QWidget& viewer, const QStringList& lines) {
    auto* list = viewer.findChild<QDialog*>(QStringLiteral("keyList"));
    if (list == nullptr) {
        list = new QDialog(&viewer);
        list->setObjectName(QStringLiteral("keyList"));
        list->setWindowTitle(QStringLiteral("Ombrix: keys"));
        auto* filter = new QLineEdit(list);
        filter->setObjectName(QStringLiteral("keyFilter"));
        filter->setAccessibleName(QStringLiteral("Find a key or a command"));
        filter->setPlaceholderText(QStringLiteral("Find a key or a command"));
        filter->setClearButtonEnabled(true);
        auto* rows = new QListWidget(list);
        rows->setObjectName(QStringLiteral("keyRows"));
        rows->setAccessibleName(QStringLiteral("Keys"));
        rows->addItems(lines);
        auto* layout = new QVBoxLayout(list);
        layout->addWidget(filter);
        layout->addWidget(rows);
        QObject::connect(filter, &QLineEdit::textChanged, rows, [rows](const QString& text) {
            for (int i = 0; i < rows->count(); ++i) {
                QListWidgetItem* row = rows->item(i);
                row->setHidden(!row->text().contains(text, Qt::CaseInsensitive));
            }
        });
        list->resize(420, 480);
    }
    list->show();
    list->raise();
    list->activateWindow();
    list->findChild<QLineEdit*>(QStringLiteral("keyFilter"))->setFocus();
}
