#include "app/form/tfrm_main.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QWindowStateChangeEvent>

#include "app/form/form_components.h"
#include "app/form/form_definition.h"
#include "app/form/form_dialogs.h"
#include "app/form/paint_box.h"
#include "app/form/top_row.h"
#include "app/session/file_follower.h"
#include "app/side_windows/change_list.h"
#include "platform/viewer_dialogs.h"
#include "scene/scene_redraw.h"

TfrmMain* frmMain = nullptr;

TfrmMain::TfrmMain(ViewerDialogs& dialogs, const std::string& library_file, QWidget* parent)
    : QWidget(parent),
      view(viewport_.view),
      library(MacroLibraryPath(
          library_file, QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString())),
      dialogs_(dialogs) {
    frmMain = this;
    CreateFormComponents(*this);
    BindFormHandlers(*this,
                     [this](Handler handler, QObject* sender) { Dispatch(handler, sender); });
    FormCreate(this);
    AddDesktopHabits();
}

TfrmMain::~TfrmMain() {
    if (frmMain == this) {
        frmMain = nullptr;
    }
}

void TfrmMain::Dispatch(Handler handler, QObject* sender) {
    Run([this, handler, sender] { (this->*handler)(sender); });
}

void TfrmMain::Run(const std::function<void()>& action) {
    // Errors must not unwind through Qt's event delivery, which is not built for it: they are
    // shown here, in the standard error box, and the program goes on.
    try {
        action();
    } catch (const std::exception& error) {
        ShowStandardError(dialogs_, this, error);
    }
}

void TfrmMain::FormCreate(QObject*) {
    MarginRight = Width() - pbScreen->x() - pbScreen->width();
    MarginBottom = ClientHeight() - pbScreen->y() - pbScreen->height();
    margins_measured_ = true;
    LayoutControls();
    viewport_.SetArea(pbScreen->width(), pbScreen->height());
}

void TfrmMain::RedrawAll() {
    OverlayShapes shapes;
    if (Comparing()) {
        review_->FollowLibrary(library);  // an edit of the library is a change of both sides
        review_->Redraw(view, *this);
        shapes.strong = review_->Outline(view);  // the change gone to
    } else {
        ::RedrawAll(Figures(), view, *this);
        shapes = inspection_.Overlay(Figures(), view.Zoom);
    }
    // What is pointed at goes to the screen alone, never the printer or the trace.
    if (!shapes.Empty()) {
        surfaces_.DrawOverPicture(shapes.highlighted, shapes.strong, view);
        pbScreen->update();
    }
    if (top_row_->ShowsPlace()) {
        ShowPointer(pointer_);  // the view moved under the pointer
    }
}

const DrawingFigures& TfrmMain::Figures() {
    const DrawingFigures& figures =
        figures_.For(drawing, library.ReadingFor(drawing), library.Path());
    // The figures a selection or a find names belong to the reading they were made of.
    if (inspection_.Follow(figures)) {
        Say({});
        UpdateActions();
    }
    return figures;
}

bool TfrmMain::Load(const std::string& file_name, LoadConfirmation confirmation, std::string* why) {
    const auto loaded = LoadDrawingCommand(*this, drawing, view, library, file_name,
                                           LineReader::Accept::RegularFiles, confirmation);
    const bool read = loaded.Ok();
    if (!read && why != nullptr) {
        *why = loaded.Reason();
    }
    // What was selected or found names figures of the reading before.
    if (read && inspection_.Drop()) {
        Say({});
    }
    UpdateActions();
    return read;
}

// No component of the form is bound to this handler; the form defines it, so it stays.
void TfrmMain::Button1Click(QObject*) {
    RedrawAll();
}

void TfrmMain::btnZoomPlusClick(QObject*) {
    StepZoom(true);
}
void TfrmMain::btnZoomMinusClick(QObject*) {
    StepZoom(false);
}

void TfrmMain::scrLeftRightChange(QObject*) {
    viewport_.ScrollAcrossTo(scrLeftRight->value());
    RedrawAll();
}

void TfrmMain::scrTopDownChange(QObject*) {
    viewport_.ScrollDownTo(scrTopDown->value());
    RedrawAll();
}

void TfrmMain::btnLoadClick(QObject*) {
    const std::optional<QString> chosen =
        dialogs_.ChooseFile(form_dialogs_.OpenDialog(*this, OpenDialog));
    if (chosen) {
        form_dialogs_.Chosen(*OpenDialog);
        OpenChosenFile(*chosen);
    }
}

void TfrmMain::OpenChosenFile(const QString& path) {
    OpenFile(QFile::encodeName(path).toStdString());
}

void TfrmMain::OpenFile(const std::string& path) {
    Open(path, LoadConfirmation::Boxes, nullptr);
}

std::string TfrmMain::OpenKeptFile(const std::string& path) {
    std::string why;
    return Open(path, LoadConfirmation::DoneBox, &why) ? std::string() : why;
}

bool TfrmMain::Open(const std::string& path, LoadConfirmation confirmation, std::string* why) {
    form_dialogs_.Opened(QFile::decodeName(QByteArray::fromStdString(path)));
    // Opening a drawing ends a comparison, unless the drawing cannot be read.
    const WindowMode mode = std::exchange(mode_, WindowMode::Viewing);
    const bool opened = Load(path, confirmation, why);
    if (opened) {
        review_.reset();
        CloseChangeList(*this);  // the comparison's list goes with it
        // Said before the file is followed: what following it says (such as why no editor's
        // line can reach this window) stays.
        Say({});
        follower_->Follow(path);
    } else {
        mode_ = mode;
    }
    UpdateActions();
    return opened;
}

bool TfrmMain::ReadAgain() {
    bool read = false;
    Run([this, &read] {
        read = Comparing() ? ReadComparison(LoadConfirmation::Silent, follower_->Bytes())
                           : Load(follower_->Bytes(), LoadConfirmation::Silent);
    });
    return read;
}

int64_t TfrmMain::ChangesLookedAt() const {
    return follower_->ChangesLookedAt();
}

void TfrmMain::Reload() {
    if (Comparing()) {
        (void)ReadComparison(LoadConfirmation::Boxes, follower_->Bytes());
    } else if (!follower_->Bytes().empty()) {
        OpenFile(follower_->Bytes());
    }
}

void TfrmMain::WinResize(QObject*) {
    Printing = 0;
    LayoutControls();
    viewport_.SetArea(pbScreen->width(), pbScreen->height());
    top_row_->Layout();
    RedrawAll();
}

void TfrmMain::btnPrintClick(QObject*) {
    if (!dialogs_.ConfirmPrint(
            form_dialogs_.PrintDialog(*this, prnDialog, Printer(), follower_->Name()))) {
        return;
    }
    surfaces_.Job().Print(Printing, [this] { RedrawAll(); });
}

void TfrmMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only once both margins are measured: a layout between the two would spoil the second.
    if (margins_measured_) {
        Dispatch(&TfrmMain::WinResize, this);
    }
}

void TfrmMain::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Minimizing and restoring from a minimized window change no size that Qt reports.
    if (event->type() == QEvent::WindowStateChange && margins_measured_) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        if ((change->oldState() ^ windowState()) & Qt::WindowMinimized) {
            Dispatch(&TfrmMain::WinResize, this);
        }
    }
}
