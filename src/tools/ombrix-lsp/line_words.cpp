#include "line_words.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "model/command_table.h"
#include "model/text.h"

namespace {

std::string Point(int32_t x, int32_t y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

std::string FigureWords(const Primitive& record) {
    const std::string p1 = Point(record.x1, record.y1);
    const std::string p2 = Point(record.x2, record.y2);
    const std::string p3 = Point(record.x3, record.y3);
    const std::string p4 = Point(record.x4, record.y4);
    const std::string box = " in the box from " + p1 + " to " + p2;
    switch (CommandOf(std::string_view(record.code, 2)).figure) {
        case Figure::Line:
            return "a line from " + p1 + " to " + p2;
        case Figure::Dot:
            return "a dot at " + p1;
        case Figure::EmptyEllipse:
            return "an empty ellipse" + box;
        case Figure::FilledEllipse:
            return "a filled ellipse" + box;
        case Figure::EmptyRectangle:
            return "an empty rectangle from " + p1 + " to " + p2;
        case Figure::FilledRectangle:
            return "a filled rectangle from " + p1 + " to " + p2;
        case Figure::EmptyPolygon:
            return "an empty triangle through " + p1 + ", " + p2 + " and " + p3;
        case Figure::FilledPolygon:
            return "a filled triangle through " + p1 + ", " + p2 + " and " + p3;
        case Figure::Bezier:
            return "a Bézier curve from " + p1 + " to " + p4 + ", pulled towards " + p2 + " and " +
                   p3;
        case Figure::Text:
            return "the text \"" + ShownCharacters(record.text) + "\" at " + p1;
        case Figure::Nothing:
            break;
    }
    return {};  // nothing drawn: the caller says why
}

std::string TurnWords(int32_t orientation) {
    constexpr std::array<const char*, 4> kTurns{"not turned", "turned a quarter", "turned a half",
                                                "turned three quarters"};
    if (orientation >= 0 && orientation <= 3) {
        return std::string(kTurns[static_cast<std::size_t>(orientation)]) + " (orientation " +
               std::to_string(orientation) + ")";
    }
    return "orientation " + std::to_string(orientation) + " (no quarter turn: drawn unturned)";
}

std::string MirrorWords(int32_t mirror) {
    switch (mirror) {
        case 0:
            return "not mirrored (mirror 0)";
        case 1:
            return "mirrored left to right (mirror 1)";
        case 2:
            return "mirrored top to bottom (mirror 2)";
        default:
            return "mirror " + std::to_string(mirror) + " (none of 0, 1 and 2: not mirrored)";
    }
}

std::string PlacementWords(const OpenedDrawing& opened, const std::string& library_path,
                           const MacroCall& call) {
    std::string words = "macro " + std::to_string(call.number);
    const MacroLibrary* library = opened.library.get();
    if (library == nullptr) {
        words += ": the library " + library_path + " cannot be read (" + opened.library_failure +
                 "): the placement draws nothing";
    } else if (!library->Has(call.number)) {
        words += ": the library " + library_path +
                 " has no block of this number: the placement draws nothing";
    } else {
        words += " \"" + MacroName(*library, call.number) + "\", " + library_path + ":" +
                 std::to_string(library->HeaderLine(call.number));
    }
    return words + "\nplaced at " + Point(call.x, call.y) + ", " + TurnWords(call.orientation) +
           ", " + MirrorWords(call.mirror);
}

bool IsLimit(const std::string& name) {
    constexpr std::array<std::string_view, 7> kLimits{
        "long-line",    "long-text", "primitive-limit", "placement-limit",
        "figure-limit", "file-cut",  "caption-replaced"};
    return std::find(kLimits.begin(), kLimits.end(), name) != kLimits.end();
}

template <typename Each>
void ForLine(const std::vector<int32_t>& lines, int32_t line, Each each) {
    const auto [first, last] = std::equal_range(lines.begin(), lines.end(), line);
    for (auto at = first; at != last; ++at) {
        each(static_cast<std::size_t>(at - lines.begin()));
    }
}

}  // namespace

std::string MacroName(const MacroLibrary& library, int32_t number) {
    return ShownCharacters(library.HeaderText(number));
}

std::string DrawingLineWords(const OpenedDrawing& opened, const std::vector<Finding>& findings,
                             const std::string& library_path, int32_t line) {
    const Drawing& drawing = opened.drawing;
    std::vector<std::string> parts;
    if (drawing.last_caption_line == line) {
        parts.push_back("the caption \"" + ShownCharacters(drawing.caption_line) + "\"");
    }
    ForLine(drawing.placement_lines, line, [&](std::size_t i) {
        parts.push_back(PlacementWords(opened, library_path, drawing.MacroCalls[i]));
    });
    ForLine(drawing.primitive_lines, line, [&](std::size_t i) {
        std::string words = FigureWords(drawing.Primitives[i]);
        if (words.empty()) {
            const auto unknown = std::find_if(
                findings.begin(), findings.end(),
                [&](const Finding& f) { return f.line == line && f.name == "unknown-command"; });
            words = unknown != findings.end()
                        ? unknown->message
                        : "a comment: it draws nothing but takes one of the 1000 places for "
                          "primitives";
        }
        parts.push_back(words);
    });
    for (const Finding& finding : findings) {
        const bool stopped_before = finding.line < line && (finding.name == "primitive-limit" ||
                                                            finding.name == "file-cut");
        if ((finding.line == line && IsLimit(finding.name)) || (stopped_before && parts.empty())) {
            parts.push_back(finding.message);
        }
    }
    std::string words;
    for (const std::string& part : parts) {
        words += (words.empty() ? "" : "\n") + part;
    }
    return words;
}

std::optional<int32_t> BlockAt(const MacroLibrary& library, int32_t line) {
    std::optional<int32_t> block;
    int32_t best = 0;
    for (const int32_t number : library.Numbers()) {
        const int32_t header = library.HeaderLine(number);
        const std::span<const int32_t> body = library.BodyFileLines(number);
        const int32_t last = body.empty() ? header : std::max(header, body.back());
        if (header <= line && line <= last && header > best) {
            best = header;
            block = number;
        }
    }
    return block;
}

std::string LibraryLineWords(const MacroLibrary& library, int32_t line) {
    const std::optional<int32_t> number = BlockAt(library, line);
    if (!number) {
        return {};
    }
    const std::string name =
        "macro " + std::to_string(*number) + " \"" + MacroName(library, *number) + "\"";
    if (library.HeaderLine(*number) == line) {
        return name + ", " + Plural(library.BodyFileLines(*number).size(), "line", "lines") +
               " of body";
    }
    return "a line of the body of " + name;
}
