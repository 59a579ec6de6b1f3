#pragma once

#include <string_view>

#include "model/field_reading.h"
#include "model/line_reader.h"
#include "model/reading_notice.h"

// A piece as both the drawing's and the library's readings begin it: where it stands, what is
// left once trimmed, and whether it is a comment. The second piece of a long line is reported
// here, once for both.
struct LineStart {
    PlacedPiece placed;
    std::string_view text;  // the piece trimmed
    // Empty, or beginning with ';': written to draw nothing, so no reading reports it.
    bool comment = false;
    // The file's first bytes are a UTF-8 byte-order mark, which the viewer reads as the start
    // of the first line.
    bool byte_order_mark = false;
};
LineStart StartLine(std::string_view piece, const PiecePlace& place, ReadingNotices& notices);
