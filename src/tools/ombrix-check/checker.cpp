#include "checker.h"
#include "model/terminal_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <span>

#include "macro/macro_library.h"
#include "macro/macro_placement.h"
#include "model/command_table.h"
#include "model/drawing.h"
#include "model/drawing_reading.h"
#include "model/line_parser.h"
#include "model/line_reader.h"
#include "model/text.h"

namespace {

using Severity = Finding::Severity;

// A piece of a line as the reader gives it, with where it starts in the file.
struct Piece {
    std::string_view text;
    int line;
    int column;  // of its first character
};

// What the viewer does with the rest of a line longer than its pieces, said where the second
// piece begins.
Finding LongLine(const std::string& path, const Piece& second) {
    return {path,
            second.line,
            second.column,
            Severity::Warning,
            "long-line",
            second.text == "\n"
                ? "the line is exactly 1023 characters long: the viewer reads its line feed as an "
                  "empty line of its own, which takes one of the 1000 places for primitives"
                : "the line is longer than 1023 characters: the viewer reads it as several lines, "
                  "the next one from here"};
}

// What the raw bytes hold that the pieces no longer show: NUL and control bytes where they
// stood, carriage returns without line feeds, the byte that ends the file. It sees each byte as
// the reader takes it, in the one reading of the file.
class ByteCheck {
  public:
    ByteCheck(const std::string& path, std::vector<Finding>& findings)
        : path_(path), findings_(findings) {}

    void operator()(int c) {
        if (ended_ || reported_ >= 20) {
            return;
        }
        if (after_cr_ && c != '\n') {
            Report("lone-cr",
                   "a carriage return without a line feed: the viewer drops it, so what stands "
                   "before and after it is read as one line");
        }
        after_cr_ = c == '\r';
        if (c == 0x1A) {
            Report("end-byte",
                   "the byte 0x1A ends the file for the viewer: nothing after it is "
                   "read");
            ended_ = true;
            return;
        }
        if (c == '\n') {
            ++line_;
            column_ = 1;
            return;
        }
        if (c == '\0') {
            Report("nul-byte",
                   "a NUL byte: the viewer reads nothing more of this line, or of its piece of "
                   "1023 characters in a longer line");
        } else if ((c < 0x20 && c != '\t' && c != '\r') || c == 0x7F) {
            char code[16];
            std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(c));
            // Bytes up to 0x20 are blanks to the reading; DEL is not.
            Report("control-character",
                   std::string("the control character ") + code + " is not text: " +
                       (c == 0x7F ? "unlike a blank it stays at a line's ends, "
                                  : "at a line's ends it is trimmed as a blank, ") +
                       "inside a number it ends the number, in a text it is drawn as the font "
                       "draws it");
        }
        column_ += c == '\r' ? 0 : 1;
    }

  private:
    void Report(const char* name, std::string message) {
        findings_.push_back({path_, line_, column_, Severity::Warning, name, std::move(message)});
        ++reported_;
    }

    const std::string& path_;
    std::vector<Finding>& findings_;
    int line_ = 1;
    int column_ = 1;
    int reported_ = 0;
    bool after_cr_ = false;
    bool ended_ = false;
};

// Puts the findings of the bytes before the others, leaving out those at or after (line,
// column): a piece read only to learn that reading stops there is not read by the viewer.
void AddByteFindings(std::vector<Finding>& findings, std::vector<Finding> byte_findings, int line,
                     int column) {
    if (line > 0) {
        std::erase_if(byte_findings, [&](const Finding& f) {
            return f.line > line || (f.line == line && f.column >= column);
        });
    }
    findings.insert(findings.begin(), byte_findings.begin(), byte_findings.end());
}

// Keeps the first kMaxFindings findings of a file and says how many more there were, so that no
// file makes the report, or the checker, large.
constexpr std::size_t kMaxFindings = 1000;
void Bound(const std::string& path, std::vector<Finding>& findings, std::size_t unlisted) {
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    if (findings.size() <= kMaxFindings && unlisted == 0) {
        return;
    }
    const std::size_t kept = std::min(findings.size(), kMaxFindings);
    const std::size_t more = findings.size() - kept + unlisted;
    const int line = kept < findings.size() ? findings[kept].line
                     : findings.empty()     ? 1
                                            : findings.back().line;
    findings.resize(kept);
    findings.push_back({path, line, 1, Severity::Note, "more-findings",
                        std::to_string(more) + " more findings from here on are not listed"});
}

