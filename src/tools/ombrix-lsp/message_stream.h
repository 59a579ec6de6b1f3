#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

// The protocol's framing on a pair of file descriptors: each message is a header block
// ("Content-Length: N", a blank line) and N bytes of body.

// No message is longer: a drawing is read to 16 MiB, and its text in JSON may take four times
// its bytes. A longer one is passed over in pieces, never held.
inline constexpr std::size_t kMaxMessageBytes = std::size_t{64} << 20;

// A message's body, whole.
struct MessageBody {
    std::string bytes;
};
// A message that cannot be taken, already passed over where its length was known; the reader
// goes on with the next one.
struct RefusedMessage {
    std::string why;
};
// The input ended: at a message's start (Cut empty), or inside one (why).
struct InputEnd {
    std::string cut;
};
using Incoming = std::variant<MessageBody, RefusedMessage, InputEnd>;

class MessageReader {
  public:
    explicit MessageReader(int descriptor) : descriptor_(descriptor) {}
    Incoming Next();

  private:
    // Fills the buffer with more input; false at its end or on a read error.
    bool Fill();
    // One header line without its line end; false when the input ends first. A line longer
    // than a header ever is comes back cut, with too_long set.
    bool HeaderLine(std::string& line, bool& too_long);
    // Takes count bytes of body into body (or passes over them when body is null); false when
    // the input ends first.
    bool Body(std::size_t count, std::string* body);

    int descriptor_;
    std::string buffer_;
    std::size_t taken_ = 0;
    bool ended_ = false;
};

// Writes one message with its header; false when the output is gone.
bool WriteMessage(int descriptor, std::string_view body);
