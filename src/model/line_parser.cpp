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
