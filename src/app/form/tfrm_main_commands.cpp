/*
 * Builds the window's command table and wires the window's helpers together at start-up.
 * CommandTable returns one WindowCommand row per command: its id, caption, keys, the mode it runs
 * in, what it needs, its context-menu group, a handler closure, and sometimes a further key list
 * that only the drawing area takes. AddDesktopHabits makes the helpers in a fixed order, because
 * later ones take references to earlier ones (the top row to the find field, the editing loop to
 * the recent files). It builds WindowCommands last, from the table, and then calls UpdateActions.
 * UpdateActions passes WindowCommands the current mode and the flags that each row's Needs is
 * checked against.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <functional>

#include "app/editing/editing_loop.h"
#include "app/form/app_icon.h"
#include "app/form/file_drops.h"
#include "app/form/find_field.h"
#include "app/form/form_definition.h"
#include "app/form/paint_box.h"
#include "app/form/tfrm_main.h"
#include "app/form/top_row.h"
#include "app/output/print_preview.h"
#include "app/session/viewer_session.h"
#include "app/side_windows/change_list.h"
#include "app/side_windows/key_list.h"
#include "app/side_windows/recent_files.h"
#include "app/view/pointer_gestures.h"

// What a desktop user expects of the window beyond its buttons: one table of commands with their
// keys and menu rows, dropping a file, and a drawing that follows its file. Each goes through the
// buttons' handlers, the bars' values or a part, so none can draw differently from a click.

std::vector<WindowCommand> TfrmMain::CommandTable() {
    using K = QKeySequence;
    using C = CommandId;
    // Short aliases so that each row of the table fits on one or two lines.
    constexpr RunsIn kAny = RunsIn::AnyMode, kView = RunsIn::Viewing, kCompare = RunsIn::Comparing;
    // A row's Needs names the flag, of those UpdateActions passes, that must hold for the command
    // to be available; kNone rows do not depend on the open file or the selection.
    constexpr Needs kNone = Needs::Nothing, kFile = Needs::File, kPick = Needs::Selection,
                    kFound = Needs::Matches;
    // kNoMenu rows never appear in the context menu; they still take their keys.
    constexpr MenuGroup kNoMenu = MenuGroup::None, kFigureRows = MenuGroup::Figure,
                        kChangeRows = MenuGroup::Changes, kViewRows = MenuGroup::View,
                        kFindRows = MenuGroup::Find, kDrawingRows = MenuGroup::Drawings,
                        kOutputRows = MenuGroup::Output, kWindowRows = MenuGroup::Windows,
                        kEndRows = MenuGroup::Ending;
    // Every handler runs inside the window's error guard (WindowCommands sees to it), so none
    // needs one of its own.
    const auto call = [this](auto member, auto... arguments) {
        // Turns a member of the form and its arguments into a closure with no parameters. The
        // arguments are copied in now, so each row keeps its own values, such as the 1 or -1 of a
        // step.
        return [this, member, arguments...] { (this->*member)(arguments...); };
    };
    const auto ask = [this](auto member, auto... arguments) {
        // Like call, but on the session. session_ is read each time the closure runs, not when the
        // table is built.
        return [this, member, arguments...] { ((*session_).*member)(arguments...); };
    };
    const auto click = [this](Handler handler, QObject* sender) {
        // Goes through Dispatch with the button as sender, so a key runs exactly what a click on
        // that button runs.
        return [this, handler, sender] { Dispatch(handler, sender); };
    };
    // A step of the view's keys; the zoom keys keep the area's middle where the buttons step.
    const auto step = [this](Viewport::Step way) {
        // Each view step goes through ChangeView, the same path the gestures use, so the bars and
        // the redraw follow the step.
        return [this, way] { ChangeView([way](Viewport& v) { v.Take(way); }); };
    };
    // The key that goes through the findings is the one the "Done." box names.
    const QKeyCombination finding = K(QString::fromLatin1(kNextFindingKey))[0];
    // One row a command, in the key list's order: which, words, keys, mode, needs, its group in
    // the context menu, what it does.
    // clang-format off
    return {
        {C::Load, "Load...", {K(Qt::CTRL | Qt::Key_O)}, kAny, kNone, kDrawingRows,
         click(&TfrmMain::btnLoadClick, btnLoad)},
        {C::Reload, "Reload", {K(Qt::Key_F5)}, kAny, kFile, kDrawingRows, call(&TfrmMain::Reload)},
        {C::RecentDrawings, "Recent drawings...", {K(Qt::CTRL | Qt::Key_R)}, kAny, kNone, kDrawingRows, [this] { recent_->PopUp(pbScreen->mapToGlobal(QPoint(8, 8))); }},
        {C::SaveAs, "Save the drawing as a picture...", {K(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, kView, kFile, kOutputRows, [this] { saving_->SaveAs({Figures(), view, session_->File(), library.Path(), drawing, surfaces_.Paper()}); UpdateActions(); }},
        {C::SaveAgain, "Save the picture again", {K(Qt::CTRL | Qt::Key_S)}, kView, Needs::SavedPicture, kOutputRows, [this] { saving_->Save({Figures(), view, session_->File(), library.Path(), drawing, surfaces_.Paper()}); }},
        {C::Print, "Print...", {K(Qt::CTRL | Qt::Key_P)}, kAny, kNone, kOutputRows,
         click(&TfrmMain::btnPrintClick, btnPrint)},
        {C::PrintPreview, "Print preview...", {K(Qt::CTRL | Qt::SHIFT | Qt::Key_P)}, kView, kNone, kOutputRows, [this] { ShowPrintPreview(this, Figures(), drawing, caption_); }},
        {C::ZoomIn, "Zoom in", {K(Qt::CTRL | Qt::Key_Plus), K(Qt::CTRL | Qt::Key_Equal), K(Qt::Key_Plus)},
         kAny, kNone, kViewRows, step(Viewport::Step::ZoomIn)},
        {C::ZoomOut, "Zoom out", {K(Qt::CTRL | Qt::Key_Minus), K(Qt::Key_Minus)}, kAny, kNone, kViewRows,
         step(Viewport::Step::ZoomOut)},
        {C::StartView, "Back to the start view", {K(Qt::CTRL | Qt::Key_0)}, kAny, kNone, kViewRows,
         step(Viewport::Step::Start)},
        {C::FitWholeDrawing, "Fit the whole drawing", {K(Qt::Key_Home)}, kAny, kNone, kViewRows,
         call(&TfrmMain::FitWholeDrawing)},
        {C::Find, "Find...", {K(Qt::CTRL | Qt::Key_F)}, kView, kNone, kFindRows, call(&TfrmMain::OpenFind)},
        {C::FindNext, "Find next", {K(Qt::Key_F3)}, kView, kFound, kFindRows, ask(&ViewerSession::GoToFound, 1)},
        {C::FindPrevious, "Find previous", {K(Qt::SHIFT | Qt::Key_F3)}, kView, kFound, kFindRows,
         ask(&ViewerSession::GoToFound, -1)},
        // The line of what is chosen: the figure selected, or in a comparison the change gone to.
        {C::OpenLine, "Open the line in the editor", {K(Qt::CTRL | Qt::Key_E)}, kAny, kPick, kFigureRows,
         call(&TfrmMain::OpenChosenLine), {K(Qt::Key_Return), K(Qt::Key_Enter)}},
        {C::OpenLibraryLine, "Open the library's line", {K(Qt::CTRL | Qt::SHIFT | Qt::Key_E)}, kView, kPick, kFigureRows,
         call(&TfrmMain::OpenSelectionInEditor, true)},
        {C::NextFinding, "Next finding", {K(finding)}, kView, kFile, kFindRows, [this] { loop_->StepFinding(1); }},
        {C::PreviousFinding, "Previous finding", {K(Qt::SHIFT | finding.key())}, kView, kFile, kFindRows, [this] { loop_->StepFinding(-1); }},
        {C::LibrarySymbols, "The library's symbols...", {K(Qt::Key_F6)}, kView, kNone, kWindowRows, [this] { loop_->ShowLibrary(); }},
        {C::NextDrawing, "Next drawing in the folder", {K(Qt::Key_N)}, kView, kFile, kDrawingRows, [this] { loop_->OpenNeighbour(1); }, {K(Qt::Key_Space)}},
        {C::PreviousDrawing, "Previous drawing in the folder", {K(Qt::Key_P)}, kView, kFile, kDrawingRows, [this] { loop_->OpenNeighbour(-1); }, {K(Qt::Key_Backspace)}},
        {C::CopyPicture, "Copy the picture (PNG and SVG)", {K(Qt::CTRL | Qt::SHIFT | Qt::Key_C)}, kView, kNone, kOutputRows, [this] { Say(CopyPicture(ScreenImage(), Figures(), view, pbScreen->size(), surfaces_.Paper())); }},
        {C::Paper, "Black on white, or white on black", {K(Qt::CTRL | Qt::Key_I)}, kAny, kNone, kViewRows, [this] { surfaces_.SetPaper(!surfaces_.Paper()); RedrawAll(); }},
        {C::NextChange, "Next change", {K(Qt::ALT | Qt::Key_Down), K(Qt::Key_F7)}, kCompare, kNone, kChangeRows,
         ask(&ViewerSession::GoToChange, 1, false)},
        {C::PreviousChange, "Previous change", {K(Qt::ALT | Qt::Key_Up), K(Qt::SHIFT | Qt::Key_F7)}, kCompare, kNone,
         kChangeRows, ask(&ViewerSession::GoToChange, -1, false)},
        {C::NextSide, "OLD, NEW or both", {K(Qt::Key_F8)}, kCompare, kNone, kChangeRows, [this] { session_->ShowNextSide(commands_->KeysOf(CommandId::NextSide).toStdString()); }},
        {C::ChangeList, "List of changes...", {K(Qt::Key_F9)}, kCompare, kNone, kChangeRows, [this] { changes_->Show(); }},
        {C::CopyTopRow, "Copy what the top row says", {K(Qt::CTRL | Qt::Key_C)}, kAny, kNone, kFigureRows,
         [this] { top_row_->Copy(); }},
        {C::Clear, "Clear", {K(Qt::Key_Escape)}, kAny, kNone, kEndRows,
         [this] { CloseFind(); session_->ClearMeasure(); controls_->ShowZoom(); }},
        {C::DrawingActions, "Drawing actions", {K(Qt::Key_Menu), K(Qt::SHIFT | Qt::Key_F10)}, kAny, kNone, kNoMenu, [this] { const UnitPoint at = session_->Area().MenuPlace(session_->Inspected().ChosenBox(Figures())); commands_->PopUpMenu(pbScreen->mapToGlobal(QPointF(at.x, at.y).toPoint())); }},
        // Keys of the drawing area alone: elsewhere they move a bar, a cursor or the focus.
        {C::SelectNextFigure, "Select the next figure", {}, kView, kNone, kNoMenu, ask(&ViewerSession::SelectNextFigure, 1), {K(Qt::Key_Tab)}},
        {C::SelectPreviousFigure, "Select the previous figure", {}, kView, kNone, kNoMenu, ask(&ViewerSession::SelectNextFigure, -1), {K(Qt::SHIFT | Qt::Key_Tab)}},
        {C::MoveLeft, "Move the view left", {}, kAny, kNone, kNoMenu, step(Viewport::Step::Left), {K(Qt::Key_Left)}},
        {C::MoveRight, "Move the view right", {}, kAny, kNone, kNoMenu, step(Viewport::Step::Right), {K(Qt::Key_Right)}},
        {C::MoveUp, "Move the view up", {}, kAny, kNone, kNoMenu, step(Viewport::Step::Up), {K(Qt::Key_Up)}},
        {C::MoveDown, "Move the view down", {}, kAny, kNone, kNoMenu, step(Viewport::Step::Down), {K(Qt::Key_Down)}},
        {C::PageUp, "Page up", {}, kAny, kNone, kNoMenu, step(Viewport::Step::PageUp), {K(Qt::Key_PageUp)}},
        {C::PageDown, "Page down", {}, kAny, kNone, kNoMenu, step(Viewport::Step::PageDown), {K(Qt::Key_PageDown)}},
        {C::PageLeft, "Page left", {}, kAny, kNone, kNoMenu, step(Viewport::Step::PageLeft), {K(Qt::SHIFT | Qt::Key_PageUp)}},
        {C::PageRight, "Page right", {}, kAny, kNone, kNoMenu, step(Viewport::Step::PageRight), {K(Qt::SHIFT | Qt::Key_PageDown)}},
        {C::Quit, "Quit", {K(Qt::CTRL | Qt::Key_Q)}, kAny, kNone, kEndRows, [this] { close(); }},
        {C::Keys, "Keys...", {K(Qt::Key_F1)}, kAny, kNone, kWindowRows,
         [this] { keys_->Show(commands_->KeyList() + PaintBox::KeyList(), PointerGestureList() << FileDrops::Gesture()); }},
    };
    // clang-format on
}

// The order of the steps matters: each helper is given references to the ones made before it.
void TfrmMain::AddDesktopHabits() {
    setWindowIcon(ApplicationIcon());
    // A dropped path is opened inside Run, so an error while opening is caught there like a
    // command's.
    new FileDrops(*this,
                  [this](const std::string& path) { Run([this, path] { OpenFile(path); }); });
    // Qt's horizontal bars take Right as a step to the left; on a drawing, Right goes right.
    scrLeftRight->setInvertedControls(false);
    // Gestures are added before the find field and top row exist. Their actions only reach those
    // helpers when a gesture happens, after this method has returned.
    AddPointerGestures();
    // The field's callbacks for typing, stepping and closing are each Guarded, so none needs its
    // own error handling.
    txtFind = new FindField(*this, kFreeRowLeft, kFreeRowTop,
                            {Guarded(&TfrmMain::Find), Guarded(&ViewerSession::GoToFound),
                             Guarded(&TfrmMain::CloseFind)});
    // The top row takes the find field to set its own left edge: it starts four pixels right of
    // the field while the field is visible, and at kFreeRowLeft otherwise.
    top_row_ = std::make_unique<TopRow>(*this, *txtFind, *scrTopDown, *pbScreen);
    // Places the status and pointer-place labels once, before anything is said.
    top_row_->Layout();
    ObserveSession();
    recent_ = new RecentFiles(
        *this, *session_,
        [this](const std::string& path) {
            // This text is returned when the assignment inside Run does not take place, so the
            // recent list always has a reason to show.
            std::string why = "an error stopped the opening";
            Run([this, &path, &why] { why = OpenKeptFile(path); });
            return why;
        },
        Guarded(&TfrmMain::ChangeView),
        [this](const std::string& path, const std::string& why) {
            // True only for OK. The informative line tells the person that OK drops the file from
            // the list and Cancel keeps it.
            return MessageBox(path + " cannot be opened: " + why + ".", " Recent drawings",
                              kMessageBoxOkCancel,
                              "OK drops it from the recent drawings; Cancel keeps it.") ==
                   kAnswerOk;
        });

    // A row picked in the list goes to that change by index (at_index true), unlike the change
    // keys, which step by one.
    changes_ = new ChangeList(
        *this, *session_, [this](int row) { Guarded (&ViewerSession::GoToChange)(row, true); },
        [this](int row) { Run([this, row] { loop_->OpenChangeLine(row); }); });
    // Only the window is passed in.
    keys_ = new KeyList(*this);
    // The editing loop takes the recent files, so it is made after them.
    loop_ = std::make_unique<EditingLoop>(*this, *session_, *recent_);
    // Saving gets a maker for the save dialog and a way to tell its result in the top row.
    saving_ = std::make_unique<PictureSaving>(
        dialogs_,
        [this](const QString& file) -> SaveFileDialog& {
            return form_dialogs_.SaveAsDialog(*this, file);
        },
        [this](const std::string& message) { top_row_->Tell(message); });
    // Binds the zoom field, both bars and the paint box to the session's viewport. Its redraw
    // request runs inside Run.
    controls_ = std::make_unique<ViewControls>(
        session_->Area(), ViewControls::Widgets{*txtZoom, *scrLeftRight, *scrTopDown, *pbScreen},
        [this] { Run([this] { RedrawAll(); }); },
        [this](const std::string& text) { top_row_->Tell(text); });
    pbScreen->setFocusPolicy(Qt::StrongFocus);  // the keyboard moves the view
    // The drawing area starts with the focus, so the view keys work before any click.
    pbScreen->setFocus();
    // Made last: it needs the handlers in the table, which reach every helper made above. Its
    // messages go to the top row, and each handler runs through Run.
    commands_ = new WindowCommands(
        *this, *pbScreen, CommandTable(),
        [this](const QString& why) { top_row_->Tell(why.toStdString()); },
        [this](const std::function<void()>& handler) { Run(handler); });
    // A button's own key is the access key its caption marks.
    commands_->AttachButtons({{btnLoad, CommandId::Load},
                              {btnPrint, CommandId::Print},
                              {btnZoomPlus, CommandId::ZoomIn},
                              {btnZoomMinus, CommandId::ZoomOut},
                              {btnSave, CommandId::SaveAgain, true},
                              {btnSaveAs, CommandId::SaveAs, true}});
    // Sets the first availability state once commands_ exists.
    UpdateActions();
}

// Recomputes which commands are available from the mode, the file, the selection, the matches and
// the saving target.
void TfrmMain::UpdateActions() {
    // Before AddDesktopHabits has made commands_, this does nothing.
    if (commands_) {
        // Holds the selection and the find matches that the flags below read.
        const Inspection& inspected = session_->Inspected();
        // What is chosen: in a comparison, the change gone to.
        const bool chosen =
            Comparing() ? session_->Review()->Current() >= 0 : inspected.HasSelection();
        // Flags in order: mode, a file is open (its path is not empty), something is chosen, there
        // are matches, and a saved-picture target exists. When viewing an open file with nothing
        // selected, chosen is false, so the kPick rows such as OpenLine have no selection to work
        // on.
        commands_->Update({Comparing() ? WindowMode::Comparing : WindowMode::Viewing,
                           !session_->File().empty(), chosen, inspected.HasMatches(),
                           saving_->HasTargetFor(session_->File())});
    }
}
