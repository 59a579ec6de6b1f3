#pragma once

#include <QJsonValue>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Reads a message's body as JSON into Qt's JSON values. A buffer's text comes as one long string
// full of escaped line ends, which Qt's own parser decodes a character at a time (0.5 ms for the
// stress example, most of a reading of it); simdjson reads it in a tenth of that, and checks
// that the text is UTF-8 on the way.
class JsonInput {
  public:
    JsonInput();
    ~JsonInput();
    JsonInput(const JsonInput&) = delete;
    JsonInput& operator=(const JsonInput&) = delete;

    // The body's value, or nothing with why not: no JSON, or not UTF-8.
    std::optional<QJsonValue> Parse(std::string_view body, std::string& why);

  private:
    struct Parser;
    std::unique_ptr<Parser> parser_;
};
