#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>

#include "app/app_icon.h"
#include "app/file_follower.h"
#include "app/key_list.h"
#include "app/paint_box.h"
#include "app/tfrm_main.h"
#include "app/top_row.h"

// What a desktop user expects of the window beyond its buttons: one table of commands with their
// keys and menu rows, dropping a file, and a drawing that follows its file. Each goes through the
// buttons' handlers, the bars' values or a part, so none can draw differently from a click.

std::vector<WindowCommand> TfrmMain::CommandTable() {
    using K = QKeySequence;
    const auto run = [this](void (TfrmMain::*member)()) {
        return [this, member] { Run([this, member] { (this->*member)(); }); };
    };
    const auto click = [this](Handler handler, QObject* sender) {
        return [this, handler, sender] { Dispatch(handler, sender); };
    };
    // The order is the context menu's.
    return {
        {"Load...",
         {K(Qt::CTRL | Qt::Key_O)},
         RunsIn::AnyMode,
         Needs::Nothing,
         true,
         click(&TfrmMain::btnLoadClick, btnLoad)},
        {"Reload", {K(Qt::Key_F5)}, RunsIn::AnyMode, Needs::File, true, run(&TfrmMain::Reload)},
        {"Print...",
         {K(Qt::CTRL | Qt::Key_P)},
         RunsIn::AnyMode,
         Needs::Nothing,
         true,
         click(&TfrmMain::btnPrintClick, btnPrint)},
        {"Zoom in",
         {K(Qt::CTRL | Qt::Key_Plus), K(Qt::CTRL | Qt::Key_Equal)},
         RunsIn::AnyMode,
         Needs::Nothing,
         true,
         click(&TfrmMain::btnZoomPlusClick, btnZoomPlus)},
        {"Zoom out",
         {K(Qt::CTRL | Qt::Key_Minus)},
         RunsIn::AnyMode,
         Needs::Nothing,
         true,
         click(&TfrmMain::btnZoomMinusClick, btnZoomMinus)},
        {"Fit the whole drawing",
         {K(Qt::Key_Home)},
         RunsIn::AnyMode,
         Needs::Nothing,
         true,
         run(&TfrmMain::FitWholeDrawing)},
        {"Find...",
         {K(Qt::CTRL | Qt::Key_F)},
         RunsIn::Viewing,
         Needs::Nothing,
         true,
         run(&TfrmMain::OpenFind)},
        {"Find next",
         {K(Qt::Key_F3)},
         RunsIn::Viewing,
         Needs::Matches,
         true,
         [this] { Run([this] { GoToFound(1); }); }},
        {"Find previous",
         {K(Qt::SHIFT | Qt::Key_F3)},
         RunsIn::Viewing,
         Needs::Matches,
         true,
         [this] { Run([this] { GoToFound(-1); }); }},
        {"Open the line in the editor",
         {K(Qt::CTRL | Qt::Key_E)},
         RunsIn::Viewing,
         Needs::Selection,
         true,
         [this] { Run([this] { OpenSelectionInEditor(false); }); }},
        {"Open the library's line",
         {K(Qt::CTRL | Qt::SHIFT | Qt::Key_E)},
         RunsIn::Viewing,
         Needs::Selection,
         true,
         [this] { Run([this] { OpenSelectionInEditor(true); }); }},
        {"Next change",
         {K(Qt::ALT | Qt::Key_Down), K(Qt::Key_F7)},
         RunsIn::Comparing,
         Needs::Nothing,
         true,
         [this] { Run([this] { GoToChange(1); }); }},
        {"Previous change",
         {K(Qt::ALT | Qt::Key_Up), K(Qt::SHIFT | Qt::Key_F7)},
         RunsIn::Comparing,
         Needs::Nothing,
         true,
         [this] { Run([this] { GoToChange(-1); }); }},
        {"OLD, NEW or both",
         {K(Qt::Key_F8)},
         RunsIn::Comparing,
         Needs::Nothing,
         true,
         run(&TfrmMain::ShowNextSide)},
        {"Copy what the top row says",
         {K(Qt::CTRL | Qt::Key_C)},
         RunsIn::AnyMode,
         Needs::Nothing,
         true,
         run(&TfrmMain::CopyStatus)},
        {"Clear",
         {K(Qt::Key_Escape)},
         RunsIn::AnyMode,
         Needs::Nothing,
         true,
         [this] {
             Run([this] {
                 CloseFind();
                 ClearMeasure();
             });
         }},
        {"Drawing actions",
         {K(Qt::Key_Menu), K(Qt::SHIFT | Qt::Key_F10)},
         RunsIn::AnyMode,
         Needs::Nothing,
         false,
         run(&TfrmMain::ShowContextMenu)},
        {"Quit",
         {K(Qt::CTRL | Qt::Key_Q)},
         RunsIn::AnyMode,
         Needs::Nothing,
         true,
         [this] { close(); }},
        {"Keys...",
         {K(Qt::Key_F1)},
         RunsIn::AnyMode,
         Needs::Nothing,
         true,
         run(&TfrmMain::ShowKeyList)},
    };
}

