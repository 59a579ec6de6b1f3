#pragma once

#include <cstdint>
#include <string_view>

#include "model/command_table.h"
#include "model/field_reading.h"
#include "model/line_start.h"
#include "model/primitive.h"
#include "model/reading_notice.h"

// Reports a block's header as written against the number the reading takes from its three
// characters after '['. header is the piece trimmed.
void ReportHeader(const PlacedPiece& piece, std::string_view header, int32_t number,
                  ReadingNotices& notices);

// Reads a line of a drawn block's body into the record, as the reading draws it in library
// coordinates, and reports each rule the reading applies to it; a comment is not reported. The
// command is that of the piece's first two characters.
void ReadBodyLineReporting(const Command& command, const LineStart& start, Primitive& record,
                           ReadingNotices& notices);
