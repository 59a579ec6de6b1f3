/*
 * Writes a window's trace as text lines on one stream. Host events such as the caption, message
 * boxes, repaints and errors are written directly, and drawing calls go through the two canvases,
 * tagged "screen" and "printer", so all lines interleave in call order.
 */
#pragma once

#include <ostream>
#include <string>

#include "canvas/trace_canvas.h"

// The trace of a window: its host lines and the canvases of its two surfaces.
class HostTrace {
  public:
    // The stream must outlive this object, since it and both canvases keep a reference to it.
    explicit HostTrace(std::ostream& out)
        : out_(out), screen_(out, "screen"), printer_(out, "printer") {}

    void Caption(const std::string& caption) {
        out_ << "host Caption " << TraceString(caption) << '\n';
    }
    void MessageBox(const std::string& text, const std::string& caption, int flags) {
        out_ << "host MessageBox " << TraceString(text) << ' ' << TraceString(caption) << ' '
             << flags << '\n';
    }
    void Repaint() { out_ << "screen Repaint\n"; }
    void Error(const std::string& message) { out_ << "error " << TraceString(message) << '\n'; }

    Canvas& Screen() { return screen_; }
    Canvas& Printer() { return printer_; }

  private:
    std::ostream& out_;
    TraceCanvas screen_;
    TraceCanvas printer_;
};
