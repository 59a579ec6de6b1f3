#pragma once

#include <string>
#include <string_view>

// Bytes from a drawing or a file name, made safe to print: nothing a file holds can drive the
// terminal, reorder what it shows, or break a line of JSON.

// For the terminal: valid UTF-8 stays; control bytes, C1 controls and bytes that are not valid
// UTF-8 become \xHH, and the characters that reorder text on the screen (the bidirectional
// controls, U+202E and its kin), the line and paragraph separators and the invisible ones (the
// zero-width space U+200B and its kin) become \u{HHHH}. Its own output comes back unchanged.
// The window shows names and messages by the same rule.
std::string Shown(std::string_view text);

// A JSON string: valid UTF-8 stays but for the bidirectional controls, the C1 controls and
// U+2028 and U+2029, written \uHHHH; every
// other byte that is no printable ASCII is written as \u00XX, the Latin-1 character of that byte,
// so that no input makes the line invalid.
std::string JsonString(std::string_view text);

// One line on standard error, "program: message", the message as Shown: every program writes
// its messages, warnings and progress through this, names and reasons from the system included.
void SayOnStandardError(std::string_view program, std::string_view message);
