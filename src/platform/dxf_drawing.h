#pragma once

#include <string>
#include <vector>

#include "macro/macro_library.h"
#include "model/drawing.h"
#include "model/result.h"

// A drawing for CAD programs: a DXF file (AutoCAD 2000) in drawing units with y pointing up.
// Lines, boxes and triangles become polylines, ellipses and dots ellipses, Bézier curves
// splines, filled figures gain a solid hatch, texts are texts of the drawn letters' height.
// Each macro the drawing places becomes one block, named after its number and the name in its
// library header, and each placement an insert of it turned and mirrored as drawn, so that CAD
// users get symbols they can move. The figures are read from the drawing and the library, not
// from a canvas, which would see each placement's figures already placed and lose the blocks.
struct DxfDocument {
    std::string bytes;
    // What the file cannot hold as the drawing shows it, one sentence each.
    std::vector<std::string> warnings;
};

// Block names in a file: "M" and the number, then the macro's name with every character a CAD
// program would refuse in a name turned into "_": "M1_Resistor".
std::string DxfBlockName(int32_t number, std::string_view header);

// The DXF file of a drawing whose placements come from library (none: they draw nothing);
// a Failure when the file cannot be made.
Result<DxfDocument> DxfOfDrawing(const Drawing& drawing, const MacroLibrary* library);
