#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

// What the messages on this user's sockets are made of: printable ASCII lines "word VALUE", bytes
// written as hexadecimal digits so that any name travels, and one answer line.

std::string HexBytes(std::string_view bytes);
// The bytes the digits stand for; nothing when they are not lower-case hexadecimal pairs.
std::optional<std::string> FromHexBytes(std::string_view digits);
// A decimal number of digits alone (no sign), within int32_t and int64_t.
std::optional<int32_t> DecimalNumber(std::string_view digits);
std::optional<int64_t> LongDecimalNumber(std::string_view digits);
// The whole lines of a message, without their line ends; bytes after the last line end are none.
std::vector<std::string_view> MessageLines(std::string_view bytes);
// The value of the line "word VALUE", or nothing when the line is another.
std::optional<std::string_view> FieldValue(std::string_view line, std::string_view word);

// The socket in folder that stands for the file (its real path) to one kind of listener
// ("window", "editor"): one name per file, so a sender reaches the one listener without asking
// any other.
QString SocketNameFor(const std::string& folder, std::string_view kind, const std::string& file);

// Connects to the socket, sends the message and waits at most wait_ms for one answer line,
// returned without its line end; nothing when no one listens there or no answer came.
std::optional<std::string> AskSocket(const QString& name, std::string_view message, int wait_ms);