// Where a part of a piece begins; an empty part that is no view into the piece (what is left
// when every word was taken) stands at the piece's end.
int ColumnOf(const Piece& piece, std::string_view part) {
    const auto begin = reinterpret_cast<std::uintptr_t>(piece.text.data());
    const auto at = reinterpret_cast<std::uintptr_t>(part.data());
    const std::uintptr_t offset =
        at >= begin && at <= begin + piece.text.size() ? at - begin : piece.text.size();
    return piece.column + static_cast<int>(offset);
}

// The start-up view maps x to 4 x: beyond 32 bits that wraps.
bool OutOfRangeAtStart(int64_t value) {
    const int64_t device = value * 4;
    return device > std::numeric_limits<int32_t>::max() ||
           device < std::numeric_limits<int32_t>::min();
}

// A token as the format reads it: what it becomes and what is wrong with it, in the words of
// the reading's own report.
void CheckNumber(const std::string& path, const Piece& piece, std::string_view token,
                 bool coordinate, std::vector<Finding>& findings) {
    const NumberReading reading = ReadNumberReporting(token);
    const int32_t value = reading.value;
    const int column = ColumnOf(piece, token);
    if (!reading.HasDigits()) {
        findings.push_back({path, piece.line, column, Severity::Warning, "not-a-number",
                            "'" + std::string(token) + "' is not a whole number: read as 0"});
        return;
    }
    if (reading.digits_end < token.size()) {
        findings.push_back({path, piece.line, column, Severity::Warning, "not-a-number",
                            "'" + std::string(token) +
                                "' has characters after its digits: read as " +
                                std::to_string(value)});
    }
    if (reading.wrapped) {
        findings.push_back({path, piece.line, column, Severity::Warning, "wraps",
                            "'" + std::string(token.substr(0, reading.digits_end)) +
                                "' does not fit in 32 bits: it wraps around to " +
                                std::to_string(value)});
        return;
    }
    if (coordinate && OutOfRangeAtStart(value)) {
        findings.push_back({path, piece.line, column, Severity::Warning, "out-of-range",
                            "at the start-up zoom " + std::to_string(value) +
                                " maps to a device coordinate beyond 32 bits: the figure is drawn "
                                "wrapped around, elsewhere"});
    }
}

struct Numbers {
    std::vector<int32_t> values;
    LineFields parts;
};

// The fields of a trimmed line as the parser reads them, each checked.
Numbers CheckFields(const std::string& path, const Piece& piece, std::string_view line,
                    const Command& command, std::vector<Finding>& findings,
                    bool drawing_coordinates = true) {
    Numbers numbers{{}, SplitFields(command, line)};
    const int wanted = command.numbers;
    for (int i = 0; i < wanted; ++i) {
        const std::string_view token = numbers.parts.numbers[static_cast<std::size_t>(i)];
        if (token.empty()) {
            findings.push_back(
                {path, piece.line, ColumnOf(piece, line) + static_cast<int>(line.size()),
                 Severity::Warning, "missing-field",
                 std::string(command.letters) + " reads " + std::to_string(wanted) +
                     " numbers, the line has " + std::to_string(i) + ": the missing ones are 0"});
            numbers.values.resize(static_cast<std::size_t>(wanted), 0);
            break;
        }
        // Library coordinates reach the screen only as a placement moves them.
        CheckNumber(path, piece, token, drawing_coordinates && i < command.drawn, findings);
        numbers.values.push_back(ReadNumber(token));
    }
    const bool takes_rest =
        command.fields == FieldLayout::Text || command.fields == FieldLayout::SixThenText;
    const std::string_view rest = numbers.parts.rest;
    if (!takes_rest && numbers.values.size() == static_cast<std::size_t>(wanted) && !rest.empty()) {
        findings.push_back({path, piece.line, ColumnOf(piece, rest), Severity::Warning,
                            "surplus-field",
                            std::string(command.letters) + " reads " + std::to_string(wanted) +
                                " numbers: the rest of the line is ignored"});
    }
    return numbers;
}

