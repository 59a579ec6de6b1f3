#pragma once

#include <string>
#include <string_view>

// Bytes from a drawing or a file name, made safe to print: nothing a file holds can drive the
// terminal or break a line of JSON.

// For the terminal: valid UTF-8 stays, control bytes, C1 controls and bytes that are not
// valid UTF-8 become \xHH.
std::string Shown(std::string_view text);

// A JSON string: valid UTF-8 stays, and every other byte that is no printable ASCII is written
// as \u00XX, the Latin-1 character of that byte, so that no input makes the line invalid.
std::string JsonString(std::string_view text);
