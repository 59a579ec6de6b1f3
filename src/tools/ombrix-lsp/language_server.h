#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "json_input.h"
#include "open_documents.h"

// The protocol's conversation with one editor: the server takes each message's body and sends
// its answers and notifications through send, one body each. A message it cannot take is
// answered with an error and the conversation goes on.
class LanguageServer {
  public:
    using Send = std::function<void(std::string_view body)>;
    LanguageServer(std::string library_path, Send send);

    // One message's body as it came.
    void Take(std::string_view body);
    // A message the framing refused: answered as a request nobody can name.
    void Refuse(const std::string& why);

    // Whether the editor said exit; then the status the process ends with.
    bool Exited() const { return exited_; }
    // 0 after shutdown, else 1, as the protocol says of exit; also when the input ends.
    int ExitStatus() const { return shut_down_ ? 0 : 1; }

    // The open buffers, for whoever follows them.
    const OpenDocuments& Documents() const { return documents_; }

  private:
    struct Reply {
        QJsonValue result;
        std::optional<std::pair<int, std::string>> error;  // code and message
    };
    Reply Request(const QString& method, const QJsonObject& params);
    void Notification(const QString& method, const QJsonObject& params);

    Reply Initialize(const QJsonObject& params);
    Reply Hover(const QJsonObject& params);
    Reply Definition(const QJsonObject& params);
    Reply References(const QJsonObject& params);
    Reply Completion(const QJsonObject& params);
    Reply Symbols(const QJsonObject& params);
    Reply CodeActions(const QJsonObject& params);
    Reply ExecuteCommand(const QJsonObject& params);

    void Publish(const OpenDocument& document);
    void SendJson(const QJsonObject& message);

    // The open document a request names, or an error reply with why not.
    const OpenDocument* Named(const QJsonObject& params, Reply& failed) const;
    // The byte offset of the request's position in the document, or an error reply.
    std::optional<std::size_t> Offset(const OpenDocument& document, const QJsonObject& params,
                                      Reply& failed) const;

    JsonInput json_;
    OpenDocuments documents_;
    std::string library_path_;
    Send send_;
    bool initialized_ = false;
    bool shut_down_ = false;
    bool exited_ = false;
    bool snippets_ = false;
    bool code_action_literals_ = false;
};