// A text's own findings: what the viewer cuts of it, and how it shows its bytes.
void CheckText(const std::string& path, const Piece& piece, const Command& command,
               const LineFields& parts, std::vector<Finding>& findings) {
    if (command.fields == FieldLayout::SixThenText && parts.skipped < 6) {
        findings.push_back({path, piece.line, ColumnOf(piece, parts.after_numbers),
                            Severity::Warning, "swallowed-text",
                            "TY skips six words before its text and the line has only " +
                                std::to_string(parts.skipped) + ": it draws an empty text"});
    }
    if (command.fields == FieldLayout::SixThenText) {
        for (int word = 0; word < parts.skipped; ++word) {
            const std::string_view skipped = parts.skipped_words[static_cast<std::size_t>(word)];
            if (std::any_of(skipped.begin(), skipped.end(), IsBlank)) {
                findings.push_back(
                    {path, piece.line, ColumnOf(piece, skipped), Severity::Warning, "blank-in-word",
                     "TY skips six words, and only a space ends a word: '" + std::string(skipped) +
                         "' is word " + std::to_string(word + 1) +
                         " of them, so the text drawn is '" +
                         std::string(TrimView(parts.rest).substr(0, kTextLimit)) + "'"});
                break;
            }
        }
    }
    const std::string_view text = TrimView(parts.rest);
    if (text.size() > 255) {
        findings.push_back({path, piece.line, ColumnOf(piece, text) + 255, Severity::Warning,
                            "long-text",
                            "the text is " + std::to_string(text.size()) +
                                " bytes long: the viewer keeps its first 255 bytes"});
    }
    if (!HowTextShows(text.substr(0, kTextLimit)).utf8) {
        findings.push_back({path, piece.line, ColumnOf(piece, text), Severity::Note, "encoding",
                            "the text is not valid UTF-8: the viewer shows all of its bytes as "
                            "Windows-1252"});
    }
}

// A library line as its reading took it, kept to look at each block once the reading knows
// where each lies.
struct KeptLine {
    std::string text;
    int line;
    int column;
    bool header;
    int32_t number;
    const Command* command;

    Piece View() const { return {text, line, column}; }
};

// A line of a block's body, as the library's reading draws it: in library coordinates, which
// reach no screen but through a placement.
void CheckBodyLine(const std::string& path, const KeptLine& kept, std::vector<Finding>& findings) {
    const Piece piece = kept.View();
    const Command& command = *kept.command;
    if (command.code == kCodeMacroCall) {
        findings.push_back({path, piece.line, piece.column, Severity::Warning, "placement-in-body",
                            "a placement inside a macro body is never expanded: it draws an empty "
                            "text at library point (0, 0), placed as the body is"});
        return;
    }
    const std::string_view trimmed = TrimView(piece.text);
    if (command.code == kCodeUnknown) {
        if (!trimmed.empty()) {
            findings.push_back({path, piece.line, piece.column, Severity::Warning, "not-drawable",
                                "'" + std::string(piece.text.substr(0, 2)) +
                                    "' in the first column is no command: the line draws "
                                    "nothing"});
        }
        return;
    }
    const Numbers fields = CheckFields(path, piece, trimmed, command, findings, false);
    if (command.fields == FieldLayout::Text || command.fields == FieldLayout::SixThenText) {
        CheckText(path, piece, command, fields.parts, findings);
    }
}

// A header as written against the number the reading takes from it.
void CheckHeaderNumber(const std::string& path, const KeptLine& kept,
                       std::vector<Finding>& findings) {
    const Piece header = kept.View();
    const std::string_view stripped = TrimView(header.text);
    // The number as written: the blanks, sign and digits after '['.
    std::string_view written = stripped.substr(1);
    while (!written.empty() && IsBlank(written.front())) {
        written.remove_prefix(1);
    }
    std::size_t length = !written.empty() && (written[0] == '+' || written[0] == '-') ? 1 : 0;
    while (length < written.size() && written[length] >= '0' && written[length] <= '9') {
        ++length;
    }
    written = written.substr(0, length);
    const bool has_digits = !written.empty() && written.back() >= '0' && written.back() <= '9';
    if (has_digits && (written.size() > 10 || std::stoll(std::string(written)) != kept.number)) {
        findings.push_back(
            {path, header.line, ColumnOf(header, stripped), Severity::Warning, "header-number",
             "the header is read as macro " + std::to_string(kept.number) + ", not " +
                 std::string(written) + ": only the three characters after '[' count"});
    }
    const std::string_view digits = TrimView(stripped.substr(1, 3));
    const std::string_view unsigned_digits =
        digits.substr(!digits.empty() && (digits[0] == '+' || digits[0] == '-') ? 1 : 0);
    if (unsigned_digits.empty() || unsigned_digits[0] < '0' || unsigned_digits[0] > '9') {
        findings.push_back({path, header.line, ColumnOf(header, stripped), Severity::Warning,
                            "bad-header",
                            "'" + std::string(stripped.substr(0, 4)) +
                                "' names no number in its three characters after '[': it is "
                                "macro " +
                                std::to_string(kept.number)});
    }
}

