#include "model/drawing_reading.h"

#include <string>

#include "model/drawing.h"
#include "model/text.h"

DrawingReadingStop ReadDrawingLines(LineReader& reader,
                                    const std::function<void(const DrawingLine&)>& each) {
    reader.LimitBytes(kMaxDrawingBytes);
    std::string piece;
    PiecePlace place;
    int32_t primitives = 0;
    int32_t placements = 0;
    while (reader.ReadLine(piece)) {
        if (primitives == kMaxPrimitives) {
            return {place.line, place.column};
        }
        const std::string_view text = TrimView(piece);
        const Command& command = CommandOf(text.substr(0, 2));
        DrawingLine::Role role = DrawingLine::Role::Primitive;
        if (!text.empty() && text.front() == '[') {
            role = DrawingLine::Role::Caption;
        } else if (command.code == kCodeMacroCall) {
            role = ++placements > kMaxMacroCalls ? DrawingLine::Role::PlacementIgnored
                                                 : DrawingLine::Role::Placement;
        } else {
            ++primitives;
        }
        each({role, command, piece, text, place});
        place.StepPast(reader);
    }
    return {};
}
