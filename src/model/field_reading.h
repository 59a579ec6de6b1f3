#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "model/command_table.h"
#include "model/line_parser.h"
#include "model/primitive.h"
#include "model/reading_notice.h"

// A piece of a file as the reader gave it, and where it starts: what a notice about a part of
// it is located by.
struct PlacedPiece {
    std::string_view text;
    int32_t line;
    int32_t column;  // of its first byte

    // Where a part of the piece begins; an empty part that is no view into the piece (what is
    // left when every word was taken) stands at the piece's end.
    int32_t ColumnOf(std::string_view part) const;
};

// The fields of a line as its command reads them: each number's value, 0 where the line holds
// none, and the parts of the line they came from.
struct FieldValues {
    std::array<int32_t, 8> numbers{};
    LineFields parts;
};

// Where coordinates go: a drawing's reach the screen at the start-up zoom; a library's only
// as a placement moves them.
enum class Coordinates { Drawing, Library };

// Reads the fields of the trimmed line, a view into the piece, as its command reads them, and
// reports each rule the reading applies: a token read leniently or wrapped, a coordinate the
// start-up view cannot map, a field missing or surplus.
FieldValues ReadFieldsReporting(const Command& command, std::string_view line,
                                const PlacedPiece& piece, Coordinates coordinates,
                                ReadingNotices& notices);

// Reads the fields of a line of a command that draws into the record, reporting as
// ReadFieldsReporting does: its coordinates and, for a text command, its text, of which the
// record keeps the first 255 bytes, reporting the words TY skips, what the 255-byte limit cuts
// and bytes shown as Windows-1252, decided as the text is drawn.
void ReadRecordReporting(Primitive& record, const Command& command, std::string_view line,
                         const PlacedPiece& piece, Coordinates coordinates,
                         ReadingNotices& notices);

// Reports that the viewer reads the rest of a line longer than its pieces as a line of its own,
// where the second piece begins.
void ReportSecondPiece(const PlacedPiece& second, ReadingNotices& notices);

// The start-up view maps x to 4 x: beyond 32 bits that wraps.
bool OutOfRangeAtStart(int64_t value);
