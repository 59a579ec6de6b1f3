#pragma once

#include <string>

class Canvas;

inline constexpr int kMessageBoxOk = 0;        // one OK button
inline constexpr int kMessageBoxOkCancel = 1;  // OK and Cancel
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;

// The main window's caption before anything is loaded.
inline constexpr const char* kMainFormCaption = "frmMain";

// Where a redraw draws: the drawing area of a window, or of a picture made without one, and the
// printer page beside it.
class DrawingSurfaces {
  public:
    virtual ~DrawingSurfaces() = default;

    // Clears the drawing area to black before the scene is drawn again.
    virtual void RepaintDrawingArea() = 0;
    // A redraw's figures reach the screen canvas between these two calls; see DrawingScope.
    virtual void BeginDrawing() {}
    virtual void EndDrawing() {}
    virtual Canvas& ScreenCanvas() = 0;
    // Exists for the whole run; figures reach it only while a print job is open.
    virtual Canvas& PrinterCanvas() = 0;
    virtual bool PrintJobOpen() const = 0;
};

// What the load command asks of the window it loads into, besides its surfaces. The viewer's
// main window provides it; the export tool and the tests provide it without a window.
class WindowHost : public DrawingSurfaces {
  public:
    virtual std::string Caption() const = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    // Shows a modal message box and returns the answer (kAnswerOk or kAnswerCancel); a
    // non-empty informative text is shown below the text.
    virtual int MessageBox(const std::string& text, const std::string& caption, int flags,
                           const std::string& informative = {}) = 0;
};

// Opens the drawing area for the figures of one redraw and closes it again, also when an error
// ends the redraw early.
class DrawingScope {
  public:
    explicit DrawingScope(DrawingSurfaces& surfaces) : surfaces_(surfaces) {
        surfaces_.BeginDrawing();
    }
    ~DrawingScope() { surfaces_.EndDrawing(); }
    DrawingScope(const DrawingScope&) = delete;
    DrawingScope& operator=(const DrawingScope&) = delete;

  private:
    DrawingSurfaces& surfaces_;
};
