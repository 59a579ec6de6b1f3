/*
 * Tests the byte channel from an editor to the viewer, and the request sent back to show a line.
 * Encode functions make each message's bytes. A BufferChannelReader takes bytes in pieces through
 * Add and returns whole messages through Next until no complete one is held. A fault stops the
 * reader for good, with its reason in Fault(). DecodeShowLine refuses bad bytes by returning false
 * and writing the reason into its second argument.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/editing/editor_channel.h"

namespace {

// Drains the reader: Next returns an empty optional once no whole message is held.
std::vector<BufferMessage> ReadAll(BufferChannelReader& reader) {
    std::vector<BufferMessage> messages;
    while (auto message = reader.Next()) {
        messages.push_back(std::move(*message));
    }
    return messages;
}

}  // namespace

// However the bytes are cut on their way, the window reads the same messages, a text holding
// line ends, NULs and the words of other messages included.
TEST(BufferChannel, ReadsTheSameMessagesHoweverTheBytesArrive) {
    // The length 29 keeps the NUL and what follows it. The text's lines read like saved and select
    // messages, and it ends in a byte that is not ASCII.
    const std::string text = std::string("LI 0 0 1 1\nsaved\nselect 3\n\0TE", 29) + "\xff";
    const std::string stream = EncodeBufferHello("/tmp/a b\n.obx") + EncodeBufferText(7, text) +
                               EncodeBufferSelect(12) + EncodeBufferSaved() +
                               EncodeBufferText(8, "");
    // The stream is fed one byte at a time, five at a time, and all at once.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{5}, stream.size()}) {
        BufferChannelReader reader;
        std::vector<BufferMessage> messages;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            reader.Add(std::string_view(stream).substr(at, piece));
            // Reading after every piece checks that a partial message yields nothing until its
            // last byte arrives.
            for (auto& message : ReadAll(reader)) {
                messages.push_back(std::move(message));
            }
        }
        ASSERT_EQ(messages.size(), 5U) << piece;
        EXPECT_EQ(messages[0].kind, BufferMessage::Kind::Hello);
        EXPECT_EQ(messages[0].file, "/tmp/a b\n.obx");
        EXPECT_EQ(messages[1].kind, BufferMessage::Kind::Text);
        EXPECT_EQ(messages[1].version, 7);
        EXPECT_EQ(messages[1].text, text);
        EXPECT_EQ(messages[2].kind, BufferMessage::Kind::Select);
        EXPECT_EQ(messages[2].line, 12);
        EXPECT_EQ(messages[3].kind, BufferMessage::Kind::Saved);
        EXPECT_EQ(messages[4].text, "");
        // Nothing is left over once the last message is read.
        EXPECT_EQ(reader.Held(), 0U);
        EXPECT_EQ(reader.Fault(), "");
    }
}

TEST(BufferChannel, AFaultEndsTheReadingWithItsReason) {
    // Each fault after the first two comes after a valid hello, so it is the later line that
    // fails.
    const std::string hello = EncodeBufferHello("/tmp/a.obx");
    const struct {
        std::string bytes;
        const char* why;
    } faults[] = {
        {EncodeBufferHello("a.obx"), "a channel that names no file by its whole path"},
        {"ombrix-buffer 1 2f0061\n", "a channel that names no file by its whole path"},
        {hello + "text 1 " + std::to_string(kMaxBufferBytes + 1) + "\n",
         "a text longer than the longest drawing"},
        {hello + "text 1\n", "a message in a form this viewer does not read"},
        {hello + "text -1 0\n", "a message in a form this viewer does not read"},
        {hello + "select 99999999999\n", "a message in a form this viewer does not read"},
        {hello + "close\n", "a message in a form this viewer does not read"},
        {hello + "sel\xe9\n", "a line with a byte that is no printable ASCII"},
        {hello + std::string(BufferChannelReader::kMaxLineBytes + 1, 'a'),
         "a line longer than 16 KiB"},
    };
    for (const auto& fault : faults) {
        BufferChannelReader reader;
        reader.Add(fault.bytes);
        ReadAll(reader);
        EXPECT_EQ(reader.Fault(), fault.why) << fault.bytes.substr(0, 40);
        // Once a fault is set, even a valid message yields nothing.
        reader.Add(EncodeBufferSaved());
        EXPECT_FALSE(reader.Next());
    }
}

TEST(ShowLineMessage, CarriesAnyNameAndRefusesWhatIsNoMessage) {
    // A newline, a space and a byte above 127 in the name all survive the round trip.
    const ShowLineRequest odd{"/tmp/a\nb \xff.mcr", 42, 7};
    std::string why;
    EXPECT_EQ(DecodeShowLine(EncodeShowLine(odd), why), odd) << why;
    const std::string good = EncodeShowLine({"/tmp/a.obx", 3, 1});
    const struct {
        std::string bytes;
        const char* why;
    } refused[] = {
        {good.substr(0, good.size() - 2), "a message cut short"},
        {EncodeShowLine({"a.obx", 3, 1}), "a message that names no file by its whole path"},
        {"ombrix-show 1\nfile 2f61\nline 1\nend\n",
         "a message in a form this editor's server does not read"},
        {"ombrix-show 1\nfile 2f61\nline 1\ncolumn -2\nend\n",
         "a message in a form this editor's server does not read"},
        {good + std::string(16 << 10, 'a') + "\nend\n", "a message longer than 16 KiB"},
    };
    for (const auto& c : refused) {
        why.clear();
        EXPECT_FALSE(DecodeShowLine(c.bytes, why)) << c.why;
        EXPECT_EQ(why, c.why);
    }
}
