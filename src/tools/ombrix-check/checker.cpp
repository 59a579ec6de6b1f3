#include "checker.h"
#include "tools/common/text_output.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>

#include "macro/macro_library.h"
#include "model/command_table.h"
#include "model/drawing.h"
#include "model/line_parser.h"
#include "model/line_reader.h"
#include "model/text.h"

namespace {

using Severity = Finding::Severity;

// A piece of a line as the reader gives it, with where it starts in the file.
struct Piece {
    std::string text;
    int line;
    int column;  // of its first character
};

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
        } else if (c < 0x20 && c != '\t' && c != '\r' && c != '\f' && c != '\v') {
            char code[16];
            std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(c));
            Report("control-character",
                   std::string("the control character ") + code +
                       " is not text: at a line's ends it is trimmed as a blank, inside a number "
                       "it ends the number, in a text it is drawn as the font draws it");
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

// Each piece of the file in turn, numbered as an editor numbers lines: a line longer than the
// reader's pieces goes on in the next piece. Reading stops after limit bytes, as the viewer's
// does, or when each returns false.
template <typename Each>
Status ForEachPiece(const std::string& path, std::size_t limit, std::vector<Finding>& findings,
                    Each each) {
    LineReader reader(path);
    if (!reader.IsOpen()) {
        return Failure{reader.Error()};
    }
    reader.LimitBytes(limit);
    std::vector<Finding> byte_findings;
    reader.ObserveBytes(ByteCheck(path, byte_findings));
    Piece piece{{}, 1, 1};
    while (reader.ReadLine(piece.text)) {
        const bool full = reader.LastPieceFull();
        // A piece after a full one is read as a line of its own: said once per line, where the
        // second piece begins.
        if (piece.column == static_cast<int>(LineReader::kMaxPiece) + 1) {
            findings.push_back(
                {path, piece.line, piece.column, Severity::Warning, "long-line",
                 piece.text == "\n"
                     ? "the line is exactly 1023 characters long: the viewer reads its line feed "
                       "as an empty line of its own, which takes one of the 1000 places for "
                       "primitives"
                     : "the line is longer than 1023 characters: the viewer reads it as several "
                       "lines, the next one from here"});
        }
        if (!each(piece)) {
            break;
        }
        if (full) {
            piece.column += static_cast<int>(LineReader::kMaxPiece);
        } else {
            ++piece.line;
            piece.column = 1;
        }
    }
    if (reader.Failed()) {
        return Failure{reader.Error()};
    }
    findings.insert(findings.begin(), byte_findings.begin(), byte_findings.end());
    return Done{};
}

// All pieces of the file, as many as the viewer reads of a library.
Result<std::vector<Piece>> ReadPieces(const std::string& path, std::size_t limit,
                                      std::size_t max_pieces, std::vector<Finding>& findings) {
    std::vector<Piece> pieces;
    const Status read = ForEachPiece(path, limit, findings, [&](const Piece& piece) {
        pieces.push_back(piece);
        return pieces.size() < max_pieces;
    });
    if (!read) {
        return Failure{read.Reason()};
    }
    return pieces;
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

// A token as ReadNumber reads it: what it becomes and what is wrong with it.
void CheckNumber(const std::string& path, const Piece& piece, std::string_view token,
                 bool coordinate, std::vector<Finding>& findings) {
    std::size_t i = 0;
    while (i < token.size() && (token[i] == ' ' || (token[i] >= '\t' && token[i] <= '\r'))) {
        ++i;
    }
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
        negative = token[i] == '-';
        ++i;
    }
    const std::size_t digits_start = i;
    // The value as written, held exactly while it could still fit in 32 bits.
    int64_t exact = 0;
    bool beyond = false;
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
        exact = exact * 10 + (token[i] - '0');
        if (exact > (int64_t{1} << 40)) {
            beyond = true;
            exact = int64_t{1} << 40;
        }
    }
    if (negative) {
        exact = -exact;
    }
    const int32_t value = ReadNumber(token);
    const int column = ColumnOf(piece, token);
    if (i == digits_start) {
        findings.push_back({path, piece.line, column, Severity::Warning, "not-a-number",
                            "'" + std::string(token) + "' is not a whole number: read as 0"});
        return;
    }
    if (i < token.size()) {
        findings.push_back({path, piece.line, column, Severity::Warning, "not-a-number",
                            "'" + std::string(token) +
                                "' has characters after its digits: read as " +
                                std::to_string(value)});
    }
    if (beyond || exact != value) {
        findings.push_back({path, piece.line, column, Severity::Warning, "wraps",
                            "'" + std::string(token.substr(0, i)) +
                                "' does not fit in 32 bits: it wraps around to " +
                                std::to_string(value)});
        return;
    }
    // The start-up view maps x to 4 x: beyond 32 bits that wraps too.
    const int64_t device = int64_t{value} * 4;
    if (coordinate && (device > std::numeric_limits<int32_t>::max() ||
                       device < std::numeric_limits<int32_t>::min())) {
        findings.push_back({path, piece.line, column, Severity::Warning, "out-of-range",
                            "at the start-up zoom " + std::to_string(value) +
                                " maps to a device coordinate beyond 32 bits: the figure is drawn "
                                "wrapped around, elsewhere"});
    }
}