void TfrmMain::AddDesktopHabits() {
    setWindowIcon(ApplicationIcon());
    setAcceptDrops(true);
    // Qt's horizontal bars take Right as a step to the left; on a drawing, Right goes right.
    scrLeftRight->setInvertedControls(false);
    AddPointerGestures();
    top_row_ = std::make_unique<TopRow>(*this);
    AddFindField();
    LayoutStatusRow();
    follower_ = new FileFollower(this, [this] { return ReadAgain(); });

    commands_ = std::make_unique<WindowCommands>(*this, CommandTable());
    btnLoad->setToolTip(commands_->Tooltip("Load...", {QKeySequence(Qt::ALT | Qt::Key_L)}));
    btnPrint->setToolTip(commands_->Tooltip("Print...", {QKeySequence(Qt::ALT | Qt::Key_P)}));
    btnZoomPlus->setToolTip(commands_->Tooltip("Zoom in"));
    btnZoomMinus->setToolTip(commands_->Tooltip("Zoom out"));
    UpdateActions();
}

void TfrmMain::UpdateActions() {
    if (commands_) {
        commands_->Update({mode_, follower_ != nullptr && !follower_->Bytes().empty(),
                           inspection_.HasSelection(), inspection_.HasMatches()});
    }
}

void TfrmMain::ShowContextMenu() {
    // A text field keeps its own edit menu.
    if (auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        const QPoint at = field->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, at, field->mapToGlobal(at));
        QApplication::sendEvent(field, &event);
        return;
    }
    // At the selection when there is one, else at the drawing area's corner.
    QPoint at(8, 8);
    if (const LocatedFigure* figure = inspection_.Chosen(Figures())) {
        UnitBox box;
        box.Add(figure->shape);
        const UnitPoint middle = viewport_.PixelOf(
            {(static_cast<double>(box.left) + static_cast<double>(box.right)) / 2.0,
             (static_cast<double>(box.top) + static_cast<double>(box.bottom)) / 2.0});
        const auto within = [](double pixel, int size) {
            return static_cast<int>(std::clamp(pixel, 0.0, static_cast<double>(size)));
        };
        at = QPoint(within(middle.x, pbScreen->width()), within(middle.y, pbScreen->height()));
    }
    commands_->ContextMenu().popup(pbScreen->mapToGlobal(at));
}

void TfrmMain::ShowKeyList() {
    ::ShowKeyList(*this, commands_->KeyList());
}

void TfrmMain::keyPressEvent(QKeyEvent* event) {
    // A command's key that does nothing now says why.
    if (const QString why = commands_->WhyNot(QKeySequence(event->keyCombination()));
        !why.isEmpty()) {
        Say(why.toStdString());
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmMain::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile()) {
        event->acceptProposedAction();
    }
}

void TfrmMain::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) {
        return;
    }
    event->acceptProposedAction();
    const QString path = urls.first().toLocalFile();
    Run([this, path] { OpenChosenFile(path); });
}
