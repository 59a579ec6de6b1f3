#include "model/line_start.h"

#include "model/text.h"

LineStart StartLine(std::string_view piece, const PiecePlace& place, ReadingNotices& notices) {
    LineStart start{PlacedPiece{piece, place.line, place.column}, TrimView(piece)};
    if (place.BeginsSecondPiece()) {
        ReportSecondPiece(start.placed, notices);
    }
    start.comment = start.text.empty() || start.text.front() == ';';
    start.byte_order_mark =
        place.line == 1 && place.column == 1 && start.text.starts_with("\xEF\xBB\xBF");
    return start;
}