// The blocks as the library's reading found them: each header, each number defined again, and
// the lines of each body that is drawn, each line once.
void CheckBlocks(const std::string& path, const MacroLibrary& library,
                 const std::vector<KeptLine>& lines, std::vector<Finding>& findings) {
    std::vector<bool> judged(lines.size(), false);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].header) {
            continue;
        }
        CheckHeaderNumber(path, lines[i], findings);
        const KeptLine& header = lines[i];
        const int column = ColumnOf(header.View(), TrimView(header.View().text));
        const MacroLibrary::LineRange body = library.BodyLines(header.number);
        if (body.begin != i + 1) {
            findings.push_back({path, header.line, column, Severity::Warning, "duplicate-macro",
                                "macro " + std::to_string(header.number) +
                                    " is defined again: the first, on line " +
                                    std::to_string(library.HeaderLine(header.number)) +
                                    ", is the one drawn"});
            continue;
        }
        int drawable = 0;  // a placement in a body draws its empty text
        for (std::size_t k = body.begin; k < body.end; ++k) {
            drawable += lines[k].command->code != kCodeUnknown ? 1 : 0;
            if (!judged[k]) {
                judged[k] = true;
                CheckBodyLine(path, lines[k], findings);
            }
        }
        if (drawable == 0) {
            findings.push_back({path, header.line, column, Severity::Warning, "empty-body",
                                "macro " + std::to_string(header.number) +
                                    " draws nothing: its placements show nothing"});
        }
    }
}

// Where a placement puts its body: a coordinate that wraps around 32 bits on the way, or that
// the start-up view cannot map, is said at the placement's line, once.
void CheckPlacedBody(const std::string& path, int line, int column, const MacroCall& call,
                     const MacroLibrary& library, std::size_t drawn,
                     std::vector<Finding>& findings) {
    const Placement placement = Placement::Of(call);
    const std::span<const Shape> body = library.Body(call.number);
    const std::span<const int32_t> body_lines = library.BodyFileLines(call.number);
    // One pass; wrapping is said before a range, as it moves a figure furthest.
    struct Found {
        std::size_t line = 0;
        int64_t x = 0;
        int64_t y = 0;
    };
    std::optional<Found> wrapped;
    std::optional<Found> far;
    constexpr int64_t kLeast = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMost = std::numeric_limits<int32_t>::max();
    for (std::size_t k = 0; k < body.size() && k < drawn && !wrapped; ++k) {
        const Shape& shape = body[k];
        const std::array<int32_t, 8> points{shape.x1, shape.y1, shape.x2, shape.y2,
                                            shape.x3, shape.y3, shape.x4, shape.y4};
        for (int i = 0; i + 1 < CommandDrawing(shape.figure).drawn; i += 2) {
            const auto [x, y] = placement.PlaceExactly(points[static_cast<std::size_t>(i)],
                                                       points[static_cast<std::size_t>(i) + 1]);
            if (x < kLeast || x > kMost || y < kLeast || y > kMost) {
                int32_t px = points[static_cast<std::size_t>(i)];
                int32_t py = points[static_cast<std::size_t>(i) + 1];
                placement.Place(px, py);
                wrapped = Found{k, px, py};
                break;
            }
            if (!far && (OutOfRangeAtStart(x) || OutOfRangeAtStart(y))) {
                far = Found{k, x, y};
            }
        }
    }
    const std::optional<Found>& found = wrapped ? wrapped : far;
    if (!found) {
        return;
    }
    const std::string where = "placed here, macro " + std::to_string(call.number) +
                              "'s body line " + std::to_string(body_lines[found->line]) +
                              " lands at (" + std::to_string(found->x) + ", " +
                              std::to_string(found->y) + ")";
    findings.push_back(
        {path, line, column, Severity::Warning, wrapped ? "wraps" : "out-of-range",
         where + (wrapped ? " only by wrapping around 32 bits: it is drawn there, far from the "
                            "placement point"
                          : ", which at the start-up zoom maps to a device coordinate beyond "
                            "32 bits: the figure is drawn wrapped around, elsewhere")});
}

}  // namespace

