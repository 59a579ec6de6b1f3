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

// What a desktop user expects of the window beyond its buttons: one table of commands with their
// keys and menu rows, dropping a file, and a drawing that follows its file. Each goes through the
// buttons' handlers, the bars' values or a part, so none can draw differently from a click.

std::vector<WindowCommand> TfrmMain::CommandTable() {
    using K = QKeySequence;
    constexpr RunsIn kAny = RunsIn::AnyMode, kView = RunsIn::Viewing, kCompare = RunsIn::Comparing;
    constexpr Needs kNone = Needs::Nothing, kFile = Needs::File, kPick = Needs::Selection,
                    kFound = Needs::Matches;
    const auto run = [this](void (TfrmMain::*member)()) { return Guarded(member); };
    const auto click = [this](Handler handler, QObject* sender) {
        return [this, handler, sender] { Dispatch(handler, sender); };
    };
    // A step of the view's keys; the zoom keys keep the area's middle where the buttons step.
    const auto step = [this](Viewport::Step way) {
        return
            [this, way] { Run([this, way] { ChangeView([way](Viewport& v) { v.Take(way); }); }); };
    };
    // One row a command, in the context menu's order: words, keys, mode, needs, in the menu, what
    // it does.
    // clang-format off
    return {
        {"Load...", {K(Qt::CTRL | Qt::Key_O)}, kAny, kNone, true,
         click(&TfrmMain::btnLoadClick, btnLoad)},
        {"Reload", {K(Qt::Key_F5)}, kAny, kFile, true, run(&TfrmMain::Reload)},
        {"Recent drawings...", {K(Qt::CTRL | Qt::Key_R)}, kAny, kNone, true, [this] { recent_->PopUp(pbScreen->mapToGlobal(QPoint(8, 8))); }},
        {"Save the drawing as a picture...", {K(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}, kView, kFile, true, [this] { Run([this] { saving_->SaveAs({Figures(), view, session_->File(), library.Path(), drawing}); UpdateActions(); }); }},
        {"Save the picture again", {K(Qt::CTRL | Qt::Key_S)}, kView, Needs::SavedPicture, true, [this] { Run([this] { saving_->Save({Figures(), view, session_->File(), library.Path(), drawing}); }); }},
        {"Print...", {K(Qt::CTRL | Qt::Key_P)}, kAny, kNone, true,
         click(&TfrmMain::btnPrintClick, btnPrint)},
        {"Print preview...", {K(Qt::CTRL | Qt::SHIFT | Qt::Key_P)}, kView, kNone, true, [this] { Run([this] { ShowPrintPreview(this, Figures(), drawing, caption_); }); }},
        {"Zoom in", {K(Qt::CTRL | Qt::Key_Plus), K(Qt::CTRL | Qt::Key_Equal), K(Qt::Key_Plus)},
         kAny, kNone, true, step(Viewport::Step::ZoomIn)},
        {"Zoom out", {K(Qt::CTRL | Qt::Key_Minus), K(Qt::Key_Minus)}, kAny, kNone, true,
         step(Viewport::Step::ZoomOut)},
        {"Back to the start view", {K(Qt::CTRL | Qt::Key_0)}, kAny, kNone, true,
         step(Viewport::Step::Start)},
        {"Fit the whole drawing", {K(Qt::Key_Home)}, kAny, kNone, true,
         run(&TfrmMain::FitWholeDrawing)},
        {"Find...", {K(Qt::CTRL | Qt::Key_F)}, kView, kNone, true, run(&TfrmMain::OpenFind)},
        {"Find next", {K(Qt::Key_F3)}, kView, kFound, true,
         std::bind_front(Guarded(&ViewerSession::GoToFound), 1)},
        {"Find previous", {K(Qt::SHIFT | Qt::Key_F3)}, kView, kFound, true,
         std::bind_front(Guarded(&ViewerSession::GoToFound), -1)},
        {"Open the line in the editor", {K(Qt::CTRL | Qt::Key_E)}, kView, kPick, true,
         std::bind_front(Guarded(&TfrmMain::OpenSelectionInEditor), false),
         {K(Qt::Key_Return), K(Qt::Key_Enter)}},
        {"Open the library's line", {K(Qt::CTRL | Qt::SHIFT | Qt::Key_E)}, kView, kPick, true,
         std::bind_front(Guarded(&TfrmMain::OpenSelectionInEditor), true)},
        {"Next finding", {K(Qt::Key_F4)}, kView, kFile, true, [this] { Run([this] { loop_->StepFinding(1); }); }},
        {"Previous finding", {K(Qt::SHIFT | Qt::Key_F4)}, kView, kFile, true, [this] { Run([this] { loop_->StepFinding(-1); }); }},
        {"The library's symbols...", {K(Qt::Key_F6)}, kView, kNone, true, [this] { Run([this] { loop_->ShowLibrary(); }); }},
        {"Next drawing in the folder", {K(Qt::Key_N)}, kView, kFile, true, [this] { Run([this] { loop_->OpenNeighbour(1); }); }, {K(Qt::Key_Space)}},
        {"Previous drawing in the folder", {K(Qt::Key_P)}, kView, kFile, true, [this] { Run([this] { loop_->OpenNeighbour(-1); }); }, {K(Qt::Key_Backspace)}},
        {"Copy the picture (PNG and SVG)", {K(Qt::CTRL | Qt::SHIFT | Qt::Key_C)}, kView, kNone, true, [this] { Run([this] { Say(CopyPicture(ScreenImage(), Figures(), view, pbScreen->size(), surfaces_.Paper())); }); }},
        {"Black on white, or white on black", {K(Qt::CTRL | Qt::Key_I)}, kAny, kNone, true, [this] { Run([this] { surfaces_.SetPaper(!surfaces_.Paper()); RedrawAll(); }); }},
        {"Next change", {K(Qt::ALT | Qt::Key_Down), K(Qt::Key_F7)}, kCompare, kNone, true,
         std::bind_front(Guarded(&ViewerSession::GoToChange), 1, false)},
        {"Previous change", {K(Qt::ALT | Qt::Key_Up), K(Qt::SHIFT | Qt::Key_F7)}, kCompare, kNone,
         true, std::bind_front(Guarded(&ViewerSession::GoToChange), -1, false)},
        {"OLD, NEW or both", {K(Qt::Key_F8)}, kCompare, kNone, true, Guarded(&ViewerSession::ShowNextSide)},
        {"List of changes...", {K(Qt::Key_F9)}, kCompare, kNone, true, [this] { changes_->Show(); }},
        {"Copy what the top row says", {K(Qt::CTRL | Qt::Key_C)}, kAny, kNone, true,
         [this] { top_row_->Copy(); }},
        {"Clear", {K(Qt::Key_Escape)}, kAny, kNone, true,
         [this] { Run([this] { CloseFind(); session_->ClearMeasure(); controls_->ShowZoom(); }); }},
        {"Drawing actions", {K(Qt::Key_Menu), K(Qt::SHIFT | Qt::Key_F10)}, kAny, kNone, false, [this] { Run([this] { const UnitPoint at = session_->Area().MenuPlace(session_->Inspected().ChosenBox(Figures())); commands_->PopUpMenu(pbScreen->mapToGlobal(QPointF(at.x, at.y).toPoint())); }); }},
        // Keys of the drawing area alone: elsewhere they move a bar, a cursor or the focus.
        {"Select the next figure", {}, kView, kNone, false, std::bind_front(Guarded(&ViewerSession::SelectNextFigure), 1), {K(Qt::Key_Tab)}},
        {"Select the previous figure", {}, kView, kNone, false, std::bind_front(Guarded(&ViewerSession::SelectNextFigure), -1), {K(Qt::SHIFT | Qt::Key_Tab)}},
        {"Move the view left", {}, kAny, kNone, false, step(Viewport::Step::Left), {K(Qt::Key_Left)}},
        {"Move the view right", {}, kAny, kNone, false, step(Viewport::Step::Right), {K(Qt::Key_Right)}},
        {"Move the view up", {}, kAny, kNone, false, step(Viewport::Step::Up), {K(Qt::Key_Up)}},
        {"Move the view down", {}, kAny, kNone, false, step(Viewport::Step::Down), {K(Qt::Key_Down)}},
        {"Page up", {}, kAny, kNone, false, step(Viewport::Step::PageUp), {K(Qt::Key_PageUp)}},
        {"Page down", {}, kAny, kNone, false, step(Viewport::Step::PageDown), {K(Qt::Key_PageDown)}},
        {"Page left", {}, kAny, kNone, false, step(Viewport::Step::PageLeft), {K(Qt::SHIFT | Qt::Key_PageUp)}},
        {"Page right", {}, kAny, kNone, false, step(Viewport::Step::PageRight), {K(Qt::SHIFT | Qt::Key_PageDown)}},
        {"Quit", {K(Qt::CTRL | Qt::Key_Q)}, kAny, kNone, true, [this] { close(); }},
        {"Keys...", {K(Qt::Key_F1)}, kAny, kNone, true,
         [this] { keys_->Show(commands_->KeyList()); }},
    };
    // clang-format on
}

void TfrmMain::AddDesktopHabits() {
    setWindowIcon(ApplicationIcon());
    new FileDrops(*this,
                  [this](const std::string& path) { Run([this, path] { OpenFile(path); }); });
    // Qt's horizontal bars take Right as a step to the left; on a drawing, Right goes right.
    scrLeftRight->setInvertedControls(false);
    AddPointerGestures();
    txtFind = new FindField(*this, kFreeRowLeft, kFreeRowTop,
                            {Guarded(&TfrmMain::Find), Guarded(&ViewerSession::GoToFound),
                             Guarded(&TfrmMain::CloseFind)});
    top_row_ = std::make_unique<TopRow>(*this, *txtFind, *scrTopDown, *pbScreen);
    top_row_->Layout();
    ObserveSession();
    recent_ = new RecentFiles(
        *this, *session_,
        [this](const std::string& path) {
            std::string why = "an error stopped the opening";
            Run([this, &path, &why] { why = OpenKeptFile(path); });
            return why;
        },
        Guarded(&TfrmMain::ChangeView),
        [this](const std::string& path, const std::string& why) {
            return MessageBox(path + " cannot be opened: " + why + ".", " Recent drawings",
                              kMessageBoxOkCancel,
                              "OK drops it from the recent drawings; Cancel keeps it.") ==
                   kAnswerOk;
        });

    changes_ = new ChangeList(*this, *session_,
                              [this](int row) { Guarded (&ViewerSession::GoToChange)(row, true); });
    keys_ = new KeyList(*this);
    loop_ = std::make_unique<EditingLoop>(*this, *session_);
    saving_ = std::make_unique<PictureSaving>(
        dialogs_,
        [this](const QString& file) -> SaveFileDialog& {
            return form_dialogs_.SaveAsDialog(*this, file);
        },
        [this](const std::string& message) { top_row_->Tell(message); });
    controls_ = std::make_unique<ViewControls>(
        session_->Area(), ViewControls::Widgets{*txtZoom, *scrLeftRight, *scrTopDown, *pbScreen},
        [this] { Run([this] { RedrawAll(); }); },
        [this](const std::string& text) { top_row_->Tell(text); });
    pbScreen->setFocusPolicy(Qt::StrongFocus);  // the keyboard moves the view
    pbScreen->setFocus();
    commands_ = new WindowCommands(*this, *pbScreen, CommandTable(), [this](const QString& why) {
        top_row_->Tell(why.toStdString());
    });
    // clang-format off
    commands_->AttachButtons({{btnLoad, "Load...", {Qt::ALT | Qt::Key_L}}, {btnPrint, "Print...", {Qt::ALT | Qt::Key_P}}, {btnZoomPlus, "Zoom in"}, {btnZoomMinus, "Zoom out"},
        {btnSave, "Save the picture again", {Qt::ALT | Qt::Key_S}, true}, {btnSaveAs, "Save the drawing as a picture...", {Qt::ALT | Qt::Key_A}, true}});
    // clang-format on
    UpdateActions();
}

void TfrmMain::UpdateActions() {
    if (commands_) {
        const Inspection& inspected = session_->Inspected();
        commands_->Update({Comparing() ? WindowMode::Comparing : WindowMode::Viewing,
                           !session_->File().empty(), inspected.HasSelection(),
                           inspected.HasMatches(), saving_->HasTargetFor(session_->File())});
    }
}
