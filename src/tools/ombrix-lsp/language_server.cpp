#include "language_server.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "app/forward_search.h"
#include "line_words.h"
#include "model/command_table.h"
#include "model/line_parser.h"
#include "model/terminal_text.h"
#include "model/text.h"
#include "text_positions.h"

namespace {

// JSON-RPC's and the protocol's error codes.
constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kServerNotInitialized = -32002;
constexpr int kRequestFailed = -32803;

const QString kShowInViewer = QStringLiteral("ombrix.showInViewer");

QString Q(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A finding's message as ombrix-check's JSON carries it: a byte that is no UTF-8 is the Latin-1
// character of that byte there too.
QString AsChecked(const std::string& message) {
    const QByteArray array = QByteArray::fromStdString("[" + JsonString(message) + "]");
    return QJsonDocument::fromJson(array).array().at(0).toString();
}

QJsonObject Position(EditorPosition position) {
    return {{"line", static_cast<qint64>(position.line)},
            {"character", static_cast<qint64>(position.character)}};
}

QJsonObject Range(EditorPosition start, EditorPosition end) {
    return {{"start", Position(start)}, {"end", Position(end)}};
}

// The whole of a line, as a range of one editor line.
QJsonObject LineRange(LineWalk& walk, int32_t line) {
    const EditorPosition start = walk.At(line, 1);
    return Range(start, {start.line, Utf16Length(walk.Line())});
}

QString FileUri(const std::string& path) {
    return QUrl::fromLocalFile(QFileInfo(QFile::decodeName(path.c_str())).absoluteFilePath())
        .toString(QUrl::FullyEncoded);
}

// The local file a URI names, or nothing with why not.
std::optional<std::string> LocalPath(const QString& uri, std::string& why) {
    const QUrl url(uri, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QStringLiteral("file") || url.path().isEmpty()) {
        why = "only a file: URI names a drawing or a library, not '" + uri.left(200).toStdString() +
              "'";
        return std::nullopt;
    }
    if (!url.host().isEmpty() && url.host() != QStringLiteral("localhost")) {
        why = "'" + uri.left(200).toStdString() + "' names a file on another host";
        return std::nullopt;
    }
    return QFile::encodeName(url.toLocalFile()).toStdString();
}

std::string Fields(const Command& command) {
    switch (command.fields) {
        case FieldLayout::TwoPoints:
            return "x1 y1 x2 y2";
        case FieldLayout::FourPoints:
            return "x1 y1 x2 y2 x3 y3 x4 y4";
        case FieldLayout::OnePoint:
            return "x y";
        case FieldLayout::Text:
            return "x y text";
        case FieldLayout::SixThenText:
            return "x y w1 w2 w3 w4 w5 w6 text";
        case FieldLayout::Placement:
            return "x y orientation mirror macro";
        case FieldLayout::None:
            break;
    }
    return {};
}

// The command's line as a snippet: each field a place to fill, named.
std::string Snippet(const Command& command) {
    std::string snippet(command.letters);
    int place = 1;
    const std::string fields = Fields(command);
    std::string_view rest = fields;
    while (!rest.empty()) {
        const std::string_view field = PopTokenView(rest);
        snippet += " ${" + std::to_string(place++) + ":" + std::string(field) + "}";
    }
    return snippet;
}

std::string Describe(const Command& command) {
    switch (command.figure) {
        case Figure::Line:
            return "a line";
        case Figure::Dot:
            return "a dot";
        case Figure::EmptyEllipse:
            return "an empty ellipse in a box";
        case Figure::FilledEllipse:
            return "a filled ellipse in a box";
        case Figure::EmptyRectangle:
            return "an empty rectangle";
        case Figure::FilledRectangle:
            return "a filled rectangle";
        case Figure::EmptyPolygon:
            return "an empty triangle (the fourth point is read, not drawn)";
        case Figure::FilledPolygon:
            return "a filled triangle (the fourth point is read, not drawn)";
        case Figure::Bezier:
            return "a Bézier curve";
        case Figure::Text:
            return command.code == kCodeMacroCall               ? "a placement of a library macro"
                   : command.fields == FieldLayout::SixThenText ? "a text after six skipped words"
                                                                : "a text";
        case Figure::Nothing:
            break;
    }
    return {};
}

// Sorts macro numbers by value, negative ones first, as text.
QString NumberOrder(int32_t number) {
    const uint32_t shifted = static_cast<uint32_t>(number) ^ 0x80000000U;
    return QStringLiteral("%1").arg(shifted, 10, 10, QLatin1Char('0'));
}

}  // namespace

LanguageServer::LanguageServer(std::string library_path, Send send)
    : documents_(library_path), library_path_(std::move(library_path)), send_(std::move(send)) {}

void LanguageServer::SendJson(const QJsonObject& message) {
    QJsonObject whole = message;
    whole.insert("jsonrpc", "2.0");
    const QByteArray bytes = QJsonDocument(whole).toJson(QJsonDocument::Compact);
    send_(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void LanguageServer::Refuse(const std::string& why) {
    SendJson({{"id", QJsonValue::Null},
              {"error", QJsonObject{{"code", kInvalidRequest}, {"message", Q(why)}}}});
}

void LanguageServer::Take(std::string_view body) {
    const auto answer_error = [this](const QJsonValue& id, int code, const std::string& why) {
        SendJson({{"id", id}, {"error", QJsonObject{{"code", code}, {"message", Q(why)}}}});
    };
    std::string why;
    const std::optional<QJsonValue> parsed = json_.Parse(body, why);
    if (!parsed) {
        answer_error(QJsonValue::Null, kParseError, "the message is no JSON: " + why);
        return;
    }
    if (!parsed->isObject()) {
        answer_error(QJsonValue::Null, kInvalidRequest, "the message is no JSON object");
        return;
    }
    const QJsonObject message = parsed->toObject();
    const QJsonValue id = message.value("id");
    const bool request = message.contains("id");
    if (request && !id.isString() && !id.isDouble()) {
        answer_error(QJsonValue::Null, kInvalidRequest, "a request's id is a number or a string");
        return;
    }
    if (!message.value("method").isString()) {
        if (!request || message.contains("result") || message.contains("error")) {
            return;  // an answer to a request the server never sends
        }
        answer_error(id, kInvalidRequest, "the request names no method");
        return;
    }
    const QString method = message.value("method").toString();
    const QJsonValue params_value = message.value("params");
    if (!params_value.isUndefined() && !params_value.isObject() && !params_value.isArray() &&
        !params_value.isNull()) {
        if (request) {
            answer_error(id, kInvalidParams, "params are an object or an array");
        }
        return;
    }
    const QJsonObject params = params_value.toObject();
    if (!request) {
        Notification(method, params);
        return;
    }
    Reply reply;
    if (!initialized_ && method != QStringLiteral("initialize")) {
        reply.error = {
            kServerNotInitialized,
            "the server is not initialized: initialize comes first, not " + method.toStdString()};
    } else if (shut_down_) {
        reply.error = {kInvalidRequest, "the server has shut down: it takes exit alone"};
    } else {
        reply = Request(method, params);
    }
    if (reply.error) {
        answer_error(id, reply.error->first, reply.error->second);
    } else {
        SendJson({{"id", id}, {"result", reply.result}});
    }
}

LanguageServer::Reply LanguageServer::Request(const QString& method, const QJsonObject& params) {
    if (method == QStringLiteral("initialize")) {
        return Initialize(params);
    }
    if (method == QStringLiteral("shutdown")) {
        shut_down_ = true;
        return {QJsonValue::Null, {}};
    }
    const std::pair<const char*, Reply (LanguageServer::*)(const QJsonObject&)> kMethods[] = {
        {"textDocument/hover", &LanguageServer::Hover},
        {"textDocument/definition", &LanguageServer::Definition},
        {"textDocument/references", &LanguageServer::References},
        {"textDocument/completion", &LanguageServer::Completion},
        {"textDocument/documentSymbol", &LanguageServer::Symbols},
        {"textDocument/codeAction", &LanguageServer::CodeActions},
        {"workspace/executeCommand", &LanguageServer::ExecuteCommand},
    };
    for (const auto& [name, handler] : kMethods) {
        if (method == QLatin1String(name)) {
            return (this->*handler)(params);
        }
    }
    return {{}, std::pair{kMethodNotFound, "no method " + method.left(200).toStdString()}};
}

void LanguageServer::Notification(const QString& method, const QJsonObject& params) {
    if (method == QStringLiteral("exit")) {
        exited_ = true;
        return;
    }
    if (!initialized_ || shut_down_) {
        return;  // the protocol drops notifications before initialize and after shutdown
    }
    const QJsonObject text_document = params.value("textDocument").toObject();
    const QString uri = text_document.value("uri").toString();
    const auto log = [this](const std::string& why) {
        SendJson({{"method", "window/logMessage"},
                  {"params", QJsonObject{{"type", 1}, {"message", Q("ombrix-lsp: " + why)}}}});
    };
    if (method == QStringLiteral("textDocument/didOpen")) {
        std::string why;
        const std::optional<std::string> path = LocalPath(uri, why);
        if (!path) {
            log(why);
            return;
        }
        Publish(documents_.Put(uri.toStdString(), *path, text_document.value("version").toInteger(),
                               text_document.value("text").toString().toStdString()));
    } else if (method == QStringLiteral("textDocument/didChange")) {
        const OpenDocument* open = documents_.Find(uri.toStdString());
        if (open == nullptr) {
            log("a change of " + uri.left(200).toStdString() + ", which is not open");
            return;
        }
        std::string text = open->text;
        for (const auto& change : params.value("contentChanges").toArray()) {
            const QJsonObject changed = change.toObject();
            std::string replacement = changed.value("text").toString().toStdString();
            if (!changed.contains("range")) {
                text = std::move(replacement);
                continue;
            }
            const QJsonObject range = changed.value("range").toObject();
            std::string why;
            const auto at = [&](const char* end) {
                const QJsonObject position = range.value(end).toObject();
                return ByteOffset(text,
                                  {position.value("line").toInteger(-1),
                                   position.value("character").toInteger(-1)},
                                  why);
            };
            const std::optional<std::size_t> start = at("start");
            const std::optional<std::size_t> end = at("end");
            if (!start || !end || *end < *start) {
                log("a change of " + uri.left(200).toStdString() +
                    " is not taken: " + (why.empty() ? "its range ends before it starts" : why));
                return;
            }
            text.replace(*start, *end - *start, replacement);
        }
        Publish(documents_.Put(open->uri, open->path, text_document.value("version").toInteger(),
                               std::move(text)));
    } else if (method == QStringLiteral("textDocument/didClose")) {
        if (documents_.Find(uri.toStdString()) != nullptr) {
            documents_.Close(uri.toStdString());
            SendJson({{"method", "textDocument/publishDiagnostics"},
                      {"params", QJsonObject{{"uri", uri}, {"diagnostics", QJsonArray()}}}});
        }
    }
}

LanguageServer::Reply LanguageServer::Initialize(const QJsonObject& params) {
    if (initialized_) {
        return {{}, std::pair{kInvalidRequest, std::string("initialize was taken already")}};
    }
    initialized_ = true;
    const QJsonObject text =
        params.value("capabilities").toObject().value("textDocument").toObject();
    snippets_ = text.value("completion")
                    .toObject()
                    .value("completionItem")
                    .toObject()
                    .value("snippetSupport")
                    .toBool();
    code_action_literals_ =
        text.value("codeAction").toObject().value("codeActionLiteralSupport").isObject();
    const QJsonObject capabilities{
        {"positionEncoding", "utf-16"},
        {"textDocumentSync", QJsonObject{{"openClose", true}, {"change", 1}}},
        {"hoverProvider", true},
        {"definitionProvider", true},
        {"referencesProvider", true},
        {"completionProvider", QJsonObject{{"triggerCharacters", QJsonArray{" "}}}},
        {"documentSymbolProvider", true},
        {"codeActionProvider", true},
        {"executeCommandProvider", QJsonObject{{"commands", QJsonArray{kShowInViewer}}}},
    };
    return {QJsonObject{
                {"capabilities", capabilities},
                {"serverInfo", QJsonObject{{"name", "ombrix-lsp"}, {"version", OMBRIX_VERSION}}}},
            {}};
}

void LanguageServer::Publish(const OpenDocument& document) {
    QJsonArray diagnostics;
    LineWalk walk(document.text);
    for (const Finding& finding : document.findings) {
        const EditorPosition start = walk.At(finding.line, finding.column);
        // The finding's word: from its column to the next blank, at least one character.
        const std::string_view line = walk.Line();
        const std::size_t from =
            std::min<std::size_t>(line.size(), static_cast<std::size_t>(finding.column - 1));
        std::size_t to = from;
        while (to < line.size() && !IsBlank(line[to])) {
            ++to;
        }
        const int64_t length = Utf16Length(line.substr(from, to - from));
        diagnostics.append(QJsonObject{
            {"range", Range(start, {start.line, start.character + std::max<int64_t>(length, 1)})},
            {"severity", finding.severity == Finding::Severity::Warning ? 2 : 3},
            {"code", Q(finding.name)},
            {"source", "ombrix-check"},
            {"message", AsChecked(finding.message)}});
    }
    SendJson({{"method", "textDocument/publishDiagnostics"},
              {"params", QJsonObject{{"uri", Q(document.uri)},
                                     {"version", static_cast<qint64>(document.version)},
                                     {"diagnostics", diagnostics}}}});
}

const OpenDocument* LanguageServer::Named(const QJsonObject& params, Reply& failed) const {
    const QString uri = params.value("textDocument").toObject().value("uri").toString();
    std::string why;
    if (!LocalPath(uri, why)) {
        failed.error = {kInvalidParams, why};
        return nullptr;
    }
    const OpenDocument* document = documents_.Find(uri.toStdString());
    if (document == nullptr) {
        failed.error = {kInvalidParams, uri.left(200).toStdString() + " is not open"};
    }
    return document;
}

std::optional<std::size_t> LanguageServer::Offset(const OpenDocument& document,
                                                  const QJsonObject& params, Reply& failed) const {
    const QJsonObject position = params.value("position").toObject();
    if (!position.value("line").isDouble() || !position.value("character").isDouble()) {
        failed.error = {kInvalidParams, "the request holds no position"};
        return std::nullopt;
    }
    std::string why;
    const std::optional<std::size_t> offset = ByteOffset(
        document.text,
        {position.value("line").toInteger(-1), position.value("character").toInteger(-1)}, why);
    if (!offset) {
        failed.error = {kInvalidParams, why};
    }
    return offset;
}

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

LanguageServer::Reply LanguageServer::Completion(const QJsonObject& params) {
    Reply reply;
    const OpenDocument* document = Named(params, reply);
    if (document == nullptr) {
        return reply;
    }
    const std::optional<std::size_t> offset = Offset(*document, params, reply);
    if (!offset || !document->drawing) {
        return reply.error ? reply : Reply{QJsonArray(), {}};
    }
    std::string unused;
    const QJsonObject position = params.value("position").toObject();
    const qint64 editor_line = position.value("line").toInteger();
    const std::size_t line_begin = *ByteOffset(document->text, {editor_line, 0}, unused);
    const std::string_view line = LineAt(document->text, line_begin);
    const std::string_view before = line.substr(0, *offset - line_begin);
    const auto edit = [&](std::size_t from, const QString& text) {
        const EditorPosition start{editor_line, Utf16Length(before.substr(0, from))};
        const EditorPosition end{editor_line, Utf16Length(before)};
        return QJsonObject{{"range", Range(start, end)}, {"newText", text}};
    };
    QJsonArray items;
    const bool letters =
        before.size() <= 2 && std::all_of(before.begin(), before.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        });
    if (letters) {
        for (const Command& command : kCommands) {
            const std::string fields = Fields(command);
            items.append(QJsonObject{
                {"label", Q(std::string(command.letters))},
                {"kind", snippets_ ? 15 : 14},
                {"detail", Q(std::string(command.letters) + " " + fields)},
                {"documentation", Q(Describe(command))},
                {"insertTextFormat", snippets_ ? 2 : 1},
                {"textEdit",
                 edit(0, Q(snippets_ ? Snippet(command) : std::string(command.letters) + " "))}});
        }
        return {items, {}};
    }
    if (CommandOf(before.substr(0, 2)).code != kCodeMacroCall) {
        return {items, {}};
    }
    // The macro is the placement's fifth number: the cursor is in it, or after the fourth.
    const LineFields fields = SplitFields(PlacementCommand(), before);
    const std::string_view typed = fields.numbers[4];
    const bool in_macro_field =
        !fields.numbers[3].empty() &&
        (typed.empty() ? !before.empty() && IsBlank(before.back())
                       : typed.data() + typed.size() == before.data() + before.size());
    const std::shared_ptr<const MacroLibrary> library = documents_.Library().Reading();
    if (!in_macro_field || !library) {
        return {items, {}};
    }
    const std::size_t from =
        typed.empty() ? before.size() : static_cast<std::size_t>(typed.data() - before.data());
    for (const int32_t number : library->Numbers()) {
        const std::string name = MacroName(*library, number);
        items.append(QJsonObject{
            {"label", QString::number(number)},
            {"kind", 12},
            {"detail", Q(name)},
            {"documentation", Q(library_path_ + ":" + std::to_string(library->HeaderLine(number)))},
            {"sortText", NumberOrder(number)},
            {"filterText", QString::number(number)},
            {"textEdit", edit(from, QString::number(number))}});
    }
    return {items, {}};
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

LanguageServer::Reply LanguageServer::CodeActions(const QJsonObject& params) {
    Reply reply;
    const OpenDocument* document = Named(params, reply);
    if (document == nullptr) {
        return reply;
    }
    const qint64 line =
        params.value("range").toObject().value("start").toObject().value("line").toInteger();
    const QJsonObject command{{"title", "Show in the viewer"},
                              {"command", kShowInViewer},
                              {"arguments", QJsonArray{Q(document->uri), line}}};
    if (!code_action_literals_) {
        return {QJsonArray{command}, {}};
    }
    // No kind: an editor lists a kindless action with its quick fixes, not in a submenu.
    return {QJsonArray{QJsonObject{{"title", "Show in the viewer"}, {"command", command}}}, {}};
}

LanguageServer::Reply LanguageServer::ExecuteCommand(const QJsonObject& params) {
    const QString command = params.value("command").toString();
    if (command != kShowInViewer) {
        return {{},
                std::pair{kInvalidParams, "no command " + command.left(200).toStdString() +
                                              ": the server has " + kShowInViewer.toStdString()}};
    }
    const QJsonArray arguments = params.value("arguments").toArray();
    const qint64 line = arguments.at(1).toInteger(-1);
    if (!arguments.at(0).isString() || line < 0 || line >= INT32_MAX) {
        return {{},
                std::pair{kInvalidParams, kShowInViewer.toStdString() +
                                              " takes a file: URI and a line counted from 0"}};
    }
    std::string why;
    const std::optional<std::string> path = LocalPath(arguments.at(0).toString(), why);
    if (!path) {
        return {{}, std::pair{kInvalidParams, why}};
    }
    const ForwardRequest request{*path, static_cast<int32_t>(line + 1), {}};
    const std::string place = *path + ":" + std::to_string(line + 1);
    std::string why_refused;
    switch (SendToOpenWindow(request, why_refused)) {
        case ForwardOutcome::Taken:
            return {Q(place + " is shown in the open window"), {}};
        case ForwardOutcome::NoWindow:
            return {{},
                    std::pair{kRequestFailed, "no window shows " + *path +
                                                  ": open it with 'ombrix " + place + "'"}};
        case ForwardOutcome::Refused:
            break;
    }
    return {{},
            std::pair{kRequestFailed,
                      "the window showing " + *path + " did not take the line: " + why_refused}};
}
