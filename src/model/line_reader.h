#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/reading_notice.h"

// Reads a text file line by line in pieces of at most 1023 characters, as drawing files and the
// macro library are read: carriage returns are dropped, a byte 0x1A ends the input, and a piece
// keeps its line feed. A piece ends at its first NUL byte, like the C string it once was.
class LineReader {
  public:
    static constexpr std::size_t kMaxPiece = 1023;

    // Which files may be read. A folder, a device or a socket never is: reading one never ends
    // or means nothing. A pipe may be, where the caller expects one (a drawing piped to the
    // export tool); opening never waits for a writer.
    enum class Accept { RegularFiles, RegularFilesAndPipes };

    // Opens the file for reading; check IsOpen() and, on failure, Error().
    explicit LineReader(const std::string& path, Accept accept = Accept::RegularFiles);
    // Reads these bytes as if they were a file's.
    static LineReader FromBytes(std::string_view bytes);
    ~LineReader();
    LineReader(LineReader&& other) noexcept;
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;
    LineReader& operator=(LineReader&&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    const std::string& Error() const { return error_; }

    // The next piece, or false when no further line can be read: at the end of the input, or
    // when reading failed (then Failed() is true and Error() says why).
    bool ReadLine(std::string& piece);
    bool Failed() const { return failed_; }
    // The last piece took its whole 1023 characters without a line feed: the file's line goes on
    // in the next piece, which the viewer reads as a line of its own. A NUL byte shortens what a
    // piece holds, never where the next one starts.
    bool LastPieceFull() const { return last_full_; }
    // Reading ends after this many bytes, carriage returns included, as at the end of the input;
    // Cut() then says so.
    void LimitBytes(std::size_t limit) { limit_ = limit; }
    bool Cut() const { return cut_; }
    // The bytes taken from the file so far, carriage returns and line feeds included.
    std::size_t BytesRead() const { return bytes_read_; }
    // Reports to notices what the reader does to bytes a piece no longer shows: a carriage
    // return without a line feed dropped, the byte 0x1A that ends the input, a NUL that ends a
    // piece's content, a control byte no text holds. The first kMaxListedBytes are listed, the
    // others counted.
    static constexpr int kMaxListedBytes = 20;
    void ReportTo(ReadingNotices* notices) { notices_ = notices; }
    // Takes back what the last piece reported: a reading that read it only to learn it must
    // stop does not read it.
    void TakeBackLastPiece();
    // The file line and byte column, as an editor counts them, of the next byte to be read.
    int32_t Line() const { return line_; }
    int32_t Column() const { return column_; }

  private:
    LineReader() = default;
    void NoteByte(int c);
    void ReportByte(NoticeKind kind, int c);

    std::unique_ptr<std::string> bytes_;  // what FromBytes reads
    std::FILE* file_ = nullptr;
    std::string error_;
    bool ended_ = false;
    bool failed_ = false;
    bool cut_ = false;
    bool last_full_ = false;
    std::size_t limit_ = SIZE_MAX;
    std::size_t bytes_read_ = 0;
    ReadingNotices* notices_ = nullptr;
    int listed_bytes_ = 0;
    struct Reported {
        NoticeKind kind;
        bool listed;
    };
    std::vector<Reported> reported_in_piece_;
    int32_t line_ = 1;
    int32_t column_ = 1;
    bool after_carriage_return_ = false;
};

// Where a piece stands in its file, as an editor counts: 1-based line and byte column. A full
// piece goes on in the next one, which the viewer reads as a line of its own.
struct PiecePlace {
    int32_t line = 1;
    int32_t column = 1;

    // The piece is the second of a line longer than a piece: the viewer reads on from here as
    // from a new line.
    bool BeginsSecondPiece() const {
        return column == static_cast<int32_t>(LineReader::kMaxPiece) + 1;
    }
    // Steps past the piece the reader gave last.
    void StepPast(const LineReader& reader) {
        if (reader.LastPieceFull()) {
            column += static_cast<int32_t>(LineReader::kMaxPiece);
        } else {
            ++line;
            column = 1;
        }
    }
};
