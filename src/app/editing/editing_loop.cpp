/*
 * Makes the side windows of the editing loop at their first use and gives them their actions as
 * lambdas over the session and viewer, captured as references to those objects rather than to
 * this. The findings window lists what ReadingFindings reports for the open drawing, selects a
 * row's line or says the row, and opens it in the editor. The library window counts and highlights
 * a macro's placements and opens its header line. The rest step to a drawing in the same folder,
 * open a comparison change's line, and copy the picture to the clipboard.
 */
#include "app/editing/editing_loop.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>

#include "app/editing/editor_launch.h"
#include "app/output/picture_copy.h"
#include "app/session/folder_neighbours.h"
#include "app/session/viewer_session.h"
#include "app/side_windows/findings_window.h"
#include "app/side_windows/library_window.h"
#include "app/side_windows/recent_files.h"

namespace {

// Whether the line of the drawing draws a figure that can be selected.
bool Draws(ViewerSession& session, int32_t line) {
    const auto figures = session.Figures().All();
    return std::any_of(figures.begin(), figures.end(),
                       [line](const LocatedFigure& figure) { return figure.line == line; });
}

}  // namespace

EditingLoop::EditingLoop(QWidget& viewer, ViewerSession& session, RecentFiles& recent)
    : viewer_(viewer), session_(session), recent_(recent) {}

FindingsWindow& EditingLoop::Findings() {
    if (findings_ != nullptr) {
        return *findings_;
    }
    ViewerSession& session = session_;
    QWidget& viewer = viewer_;
    findings_ = new FindingsWindow(
        viewer_,
        [&session] {
            // Built from the current drawing, file and library each time it runs, so a refresh
            // sees another file or reading.
            return ReadingFindings(session.CurrentDrawing(), session.File(), session.Library());
        },
        [&session](const FindingRow& row) {
            // Selected only when the row is of the drawing and its line draws a figure; otherwise
            // the row is said in the top row.
            if (row.of_drawing && Draws(session, row.line)) {
                session.SelectLine(row.line);
            } else {
                // What was selected before is not what this row names.
                session.ClearSelection();
                session.Say(AsText(row));
            }
        },
        [&session, &viewer](const FindingRow& row) {
            // Rows with a line of 0 or less have no line to open.
            if (row.name == kMoreFindings || row.line <= 0) {
                session.Say(AsText(row));  // the row that counts the findings not listed
                return;
            }
            // The column comes from the row; what the editor launch says later also goes to the
            // top row.
            session.Say(OpenLineInEditor(
                row.file, row.line, viewer,
                [&session](const std::string& said) { session.Say(said); }, row.column));
        });
    // The list follows the drawing: another file opened, or this one saved again.
    FindingsWindow* findings = findings_;
    // Refreshed only while the window is shown.
    const auto refresh = [findings] {
        if (findings->isVisible()) {
            findings->Refresh();
        }
    };
    // With the findings window as context, these connections go when the window does.
    QObject::connect(&session_, &ViewerSession::FileFollowed, findings, refresh);
    QObject::connect(&session_, &ViewerSession::FileReadAgain, findings, refresh);
    return *findings_;
}

void EditingLoop::StepFinding(int step) {
    Findings().Step(step);
}

void EditingLoop::ShowLibrary() {
    if (library_ == nullptr) {
        ViewerSession& session = session_;
        QWidget& viewer = viewer_;
        LibraryWindow::Actions actions{
            [&session] { return session.Library().Reading(); },
            [&session](int32_t number) {
                const auto& calls = session.CurrentDrawing().MacroCalls;
                // The number of that macro's placements in the current drawing, returned to the
                // library window.
                const auto used = std::count_if(
                    calls.begin(), calls.end(),
                    [number](const MacroCall& call) { return call.number == number; });
                // Highlights its placements, or none, in place of what was highlighted before.
                session.Find(QStringLiteral("#%1").arg(number));
                return static_cast<int>(used);
            },
            [&session, &viewer](int32_t number) {
                const std::shared_ptr<const MacroLibrary> reading = session.Library().Reading();
                // Opened only when a library has been read and the number has a header line, at
                // column 1; otherwise nothing happens.
                if (reading && reading->HeaderLine(number) > 0) {
                    session.Say(OpenLineInEditor(
                        session.Library().Path(), reading->HeaderLine(number), viewer,
                        [&session](const std::string& said) { session.Say(said); }, 1));
                }
            }};
        library_ = new LibraryWindow(viewer_, session_.Library().Path(), std::move(actions));
    }
    // Refreshed at every showing, then brought to the front.
    library_->Refresh();
    library_->show();
    library_->raise();
    library_->activateWindow();
}

void EditingLoop::OpenNeighbour(int step) {
    if (folder_ == nullptr) {
        folder_ = new FolderDrawings(&viewer_);  // made at the first step, kept for the next
    }
    std::string why;
    const std::string next = folder_->Neighbour(session_.File(), step, why);
    // An empty name means no neighbour, and why holds the reason.
    if (next.empty()) {
        session_.Say(why);
    } else if (session_.Open(next, LoadConfirmation::Quiet)) {
        // recent_ is told only of a drawing that opened.
        recent_.ShowAsLeft(next);
    }
}

void EditingLoop::OpenChangeLine(int index) {
    const ComparisonReview* review = session_.Review();
    if (!session_.Comparing() || review == nullptr) {
        return;
    }
    const std::optional<ComparisonReview::SourceLine> place =
        review->LineOf(index < 0 ? review->Current() : index);
    if (!place) {
        session_.Say("no change is gone to yet: go to one first, or double-click one");
        return;
    }
    ViewerSession& session = session_;
    const std::string said =
        OpenLineInEditor(place->file, place->line, viewer_,
                         [&session](const std::string& later) { session.Say(later); });
    // An empty answer says nothing; later messages come through the callback.
    if (!said.empty()) {
        session_.Say(said);
    }
}

void EditingLoop::OpenChangeAt(double x, double y, double tolerance) {
    // A negative index means no change lies within the tolerance of that point.
    const int index = session_.ChangeAt(x, y, tolerance);
    if (index < 0) {
        session_.Say("nothing changed there: a double click on a change opens its line");
        return;
    }
    // Goes to the change first, then opens that index directly rather than through Current.
    session_.GoToChange(index, true);
    OpenChangeLine(index);
}

std::string CopyPicture(const QImage& screen, const DrawingFigures& figures, const View& view,
                        QSize area, bool paper) {
    // Replaces what the clipboard held with the PNG and SVG forms.
    QGuiApplication::clipboard()->setMimeData(
        PictureForClipboard(screen, figures, view, area, paper));
    return "the picture is on the clipboard, as PNG and as SVG";
}
