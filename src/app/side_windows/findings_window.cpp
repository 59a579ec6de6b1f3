/*
 * Lists the findings of the current reading in a dialog, and lets a person step through them, go
 * to their lines or open them in the editor. ReadingFindings builds the rows with the drawing's
 * first. The window fetches them through its findings callback on Refresh, and keeps rows_ and the
 * tree's top-level items at the same indexes. A chosen index is sent to go_to or edit. Refresh
 * blocks the tree's signals while rebuilding, so only a click, an arrow, Enter, Step or Ctrl+E
 * moves the viewer.
 */
#include "app/side_windows/findings_window.h"

#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/inspection/inspection.h"
#include "model/terminal_text.h"
#include "qt_canvas/drawing_text.h"
#include "scene/reading_findings.h"

namespace {

// Each row counts as one finding, except the more-findings row, which counts listed.not_listed.
// For example, three rows plus a more-findings row with not_listed 12 count 15 in the summary.
void AddRows(const ListedFindings& listed, bool of_drawing, std::vector<FindingRow>& rows) {
    for (const Finding& finding : listed.rows) {
        const bool more = finding.name == kMoreFindings;
        rows.push_back({finding, of_drawing, more ? listed.not_listed : 1});
    }
}

}  // namespace

std::vector<FindingRow> ReadingFindings(const Drawing& drawing, const std::string& drawing_file,
                                        MacroLibrarySource& library) {
    std::vector<FindingRow> rows;
    // Returning an empty list makes the summary say the reading noticed nothing.
    if (drawing.identity == 0) {
        return rows;  // no drawing is read
    }
    const ListedReading listed = FindingsOfReading(drawing_file, drawing, library);
    // of_drawing false tells Refresh to put the library file's name before the row's message.
    AddRows(listed.drawing, true, rows);
    AddRows(listed.library, false, rows);
    return rows;
}

FindingsWindow::FindingsWindow(QWidget& viewer, std::function<std::vector<FindingRow>()> findings,
                               std::function<void(const FindingRow&)> go_to,
                               std::function<void(const FindingRow&)> edit)
    : QDialog(&viewer),
      findings_(std::move(findings)),
      go_to_(std::move(go_to)),
      edit_(std::move(edit)),
      summary_(new QLabel(this)),
      list_(new QTreeWidget(this)) {
    setObjectName(QStringLiteral("findings"));
    setWindowTitle(QStringLiteral("Ombrix: findings"));
    summary_->setObjectName(QStringLiteral("findingsSummary"));
    summary_->setTextFormat(Qt::PlainText);
    list_->setObjectName(QStringLiteral("findingRows"));
    list_->setAccessibleName(QStringLiteral("Findings"));
    list_->setHeaderLabels({QStringLiteral("Kind"), QStringLiteral("Line"),
                            QStringLiteral("Column"), QStringLiteral("Message")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);  // thousands of rows lay out at once
    list_->header()->setStretchLastSection(true);
    // Kind, Line and Column fit their contents, and the message takes the remaining width.
    for (const int narrow : {0, 1, 2}) {
        list_->header()->setSectionResizeMode(narrow, QHeaderView::ResizeToContents);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(list_);
    // The arrows, a click (on the current row too) or Enter: the viewer goes to the line.
    connect(list_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { GoTo(list_->indexOfTopLevelItem(item)); });
    // A click on the row already current changes no current item, so without this a second click
    // on the same finding would go nowhere.
    connect(list_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item == list_->currentItem()) {
            GoTo(list_->indexOfTopLevelItem(item));
        }
    });
    connect(list_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { GoTo(list_->indexOfTopLevelItem(item)); });
    // Acts on the current row, bounded by rows_, so that no row leaves nothing to edit.
    const auto edit_current = [this] {
        const int index = Current();
        if (index >= 0 && index < static_cast<int>(rows_.size())) {
            edit_(rows_[static_cast<std::size_t>(index)]);
        }
    };
    // After the click's own going to the line, so that what the editor did is said last.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, edit_current, Qt::QueuedConnection);
    auto* open = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this);
    connect(open, &QShortcut::activated, this, edit_current);
    resize(640, 320);
}

// Remembers the current row by its text rather than its index, because the new reading may add or
// drop rows above it. The first row with the same text becomes current again; otherwise no row is
// current.
void FindingsWindow::Refresh() {
    const int current = Current();
    const std::string kept =
        current >= 0 ? AsText(rows_[static_cast<std::size_t>(current)]) : std::string();
    rows_ = findings_();
    // The list made again goes nowhere: only a person's choice moves the viewer.
    const QSignalBlocker quiet(list_);
    list_->clear();
    QList<QTreeWidgetItem*> items;
    int again = -1;
    for (const FindingRow& row : rows_) {
        auto* item = new QTreeWidgetItem(
            {QString::fromStdString(row.name) +
                 (row.severity == Finding::Severity::Note ? " (note)" : ""),
             QString::number(row.line), QString::number(row.column),
             (row.of_drawing ? QString() : ShownOnScreen(FileNameOf(row.file)) + ": ") +
                 ShownOnScreen(row.message)});
        item->setToolTip(3, PlainToolTip(ShownOnScreen(AsText(row))));
        if (again < 0 && !kept.empty() && AsText(row) == kept) {
            again = static_cast<int>(items.size());
        }
        items.append(item);
    }
    list_->addTopLevelItems(items);
    // This is done inside the blocker, so bringing the row back does not move the viewer.
    if (again >= 0) {
        list_->setCurrentItem(list_->topLevelItem(again));
    }
    // found sums every row's counted. counted_only records whether any more-findings row exists,
    // and that chooses the wording.
    std::size_t found = 0;
    bool counted_only = false;
    for (const FindingRow& row : rows_) {
        found += row.counted;
        counted_only = counted_only || row.name == kMoreFindings;
    }
    summary_->setText(
        rows_.empty()  ? QStringLiteral("The reading noticed nothing.")
        : counted_only ? QStringLiteral("%1 findings; as ombrix-check reports them, the first %2 "
                                        "of a file are listed and the rest counted.")
                             .arg(found)
                             .arg(kListedFindings)
        : found == 1 ? QStringLiteral("1 finding; the same ombrix-check reports.")
                     : QStringLiteral("%1 findings; the same ombrix-check reports.").arg(found));
}

int FindingsWindow::Current() const {
    QTreeWidgetItem* item = list_->currentItem();
    return item == nullptr ? -1 : list_->indexOfTopLevelItem(item);
}

void FindingsWindow::Step(int step) {
    if (!isVisible()) {
        // A hidden window reads the findings afresh before it shows, so stepping starts on the
        // current reading.
        Refresh();
        show();
    }
    raise();
    if (rows_.empty()) {
        return;
    }
    const int count = static_cast<int>(rows_.size());
    const int current = Current();
    // With no row current, forward starts at the first and backward at the last; otherwise the
    // index wraps both ways. For example, with count 5, current 0 and step -1, ((0-1)%5+5)%5 gives
    // 4.
    const int next =
        current < 0 ? (step > 0 ? 0 : count - 1) : ((current + step) % count + count) % count;
    // With a step of one either way, this happens only when a single finding is listed.
    if (next == current) {
        GoTo(next);  // the one finding again: no change of row says so
    } else {
        list_->setCurrentItem(list_->topLevelItem(next));
    }
}

// Indexes reach here from signals, and -1 stands for a null item, hence the bounds check.
void FindingsWindow::GoTo(int index) {
    if (index >= 0 && index < static_cast<int>(rows_.size())) {
        go_to_(rows_[static_cast<std::size_t>(index)]);
    }
}
