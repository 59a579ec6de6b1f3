#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <QString>

// An editor's "show this line in the viewer": a second `ombrix FILE:LINE` hands the line to the
// window of the same user that already shows FILE, over a local socket, instead of opening a
// window of its own.
struct ForwardRequest {
    std::string file;  // absolute, as bytes
    int32_t line = 0;  // 0: none; a column names no figure of its own, so none travels
    std::string find;  // --find TEXT, as UTF-8; empty: none
    bool operator==(const ForwardRequest&) const = default;
};

// No message is longer: a path of the longest a system allows, a find text of a line's length,
// both written as hexadecimal digits, and the words around them.
inline constexpr std::size_t kMaxForwardMessageBytes = std::size_t{16} << 10;

// The message as the socket carries it: printable ASCII lines, the bytes of the file and of the
// text as hexadecimal digits, so that any name travels and no byte of it is taken for a line end.
std::string EncodeForwardRequest(const ForwardRequest& request);
// Whether the bytes hold the message's last line: the sender has said all it has to say.
bool ForwardMessageComplete(std::string_view bytes);
// The request a whole message holds, or nothing with why not in words.
std::optional<ForwardRequest> DecodeForwardRequest(std::string_view bytes, std::string& why);

// The folder of this user's sockets, made when missing: $XDG_RUNTIME_DIR/ombrix when the runtime
// folder is the user's own and closed to others, else /tmp/ombrix-UID. Empty, with why, when the
// folder is not the user's alone: then no window listens and every start opens a window.
std::string ForwardFolder(std::string& why);
// The same for a runtime folder (or none) and a fallback named here; why, when empty, says what
// to do about it.
std::string ForwardFolderOf(const char* runtime, const std::string& fallback, std::string& why);
// The socket a window showing this file listens on: one name per file shown, from the file's
// real path, so a sender reaches the one window that shows it without asking any other.
QString ForwardSocketName(const std::string& folder, const std::string& file);
// The file's real path, links and "." and ".." resolved; empty when it does not exist.
std::string RealPath(const std::string& file);

// What became of a request sent to an open window.
enum class ForwardOutcome { Taken, NoWindow, Refused };
// Sends the request to the window that shows its file; why_refused says the window's answer.
ForwardOutcome SendToOpenWindow(const ForwardRequest& request, std::string& why_refused);
