#pragma once

#include "model/drawing.h"
#include "model/line_reader.h"

// Reads a drawing from the reader by the viewer's rules into an empty drawing: at most
// kMaxDrawingBytes, and nothing after the kMaxPrimitives-th primitive. Every rule it applies to
// a line or a byte is reported, where it is applied, in the drawing's notices. The caller asks
// the reader afterwards whether it failed.
void ReadDrawing(LineReader& reader, Drawing& drawing);
