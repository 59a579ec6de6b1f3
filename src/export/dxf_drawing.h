#pragma once

#include <optional>
#include <string>
#include <vector>

#include "export/output_format.h"
#include "macro/macro_library.h"
#include "model/drawing.h"
#include "model/result.h"

// A drawing for CAD programs: a DXF file (AutoCAD 2000) in drawing units with y pointing up.
// Lines, boxes and triangles become polylines, ellipses and dots ellipses, Bézier curves
// splines, filled figures gain a solid hatch, texts are texts of the drawn letters' height.
// Each macro the drawing places becomes one block, named after its number and the name in its
// library header, and each placement an insert of it turned and mirrored as drawn, so that CAD
// users get symbols they can move. A placement's texts stand beside its insert, upright at their
// placed points as the screen writes them, rather than turned and mirrored with the block. The
// figures are read from the drawing and the library, not from a canvas, which would see each
// placement's figures already placed and lose the blocks. Everything is in colour 7 (white on a
// dark sheet, black on a light one) at the default line weight.
using DxfDocument = FiguresDocument;

// Block names in a file: "M" and the number, then the macro's name with every character a CAD
// program would refuse in a name turned into "_": "M1_Resistor"; cut to the 255 characters a
// name may have, the number kept whole, so names stay apart.
std::string DxfBlockName(int32_t number, std::string_view header);
inline constexpr std::size_t kDxfNameLength = 255;

// The DXF file of a drawing whose placements come from library (none: they draw nothing), in
// drawing units without a unit, or in millimetres at units_per_mm drawing units to the
// millimetre; a Failure when the file cannot be made.
Result<DxfDocument> DxfOfDrawing(const Drawing& drawing, const MacroLibrary* library,
                                 std::optional<double> units_per_mm = std::nullopt);
