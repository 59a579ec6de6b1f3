#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <QString>

#include "model/drawing.h"

// The two ways between a language server session (an editor's buffers) and the windows of the
// same user, both through the folder of this user's sockets (ForwardFolder).
//
// The buffer channel: a session that has a drawing open connects to the socket of the window
// that shows that file (ForwardSocketName) and keeps the connection while the buffer is open.
// Its first line names the file; then come, in any number and order:
//   text VERSION LENGTH\n and LENGTH bytes   the buffer's whole text, saved or not
//   saved\n                                  the buffer is what the file holds: draw the file
//   select LINE\n                            the editor's cursor rests on this line
// The window answers the first line with "taken\n" or "refused WHY\n" (then closes), and later
// says nothing. When the connection closes, whatever the reason, the window draws the file again.
//
// The editor's way back: a session whose editor can be asked to show a document listens, for
// each file it has open, under EditorSocketName; a window that wants a line of that file shown
// sends one ShowLineRequest there and is answered "taken\n" (the editor shows it) or
// "refused WHY\n" (then the window starts an editor of its own).

// The first line of a buffer channel, and the file it names.
std::string EncodeBufferHello(const std::string& file);
std::string EncodeBufferText(int64_t version, std::string_view text);
std::string EncodeBufferSaved();
std::string EncodeBufferSelect(int32_t line);

// No buffer is longer than the longest drawing the reader reads; a longer one is cut there,
// where the reader stops anyway.
inline constexpr std::size_t kMaxBufferBytes = kMaxDrawingBytes;

struct BufferMessage {
    enum class Kind { Hello, Text, Saved, Select };
    Kind kind = Kind::Hello;
    std::string file;     // Hello: the file's whole path, as bytes
    int64_t version = 0;  // Text
    std::string text;     // Text
    int32_t line = 0;     // Select
};

// Whether the bytes that came first on a window's socket open a buffer channel rather than a
// forward request; false while too few have come to tell.
bool OpensBufferChannel(std::string_view first_bytes);

// Reads a buffer channel's bytes as they come, message by message. A fault (a form it does not
// read, a text over kMaxBufferBytes, a line that runs past kMaxLineBytes) ends the reading: from
// then on Next gives nothing and Fault says why.
class BufferChannelReader {
  public:
    static constexpr std::size_t kMaxLineBytes = 16 << 10;

    void Add(std::string_view bytes);
    // The next whole message, or nothing until more bytes come (or after a fault).
    std::optional<BufferMessage> Next();
    const std::string& Fault() const { return fault_; }
    // How many bytes it holds unread: a text coming in is held whole until its last byte.
    std::size_t Held() const { return bytes_.size() - at_; }

  private:
    std::optional<BufferMessage> Failed(std::string why);

    std::string bytes_;
    std::size_t at_ = 0;
    bool hello_read_ = false;
    std::string fault_;
};

// A request to show a line of a file in the editor that has it open; line and column from 1,
// column 0 for none.
struct ShowLineRequest {
    std::string file;  // whole path, as bytes
    int32_t line = 0;
    int32_t column = 0;
    bool operator==(const ShowLineRequest&) const = default;
};

std::string EncodeShowLine(const ShowLineRequest& request);
// Whether the bytes hold the request's last line.
bool ShowLineComplete(std::string_view bytes);
std::optional<ShowLineRequest> DecodeShowLine(std::string_view bytes, std::string& why);

// The socket a session with this file (its real path) open listens on for ShowLineRequests.
QString EditorSocketName(const std::string& folder, const std::string& file);

// What became of a request to show a line in the running editor.
enum class ShowOutcome { Shown, NoEditor, Refused };
// Sends the request to the session that has its file open and waits at most wait_ms for the
// answer; why_refused says the session's answer. NoEditor: no session has the file open (or
// none answered in time).
ShowOutcome ShowInRunningEditor(const ShowLineRequest& request, std::string& why_refused,
                                int wait_ms = 3000);
