// Any bytes as an editor's buffer, and as a message of its own, taken by the language server as
// an editor sends them: every request about the buffer at positions the bytes choose is answered,
// each answer one JSON object with the request's id.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "language_server.h"

namespace {

std::string Message(const QJsonObject& message) {
    QJsonObject whole = message;
    whole.insert("jsonrpc", "2.0");
    return QJsonDocument(whole).toJson(QJsonDocument::Compact).toStdString();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    std::vector<QJsonObject> answers;
    LanguageServer server(std::string(OMBRIX_EXAMPLES) + "/standard.mcr",
                          [&answers](std::string_view body) {
                              const QJsonDocument answer = QJsonDocument::fromJson(
                                  QByteArray(body.data(), static_cast<qsizetype>(body.size())));
                              Require(answer.isObject(), "every answer is one JSON object");
                              answers.push_back(answer.object());
                          });
    const std::string_view bytes = Bytes(data + 2, size - 2);
    server.Take(bytes);  // the bytes as a message of their own, before initialize
    server.Take(Message({{"id", 1}, {"method", "initialize"}, {"params", QJsonObject()}}));
    // The bytes as the text of a drawing and of a library; the first two choose a position.
    const QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    int id = 1;
    for (const char* name : {"file:///fuzz.obx", "file:///fuzz.mcr"}) {
        const QJsonObject document{{"uri", name}, {"version", 1}, {"text", text}};
        server.Take(Message({{"method", "textDocument/didOpen"},
                             {"params", QJsonObject{{"textDocument", document}}}}));
        const QJsonObject position{{"line", data[0] % 8}, {"character", data[1] % 64}};
        const QJsonObject params{{"textDocument", QJsonObject{{"uri", name}}},
                                 {"position", position},
                                 {"context", QJsonObject{{"includeDeclaration", true}}},
                                 {"range", QJsonObject{{"start", position}, {"end", position}}}};
        for (const char* method : {"textDocument/hover", "textDocument/definition",
                                   "textDocument/references", "textDocument/completion",
                                   "textDocument/documentSymbol", "textDocument/codeAction"}) {
            server.Take(Message({{"id", ++id}, {"method", method}, {"params", params}}));
            Require(!answers.empty() && answers.back().value("id").toInt() == id,
                    "every request is answered, in turn");
        }
    }
    return 0;
}
