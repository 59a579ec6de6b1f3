#include "app/side_windows/change_list.h"

#include <QDialog>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "qt_canvas/drawing_text.h"

namespace {

const QString kListName = QStringLiteral("changeList");

QListWidget* RowsOf(QWidget& viewer) {
    auto* list = viewer.findChild<QDialog*>(kListName);
    return list == nullptr ? nullptr : list->findChild<QListWidget*>(QStringLiteral("changeRows"));
}

void Fill(QListWidget& rows, const std::vector<std::string>& lines, int current) {
    const QSignalBlocker quiet(rows);  // filling it goes nowhere
    QStringList texts;
    for (const std::string& line : lines) {
        texts << ShownOnScreen(line);
    }
    bool same = rows.count() == texts.size();
    for (int i = 0; same && i < rows.count(); ++i) {
        same = rows.item(i)->text() == texts[i];
    }
    if (!same) {
        rows.clear();
        rows.addItems(texts);
    }
    rows.setCurrentRow(current);
}

}  // namespace

void ShowChangeList(QWidget& viewer, const std::vector<std::string>& rows, int current,
                    const std::function<void(int)>& go_to) {
    auto* list = viewer.findChild<QDialog*>(kListName);
    if (list == nullptr) {
        list = new QDialog(&viewer);
        list->setObjectName(kListName);
        list->setWindowTitle(QStringLiteral("Ombrix: changes"));
        auto* table = new QListWidget(list);
        table->setObjectName(QStringLiteral("changeRows"));
        table->setAccessibleName(QStringLiteral("Changes"));
        table->setAccessibleDescription(QStringLiteral("A click on a change goes to it"));
        auto* layout = new QVBoxLayout(list);
        layout->addWidget(table);
        // A click or the arrows choose a row, and each row chosen goes to its change; Enter or a
        // double click goes there again.
        QObject::connect(table, &QListWidget::currentRowChanged, list, [go_to](int row) {
            if (row >= 0) {
                go_to(row);
            }
        });
        QObject::connect(table, &QListWidget::itemActivated, list,
                         [table, go_to](QListWidgetItem* item) { go_to(table->row(item)); });
        // Beside the viewer, not over its drawing.
        list->resize(520, 360);
        const QRect frame = viewer.frameGeometry();
        list->move(frame.right() + 8, frame.top());
    }
    Fill(*RowsOf(viewer), rows, current);
    list->show();
    list->raise();
}

void FollowChangeList(QWidget& viewer, const std::vector<std::string>& rows, int current) {
    if (QListWidget* table = RowsOf(viewer)) {
        Fill(*table, rows, current);
    }
}

void MarkChangeRow(QWidget& viewer, int current) {
    if (QListWidget* table = RowsOf(viewer)) {
        const QSignalBlocker quiet(table);  // marking it goes nowhere
        table->setCurrentRow(current);
    }
}

void CloseChangeList(QWidget& viewer) {
    if (auto* list = viewer.findChild<QDialog*>(kListName)) {
        Fill(*RowsOf(viewer), {}, -1);
        list->hide();
    }
}
