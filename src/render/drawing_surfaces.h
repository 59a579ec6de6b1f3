#pragma once

class Canvas;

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

// One canvas as a redraw's only surface: nothing is cleared first and no print job is open, as
// on a page or a picture that is drawn on as it is.
class CanvasSurfaces : public DrawingSurfaces {
  public:
    explicit CanvasSurfaces(Canvas& canvas) : canvas_(canvas) {}
    void RepaintDrawingArea() override {}
    Canvas& ScreenCanvas() override { return canvas_; }
    Canvas& PrinterCanvas() override { return canvas_; }
    bool PrintJobOpen() const override { return false; }

  private:
    Canvas& canvas_;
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
