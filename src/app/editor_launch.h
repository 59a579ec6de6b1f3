#pragma once

#include <cstdint>
#include <string>

// Opens a line of a file in the person's editor: OMBRIX_EDITOR with %f, %l and %c, else $VISUAL
// or $EDITOR as EDITOR +LINE FILE (in a terminal when the viewer has none), else the desktop's
// program for the file. Never waits for it. What happened, for the top row.
std::string OpenLineInEditor(const std::string& file, int32_t line);