struct Numbers {
    std::vector<int32_t> values;
    std::string_view rest;
};

// The fields of a trimmed line as the parser reads them, each checked.
Numbers CheckFields(const std::string& path, const Piece& piece, std::string_view line,
                    const Command& command, std::vector<Finding>& findings,
                    bool drawing_coordinates = true) {
    Numbers numbers;
    // Within the line even when it holds nothing after its letters: columns count from it.
    std::string_view rest = TrimView(line.substr(std::min<std::size_t>(2, line.size())));
    const int wanted = command.numbers;
    for (int i = 0; i < wanted; ++i) {
        const std::string_view token = PopTokenView(rest);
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
    numbers.rest = rest;
    const bool takes_rest =
        command.fields == FieldLayout::Text || command.fields == FieldLayout::SixThenText;
    if (!takes_rest && numbers.values.size() == static_cast<std::size_t>(wanted) &&
        !TrimView(rest).empty()) {
        findings.push_back({path, piece.line, ColumnOf(piece, TrimView(rest)), Severity::Warning,
                            "surplus-field",
                            std::string(command.letters) + " reads " + std::to_string(wanted) +
                                " numbers: the rest of the line is ignored"});
    }
    return numbers;
}

// Whether the bytes are valid UTF-8, as the viewer decides it: a text that is not shows in
// Windows-1252. A text cut at 255 bytes may end in the first bytes of a character, which the
// viewer drops.
bool ValidUtf8(std::string_view text, bool cut) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t length = b < 0x80                   ? 1
                             : (b >= 0xC2 && b <= 0xDF) ? 2
                             : (b >= 0xE0 && b <= 0xEF) ? 3
                             : (b >= 0xF0 && b <= 0xF4) ? 4
                                                        : 0;
        if (length == 0) {
            return false;
        }
        if (i + length > text.size()) {
            if (!cut) {
                return false;
            }
            length = text.size() - i;  // the first bytes of a character cut in two
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0u) != 0x80u) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

// A text's own findings: what the viewer cuts of it, and how it shows its bytes.
void CheckText(const std::string& path, const Piece& piece, const Command& command,
               std::string_view rest, std::vector<Finding>& findings) {
    std::string_view text = rest;
    if (command.fields == FieldLayout::SixThenText) {
        int skipped = 0;
        for (; skipped < 6 && !PopTokenView(text).empty(); ++skipped) {
        }
        if (skipped < 6) {
            findings.push_back({path, piece.line, ColumnOf(piece, rest), Severity::Warning,
                                "swallowed-text",
                                "TY skips six words before its text and the line has only " +
                                    std::to_string(skipped) + ": it draws an empty text"});
        }
    }
    text = TrimView(text);
    if (text.size() > 255) {
        findings.push_back({path, piece.line, ColumnOf(piece, text) + 255, Severity::Warning,
                            "long-text",
                            "the text is " + std::to_string(text.size()) +
                                " bytes long: the viewer keeps its first 255 bytes"});
    }
    if (!ValidUtf8(text.substr(0, 255), text.size() > 255)) {
        findings.push_back({path, piece.line, ColumnOf(piece, text), Severity::Note, "encoding",
                            "the text is not valid UTF-8: the viewer shows all of its bytes as "
                            "Windows-1252"});
    }
}

}  // namespace

