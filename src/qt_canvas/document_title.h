#pragma once

#include <QString>
#include <string>

#include "model/drawing.h"

// Titles say a drawing's caption line as its text and names by their bytes, by the terminal's
// rule: no control byte, reordering or invisible character reaches a title raw, where a reader
// of the document or the window's frame would act on it.

// What a written document is titled: the drawing's caption line without its brackets, else the
// name of its file ("stdin" for standard input).
QString DocumentTitle(const Drawing& drawing, const std::string& drawing_file);

// The window's title for its caption: where the caption ends with the drawing's caption line,
// that line as the drawing's text; the rest (the program, the files' names) by its bytes.
QString WindowTitle(const std::string& caption, const Drawing& drawing);
