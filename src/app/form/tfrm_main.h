#pragma once

#include <QImage>
#include <QPrinter>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>

#include "app/form/form_dialogs.h"
#include "app/form/top_row.h"
#include "app/form/view_controls.h"
#include "app/form/window_commands.h"
#include "app/form/window_surfaces.h"
#include "app/output/picture_saving.h"
#include "app/session/viewer_session.h"
#include "app/view/viewport.h"
#include "macro/drawing_figures.h"
#include "macro/macro_library.h"
#include "model/drawing.h"
#include "scene/load_command.h"
#include "scene/window_host.h"

class ChangeList;
class EditingLoop;
class FindField;
class KeyList;
class PaintBox;
class QFileDialog;
class QLineEdit;
class QPrintDialog;
class QPushButton;
class RecentFiles;
class QScrollBar;
class ViewerDialogs;

// Fits the drawing area, its scroll bars and the background to the window's size.
void LayoutControls();

class TfrmMain;

// The viewer's one window, for the handlers and the layout that reach it from outside a member.
extern TfrmMain* frmMain;

// The viewer's one window: the form's components and their handlers, the commands, and the
// redraw. What the window holds beyond its components (the drawing, the viewport, the inspection,
// a comparison's review) is the session's: an event reaches the form, the form asks the session,
// and the form, observing it as every side window does, redraws once.
class TfrmMain : public QWidget, public WindowHost {
  public:
    using Handler = void (TfrmMain::*)(QObject*);

    // The window system's frame around the client area, in pixels: a 4-pixel border on each
    // side and a 19-pixel caption bar. The form's outer size is its client size plus these.
    static constexpr int kFrameWidth = 8;
    static constexpr int kFrameHeight = 27;

    // library_file: the macro library the user named; empty for standard.mcr beside the program.
    explicit TfrmMain(ViewerDialogs& dialogs, const std::string& library_file = {},
                      QWidget* parent = nullptr);
    ~TfrmMain() override;

    PaintBox* pbScreen;
    QWidget* shBack;
    QPushButton* btnZoomPlus;
    QPushButton* btnZoomMinus;
    QLineEdit* txtZoom;
    QScrollBar* scrLeftRight;
    QScrollBar* scrTopDown;
    QPushButton* btnLoad;
    QPushButton* btnSave;
    QPushButton* btnSaveAs;
    // Created when first used, so that the window shows without waiting for them.
    QFileDialog* OpenDialog = nullptr;
    QPrintDialog* prnDialog = nullptr;
    QPushButton* btnPrint;

    void FormCreate(QObject* Sender);
    void Button1Click(QObject* Sender);
    void btnZoomPlusClick(QObject* Sender);
    void btnZoomMinusClick(QObject* Sender);
    void scrLeftRightChange(QObject* Sender);
    void scrTopDownChange(QObject* Sender);
    void btnLoadClick(QObject* Sender);
    void WinResize(QObject* Sender);
    void btnPrintClick(QObject* Sender);

  private:
    ViewerSession* const session_;  // before what names its parts

  public:
    Drawing& drawing;             // the drawing on show; empty until a load succeeds
    View& view;                   // zoom and scroll, as the buttons and bars left them
    MacroLibrarySource& library;  // read again at each redraw when the file changed
    // The figures of the drawing on show, expanded again only when the drawing or the
    // library's reading changed.
    const DrawingFigures& Figures();
    // True only while a print job is open: every figure then goes to the printer as well.
    uint8_t Printing = 0;
    // Distances of the paint box from the window's right edge (frame included) and from the
    // bottom of its client area, measured once when the form is created.
    int32_t MarginRight = 0;
    int32_t MarginBottom = 0;

    // Clears the drawing area and draws the drawing as the view shows it.
    void RedrawAll();
    // The outer width, frame included, and the height of the client area.
    int Width() const { return width() + kFrameWidth; }
    int ClientHeight() const { return height(); }

    std::string Caption() const override { return caption_; }
    void SetCaption(const std::string& caption) override;
    int MessageBox(const std::string& text, const std::string& caption, int flags,
                   const std::string& informative = {}) override;
    void RepaintDrawingArea() override;
    void BeginDrawing() override { surfaces_.BeginPainting(); }
    void EndDrawing() override;
    Canvas& ScreenCanvas() override { return surfaces_.Screen(); }
    Canvas& PrinterCanvas() override { return surfaces_.PrinterCanvas(); }
    bool PrintJobOpen() const override { return Printing != 0; }

