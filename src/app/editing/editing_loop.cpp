#include "app/editing/editing_loop.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>

#include "app/editing/editor_launch.h"
#include "app/form/paint_box.h"
#include "app/form/tfrm_main.h"
#include "app/output/picture_copy.h"
#include "app/session/file_follower.h"
#include "app/session/folder_neighbours.h"
#include "app/side_windows/findings_window.h"
#include "app/side_windows/library_window.h"

namespace {

const std::string& FileOf(TfrmMain& form) {
    return form.findChild<FileFollower*>()->Bytes();
}

// Whether the line of the drawing draws a figure that can be selected.
bool Draws(TfrmMain& form, int32_t line) {
    const auto figures = form.Figures().All();
    return std::any_of(figures.begin(), figures.end(),
                       [line](const LocatedFigure& figure) { return figure.line == line; });
}

FindingsWindow& Findings(TfrmMain& form) {
    if (auto* made = form.findChild<FindingsWindow*>()) {
        return *made;
    }
    auto* findings = new FindingsWindow(
        form, [&form] { return ReadingFindings(form.drawing, FileOf(form), form.library); },
        [&form](const FindingRow& row) {
            if (row.of_drawing && Draws(form, row.line)) {
                form.SelectLine(row.line);
            } else {
                form.Say(AsText(row));
            }
        });
    // The list follows the drawing: another file opened, or this one saved again.
    auto* follower = form.findChild<FileFollower*>();
    const auto refresh = [findings] {
        if (findings->isVisible()) {
            findings->Refresh();
        }
    };
    follower->WhenFollowing([refresh](const QString&) { refresh(); });
    follower->WhenReadAgain(refresh);
    return *findings;
}

}  // namespace

void StepFinding(TfrmMain& form, int step) {
    Findings(form).Step(step);
}

void ShowLibrary(TfrmMain& form) {
    auto* library = form.findChild<LibraryWindow*>();
    if (library == nullptr) {
        LibraryWindow::Actions actions{
            [&form] { return form.library.Reading(); },
            [&form](int32_t number) {
                const auto& calls = form.drawing.MacroCalls;
                const auto used = std::count_if(
                    calls.begin(), calls.end(),
                    [number](const MacroCall& call) { return call.number == number; });
                // Highlights its placements, or none, in place of what was highlighted before.
                form.Find(QStringLiteral("#%1").arg(number));
                return static_cast<int>(used);
            },
            [&form](int32_t number) {
                const std::shared_ptr<const MacroLibrary> reading = form.library.Reading();
                if (reading && reading->HeaderLine(number) > 0) {
                    form.Say(
                        OpenLineInEditor(form.library.Path(), reading->HeaderLine(number), form,
                                         [&form](const std::string& said) { form.Say(said); }));
                }
            }};
        library = new LibraryWindow(form, form.library.Path(), std::move(actions));
    }
    library->Refresh();
    library->show();
    library->raise();
    library->activateWindow();
}

void OpenNeighbour(TfrmMain& form, int step) {
    auto* folder = form.findChild<FolderDrawings*>();
    if (folder == nullptr) {
        folder = new FolderDrawings(&form);  // made at the first step, kept for the next
    }
    std::string why;
    const std::string next = folder->Neighbour(FileOf(form), step, why);
    if (next.empty()) {
        form.Say(why);
    } else {
        form.OpenFile(next);
    }
}

void CopyPicture(TfrmMain& form, bool paper) {
    QGuiApplication::clipboard()->setMimeData(PictureForClipboard(
        form.ScreenImage(), form.Figures(), form.view, form.pbScreen->size(), paper));
    form.Say("the picture is on the clipboard, as PNG and as SVG");
}
