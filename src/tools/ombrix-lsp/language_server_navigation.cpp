#include <QJsonArray>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "app/editing/forward_search.h"
#include "language_server.h"
#include "line_words.h"
#include "model/text.h"
#include "protocol_values.h"

namespace {

// The 1-based file line of a request's position.
int32_t FileLine(const QJsonObject& params) {
    const qint64 line = params.value("position").toObject().value("line").toInteger();
    return static_cast<int32_t>(std::clamp<qint64>(line, 0, INT32_MAX - 1) + 1);
}

// The placement on the drawing's file line, if any.
const MacroCall* PlacementAt(const Drawing& drawing, int32_t line) {
    const auto found =
        std::lower_bound(drawing.placement_lines.begin(), drawing.placement_lines.end(), line);
    if (found == drawing.placement_lines.end() || *found != line) {
        return nullptr;
    }
    return &drawing.MacroCalls[static_cast<std::size_t>(found - drawing.placement_lines.begin())];
}

}  // namespace

LanguageServer::Reply LanguageServer::Hover(const QJsonObject& params) {
    Reply reply;
    const OpenDocument* document = Named(params, reply);
    if (document == nullptr || !Offset(*document, params, reply)) {
        return reply;
    }
    const int32_t line = FileLine(params);
    const std::string words =
        document->drawing
            ? DrawingLineWords(*document->drawing, document->findings, library_path_, line)
            : LibraryLineWords(*document->library, line);
    if (words.empty()) {
        return {QJsonValue::Null, {}};
    }
    return {QJsonObject{{"contents", QJsonObject{{"kind", "plaintext"}, {"value", Q(words)}}}}, {}};
}

LanguageServer::Reply LanguageServer::Definition(const QJsonObject& params) {
    Reply reply;
    const OpenDocument* document = Named(params, reply);
    if (document == nullptr || !Offset(*document, params, reply)) {
        return reply;
    }
    if (!document->drawing) {
        return {QJsonValue::Null, {}};
    }
    const MacroCall* call = PlacementAt(document->drawing->drawing, FileLine(params));
    const MacroLibrary* library = document->drawing->library.get();
    if (call == nullptr || library == nullptr || !library->Has(call->number)) {
        return {QJsonValue::Null, {}};
    }
    const EditorPosition header{library->HeaderLine(call->number) - 1, 0};
    return {QJsonObject{{"uri", FileUri(library_path_)}, {"range", Range(header, header)}}, {}};
}

LanguageServer::Reply LanguageServer::References(const QJsonObject& params) {
    Reply reply;
    const OpenDocument* document = Named(params, reply);
    if (document == nullptr || !Offset(*document, params, reply)) {
        return reply;
    }
    const int32_t line = FileLine(params);
    std::optional<int32_t> number;
    if (document->drawing) {
        if (const MacroCall* call = PlacementAt(document->drawing->drawing, line)) {
            number = call->number;
        }
    } else if (RealPath(document->path) == RealPath(library_path_)) {
        // Only the library the drawings are read with holds the blocks they place.
        number = BlockAt(*document->library, line);
    }
    QJsonArray locations;
    if (!number) {
        return {locations, {}};
    }
    if (params.value("context").toObject().value("includeDeclaration").toBool()) {
        const std::shared_ptr<const MacroLibrary> library = documents_.Library().Reading();
        if (library && library->Has(*number)) {
            const EditorPosition header{library->HeaderLine(*number) - 1, 0};
            locations.append(
                QJsonObject{{"uri", FileUri(library_path_)}, {"range", Range(header, header)}});
        }
    }
    for (const auto& [uri, open] : documents_.All()) {
        if (!open.drawing) {
            continue;
        }
        const Drawing& drawing = open.drawing->drawing;
        LineWalk walk(open.text);
        for (std::size_t i = 0; i < drawing.MacroCalls.size(); ++i) {
            if (drawing.MacroCalls[i].number == *number) {
                locations.append(QJsonObject{
                    {"uri", Q(uri)}, {"range", LineRange(walk, drawing.placement_lines[i])}});
            }
        }
    }
    return {locations, {}};
}

LanguageServer::Reply LanguageServer::Symbols(const QJsonObject& params) {
    Reply reply;
    const OpenDocument* document = Named(params, reply);
    if (document == nullptr) {
        return reply;
    }
    struct Symbol {
        int32_t line;
        int32_t last_line;
        QString name;
        QString detail;
        int kind;
    };
    std::vector<Symbol> symbols;
    constexpr int kClass = 5;
    constexpr int kString = 15;
    constexpr int kObject = 19;
    if (document->library) {
        const MacroLibrary& library = *document->library;
        for (const int32_t number : library.Numbers()) {
            const int32_t header = library.HeaderLine(number);
            const std::span<const int32_t> body = library.BodyFileLines(number);
            const std::string name = MacroName(library, number);
            symbols.push_back({header, body.empty() ? header : std::max(header, body.back()),
                               Q(name.empty() ? "macro " + std::to_string(number) : name),
                               Q("macro " + std::to_string(number)), kClass});
        }
    } else {
        const Drawing& drawing = document->drawing->drawing;
        LineWalk walk(document->text);
        for (const Finding& finding : document->findings) {
            if (finding.name == "caption-replaced") {
                walk.At(finding.line, 1);
                symbols.push_back({finding.line, finding.line,
                                   Q(ShownCharacters(Trim(walk.Line()))),
                                   "caption, replaced by a later one", kString});
            }
        }
        if (drawing.last_caption_line > 0) {
            symbols.push_back({drawing.last_caption_line, drawing.last_caption_line,
                               Q(ShownCharacters(drawing.caption_line)), "caption", kString});
        }
        for (std::size_t i = 0; i < drawing.MacroCalls.size(); ++i) {
            const MacroCall& call = drawing.MacroCalls[i];
            const MacroLibrary* library = document->drawing->library.get();
            const std::string name = library != nullptr ? MacroName(*library, call.number) : "";
            symbols.push_back(
                {drawing.placement_lines[i], drawing.placement_lines[i],
                 Q("MC " + std::to_string(call.number) + (name.empty() ? "" : " " + name)),
                 Q("at (" + std::to_string(call.x) + ", " + std::to_string(call.y) + ")"),
                 kObject});
        }
    }
    std::stable_sort(symbols.begin(), symbols.end(),
                     [](const Symbol& a, const Symbol& b) { return a.line < b.line; });
    QJsonArray result;
    LineWalk walk(document->text);
    for (const Symbol& symbol : symbols) {
        const QJsonObject first = LineRange(walk, symbol.line);
        const QJsonObject last = LineRange(walk, symbol.last_line);
        result.append(QJsonObject{
            {"name", symbol.name.isEmpty() ? QStringLiteral("(empty)") : symbol.name},
            {"detail", symbol.detail},
            {"kind", symbol.kind},
            {"range", QJsonObject{{"start", first.value("start")}, {"end", last.value("end")}}},
            {"selectionRange", first}});
    }
    return {result, {}};
}
