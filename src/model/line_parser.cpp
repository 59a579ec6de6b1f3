#include "model/line_parser.h"

#include <algorithm>
#include <cstring>

#include "model/text.h"

namespace {

// The line after its two command letters, trimmed: a view into the line, even when it holds
// nothing more.
std::string_view AfterCommand(std::string_view line) {
    return TrimView(line.substr(std::min<std::size_t>(2, line.size())));
}

template <std::size_t N>
void CopyBounded(char (&field)[N], std::string_view text) {
    const std::size_t length = std::min(text.size(), N - 1);
    if (length > 0) {  // an empty view may have no data at all
        std::memcpy(field, text.data(), length);
    }
    field[length] = '\0';
}

}  // namespace

CommandCode ClassifyCommand(std::string_view letters) {
    return CommandOf(letters).code;
}

LineFields SplitFields(const Command& command, std::string_view line) {
    static_assert(std::ranges::all_of(kCommands, [](const Command& c) {
        return c.numbers <= static_cast<int>(LineFields{}.numbers.size());
    }));
    LineFields fields;
    fields.rest = AfterCommand(line);
    for (int i = 0; i < command.numbers; ++i) {
        fields.numbers[static_cast<std::size_t>(i)] = PopTokenView(fields.rest);
    }
    fields.after_numbers = fields.rest;
    if (command.fields == FieldLayout::SixThenText) {
        // A token is empty only where the line has ended: the words it holds come first.
        for (std::string_view& word : fields.skipped_words) {
            word = PopTokenView(fields.rest);
            fields.skipped += word.empty() ? 0 : 1;
        }
    }
    return fields;
}

std::string_view ReadFields(Primitive& record, const Command& command, std::string_view line) {
    if (command.fields == FieldLayout::None || command.fields == FieldLayout::Placement) {
        return line;
    }
    int32_t* const coordinates[8] = {&record.x1, &record.y1, &record.x2, &record.y2,
                                     &record.x3, &record.y3, &record.x4, &record.y4};
    const LineFields fields = SplitFields(command, line);
    for (int i = 0; i < command.numbers; ++i) {
        *coordinates[i] = ReadNumber(fields.numbers[static_cast<std::size_t>(i)]);
    }
    if (command.fields == FieldLayout::Text || command.fields == FieldLayout::SixThenText) {
        // Longer texts keep their first 255 characters.
        CopyBounded(record.text, TrimView(fields.rest));
    }
    return fields.rest;
}

Primitive& ParsePrimitiveLine(Primitive& destination, CommandCode code, std::string& line) {
    Primitive record{};
    CopyBounded(record.code, std::string_view(line).substr(0, 2));
    const Command& command = CommandOfCode(code);
    const std::string_view rest = ReadFields(record, command, line);
    const FieldLayout layout = command.fields;
    if (layout != FieldLayout::None && layout != FieldLayout::Placement) {
        line = std::string(rest);
    }
    destination = record;
    return destination;
}

MacroCall& ParseMacroCallLine(MacroCall& destination, CommandCode code, std::string& line) {
    MacroCall call{};
    const Command& command = CommandOfCode(code);
    if (command.fields == FieldLayout::Placement) {
        const LineFields fields = SplitFields(command, line);
        call.x = ReadNumber(fields.numbers[0]);
        call.y = ReadNumber(fields.numbers[1]);
        call.orientation = ReadNumber(fields.numbers[2]);
        call.mirror = ReadNumber(fields.numbers[3]);
        call.number = ReadNumber(fields.numbers[4]);
        line = std::string(fields.rest);
    }
    destination = call;
    return destination;
}
