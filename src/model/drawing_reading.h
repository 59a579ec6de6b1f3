#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/command_table.h"
#include "model/drawing.h"
#include "model/line_reader.h"
#include "model/text.h"

// One line of a drawing as the viewer reads it: where it stands in the file and what it is to
// the drawing.
struct DrawingLine {
    enum class Role {
        Caption,           // its trimmed text begins with '['; the last one read shows
        Primitive,         // any other line but a placement: comments and empty lines too
        Placement,         // an MC line the drawing keeps
        PlacementIgnored,  // an MC line past the kMaxMacroCalls kept
    };

    Role role;
    const Command& command;  // of the trimmed text's first two characters
    std::string_view piece;  // as the reader gave it, line feed included
    std::string_view text;   // the piece trimmed, as a view into it
    PiecePlace place;        // of the piece's first byte
};

// Where reading stopped for the primitive limit: the first piece left unread. line is 0 when
// the file ended first.
struct DrawingReadingStop {
    int32_t line = 0;
    int32_t column = 0;
};

// Reads a drawing from the reader by the viewer's rules, handing each line read to each, a
// callable taking a const DrawingLine&: at most kMaxDrawingBytes, and nothing after the
// kMaxPrimitives-th primitive. The caller asks the reader afterwards whether it failed or cut
// the bytes. Inline, since the loader calls each once per line.
template <typename Each>
DrawingReadingStop ReadDrawingLines(LineReader& reader, Each&& each) {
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
        each(DrawingLine{role, command, piece, text, place});
        place.StepPast(reader);
    }
    return {};
}
