#include "json_input.h"

#include <simdjson.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

struct JsonInput::Parser {
    simdjson::dom::parser parser;
};

namespace {

QString Text(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The parser bounds the nesting (1024 levels), and with it this recursion.
QJsonValue Converted(simdjson::dom::element element) {
    using Type = simdjson::dom::element_type;
    switch (element.type()) {
        case Type::ARRAY: {
            QJsonArray array;
            for (const simdjson::dom::element item : element.get_array()) {
                array.append(Converted(item));
            }
            return array;
        }
        case Type::OBJECT: {
            QJsonObject object;
            for (const simdjson::dom::key_value_pair field : element.get_object()) {
                object.insert(Text(field.key), Converted(field.value));
            }
            return object;
        }
        case Type::STRING:
            return Text(element.get_string().value_unsafe());
        case Type::INT64:
            return static_cast<qint64>(element.get_int64().value_unsafe());
        case Type::UINT64:
            return static_cast<double>(element.get_uint64().value_unsafe());
        case Type::DOUBLE:
            return element.get_double().value_unsafe();
        case Type::BOOL:
            return element.get_bool().value_unsafe();
        case Type::NULL_VALUE:
            break;
    }
    return QJsonValue::Null;
}

}  // namespace

JsonInput::JsonInput() : parser_(std::make_unique<Parser>()) {}
JsonInput::~JsonInput() = default;

std::optional<QJsonValue> JsonInput::Parse(std::string_view body, std::string& why) {
    const simdjson::padded_string padded(body);
    simdjson::dom::element element;
    if (const simdjson::error_code error = parser_->parser.parse(padded).get(element); error) {
        why = simdjson::error_message(error);
        return std::nullopt;
    }
    return Converted(element);
}
