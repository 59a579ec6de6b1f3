#include "language_server.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "app/editing/forward_search.h"
#include "model/terminal_text.h"
#include "model/text.h"
#include "protocol_values.h"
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
// Requests of the server's own the editor has not answered yet, kept at most: an editor that
// never answers does not grow the server.
constexpr std::size_t kMaxUnanswered = 64;
// The longest line the reader reads as one.
constexpr std::size_t kMaxWordBytes = 1023;

// A finding's message as ombrix-check's JSON carries it: a byte that is no UTF-8 is the Latin-1
// character of that byte there too.
QString AsChecked(const std::string& message) {
    const QByteArray array = QByteArray::fromStdString("[" + JsonString(message) + "]");
    return QJsonDocument::fromJson(array).array().at(0).toString();
}

}  // namespace

LanguageServer::LanguageServer(std::string library_path, Send send, bool follow_cursor)
    : documents_(library_path),
      library_path_(std::move(library_path)),
      send_(std::move(send)),
      follow_cursor_(follow_cursor) {}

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
            TookAnswer(message);  // else an answer to a request the server never sent
            return;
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
        {"textDocument/documentHighlight", &LanguageServer::Highlight},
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
        const OpenDocument& opened =
            documents_.Put(uri.toStdString(), *path, text_document.value("version").toInteger(),
                           text_document.value("text").toString().toStdString());
        Publish(opened);
        TellFollowers([&opened](DocumentFollower& follower) { follower.Opened(opened); });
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
        const OpenDocument& changed = documents_.Put(
            open->uri, open->path, text_document.value("version").toInteger(), std::move(text));
        Publish(changed);
        TellFollowers([&changed](DocumentFollower& follower) { follower.Changed(changed); });
    } else if (method == QStringLiteral("textDocument/didSave")) {
        if (const OpenDocument* saved = documents_.Find(uri.toStdString())) {
            TellFollowers([saved](DocumentFollower& follower) { follower.Saved(*saved); });
        }
    } else if (method == QStringLiteral("textDocument/didClose")) {
        if (documents_.Find(uri.toStdString()) != nullptr) {
            documents_.Close(uri.toStdString());
            TellFollowers(
                [&uri](DocumentFollower& follower) { follower.Closed(uri.toStdString()); });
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
    show_documents_ = params.value("capabilities")
                          .toObject()
                          .value("window")
                          .toObject()
                          .value("showDocument")
                          .toObject()
                          .value("support")
                          .toBool();
    // Either the command line or the editor's options turn the following off.
    follow_cursor_ =
        follow_cursor_ &&
        params.value("initializationOptions").toObject().value("followCursor").toBool(true);
    QJsonObject capabilities{
        {"positionEncoding", "utf-16"},
        {"textDocumentSync", QJsonObject{{"openClose", true}, {"change", 1}, {"save", true}}},
        {"hoverProvider", true},
        {"definitionProvider", true},
        {"referencesProvider", true},
        {"completionProvider", QJsonObject{{"triggerCharacters", QJsonArray{" "}}}},
        {"documentSymbolProvider", true},
        {"codeActionProvider", true},
        {"executeCommandProvider", QJsonObject{{"commands", QJsonArray{kShowInViewer}}}},
    };
    if (follow_cursor_) {
        // The editor asks where its cursor rests only of a server that says it answers.
        capabilities.insert("documentHighlightProvider", true);
    }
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
        // The finding's word: from its column to the next blank, at least one character, and
        // no longer than a line the reader reads whole: a line it cuts into many runs on
        // without a blank, and each of its findings would measure the rest of it.
        const std::string_view line = walk.Line();
        const std::size_t from =
            std::min<std::size_t>(line.size(), static_cast<std::size_t>(finding.column - 1));
        const std::size_t last = from + std::min(line.size() - from, kMaxWordBytes);
        std::size_t to = from;
        while (to < last && !IsBlank(line[to])) {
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

LanguageServer::Reply LanguageServer::Highlight(const QJsonObject& params) {
    Reply reply;
    const OpenDocument* document = Named(params, reply);
    if (document == nullptr || !Offset(*document, params, reply)) {
        return reply;
    }
    if (follow_cursor_ && document->kind == OpenDocument::Kind::Drawing) {
        const qint64 line = params.value("position").toObject().value("line").toInteger();
        const auto file_line = static_cast<int32_t>(std::clamp<qint64>(line, 0, INT32_MAX - 1) + 1);
        TellFollowers(
            [&](DocumentFollower& follower) { follower.CursorRested(*document, file_line); });
    }
    // Nothing to mark: the editor marks its cursor's line already, and the window is where the
    // line's figures are shown.
    return {QJsonArray(), {}};
}

void LanguageServer::Ask(const QString& method, const QJsonObject& params,
                         std::function<void(const QJsonObject& answer)> answered) {
    const int64_t id = ++asked_;
    unanswered_.emplace(id, std::move(answered));
    while (unanswered_.size() > kMaxUnanswered) {
        unanswered_.erase(unanswered_.begin());
    }
    SendJson({{"id", QStringLiteral("ombrix-%1").arg(id)}, {"method", method}, {"params", params}});
}

bool LanguageServer::TookAnswer(const QJsonObject& message) {
    const QString id = message.value("id").toString();
    bool numbered = false;
    const int64_t number =
        id.startsWith(QStringLiteral("ombrix-")) ? id.mid(7).toLongLong(&numbered) : 0;
    const auto found = numbered ? unanswered_.find(number) : unanswered_.end();
    if (found == unanswered_.end()) {
        return false;
    }
    const std::function<void(const QJsonObject&)> answered = std::move(found->second);
    unanswered_.erase(found);
    answered(message);
    return true;
}

void LanguageServer::ShowLine(const std::string& uri, int32_t line, int32_t column,
                              std::function<void(const std::string& why_not)> done) {
    const OpenDocument* document = documents_.Find(uri);
    if (!CanShowDocuments()) {
        done("the editor's session is ending");
        return;
    }
    if (document == nullptr) {
        done("the editor does not have the file open");
        return;
    }
    // The window counts a line's columns in bytes; the editor in UTF-16 code units.
    LineWalk walk(document->text);
    const EditorPosition at = walk.At(std::max(line, 1), std::max(column, 1));
    // An empty selection: the cursor lands on the place, and a key pressed next replaces nothing.
    Ask("window/showDocument", {{"uri", Q(uri)}, {"takeFocus", true}, {"selection", Range(at, at)}},
        [done = std::move(done)](const QJsonObject& answer) {
            if (answer.value("result").toObject().value("success").toBool()) {
                done({});
            } else if (answer.contains("error")) {
                const QString message =
                    answer.value("error").toObject().value("message").toString();
                done("the editor answered with an error: " + message.left(200).toStdString());
            } else {
                done("the editor did not show it");
            }
        });
}
