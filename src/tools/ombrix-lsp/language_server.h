#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document_follower.h"
#include "json_input.h"
#include "open_documents.h"

// The protocol's conversation with one editor: the server takes each message's body and sends
// its answers and notifications through send, one body each. A message it cannot take is
// answered with an error and the conversation goes on.
class LanguageServer {
  public:
    using Send = std::function<void(std::string_view body)>;
    // follow_cursor: whether a window follows the editor's cursor unless the editor's options
    // turn it off.
    LanguageServer(std::string library_path, Send send, bool follow_cursor = true);

    // Told of every buffer's life from now on; the follower outlives the server's use of it.
    void Follow(DocumentFollower* follower) { followers_.push_back(follower); }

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

    // Whether the editor said it can be asked to bring a document to the front.
    bool CanShowDocuments() const { return show_documents_ && !shut_down_ && !exited_; }
    // Asks the editor to show the 1-based line and byte column (0: none) of an open document and
    // to take the focus; done is called once with nothing when the editor said it showed it,
    // else with why not. It may never be called when the editor never answers.
    void ShowLine(const std::string& uri, int32_t line, int32_t column,
                  std::function<void(const std::string& why_not)> done);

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
    Reply Highlight(const QJsonObject& params);

    void Publish(const OpenDocument& document);
    void SendJson(const QJsonObject& message);
    // A request of the server's own to the editor; answered is given the editor's answer.
    void Ask(const QString& method, const QJsonObject& params,
             std::function<void(const QJsonObject& answer)> answered);
    // Whether the message is an answer to a request of the server's, then handed on.
    bool TookAnswer(const QJsonObject& message);
    template <typename Tell>
    void TellFollowers(Tell tell) {
        for (DocumentFollower* follower : followers_) {
            tell(*follower);
        }
    }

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
    bool follow_cursor_ = true;
    bool show_documents_ = false;
    std::vector<DocumentFollower*> followers_;
    int64_t asked_ = 0;
    std::map<int64_t, std::function<void(const QJsonObject&)>> unanswered_;
};
