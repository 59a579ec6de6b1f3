#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "model/command_table.h"
#include "model/line_reader.h"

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

// Reads a drawing from the reader by the viewer's rules, handing each line read to each: at
// most kMaxDrawingBytes, and nothing after the kMaxPrimitives-th primitive. The caller asks the
// reader afterwards whether it failed or cut the bytes.
DrawingReadingStop ReadDrawingLines(LineReader& reader,
                                    const std::function<void(const DrawingLine&)>& each);