Result<std::vector<Finding>> CheckDrawing(const std::string& path, const std::string& library_path,
                                          bool* has_placements) {
    std::vector<Finding> findings;
    int primitives = 0;
    int placements = 0;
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
        int32_t number;
    };
    std::vector<Placed> placed;
    std::size_t unlisted = 0;
    const Status read = ForEachPiece(path, kMaxDrawingBytes, findings, [&](const Piece& piece) {
        // Findings past twice what is listed are only counted, so no file makes them many.
        if (findings.size() > 2 * kMaxFindings) {
            unlisted += findings.size() - 2 * kMaxFindings;
            findings.resize(2 * kMaxFindings);
        }
        if (primitives == kMaxPrimitives) {
            findings.push_back({path, piece.line, piece.column, Severity::Warning,
                                "primitive-limit",
                                "loading stops after 1000 primitive lines: this line and all after "
                                "it are ignored, placements included"});
            return false;
        }
        const std::string_view line = TrimView(piece.text);
        if (piece.line == 1 && piece.column == 1 && line.starts_with("\xEF\xBB\xBF")) {
            findings.push_back({path, 1, 1, Severity::Warning, "byte-order-mark",
                                "the file begins with a UTF-8 byte-order mark: the viewer reads "
                                "its three bytes as the start of the first line, whose command "
                                "it then does not know"});
        }
        if (!line.empty() && line.front() == '[') {
            if (last_caption) {
                ++captions_replaced;
                if (captions.size() < kMaxFindings) {
                    captions.push_back(*last_caption);
                }
            }
            last_caption = Place{piece.line, piece.column};
            return true;
        }
        const Command& command = CommandOf(line.substr(0, 2));
        if (command.code == kCodeMacroCall) {
            ++placements;
            if (placements > kMaxMacroCalls) {
                findings.push_back({path, piece.line, ColumnOf(piece, line), Severity::Warning,
                                    "placement-limit",
                                    "a placement after the 1000th: it is ignored"});
                return true;
            }
            const Numbers fields = CheckFields(path, piece, line, command, findings);
            const int32_t orientation = fields.values[2];
            const int32_t mirror = fields.values[3];
            if (orientation < 0 || orientation > 3) {
                const bool mirrored = mirror == 1 || mirror == 2;
                findings.push_back(
                    {path, piece.line, ColumnOf(piece, line), Severity::Warning, "orientation",
                     "orientation " + std::to_string(orientation) +
                         " is no quarter turn: the body is drawn unturned in library coordinates" +
                         (mirrored ? ", then mirrored about the placement point, not moved to it"
                                   : ", around (100, 100), not at the placement point")});
            }
            if (mirror < 0 || mirror > 2) {
                findings.push_back({path, piece.line, ColumnOf(piece, line), Severity::Warning,
                                    "mirror",
                                    "mirror " + std::to_string(mirror) +
                                        " is none of 0, 1 and 2: the body is not mirrored"});
            }
            placed.push_back({{piece.line, piece.column}, fields.values[4]});
            return true;
        }
        ++primitives;
        if (command.code == kCodeUnknown) {
            // An empty line and a comment are meant to draw nothing.
            if (!line.empty() && line.front() != ';') {
                findings.push_back({path, piece.line, ColumnOf(piece, line), Severity::Warning,
                                    "unknown-command",
                                    "'" + std::string(line.substr(0, 2)) +
                                        "' is no command: the line draws nothing but takes one of "
                                        "the 1000 places for primitives"});
            }
            return true;
        }
        const Numbers fields = CheckFields(path, piece, line, command, findings);
        if (command.fields == FieldLayout::Text || command.fields == FieldLayout::SixThenText) {
            CheckText(path, piece, command, fields.rest, findings);
        }
        return true;
    });
    if (!read) {
        return Failure{read.Reason()};
    }
    if (has_placements != nullptr) {
        *has_placements = !placed.empty();
    }
    for (const Place& caption : captions) {
        findings.push_back({path, caption.line, caption.column, Severity::Note, "caption-replaced",
                            "only the last caption line shows: line " +
                                std::to_string(last_caption->line) + " replaces this one"});
    }
    unlisted += captions_replaced - captions.size();
    if (!placed.empty()) {
        const Result<MacroLibrary> library = MacroLibrary::Read(library_path);
        if (!library) {
            findings.push_back({path, placed.front().place.line, 1, Severity::Warning, "no-library",
                                "the macro library " + library_path + " cannot be read (" +
                                    library.Reason() + "): placements draw nothing"});
        } else {
            // A library longer than the viewer reads may hold the block past the part it reads.
            const std::string where = library.Value().Cut().empty()
                                          ? std::string()
                                          : " in the part the viewer reads (its first " +
                                                std::to_string(kMaxLibraryLines) + " lines or " +
                                                std::to_string(kMaxLibraryBytes >> 20) + " MiB)";
            std::size_t figures = 0;
            bool capped = false;
            for (const Placed& p : placed) {
                const std::size_t body = library.Value().Body(p.number).size();
                if (!library.Value().Has(p.number)) {
                    findings.push_back({path, p.place.line, p.place.column, Severity::Warning,
                                        "missing-macro",
                                        "the library has no macro " + std::to_string(p.number) +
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
                figures += body;
            }
        }
    }
    Bound(path, findings, unlisted);
    return findings;
}

Result<std::vector<Finding>> CheckLibrary(const std::string& path) {
    std::vector<Finding> findings;
    Result<std::vector<Piece>> read =
        ReadPieces(path, kMaxLibraryBytes, kMaxLibraryLines, findings);
    if (!read) {
        return Failure{read.Reason()};
    }
    const std::vector<Piece>& pieces = read.Value();
    // Each body line once, with the drawing's field checks, in library coordinates.
    bool in_body = false;
    for (const Piece& piece : pieces) {
        const std::string_view raw(piece.text);
        if (!TrimView(raw).empty() && TrimView(raw).front() == '[') {
            in_body = true;
            continue;
        }
        if (!raw.empty() && raw.front() == '{') {
            in_body = false;
            continue;
        }
        const Command& command = CommandOf(raw.substr(0, 2));
        if (!in_body || command.code == kCodeUnknown || command.code == kCodeMacroCall) {
            continue;
        }
        const Numbers fields = CheckFields(path, piece, TrimView(raw), command, findings, false);
        if (command.fields == FieldLayout::Text || command.fields == FieldLayout::SixThenText) {
            CheckText(path, piece, command, fields.rest, findings);
        }
    }
    std::map<int32_t, int> defined;  // number -> line of its first block
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& header = pieces[i];
        const std::string_view stripped = TrimView(header.text);
        if (stripped.empty() || stripped.front() != '[') {
            continue;
        }
        const std::string_view digits = stripped.substr(1, 3);
        const int32_t number = ReadNumber(digits);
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
        if (has_digits && (written.size() > 10 || std::stoll(std::string(written)) != number)) {
            findings.push_back(
                {path, header.line, ColumnOf(header, stripped), Severity::Warning, "header-number",
                 "the header is read as macro " + std::to_string(number) + ", not " +
                     std::string(written) + ": only the three characters after '[' count"});
        }
        const std::string_view unsigned_digits = TrimView(digits).substr(
            !TrimView(digits).empty() && (TrimView(digits)[0] == '+' || TrimView(digits)[0] == '-')
                ? 1
                : 0);
        if (unsigned_digits.empty() || unsigned_digits[0] < '0' || unsigned_digits[0] > '9') {
            findings.push_back({path, header.line, ColumnOf(header, stripped), Severity::Warning,
                                "bad-header",
                                "'" + std::string(stripped.substr(0, 4)) +
                                    "' names no number in its three characters after '[': it is "
                                    "macro " +
                                    std::to_string(number)});
        }
        if (const auto first = defined.find(number); first != defined.end()) {
            findings.push_back({path, header.line, ColumnOf(header, stripped), Severity::Warning,
                                "duplicate-macro",
                                "macro " + std::to_string(number) +
                                    " is defined again: the first, on line " +
                                    std::to_string(first->second) + ", is the one drawn"});
            continue;
        }
        defined.emplace(number, header.line);
        std::size_t end = i + 1;
        int drawable = 0;
        for (; end < pieces.size(); ++end) {
            const std::string& body = pieces[end].text;
            if (!body.empty() && (body.front() == '[' || body.front() == '{')) {
                break;
            }
            const Command& command = CommandOf(std::string_view(body).substr(0, 2));
            const std::string_view trimmed = TrimView(body);
            if (command.code == kCodeMacroCall) {
                findings.push_back({path, pieces[end].line, pieces[end].column, Severity::Warning,
                                    "placement-in-body",
                                    "a placement inside a macro body is never expanded: it draws "
                                    "an empty text at library point (0, 0), placed as the body "
                                    "is"});
                ++drawable;
            } else if (command.code == kCodeUnknown) {
                if (!trimmed.empty()) {
                    findings.push_back({path, pieces[end].line, pieces[end].column,
                                        Severity::Warning, "not-drawable",
                                        "'" + std::string(std::string_view(body).substr(0, 2)) +
                                            "' in the first column is no command: the line draws "
                                            "nothing"});
                }
            } else {
                ++drawable;
            }
        }
        if (drawable == 0) {
            findings.push_back({path, header.line, ColumnOf(header, stripped), Severity::Warning,
                                "empty-body",
                                "macro " + std::to_string(number) +
                                    " draws nothing: its placements show nothing"});
        }
    }
    Bound(path, findings, 0);
    return findings;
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
