/*
 * Builds the main window for each window test and takes it down again. SetUp resets the scripted
 * dialogs, fixes the locale, and, when start_ asks for forward search, points XDG_RUNTIME_DIR at
 * the test's own folder. It then runs BeforeWindow and makes the window through NewWindow, which
 * applies start_'s library, trace, forward-search and shown settings. TearDown works in reverse,
 * destroying the window before AfterWindow, the environment and the locale are put back. The
 * helpers send wheel and mouse events straight to pbScreen, read the pointer's label, and start a
 * stub editor script to catch the file and line it was given.
 */
#include "window_fixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/form/paint_box.h"
#include "app/program/viewer_command_line.h"

void WindowFixture::SetUp() {
    CoreTest::SetUp();
    TestDialogs().Reset();
    // Numbers formatted through the default QLocale then read alike on every machine.
    QLocale::setDefault(QLocale::c());
    if (start_.forward_search) {
        // The sockets of this test in a runtime folder of its own, closed to others (a short
        // name: a socket's whole name has 108 bytes).
        if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
            kept_runtime_ = qgetenv("XDG_RUNTIME_DIR");
        }
        // Set before BeforeWindow and NewWindow, so the window made there already sees the test's
        // own folder.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_folder_.path()));
    }
    BeforeWindow();
    window_ = NewWindow();
}

void WindowFixture::TearDown() {
    // The window goes first, so AfterWindow and the restored environment never act while it is
    // still alive.
    window_.reset();
    AfterWindow();
    if (start_.forward_search) {
        // Unset again if it was unset: an empty value is not the same as none to every reader.
        if (kept_runtime_) {
            qputenv("XDG_RUNTIME_DIR", *kept_runtime_);
        } else {
            qunsetenv("XDG_RUNTIME_DIR");
        }
    }
    QLocale::setDefault(QLocale::system());
    CoreTest::TearDown();
}

std::unique_ptr<TfrmMain> WindowFixture::NewWindow() {
    const std::string library =
        start_.library.empty() ? (folder_ / "standard.mcr").string() : start_.library;
    auto window = std::make_unique<TfrmMain>(TestDialogs(), library);
    if (start_.traced) {
        window->AttachTrace(trace_);
    }
    if (start_.forward_search) {
        ServeForwardSearch(*window);
    }
    if (start_.shown) {
        window->show();
        // Letting the show's layout and first redraw happen now means a test starts with a window
        // that has been drawn.
        QCoreApplication::processEvents();
    }
    return window;
}

void WindowFixture::ReopenWindow() {
    // Resetting first destroys the old window before the new one is made, so the two never exist
    // at once.
    window_.reset();
    window_ = NewWindow();
}

void WindowFixture::Show() {
    window_->show();
    QCoreApplication::processEvents();
}

void WindowFixture::ResizeClient(int width, int height) {
    window_->resize(width, height);
    QCoreApplication::processEvents();
}

int WindowFixture::Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

QString WindowFixture::Drawing(const std::string& name, const std::string& bytes) {
    return QString::fromStdString(WriteFile(name, bytes).string());
}

void WindowFixture::Wheel(int delta, Qt::KeyboardModifiers modifiers) {
    // The point is in the area's own pixels. The empty pixel delta and the angle delta (0, delta)
    // make a vertical wheel turn, where 120 is one usual notch.
    QWheelEvent wheel(QPointF(50, 50), window_->pbScreen->mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window_->pbScreen, &wheel);
}

void WindowFixture::Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    // A move reports no changed button and any other type reports the left one, while buttons is
    // what is held afterwards, which is Qt::NoButton for a release.
    QMouseEvent event(type, QPointF(at), window_->pbScreen->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(window_->pbScreen, &event);
}

QString WindowFixture::Place() const {
    // Expects a child label named lblPlace and reads it without checking for it.
    return window_->findChild<QLabel*>(QStringLiteral("lblPlace"))->text();
}

std::pair<std::string, std::string> WindowFixture::EditorOpens(const std::function<void()>& open) {
    const std::filesystem::path said = folder_ / "editor.txt";
    // Removing the file first means a file left by an earlier call cannot pass as this editor
    // having started.
    std::filesystem::remove(said);
    const std::filesystem::path editor =
        WriteFile("editor.sh", "#!/bin/sh\necho \"$1 $2\" > \"" + said.string() + "\"\n");
    std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
    qputenv("OMBRIX_EDITOR", ("\"" + editor.string() + "\" %f %l").c_str());
    open();
    // Waiting for content, not just existence, keeps the file from being read between the shell
    // creating it and echo writing the line.
    const bool started = QTest::qWaitFor(
        [&] { return std::filesystem::exists(said) && std::filesystem::file_size(said) > 0; },
        kPatienceMilliseconds);
    // The variable is unset whether or not the editor started, so later code sees no editor.
    qunsetenv("OMBRIX_EDITOR");
    std::string file, line;
    if (started) {
        std::ifstream opened(said);
        opened >> file >> line;
    }
    return {file, line};
}