Result<std::vector<Finding>> CheckDrawing(const std::string& path, const CheckedLibrary& library) {
    LineReader reader(path);
    if (!reader.IsOpen()) {
        return Failure{reader.Error()};
    }
    std::vector<Finding> byte_findings;
    reader.ObserveBytes(ByteCheck(path, byte_findings));
    std::vector<Finding> findings;
    // Caption lines: the first ones, as many as can be listed, and the last, which shows.
    struct Place {
        int line;
        int column;
    };
    std::vector<Place> captions;
    std::optional<Place> last_caption;
    std::size_t captions_replaced = 0;
    struct Placed {
        Place place;
        MacroCall call;
    };
    std::vector<Placed> placed;
    std::size_t unlisted = 0;
    const DrawingReadingStop stop = ReadDrawingLines(reader, [&](const DrawingLine& read) {
        // Findings past twice what is listed are only counted, so no file makes them many.
        if (findings.size() > 2 * kMaxFindings) {
            unlisted += findings.size() - 2 * kMaxFindings;
            findings.resize(2 * kMaxFindings);
        }
        const Piece piece{read.piece, read.place.line, read.place.column};
        const std::string_view line = read.text;
        if (read.place.BeginsSecondPiece()) {
            findings.push_back(LongLine(path, piece));
        }
        if (piece.line == 1 && piece.column == 1 && line.starts_with("\xEF\xBB\xBF")) {
            findings.push_back({path, 1, 1, Severity::Warning, "byte-order-mark",
                                "the file begins with a UTF-8 byte-order mark: the viewer reads "
                                "its three bytes as the start of the first line, whose command "
                                "it then does not know"});
        }
        const Command& command = read.command;
        switch (read.role) {
            case DrawingLine::Role::Caption:
                if (last_caption) {
                    ++captions_replaced;
                    if (captions.size() < kMaxFindings) {
                        captions.push_back(*last_caption);
                    }
                }
                last_caption = Place{piece.line, piece.column};
                return;
            case DrawingLine::Role::PlacementIgnored:
                findings.push_back({path, piece.line, ColumnOf(piece, line), Severity::Warning,
                                    "placement-limit",
                                    "a placement after the 1000th: it is ignored"});
                return;
            case DrawingLine::Role::Placement: {
                const Numbers fields = CheckFields(path, piece, line, command, findings);
                const int32_t orientation = fields.values[2];
                const int32_t mirror = fields.values[3];
                if (orientation < 0 || orientation > 3) {
                    const bool mirrored = mirror == 1 || mirror == 2;
                    findings.push_back(
                        {path, piece.line, ColumnOf(piece, line), Severity::Warning, "orientation",
                         "orientation " + std::to_string(orientation) +
                             " is no quarter turn: the body is drawn unturned in library "
                             "coordinates" +
                             (mirrored
                                  ? ", then mirrored about the placement point, not moved to it"
                                  : ", around (100, 100), not at the placement point")});
                }
                if (mirror < 0 || mirror > 2) {
                    findings.push_back({path, piece.line, ColumnOf(piece, line), Severity::Warning,
                                        "mirror",
                                        "mirror " + std::to_string(mirror) +
                                            " is none of 0, 1 and 2: the body is not mirrored"});
                }
                placed.push_back({{piece.line, piece.column},
                                  MacroCall{fields.values[4], fields.values[0], fields.values[1],
                                            orientation, mirror}});
                return;
            }
            case DrawingLine::Role::Primitive:
                break;
        }
        if (command.code == kCodeUnknown) {
            // An empty line and a comment are meant to draw nothing.
            if (!line.empty() && line.front() != ';') {
                findings.push_back({path, piece.line, ColumnOf(piece, line), Severity::Warning,
                                    "unknown-command",
                                    "'" + std::string(line.substr(0, 2)) +
                                        "' is no command: the line draws nothing but takes one of "
                                        "the 1000 places for primitives"});
            }
            return;
        }
        const Numbers fields = CheckFields(path, piece, line, command, findings);
        if (command.fields == FieldLayout::Text || command.fields == FieldLayout::SixThenText) {
            CheckText(path, piece, command, fields.parts, findings);
        }
    });
    if (reader.Failed()) {
        return Failure{reader.Error()};
    }
    if (stop.line > 0) {
        findings.push_back({path, stop.line, stop.column, Severity::Warning, "primitive-limit",
                            "loading stops after 1000 primitive lines: this line and all after "
                            "it are ignored, placements included"});
    }
    AddByteFindings(findings, std::move(byte_findings), stop.line, stop.column);
    for (const Place& caption : captions) {
        findings.push_back({path, caption.line, caption.column, Severity::Note, "caption-replaced",
                            "only the last caption line shows: line " +
                                std::to_string(last_caption->line) + " replaces this one"});
    }
    unlisted += captions_replaced - captions.size();
    if (!placed.empty()) {
        const Result<MacroLibrary>& reading = library.Reading();
        if (!reading) {
            findings.push_back({path, placed.front().place.line, 1, Severity::Warning, "no-library",
                                "the macro library " + library.Path() + " cannot be read (" +
                                    reading.Reason() + "): placements draw nothing"});
        } else {
            // A library longer than the viewer reads may hold the block past the part it reads.
            const std::string where = reading.Value().Cut().empty()
                                          ? std::string()
                                          : " in the part the viewer reads (its first " +
                                                std::to_string(kMaxLibraryLines) + " lines or " +
                                                std::to_string(kMaxLibraryBytes >> 20) + " MiB)";
            std::size_t figures = 0;
            bool capped = false;
            for (const Placed& p : placed) {
                const int32_t number = p.call.number;
                const std::size_t body = reading.Value().Body(number).size();
                if (!reading.Value().Has(number)) {
                    findings.push_back({path, p.place.line, p.place.column, Severity::Warning,
                                        "missing-macro",
                                        "the library has no macro " + std::to_string(number) +
                                            where + ": the placement draws nothing"});
                } else if (!capped && figures + body > kMaxExpandedFigures) {
                    capped = true;
                    findings.push_back(
                        {path, p.place.line, p.place.column, Severity::Warning, "figure-limit",
                         "a redraw expands at most " + std::to_string(kMaxExpandedFigures) +
                             " figures from the library and the placements before this one take " +
                             std::to_string(figures) + ": this one draws the first " +
                             std::to_string(kMaxExpandedFigures - figures) + " of its " +
                             std::to_string(body) + ", those after it nothing"});
                }
                if (figures < kMaxExpandedFigures) {
                    CheckPlacedBody(path, p.place.line, p.place.column, p.call, reading.Value(),
                                    kMaxExpandedFigures - figures, findings);
                }
                figures += body;
            }
        }
    }
    Bound(path, findings, unlisted);
    return findings;
}

