#include "model/drawing_reading.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "model/command_table.h"
#include "model/field_reading.h"
#include "model/line_start.h"
#include "model/text.h"

namespace {

template <std::size_t N>
void CopyBounded(char (&field)[N], std::string_view text) {
    const std::size_t length = std::min(text.size(), N - 1);
    if (length > 0) {  // an empty view may have no data at all
        std::memcpy(field, text.data(), length);
    }
    field[length] = '\0';
}

// A line the drawing keeps as a primitive: comments and empty lines too.
void ReadPrimitive(const Command& command, const LineStart& start, Drawing& drawing) {
    const std::string_view line = start.text;
    const PlacedPiece& piece = start.placed;
    ReadingNotices& notices = drawing.notices;
    Primitive& record = drawing.Primitives.emplace_back();
    record = Primitive{};
    CopyBounded(record.code, line.substr(0, 2));
    drawing.primitive_lines.push_back(piece.line);
    if (command.code == kCodeUnknown) {
        if (!start.comment) {
            notices.Add(NoticeKind::UnknownCommand, piece.line, piece.ColumnOf(line), 0, [&] {
                return "'" + std::string(line.substr(0, 2)) +
                       "' is no command: the line draws nothing but takes one of the 1000 "
                       "places for primitives";
            });
        }
        return;
    }
    ReadRecordReporting(record, command, line, piece, Coordinates::Drawing, notices);
}

void ReadPlacement(const Command& command, std::string_view line, const PlacedPiece& piece,
                   Drawing& drawing) {
    ReadingNotices& notices = drawing.notices;
    const FieldValues values =
        ReadFieldsReporting(command, line, piece, Coordinates::Drawing, notices);
    const MacroCall& call = drawing.MacroCalls.emplace_back(
        MacroCall{values.numbers[4], values.numbers[0], values.numbers[1], values.numbers[2],
                  values.numbers[3]});
    drawing.placement_lines.push_back(piece.line);
    drawing.placement_columns.push_back(piece.column);
    const int32_t column = piece.ColumnOf(line);
    if (call.orientation < 0 || call.orientation > 3) {
        notices.Add(NoticeKind::Orientation, piece.line, column, call.orientation, [&] {
            const bool mirrored = call.mirror == 1 || call.mirror == 2;
            return "orientation " + std::to_string(call.orientation) +
                   " is no quarter turn: the body is drawn unturned in library coordinates" +
                   (mirrored ? ", then mirrored about the placement point, not moved to it"
                             : ", around (100, 100), not at the placement point");
        });
    }
    if (call.mirror < 0 || call.mirror > 2) {
        notices.Add(NoticeKind::Mirror, piece.line, column, call.mirror, [&] {
            return "mirror " + std::to_string(call.mirror) +
                   " is none of 0, 1 and 2: the body is not mirrored";
        });
    }
}

}  // namespace

void ReadDrawing(LineReader& reader, Drawing& drawing) {
    ReadingNotices& notices = drawing.notices;
    reader.ReportTo(&notices);
    reader.LimitBytes(kMaxDrawingBytes);
    drawing.Primitives.reserve(static_cast<std::size_t>(kMaxPrimitives));
    std::string piece;
    PiecePlace place;
    int32_t primitives = 0;
    int32_t placements = 0;
    bool stopped = false;
    PiecePlace caption_place;
    while (reader.ReadLine(piece)) {
        if (primitives == kMaxPrimitives) {
            // The piece was read only to learn that one follows: none of it is the viewer's.
            reader.TakeBackLastPiece();
            notices.Add(NoticeKind::PrimitiveLimit, place.line, place.column, 0, [] {
                return std::string(
                    "loading stops after 1000 primitive lines: this line and all after it are "
                    "ignored, placements included");
            });
            stopped = true;
            break;
        }
        const LineStart start = StartLine(piece, place, notices);
        const PlacedPiece& placed = start.placed;
        const std::string_view text = start.text;
        if (start.byte_order_mark) {
            notices.Add(NoticeKind::ByteOrderMark, 1, 1, 0, [] {
                return std::string(
                    "the file begins with a UTF-8 byte-order mark: the viewer reads its three "
                    "bytes as the start of the first line, whose command it then does not know");
            });
        }
        const Command& command = CommandOf(text.substr(0, 2));
        if (!text.empty() && text.front() == '[') {
            // Only the last caption line shows.
            if (drawing.last_caption_line > 0) {
                notices.Add(NoticeKind::CaptionReplaced, caption_place.line, caption_place.column,
                            0, [] { return std::string(); });
            }
            drawing.caption_line = text;
            drawing.last_caption_line = place.line;
            caption_place = place;
        } else if (command.code == kCodeMacroCall) {
            if (++placements > kMaxMacroCalls) {
                notices.Add(NoticeKind::PlacementLimit, place.line, placed.ColumnOf(text), 0, [] {
                    return std::string("a placement after the 1000th: it is ignored");
                });
            } else {
                ReadPlacement(command, text, placed, drawing);
            }
        } else {
            ++primitives;
            ReadPrimitive(command, start, drawing);
        }
        place.StepPast(reader);
    }
    reader.ReportTo(nullptr);
    if (reader.Cut() && !stopped) {
        notices.Add(NoticeKind::FileCut, reader.Line(), reader.Column(), 0, [] {
            return "the file is longer than " + std::to_string(kMaxDrawingBytes >> 20) +
                   " MiB; reading stopped there and the rest was ignored";
        });
    }
    if (notices.Count(NoticeKind::CaptionReplaced) > 0) {
        const std::string words = "only the last caption line shows: line " +
                                  std::to_string(drawing.last_caption_line) + " replaces this one";
        for (ReadingNotice& notice : notices.List()) {
            if (notice.kind == NoticeKind::CaptionReplaced) {
                notice.message = words;
            }
        }
    }
}
