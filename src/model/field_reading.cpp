#include "model/field_reading.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "model/text.h"

namespace {

void ReportNumber(std::string_view token, const NumberReading& reading, const PlacedPiece& piece,
                  bool coordinate, ReadingNotices& notices) {
    const int32_t value = reading.value;
    const int32_t column = piece.ColumnOf(token);
    if (!reading.HasDigits()) {
        notices.Add(NoticeKind::NotANumber, piece.line, column, value, [&] {
            return "'" + std::string(token) + "' is not a whole number: read as 0";
        });
        return;
    }
    if (reading.digits_end < token.size()) {
        notices.Add(NoticeKind::NotANumber, piece.line, column, value, [&] {
            return "'" + std::string(token) + "' has characters after its digits: read as " +
                   std::to_string(value);
        });
    }
    if (reading.wrapped) {
        notices.Add(NoticeKind::Wraps, piece.line, column, value, [&] {
            return "'" + std::string(token.substr(0, reading.digits_end)) +
                   "' does not fit in 32 bits: it wraps around to " + std::to_string(value);
        });
        return;
    }
    if (coordinate && OutOfRangeAtStart(value)) {
        notices.Add(NoticeKind::OutOfRange, piece.line, column, value, [&] {
            return "at the start-up zoom " + std::to_string(value) +
                   " maps to a device coordinate beyond 32 bits: the figure is drawn wrapped "
                   "around, elsewhere";
        });
    }
}

bool TakesText(const Command& command) {
    return command.fields == FieldLayout::Text || command.fields == FieldLayout::SixThenText;
}

// What the reading does to a text command's text: words TY skips, what the 255-byte limit cuts,
// and bytes shown as Windows-1252, decided as the text is drawn.
void ReportText(const Command& command, const LineFields& parts, const PlacedPiece& piece,
                ReadingNotices& notices) {
    const std::string_view text = TrimView(parts.rest);
    if (command.fields == FieldLayout::SixThenText) {
        if (parts.skipped < 6) {
            notices.Add(NoticeKind::SwallowedText, piece.line, piece.ColumnOf(parts.after_numbers),
                        parts.skipped, [&] {
                            return "TY skips six words before its text and the line has only " +
                                   std::to_string(parts.skipped) + ": it draws an empty text";
                        });
        }
        for (int word = 0; word < parts.skipped; ++word) {
            const std::string_view skipped = parts.skipped_words[static_cast<std::size_t>(word)];
            if (std::any_of(skipped.begin(), skipped.end(), IsBlank)) {
                notices.Add(
                    NoticeKind::BlankInWord, piece.line, piece.ColumnOf(skipped), word + 1, [&] {
                        return "TY skips six words, and only a space ends a word: '" +
                               std::string(skipped) + "' is word " + std::to_string(word + 1) +
                               " of them, so the text drawn is '" +
                               std::string(text.substr(0, kTextLimit)) + "'";
                    });
                break;
            }
        }
    }
    if (text.size() > kTextLimit) {
        notices.Add(NoticeKind::LongText, piece.line,
                    piece.ColumnOf(text) + static_cast<int32_t>(kTextLimit),
                    static_cast<int64_t>(text.size()), [&] {
                        return "the text is " + std::to_string(text.size()) +
                               " bytes long: the viewer keeps its first 255 bytes";
                    });
    }
    if (!HowTextShows(text.substr(0, kTextLimit)).utf8) {
        notices.Add(NoticeKind::Encoding, piece.line, piece.ColumnOf(text), 0, [] {
            return std::string(
                "the text is not valid UTF-8: the viewer shows all of its bytes as "
                "Windows-1252");
        });
    }
}

}  // namespace

void ReadRecordReporting(Primitive& record, const Command& command, std::string_view line,
                         const PlacedPiece& piece, Coordinates coordinates,
                         ReadingNotices& notices) {
    const FieldValues values = ReadFieldsReporting(command, line, piece, coordinates, notices);
    int32_t* const fields[8] = {&record.x1, &record.y1, &record.x2, &record.y2,
                                &record.x3, &record.y3, &record.x4, &record.y4};
    for (int i = 0; i < command.numbers; ++i) {
        *fields[i] = values.numbers[static_cast<std::size_t>(i)];
    }
    if (TakesText(command)) {
        const std::string_view text = TrimView(values.parts.rest).substr(0, kTextLimit);
        if (!text.empty()) {  // an empty view may have no data at all
            std::memcpy(record.text, text.data(), text.size());
        }
        record.text[text.size()] = '\0';
        ReportText(command, values.parts, piece, notices);
    }
}

int32_t PlacedPiece::ColumnOf(std::string_view part) const {
    const auto begin = reinterpret_cast<std::uintptr_t>(text.data());
    const auto at = reinterpret_cast<std::uintptr_t>(part.data());
    const std::uintptr_t offset =
        at >= begin && at <= begin + text.size() ? at - begin : text.size();
    return column + static_cast<int32_t>(offset);
}

bool OutOfRangeAtStart(int64_t value) {
    const int64_t device = value * 4;
    return device > std::numeric_limits<int32_t>::max() ||
           device < std::numeric_limits<int32_t>::min();
}

FieldValues ReadFieldsReporting(const Command& command, std::string_view line,
                                const PlacedPiece& piece, Coordinates coordinates,
                                ReadingNotices& notices) {
    FieldValues values{{}, SplitFields(command, line)};
    const int wanted = command.numbers;
    int read = 0;
    for (; read < wanted; ++read) {
        const std::string_view token = values.parts.numbers[static_cast<std::size_t>(read)];
        if (token.empty()) {
            notices.Add(NoticeKind::MissingField, piece.line,
                        piece.ColumnOf(line) + static_cast<int32_t>(line.size()), read, [&] {
                            return std::string(command.letters) + " reads " +
                                   std::to_string(wanted) + " numbers, the line has " +
                                   std::to_string(read) + ": the missing ones are 0";
                        });
            break;
        }
        const NumberReading reading = ReadNumberReporting(token);
        ReportNumber(token, reading, piece,
                     coordinates == Coordinates::Drawing && read < command.drawn, notices);
        values.numbers[static_cast<std::size_t>(read)] = reading.value;
    }
    const std::string_view rest = values.parts.rest;
    if (!TakesText(command) && read == wanted && !rest.empty()) {
        notices.Add(NoticeKind::SurplusField, piece.line, piece.ColumnOf(rest), 0, [&] {
            return std::string(command.letters) + " reads " + std::to_string(wanted) +
                   " numbers: the rest of the line is ignored";
        });
    }
    return values;
}

void ReportSecondPiece(const PlacedPiece& second, ReadingNotices& notices) {
    notices.Add(NoticeKind::LongLine, second.line, second.column, 0, [&] {
        return std::string(
            second.text == "\n"
                ? "the line is exactly 1023 characters long: the viewer reads its line feed as "
                  "an empty line of its own, which takes one of the 1000 places for primitives"
                : "the line is longer than 1023 characters: the viewer reads it as several "
                  "lines, the next one from here");
    });
}
