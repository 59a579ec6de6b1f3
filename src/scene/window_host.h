#pragma once

#include <string>

#include "render/drawing_surfaces.h"

inline constexpr int kMessageBoxOk = 0;        // one OK button
inline constexpr int kMessageBoxOkCancel = 1;  // OK and Cancel
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;

// The main window's caption before anything is loaded.
inline constexpr const char* kMainFormCaption = "frmMain";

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
