#pragma once

#include <QDialog>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "macro/macro_library.h"
#include "model/drawing.h"
#include "model/findings.h"

class QLabel;
class QTreeWidget;

// A finding as the window lists it: where it is, and how many findings its row stands for.
struct FindingRow : Finding {
    bool of_drawing = true;   // else a line of the library
    std::size_t counted = 1;  // the more-findings row: the findings it counts and does not list
};

// The findings of the window's own reading, listed as ombrix-check lists them, from the same
// reading: the drawing's and what its placements find in the library, in the order of their
// lines, then the library's own where a placement needs it, each file bounded alike.
std::vector<FindingRow> ReadingFindings(const Drawing& drawing, const std::string& drawing_file,
                                        MacroLibrarySource& library);

// A window beside the viewer listing the findings, one a row; choosing one goes to its line, and a
// double click or Ctrl+E on one opens its line and column in the editor. It reads the findings
// again when told the drawing changed, and steps through them by key.
class FindingsWindow : public QDialog {
    Q_OBJECT

  public:
    // findings: the findings now; go_to: shows a finding's line in the viewer; edit: opens it in
    // the editor.
    FindingsWindow(QWidget& viewer, std::function<std::vector<FindingRow>()> findings,
                   std::function<void(const FindingRow&)> go_to,
                   std::function<void(const FindingRow&)> edit);

    // Reads the findings again (the drawing or its library changed), keeping the row chosen
    // where the same finding is still listed.
    void Refresh();
    // Shows the window and goes to the next finding (step 1) or the previous (-1), round from
    // the last to the first.
    void Step(int step);
    const std::vector<FindingRow>& Rows() const { return rows_; }
    // The index of the finding gone to; -1 for none.
    int Current() const;

  private:
    void GoTo(int index);

    std::function<std::vector<FindingRow>()> findings_;
    std::function<void(const FindingRow&)> go_to_;
    std::function<void(const FindingRow&)> edit_;
    std::vector<FindingRow> rows_;
    QLabel* summary_;
    QTreeWidget* list_;
};