    // Opens a file as Load does once its dialog has chosen it: the command line, a drop and the
    // dialog all come here.
    void OpenChosenFile(const QString& path);
    // The same for a file named by its bytes, as the command line names it: any name opens,
    // valid UTF-8 or not. Quiet: what the "Done." box says goes to the top row instead.
    void OpenFile(const std::string& path, LoadConfirmation confirmation = LoadConfirmation::Boxes);
    // The same, quietly, for a drawing of the recent list, whose failure the list says: why it
    // could not be opened (then nothing changed), or empty.
    std::string OpenKeptFile(const std::string& path);
    // Loads the current file again, quietly (F5); a comparison reads both drawings again.
    void Reload();
    // Shows what changed from the drawing old_path to new_path as one overlay, until another
    // drawing is opened: what both draw grey, what only OLD draws red, what only NEW draws green.
    // NEW is watched as a drawing is. False, with the error box, when either cannot be read.
    bool OpenComparison(const std::string& old_path, const std::string& new_path);
    bool Comparing() const { return session_->Comparing(); }
    // How often the file's watch has looked at a settled change: what a wait for it ends on.
    int64_t ChangesLookedAt() const;

    // What the top row says right of the zoom box, and saying it.
    QString StatusText() const { return top_row_->Text(); }
    void Say(const std::string& text) { top_row_->Say(text); }
    // Selects the figures a line of the drawing made and centres them (ombrix FILE:LINE).
    void SelectLine(int32_t line);
    // Finds the figures whose text holds the query, ignoring case, or the placements of macro N
    // for "#N", highlights them all and goes to the first.
    void Find(const QString& query);

    // The picture of the drawing area as the last redraw left it.
    const QImage& ScreenImage() { return surfaces_.Picture(); }
    // The high-resolution printer, made at its first use.
    QPrinter& Printer() { return surfaces_.Printer(); }
    // Writes every host event and draw call to out, as the export tool's trace does.
    void AttachTrace(std::ostream& out) { surfaces_.AttachTrace(out); }
    // The window's commands, from one table.
    const WindowCommands& Commands() const { return *commands_; }
    // What the window has open, for a part handed it.
    ViewerSession& Session() { return *session_; }
    // What the viewer remembers between its runs.
    RecentFiles& Recent() { return *recent_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    // Building the window (tfrm_main.cpp, tfrm_main_commands.cpp).
    void AddDesktopHabits();
    std::vector<WindowCommand> CommandTable();
    void Dispatch(Handler handler, QObject* sender);
    void Run(const std::function<void()>& action);
    // A member as Run runs it, for a part to call back.
    template <typename... Args>
    std::function<void(Args...)> Guarded(void (TfrmMain::*member)(Args...)) {
        return [this, member](Args... args) { Run([&] { (this->*member)(args...); }); };
    }
    // The same for a call of the session.
    template <typename... Args>
    std::function<void(Args...)> Guarded(void (ViewerSession::*member)(Args...)) {
        // What the call needs is captured by name: the form reached through an implicit `this`
        // in the nested closure was reported by the sanitized build as no form at all.
        return [this, member](Args... args) {
            ViewerSession* const session = session_;
            Run([session, member, &args...] { (session->*member)(args...); });
        };
    }
    // After every change of mode, selection or matches: the commands' enabled state.
    void UpdateActions();

    // Observing the session: what it changed, on the controls and the picture.
    void ObserveSession();

    // The view (tfrm_main_view.cpp): zoom steps, a chosen zoom, a new view on the bars with one
    // redraw; a change the viewport makes, on the controls and the picture at once.
    void StepZoom(bool zoom_in);
    void ApplyView() { controls_->Apply(); }
    void ChangeView(const std::function<void(Viewport&)>& change) { controls_->Change(change); }
    void FitWholeDrawing();
    void ZoomToBox(QRectF box);
    void AddPointerGestures();

    // Inspecting (tfrm_main_inspect.cpp).
    void ShowPointer(QPointF at);
    void SelectAt(QPointF at);
    void SelectForMenuAt(QPointF at);
    void OpenSelectionInEditor(bool library_line);
    // The line of what is chosen: the figure selected, or in a comparison the change gone to.
    void OpenChosenLine();
    // A double click there: the selected figure's line, or in a comparison the line of the
    // change drawn there.
    void OpenLineAt(QPointF at);
    void Measure(QPointF from, QPointF to, bool snap);
    void OpenFind();
    void CloseFind();

    ViewerDialogs& dialogs_;
    WindowSurfaces surfaces_;
    WindowCommands* commands_ = nullptr;
    RecentFiles* recent_ = nullptr;
    ChangeList* changes_ = nullptr;  // a comparison's list of changes
    KeyList* keys_ = nullptr;        // F1
    std::unique_ptr<EditingLoop> loop_;
    std::unique_ptr<TopRow> top_row_;
    std::unique_ptr<ViewControls> controls_;
    std::unique_ptr<PictureSaving> saving_;  // Save as and Save
    FindField* txtFind = nullptr;            // Ctrl+F: a field in the top row
    std::string caption_;
    QPointF pointer_;  // where the pointer last was over the drawing area
    bool margins_measured_ = false;
    FormDialogs form_dialogs_;
};
