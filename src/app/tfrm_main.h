#pragma once

#include <QDateTime>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include "canvas/canvas_fan.h"
#include "canvas/host_trace.h"
#include "diff/comparison.h"
#include "macro/drawing_figures.h"
#include "macro/macro_library.h"
#include "model/drawing.h"
#include "platform/print_job.h"
#include "qt_canvas/qpainter_canvas.h"
#include "render/view_transform.h"
#include "scene/figure_hit.h"
#include "scene/load_command.h"
#include "scene/window_host.h"

class PaintBox;
class QDragEnterEvent;
class QDropEvent;
class QFileSystemWatcher;
class QKeyEvent;
class QMenu;
class QRubberBand;
class QMouseEvent;
class QTimer;
class QWheelEvent;
class QFileDialog;
class QLineEdit;
class QPrintDialog;
class QPushButton;
class QScrollBar;
class ViewerDialogs;

// Fits the drawing area, its scroll bars and the background to the window's size.
void LayoutControls();

class TfrmMain;

// The viewer's one window, for the handlers and the layout that reach it from outside a member.
extern TfrmMain* frmMain;

// The viewer's one window. It owns what it shows (the drawing, the view, the macro library) and
// hands them, with itself as the surfaces, to the drawing core.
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

    Drawing drawing;             // the drawing on show; empty until a load succeeds
    View view;                   // zoom and scroll, as the buttons and bars left them
    MacroLibrarySource library;  // read again at each redraw when the file changed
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
    void BeginDrawing() override;
    void EndDrawing() override;
    Canvas& ScreenCanvas() override;
    Canvas& PrinterCanvas() override;
    bool PrintJobOpen() const override { return Printing != 0; }

    // Opens a file as Load does once its dialog has chosen it: the command line, a drop and the
    // dialog all come here.
    void OpenChosenFile(const QString& path);
    // The same for a file named by its bytes, as the command line names it: any name opens,
    // valid UTF-8 or not.
    void OpenFile(const std::string& path);
    // Loads the current file again as Load does (F5); a comparison reads both drawings again.
    void Reload();
    // Shows what changed from the drawing old_path to new_path as one overlay, until another
    // drawing is opened: what both draw grey, what only OLD draws red, what only NEW draws green.
    // NEW is watched as a drawing is. False, with the error box, when either cannot be read.
    bool OpenComparison(const QString& old_path, const QString& new_path);
    bool Comparing() const { return comparison_ != nullptr; }

    // What the top row says right of the zoom box: the pointer's place, the selected figure and
    // its line, a comparison's change, which side shows.
    QString StatusText() const;
    // A file's own name, without its folder, as the top row names files: it has little room.
    static std::string FileNameOf(const std::string& file);
    // Selects the figures a line of the drawing made and centres them (ombrix FILE:LINE).
    void SelectLine(int32_t line);
    // Finds the figures whose text holds the query, ignoring case, or the placements of macro N
    // for "#N", highlights them all and goes to the first.
    void Find(const QString& query);
    // Opens a line of a file in the person's editor: OMBRIX_EDITOR with %f, %l and %c, else
    // $VISUAL or $EDITOR as EDITOR +LINE FILE (in a terminal when the viewer has none), else
    // the desktop's program for the file. Never waits for it.
    void OpenInEditor(const std::string& file, int32_t line);

    // The picture of the drawing area as the last redraw left it.
    const QImage& ScreenImage();
    // The high-resolution printer, made at its first use.
    QPrinter& Printer();
    // Writes every host event and draw call to out, as the export tool's trace does.
    void AttachTrace(std::ostream& out);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    KeptFigures figures_;

    void CreateComponents();
    void Dispatch(Handler handler, QObject* sender);
    void Run(const std::function<void()>& action);
    void AddDesktopHabits();
    void WatchFile(const std::string& path);
    void WatchAgain();
    void ReadAgainIfChanged();
    bool WheelOverDrawing(QWheelEvent* event);
    bool DragOverDrawing(QMouseEvent* event);
    void BindHandler(QObject* component, Handler handler);
    void StepZoom(bool zoom_in);
    // One step of the zoom and the box that shows it, without the redraw.
    void StepZoomOnly(bool zoom_in);
    // The load command into this window; true when the file was read.
    bool Load(const std::string& file_name, LoadConfirmation confirmation);
    QFileDialog& OpenDialogComponent();
    QPrintDialog& PrintDialogComponent();
    PrintJob& Job();
    void SuggestPdfName();
    void EndScreenPainting();
    bool ReadComparison(LoadConfirmation confirmation);
    void RedrawComparedDrawings();
    void Compare();
    // Alt+Down and Alt+Up (F7, Shift+F7): the next or the previous change, centred and named.
    void GoToChange(int step);
    // F8: OLD alone, NEW alone and both in turn.
    void ShowNextSide();
    // Zoomed out in steps of 1.5 until every change shows, else centred on the first.
    void ViewChanges();
    // Scrolls so that the box (drawing units) is in the middle of the drawing area; true when
    // all of it shows there.
    bool CentreOn(int64_t left, int64_t top, int64_t right, int64_t bottom);
    // Inspecting: the figure under a click, the editor on its line, the pointer's place, the
    // whole drawing in view.
    struct Selection {
        std::vector<std::size_t> under;  // the figures under the click, the last drawn first
        std::size_t at = 0;              // the one selected among them
        QPoint where;                    // where the click was
        uint64_t drawing_identity = 0;   // the reading of the file they belong to
        std::vector<std::size_t> shown;  // the figures highlighted
    };
    std::optional<Selection> selection_;
    static TextCell MeasureText(std::string_view text, int32_t font_height);
    void ShowPointer(QPointF at);
    void SelectAt(QPointF at);
    void ClearSelection();
    void SaySelection();
    // The selection and a measurement, drawn over the picture after each redraw.
    void DrawOverPicture();
    void OpenSelectionInEditor(bool library_line);
    void FitWholeDrawing();
    void CopyStatus();
    // A zoom chosen for the drawing area, not stepped: the box shows it, + and - go on from it.
    void ShowZoom(double zoom);
    bool ClickOverDrawing(QMouseEvent* event);
    // Find (Ctrl+F): a field in the top row; every match highlighted, one gone to at a time.
    QLineEdit* txtFind = nullptr;
    std::vector<std::size_t> found_;
    int found_at_ = -1;
    void AddFindField();
    // A right drag draws a box and zooms to it; a right click opens the actions' menu; Shift
    // with a left drag measures.
    QRubberBand* rubber_band_ = nullptr;
    QPointF box_from_;
    QMenu* context_menu_ = nullptr;
    std::optional<std::pair<QPointF, QPointF>> measure_;  // drawing units
    bool measuring_ = false;
    void StartBox(QPointF at);
    void DragBox(QPointF at);
    bool EndBox(QPointF at);
    void Measure(QPointF from, QPointF to);
    void ClearMeasure();
    void ShowContextMenu(QPoint at);
    void OpenFind();
    void CloseFind();
    bool FindFieldKey(QKeyEvent* event);
    std::vector<std::size_t> FindFigures(const QString& query);
    void GoToFound(int step);
    QPointF press_at_;
    void AddStatusRow();
    void LayoutStatusRow();
    void Say(const std::string& text);

    ViewerDialogs& dialogs_;
    bool margins_measured_ = false;
    std::string caption_;

    QImage screen_image_;
    QPainter screen_painter_;
    QPainterCanvas screen_canvas_;
    CanvasFan screen_fan_;

    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<PrintJob> print_job_;
    QPainterCanvas printer_canvas_;
    CanvasFan printer_fan_;

    std::unique_ptr<HostTrace> trace_;
    QString last_file_;
    QString last_filter_;

    QString current_file_;
    std::string current_bytes_;  // the same name as the bytes it is
    // A comparison: both sides as last read, the new one also the window's own drawing, and
    // what they draw against each other, computed when a side or the library's reading changes.
    struct ComparedOld {
        enum class Showing { Both, Old, New };
        QString file;
        ComparedDrawing old_side;
        ComparedDrawing new_side;
        std::optional<Comparison> comparison;
        std::vector<Change> changes;
        std::shared_ptr<const MacroLibrary> reading;  // the one the comparison was made with
        int current = -1;                             // the change last gone to
        Showing showing = Showing::Both;
        bool old_unreadable = false;  // said once, until OLD is read again
    };
    std::unique_ptr<ComparedOld> comparison_;
    QLabel* lblStatus = nullptr;  // the free space of the top row, right of the zoom box
    QString status_;              // what it says, whole
    QString suggested_pdf_;
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer* settle_ = nullptr;
    struct Seen {
        qint64 size = -1;
        qint64 modified_seconds = 0;
        qint64 modified_nanoseconds = 0;
        quint64 inode = 0;
        quint64 device = 0;
        quint32 mode = 0;  // a file saved unreadable is read once its mode lets it be
        bool operator==(const Seen&) const = default;
    } seen_;
    Seen settling_;  // the drawing's file as the change that started the settling left it
    static Seen SeenOf(const std::string& path);
    int wheel_zoom_ = 0;  // eighths of a degree not yet turned into a zoom step
    int wheel_scroll_ = 0;
    bool dragging_ = false;
    QPoint drag_start_;
    int drag_bar_x_ = 0;
    int drag_bar_y_ = 0;
};
