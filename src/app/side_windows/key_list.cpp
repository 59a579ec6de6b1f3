#include "app/side_windows/key_list.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

// Shows the rows that hold the text, in any case.
void Narrow(QListWidget& rows, const QString& text) {
    for (int i = 0; i < rows.count(); ++i) {
        QListWidgetItem* row = rows.item(i);
        row->setHidden(!row->text().contains(text, Qt::CaseInsensitive));
    }
}

}  // namespace

void ShowKeyList(QWidget& viewer, const QStringList& keys, const QStringList& gestures) {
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
        rows->addItems(keys);
        auto* pointer = new QListWidget(list);
        pointer->setObjectName(QStringLiteral("gestureRows"));
        pointer->setAccessibleName(QStringLiteral("The pointer"));
        pointer->addItems(gestures);
        auto* layout = new QVBoxLayout(list);
        layout->addWidget(filter);
        layout->addWidget(rows, 2);
        layout->addWidget(new QLabel(QStringLiteral("The pointer over the drawing:"), list));
        layout->addWidget(pointer, 1);
        QObject::connect(filter, &QLineEdit::textChanged, rows,
                         [rows, pointer](const QString& text) {
                             Narrow(*rows, text);
                             Narrow(*pointer, text);
                         });
        list->resize(460, 640);
    }
    list->show();
    list->raise();
    list->activateWindow();
    list->findChild<QLineEdit*>(QStringLiteral("keyFilter"))->setFocus();
}
