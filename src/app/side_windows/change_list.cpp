/*
 * Keeps a side dialog listing the changes of the session's comparison in step with that
 * comparison. Show builds the dialog on first use, fills it from the review's lines and current
 * index, and wires a row's choice to go_to and its activation to open. After that, DrawingRead
 * refills it, or empties and hides it, through Follow, and StateChanged moves the marked row
 * through Mark. Both do nothing until Show has made rows_.
 */
#include "app/side_windows/change_list.h"

#include <QDialog>
#include <QListWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/session/viewer_session.h"
#include "qt_canvas/drawing_text.h"

namespace {

// Rebuilds the items only when the shown texts differ from those already listed, then marks
// current, where -1 marks none. For example, three lines with the same texts as before and current
// 2 leave the items alone and mark row 2.
void Fill(QListWidget& rows, const std::vector<std::string>& lines, int current) {
    // Without the blocker, clear and setCurrentRow would emit currentRowChanged and send the
    // viewer to a change no one chose.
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

ChangeList::ChangeList(QWidget& viewer, ViewerSession& session, std::function<void(int row)> go_to,
                       std::function<void(int row)> open)
    : QObject(&viewer),
      viewer_(viewer),
      session_(session),
      go_to_(std::move(go_to)),
      open_(std::move(open)) {
    connect(&session_, &ViewerSession::DrawingRead, this, &ChangeList::Follow);
    connect(&session_, &ViewerSession::StateChanged, this, &ChangeList::Mark);
}

void ChangeList::Show() {
    const ComparisonReview* review = session_.Review();
    if (review == nullptr) {
        return;
    }
    // rows_ stays null until this point, and Follow and Mark test exactly that.
    if (list_ == nullptr) {
        list_ = new QDialog(&viewer_);
        list_->setObjectName(QStringLiteral("changeList"));
        list_->setWindowTitle(QStringLiteral("Ombrix: changes"));
        rows_ = new QListWidget(list_);
        rows_->setObjectName(QStringLiteral("changeRows"));
        rows_->setAccessibleName(QStringLiteral("Changes"));
        rows_->setAccessibleDescription(QStringLiteral(
            "A click on a change goes to it; Enter or a double click opens its line"));
        auto* layout = new QVBoxLayout(list_);
        layout->addWidget(rows_);
        // A click or the arrows choose a row, and each row chosen goes to its change; Enter or a
        // double click opens its line.
        const auto go_to = go_to_;
        const auto open = open_;
        QListWidget* table = rows_;
        connect(table, &QListWidget::currentRowChanged, list_, [go_to](int row) {
            // A cleared list, or one with no current row, reports -1, which goes nowhere.
            if (row >= 0) {
                go_to(row);
            }
        });
        connect(table, &QListWidget::itemActivated, list_,
                [table, open](QListWidgetItem* item) { open(table->row(item)); });
        // Beside the viewer, not over its drawing.
        list_->resize(520, 360);
        const QRect frame = viewer_.frameGeometry();
        list_->move(frame.right() + 8, frame.top());
    }
    Fill(*rows_, review->ListLines(), review->Current());
    list_->show();
    list_->raise();
}

void ChangeList::Follow() {
    if (rows_ == nullptr) {
        return;  // never shown
    }
    const ComparisonReview* review = session_.Review();
    if (session_.Comparing() && review != nullptr) {
        Fill(*rows_, review->ListLines(), review->Current());
    } else {
        // Emptied as well as hidden, so no stale rows are kept while no comparison is under
        // review.
        Fill(*rows_, {}, -1);  // the comparison's list goes with it
        list_->hide();
    }
}

void ChangeList::Mark() {
    const ComparisonReview* review = session_.Review();
    if (rows_ != nullptr && session_.Comparing() && review != nullptr) {
        const QSignalBlocker quiet(rows_);  // marking it goes nowhere
        rows_->setCurrentRow(review->Current());
    }
}
