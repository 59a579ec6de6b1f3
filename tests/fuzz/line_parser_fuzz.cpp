// The line reader and the drawing's reading on any bytes: pieces, fields and notices stay within
// their bounds.
#include <cstring>

#include "fuzz_support.h"
#include "model/drawing.h"
#include "model/drawing_reading.h"
#include "model/line_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    LineReader reader = LineReader::FromBytes(Bytes(data, size));
    std::string piece;
    while (reader.ReadLine(piece)) {
        Require(piece.size() <= LineReader::kMaxPiece, "a piece holds at most 1023 characters");
        Require(piece.find('\0') == std::string::npos, "a piece ends at its first NUL");
    }
    Require(!reader.Failed(), "reading bytes never fails");

    LineReader again = LineReader::FromBytes(Bytes(data, size));
    Drawing drawing;
    ReadDrawing(again, drawing);
    for (const Primitive& primitive : drawing.Primitives) {
        Require(strnlen(primitive.code, sizeof primitive.code) < sizeof primitive.code,
                "the code is NUL-terminated");
        Require(strnlen(primitive.text, sizeof primitive.text) < sizeof primitive.text,
                "the text is NUL-terminated");
    }
    Require(drawing.notices.List().size() <= ReadingNotices::kMaxListed + 2,
            "the notices listed are bounded");
    for (const ReadingNotice& notice : drawing.notices.List()) {
        Require(notice.line >= 1 && notice.column >= 1, "every notice stands in the file");
        Require(drawing.notices.Count(notice.kind) > 0, "every notice listed is counted");
    }
    return 0;
}