const Result<MacroLibrary>& CheckedLibrary::Reading() const {
    if (reading_) {
        return *reading_;
    }
    LineReader reader(path_);
    if (!reader.IsOpen()) {
        reading_.emplace(Failure{reader.Error()});
        return *reading_;
    }
    std::vector<Finding> byte_findings;
    reader.ObserveBytes(ByteCheck(path_, byte_findings));
    std::vector<KeptLine> lines;
    MacroLibrary read = MacroLibrary::ReadFrom(reader, [&](const LibraryLine& line) {
        const KeptLine& kept =
            lines.emplace_back(KeptLine{std::string(line.piece), line.place.line, line.place.column,
                                        line.header, line.number, &line.command});
        if (line.place.BeginsSecondPiece()) {
            findings_.push_back(LongLine(path_, kept.View()));
        }
    });
    if (reader.Failed()) {
        findings_.clear();
        reading_.emplace(Failure{reader.Error()});
        return *reading_;
    }
    // The bytes of a piece read only to find the library's limits passed are not the viewer's.
    const int after = read.Cut().empty() || lines.empty() ? 0 : lines.back().line + 1;
    AddByteFindings(findings_, std::move(byte_findings), after, 1);
    CheckBlocks(path_, read, lines, findings_);
    Bound(path_, findings_, 0);
    reading_.emplace(std::move(read));
    return *reading_;
}

const std::vector<Finding>& CheckedLibrary::Findings() const {
    Reading();
    return findings_;
}

std::string AsText(const Finding& f) {
    return Shown(f.file) + ':' + std::to_string(f.line) + ':' + std::to_string(f.column) + ": " +
           (f.severity == Severity::Note ? "note" : "warning") + ": " + Shown(f.message) + " [" +
           f.name + ']';
}

std::string AsJson(const Finding& f) {
    return "{\"file\": " + JsonString(f.file) + ", \"line\": " + std::to_string(f.line) +
           ", \"column\": " + std::to_string(f.column) + ", \"severity\": \"" +
           (f.severity == Severity::Note ? "note" : "warning") +
           "\", \"name\": " + JsonString(f.name) + ", \"message\": " + JsonString(f.message) + "}";
}
