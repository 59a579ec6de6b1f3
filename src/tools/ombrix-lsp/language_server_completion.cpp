#include <QJsonArray>
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "language_server.h"
#include "line_words.h"
#include "model/command_table.h"
#include "model/line_parser.h"
#include "model/text.h"
#include "protocol_values.h"

namespace {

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
