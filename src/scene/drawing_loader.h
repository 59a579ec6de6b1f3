#pragma once

#include <string>

#include "model/drawing.h"
#include "model/line_reader.h"
#include "model/result.h"

// The file's drawing: its records, its caption line and the notices of its reading. Reading ends
// at the end of the file or with the 1000th primitive. Draws nothing and shows nothing; the
// Failure says why the file could not be opened or read.
Result<Drawing> LoadDrawing(const std::string& file_name,
                            LineReader::Accept accept = LineReader::Accept::RegularFiles);
