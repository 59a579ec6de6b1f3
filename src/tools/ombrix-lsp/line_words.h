#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "macro/macro_library.h"
#include "scene/drawing_loader.h"
#include "scene/reading_findings.h"

// What a line of a drawing draws, in words, as the window shows it: each figure with its points,
// a text as it shows, a placement's macro by number and name with its place in the library, its
// turn and mirror; what a limit cut of the line. Empty when the reading kept nothing of it and
// no limit speaks of it. line is 1-based; findings are the drawing's.
std::string DrawingLineWords(const OpenedDrawing& opened, const std::vector<Finding>& findings,
                             const std::string& library_path, int32_t line);

// The block of the library whose header or body holds the 1-based line, by its number.
std::optional<int32_t> BlockAt(const MacroLibrary& library, int32_t line);

// What a line of a library is: a block's header, or a line of its body.
std::string LibraryLineWords(const MacroLibrary& library, int32_t line);

// A macro's header as the window shows it, "[6] Resistor"; empty when the library has none.
std::string MacroName(const MacroLibrary& library, int32_t number);
