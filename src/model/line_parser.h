#pragma once

#include <array>
#include <string>
#include <string_view>

#include "model/command_table.h"
#include "model/primitive.h"

// The code of a command's letters; kCodeUnknown for any text that names no command.
CommandCode ClassifyCommand(std::string_view letters);

// The parts of a line as its command reads them, as views into the line: the token of each of
// its numbers in order, empty where the line holds no more; the words TY skips, of which the line
// may hold fewer than six; and what is left after them, which a text command draws trimmed.
struct LineFields {
    std::array<std::string_view, 8> numbers{};
    std::string_view after_numbers;
    std::array<std::string_view, 6> skipped_words{};
    int skipped = 0;
    std::string_view rest;
};
LineFields SplitFields(const Command& command, std::string_view line);
