#pragma once

#include <QEvent>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/form/tfrm_main.h"
#include "scripted_dialogs.h"
#include "test_support.h"

// The one fixture of the window tests: a window as the viewer starts it, on the test's private
// folder and its library standard.mcr, its dialogs answered by TestDialogs(), in the C locale.
// A group of tests that needs more (its own files, working folder or kept settings) says so in
// BeforeWindow and AfterWindow, and a group whose window differs at the start says how in start_.
class WindowFixture : public CoreTest {
  protected:
    struct Start {
        bool shown = true;
        // Its trace written to trace_ from the start (the first resize's redraw included).
        bool traced = false;
        // Answering editors' requests, on a socket in a runtime folder of the test's own.
        bool forward_search = false;
        // The library's name as the window is given it; empty: standard.mcr in the test's folder.
        std::string library;
    };

    void SetUp() override;
    void TearDown() override;
    // Before the window is made and after it closed: what a group prepares and puts back.
    virtual void BeforeWindow() {}
    virtual void AfterWindow() {}

    // Another window made as SetUp made window_.
    std::unique_ptr<TfrmMain> NewWindow();
    // Closes window_ and starts a fresh one in its place, as a second run of the viewer would.
    void ReopenWindow();

    void Show();
    void ResizeClient(int width, int height);
    static int Count(const std::vector<std::string>& lines, const std::string& line);
    static QRect Bounds(QWidget* widget) { return widget->geometry(); }

    // Writes a drawing in the test's folder; its name.
    QString Drawing(const std::string& name, const std::string& bytes);
    // The wheel and the left button over the drawing area, at a point of its own.
    void Wheel(int delta, Qt::KeyboardModifiers modifiers);
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons);
    // Where the top row says the pointer is.
    QString Place() const;
    // The file and line a stub editor in OMBRIX_EDITOR ("%f %l") is started with when open runs;
    // empty when none starts.
    std::pair<std::string, std::string> EditorOpens(const std::function<void()>& open);

    // How SetUp starts the window: a group sets it in its constructor.
    Start start_;
    std::unique_ptr<TfrmMain> window_;
    // The runtime folder of a window that answers editors' requests (Start::forward_search).
    QTemporaryDir runtime_folder_{QStringLiteral("/tmp/ombrix-run-XXXXXX")};

  private:
    std::optional<QByteArray> kept_runtime_;  // nothing: it was not set
};

// The window as it starts, before it is shown, its trace read from the first redraw on (the
// printer's drawing calls beside the screen's): for the tests that count redraws or read them.
class TracedWindowFixture : public WindowFixture {
  protected:
    TracedWindowFixture() {
        start_.shown = false;
        start_.traced = true;
    }
};
