#pragma once

#include <QObject>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/inspection/inspection.h"
#include "app/review/comparison_review.h"
#include "app/view/kept_extents.h"
#include "app/view/viewport.h"
#include "macro/drawing_figures.h"
#include "macro/macro_library.h"
#include "model/drawing.h"
#include "scene/load_command.h"
#include "scene/window_host.h"

class FileFollower;

// An editor's whole text of the file it edits, saved or not, as its server last sent it.
struct EditorBuffer {
    int64_t version = 0;
    std::string text;
};

// Where the drawing on show comes from: a file, named by its bytes (empty before any), or an
// editor's buffer of that file, drawn under the file's name in its place. Every reading of the
// session starts from this value.
struct DrawingSource {
    std::string file;
    std::optional<EditorBuffer> buffer;
};

// What the caption adds while the picture is of an editor's text that differs from the file.
inline constexpr const char* kUnsavedMark = " [unsaved text from the editor]";

// What the viewer has open, without a widget: the drawing and its source, the macro library, the
// figures, the follower of the file, a comparison under review, the inspection and the viewport.
// It changes them on request (open, reload, compare, select, find, measure) and tells whoever
// observes it what changed.
//
// How a part of the window joins in, the one pattern for every side window: it is handed the
// session (or the little it needs of it), calls the session to change what is open, and connects
// to the session's signals, with itself as the connection's context so that a closed window is
// told nothing. No part looks another up or calls another; the form observes the session like any
// other part and redraws. Qt's signals rather than an interface of our own: each observer takes
// only what concerns it, and a window that goes away leaves no dangling observer behind.
class ViewerSession : public QObject {
    Q_OBJECT

  public:
    // Runs an action so that an error is shown and does not end the program: what a change of the
    // file on disk, which no one asked for, is read under.
    using Guard = std::function<void(const std::function<void()>&)>;

    // host: what a load asks of the window (caption, boxes, canvases); library_file: the macro
    // library the drawings are drawn with.
    ViewerSession(WindowHost& host, const std::string& library_file, Guard guard, QObject* parent);

    // What is open.
    Drawing& CurrentDrawing() { return drawing_; }
    MacroLibrarySource& Library() { return library_; }
    Viewport& Area() { return viewport_; }
    const View& CurrentView() const { return viewport_.view; }
    const Inspection& Inspected() const { return inspection_; }
    DrawingSource Source() const;
    const std::string& File() const;  // the file followed, as its bytes; empty before any
    FileFollower& Follower() { return *follower_; }
    bool Comparing() const { return comparing_; }
    // The comparison under review, while comparing; null before any.
    const ComparisonReview* Review() const { return review_ ? &*review_ : nullptr; }
    ComparisonReview* Review() { return review_ ? &*review_ : nullptr; }
    // The figures of the drawing on show, expanded again only when the drawing or the library's
    // reading changed; a selection or a find of the reading before is dropped then.
    const DrawingFigures& Figures();
    // Home: the figures framed in the viewport, their extent at each view measured once while they
    // stay the same expansion. Nothing when nothing is drawn; else what the top row must say.
    std::optional<std::string> FitWholeDrawing();

    // Opening and reading again. why: the reason a drawing could not be opened, when asked for.
    bool Open(const std::string& path, LoadConfirmation confirmation, std::string* why = nullptr);
    // Loads the file again as Load does (F5), saying in the top row what Load's box would; a
    // comparison reads both drawings again.
    void Reload();
    // Tells again what the last opening that said its words in the top row said (Quiet), when it
    // said more than "Done.", and what was told since: for an opening that went on to a line,
    // whose selection took the row.
    void TellOpened();
    // The file followed was saved again: read silently, under the guard. True when it was read,
    // or when an editor's buffer is drawn in its place: the file waits until the buffer goes.
    bool ReadAgain();
    // An editor's buffer of the file followed is drawn in the file's place, silently and under
    // the guard, keeping the view and the line selected; the caption says when it is unsaved.
    void ShowBuffer(EditorBuffer buffer);
    // The buffer was saved, or its editor went: the file is drawn again. Nothing without one.
    void DropBuffer();
    bool ShowsBuffer() const { return buffer_.has_value(); }
    // Shows what changed from old_path to new_path as one overlay, until another drawing is
    // opened; false, with the error box, when either cannot be read.
    bool OpenComparison(const std::string& old_path, const std::string& new_path);
    void GoToChange(int step, bool at_index = false);  // a step, or the change at that index
    // The index of the change drawn at a place of the drawing area (in its pixels, within the
    // tolerance's pixels); -1 for none, or when not comparing.
    int ChangeAt(double x, double y, double tolerance) const;
    void ShowNextSide(const std::string& keys = {});

    // Inspecting. Places are in the drawing area's pixels; tolerance and reach in pixels too.
    void SelectAt(double x, double y, double tolerance);
    // A right click's: the figure chosen stays when it lies there.
    void SelectForMenuAt(double x, double y, double tolerance);
    void SelectNextFigure(int step);
    void SelectLine(int32_t line);
    // The editor's cursor rests on this line: its figures are selected as SelectLine does, and
    // where it draws nothing the selection goes without a word.
    void FollowCursor(int32_t line);
    void ClearSelection();
    void Measure(UnitPoint from, UnitPoint to, double reach);
    void ClearMeasure();
    // Finds the query's matches and goes to the first; how many there are.
    std::size_t Find(const QString& query);
    void GoToFound(int step);
    void EndFind();
    // Says the text in the window's top row, for a part that has something to say there.
    void Say(const std::string& text) { emit Said(text); }
    // Tells the message in the top row, over what it says, until the next key or click in the
    // drawing area; an empty one tells nothing.
    void Tell(const std::string& message);

  signals:
    // The drawing: a file is about to be opened; a reading was made (a drawing or a comparison);
    // a new file is followed; the file followed was read again after it changed.
    void Opening(const std::string& path);
    void DrawingRead();
    void FileFollowed(const QString& name);
    void FileReadAgain();
    // The view moved: the picture must be drawn again at it.
    void ViewChanged();
    // What is drawn over the picture changed, or the side shown: the picture must be drawn again.
    void PictureChanged();
    // The mode, the selection, the matches, the file or the change gone to: what a command needs.
    void StateChanged();
    // A find was made: the query, and whether it matched (or was empty).
    void Searched(const QString& query, bool matched);
    // What the top row says about what is open; empty to say nothing.
    void Said(const std::string& text);
    // A message for the top row, over what it says: what a command did beyond what was asked.
    void Told(const std::string& message);

  private:
    bool Load(const DrawingSource& source, LoadConfirmation confirmation, std::string* why);
    void ReadBuffer(const EditorBuffer& buffer);
    bool SelectLineFigures(int32_t line);
    bool ReadComparison(LoadConfirmation confirmation, const std::string& new_file);
    void ViewChanges();
    void SaySelection();
    // After a click: what is selected now, or nothing where something was.
    void SaySelected(bool had, bool selected);

    WindowHost& host_;
    Guard guard_;
    Viewport viewport_;
    Drawing drawing_;  // empty until a load succeeds
    MacroLibrarySource library_;
    KeptFigures figures_;
    KeptExtents extents_;  // the figures' extents Home measured, while they stay the same
    Inspection inspection_;
    bool comparing_ = false;
    std::optional<ComparisonReview> review_;  // the comparison, while comparing
    std::optional<EditorBuffer> buffer_;      // drawn in the file's place while held
    std::string opened_words_;                // what the last quiet opening said in the top row
    std::string told_since_opening_;          // the last message told since the last opening
    FileFollower* follower_;
};
