#include "app/form/tfrm_main.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QWindowStateChangeEvent>

#include "app/editing/editing_loop.h"
#include "app/form/find_field.h"
#include "app/form/form_components.h"
#include "app/form/form_definition.h"
#include "app/form/form_dialogs.h"
#include "app/form/paint_box.h"
#include "app/form/top_row.h"
#include "app/session/file_follower.h"
#include "platform/viewer_dialogs.h"
#include "scene/scene_redraw.h"

TfrmMain* frmMain = nullptr;

TfrmMain::TfrmMain(ViewerDialogs& dialogs, const std::string& library_file, QWidget* parent)
    : QWidget(parent),
      session_(new ViewerSession(
          *this,
          MacroLibraryPath(
              library_file,
              QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString()),
          [this](const std::function<void()>& action) { Run(action); }, this)),
      drawing(session_->CurrentDrawing()),
      view(session_->Area().view),
      library(session_->Library()),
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
    session_->Area().SetArea(pbScreen->width(), pbScreen->height());
}

void TfrmMain::RedrawAll() {
    OverlayShapes shapes;
    if (Comparing()) {
        ComparisonReview& review = *session_->Review();
        review.FollowLibrary(library);  // an edit of the library is a change of both sides
        review.Redraw(view, *this);
        shapes.strong = review.Outline(view);  // the change gone to
    } else {
        ::RedrawAll(Figures(), view, *this);
        shapes = session_->Inspected().Overlay(Figures(), view.Zoom);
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
    return session_->Figures();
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
    session_->Area().ScrollAcrossTo(scrLeftRight->value());
    RedrawAll();
}

void TfrmMain::scrTopDownChange(QObject*) {
    session_->Area().ScrollDownTo(scrTopDown->value());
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

void TfrmMain::OpenFile(const std::string& path, LoadConfirmation confirmation) {
    session_->Open(path, confirmation);
}

std::string TfrmMain::OpenKeptFile(const std::string& path) {
    std::string why;
    return session_->Open(path, LoadConfirmation::QuietAlone, &why) ? std::string() : why;
}

int64_t TfrmMain::ChangesLookedAt() const {
    return session_->Follower().ChangesLookedAt();
}

void TfrmMain::Reload() {
    session_->Reload();
}

bool TfrmMain::OpenComparison(const std::string& old_path, const std::string& new_path) {
    return session_->OpenComparison(old_path, new_path);
}

void TfrmMain::SelectLine(int32_t line) {
    session_->SelectLine(line);
}

void TfrmMain::ObserveSession() {
    // Connected before any other part is handed the session: the window shows a change before a
    // side window follows it, as when the form called each part itself.
    connect(session_, &ViewerSession::Opening, this, [this](const std::string& path) {
        form_dialogs_.Opened(QFile::decodeName(QByteArray::fromStdString(path)));
    });
    connect(session_, &ViewerSession::ViewChanged, this, [this] { ApplyView(); });
    connect(session_, &ViewerSession::PictureChanged, this, [this] { RedrawAll(); });
    connect(session_, &ViewerSession::StateChanged, this, [this] { UpdateActions(); });
    connect(session_, &ViewerSession::Said, this, [this](const std::string& text) { Say(text); });
    connect(session_, &ViewerSession::Told, this,
            [this](const std::string& message) { top_row_->Tell(message); });
    connect(session_, &ViewerSession::Searched, this, [this](const QString& query, bool matched) {
        if (txtFind->text() != query) {
            txtFind->setText(query);
        }
        txtFind->ShowFound(matched);
    });
}

void TfrmMain::WinResize(QObject*) {
    Printing = 0;
    LayoutControls();
    session_->Area().SetArea(pbScreen->width(), pbScreen->height());
    top_row_->Layout();
    RedrawAll();
}

void TfrmMain::btnPrintClick(QObject*) {
    if (!dialogs_.ConfirmPrint(
            form_dialogs_.PrintDialog(*this, prnDialog, Printer(), session_->Follower().Name()))) {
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
