#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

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
    // Hands every byte taken from the file to the observer, before the reader makes a piece of
    // it: the bytes a piece leaves out (carriage returns, what follows a NUL) included.
    void ObserveBytes(std::function<void(int)> observer) { observer_ = std::move(observer); }
    bool Cut() const { return cut_; }
    // The bytes taken from the file so far, carriage returns and line feeds included.
    std::size_t BytesRead() const { return bytes_read_; }
    // NUL bytes, and other control bytes no text holds, met so far.
    std::size_t NulBytes() const { return nul_bytes_; }
    std::size_t ControlBytes() const { return control_bytes_; }

  private:
    LineReader() = default;

    std::FILE* file_ = nullptr;
    std::string error_;
    bool ended_ = false;
    bool failed_ = false;
    bool cut_ = false;
    bool last_full_ = false;
    std::size_t limit_ = SIZE_MAX;
    std::function<void(int)> observer_;
    std::size_t bytes_read_ = 0;
    std::size_t nul_bytes_ = 0;
    std::size_t control_bytes_ = 0;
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
