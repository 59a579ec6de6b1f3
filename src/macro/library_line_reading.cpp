/*
 * Two helpers the library reading calls for each line. ReportHeader compares the number a header
 * spells out in full with the number taken from its three characters after '['.
 * ReadBodyLineReporting turns away placements and unknown commands with notices, and hands every
 * other drawn body line to ReadRecordReporting in library coordinates. Each notice's text is built
 * by the lambda passed to Add.
 */
#include "macro/library_line_reading.h"

#include <string>

#include "model/line_parser.h"
#include "model/text.h"

void ReportHeader(const PlacedPiece& piece, std::string_view header, int32_t number,
                  ReadingNotices& notices) {
    const int32_t column = piece.ColumnOf(header);
    // The number as written: the blanks, sign and digits after '['.
    std::string_view written = header.substr(1);
    while (!written.empty() && IsBlank(written.front())) {
        written.remove_prefix(1);
    }
    // An optional sign, then a run of digits. A lone sign has no digits and is not compared.
    std::size_t length = !written.empty() && (written[0] == '+' || written[0] == '-') ? 1 : 0;
    while (length < written.size() && written[length] >= '0' && written[length] <= '9') {
        ++length;
    }
    written = written.substr(0, length);
    const bool has_digits = !written.empty() && written.back() >= '0' && written.back() <= '9';
    // More than 10 characters is reported without parsing, which keeps stoll within range.
    // Example: for "[1234] X" read as number 123, written is "1234", which differs, so a
    // HeaderNumber notice is added.
    if (has_digits && (written.size() > 10 || std::stoll(std::string(written)) != number)) {
        notices.Add(NoticeKind::HeaderNumber, piece.line, column, number, [&] {
            return "the header is read as macro " + std::to_string(number) + ", not " +
                   std::string(written) + ": only the three characters after '[' count";
        });
    }
    // This check looks only at the three characters after '[', trimmed, with any sign dropped. If
    // what is left does not start with a digit, as in "[ab]", a BadHeader notice is added.
    const std::string_view digits = TrimView(header.substr(1, 3));
    const std::string_view unsigned_digits =
        digits.substr(!digits.empty() && (digits[0] == '+' || digits[0] == '-') ? 1 : 0);
    if (unsigned_digits.empty() || unsigned_digits[0] < '0' || unsigned_digits[0] > '9') {
        notices.Add(NoticeKind::BadHeader, piece.line, column, number, [&] {
            return "'" + std::string(header.substr(0, 4)) +
                   "' names no number in its three characters after '[': it is macro " +
                   std::to_string(number);
        });
    }
}

void ReadBodyLineReporting(const Command& command, const LineStart& start, Primitive& record,
                           ReadingNotices& notices) {
    const std::string_view line = start.text;
    const PlacedPiece& piece = start.placed;
    // A placement line is reported and left unread: the record stays as the caller passed it.
    if (command.code == kCodeMacroCall) {
        notices.Add(NoticeKind::PlacementInBody, piece.line, piece.column, 0, [] {
            return std::string(
                "a placement inside a macro body is never expanded: it draws an empty text at "
                "library point (0, 0), placed as the body is");
        });
        return;
    }
    if (command.code == kCodeUnknown) {
        // An unknown command on a comment line draws nothing either, but only a non-comment line
        // is reported.
        if (!start.comment) {
            notices.Add(NoticeKind::NotDrawable, piece.line, piece.column, 0, [&] {
                return "'" + std::string(piece.text.substr(0, 2)) +
                       "' in the first column is no command: the line draws nothing";
            });
        }
        return;
    }
    ReadRecordReporting(record, command, line, piece, Coordinates::Library, notices);
}
