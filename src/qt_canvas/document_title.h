#pragma once

#include <QString>
#include <string>

#include "model/drawing.h"

// What a written document is titled: the drawing's caption line without its brackets, else the
// name of its file ("stdin" for standard input).
QString DocumentTitle(const Drawing& drawing, const std::string& drawing_file);
