#pragma once

#include <string>

class DrawingFigures;
class FindingsWindow;
class FolderDrawings;
class LibraryWindow;
class RecentFiles;
class QImage;
class QSize;
class QWidget;
class ViewerSession;
struct View;

// The windows beside the viewer that serve the editing loop, each made at its first use and
// following the session from then on.
class EditingLoop {
  public:
    // viewer: the window they stand beside; session: what it has open; recent: the drawings
    // opened before, with the view each was left at.
    EditingLoop(QWidget& viewer, ViewerSession& session, RecentFiles& recent);
    EditingLoop(const EditingLoop&) = delete;
    EditingLoop& operator=(const EditingLoop&) = delete;

    // Shows the findings window and goes to the next finding (step 1) or the previous (-1).
    void StepFinding(int step);
    // Shows the library window, made and drawn at its first use.
    void ShowLibrary();
    // Opens the drawing after this one in its folder (step 1) or before it (-1), as Load does
    // but saying in the top row what Load's box would, at the view it was left at, else fitted.
    void OpenNeighbour(int step);
    // Opens the line of a comparison's change in the editor, the change at that index of the list
    // or, for -1, the one gone to: NEW's line, or OLD's for what OLD alone drew.
    void OpenChangeLine(int index);
    // A double click in a comparison: goes to the change drawn there (a place of the drawing area,
    // within the tolerance, in its pixels) and opens its line.
    void OpenChangeAt(double x, double y, double tolerance);

  private:
    FindingsWindow& Findings();

    QWidget& viewer_;
    ViewerSession& session_;
    RecentFiles& recent_;
    FindingsWindow* findings_ = nullptr;
    LibraryWindow* library_ = nullptr;
    FolderDrawings* folder_ = nullptr;
};

// Puts the drawing area's picture (screen, of the area's size) on the clipboard as PNG and as
// SVG; paper: black on white. What the window says of it.
std::string CopyPicture(const QImage& screen, const DrawingFigures& figures, const View& view,
                        QSize area, bool paper);
