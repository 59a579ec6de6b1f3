#include "model/line_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

const char* RefusalFor(mode_t mode, LineReader::Accept accept) {
    if (S_ISREG(mode)) {
        return nullptr;
    }
    if (S_ISFIFO(mode) && accept == LineReader::Accept::RegularFilesAndPipes) {
        return nullptr;
    }
    if (S_ISDIR(mode)) {
        return "it is a folder, not a file";
    }
    if (S_ISFIFO(mode)) {
        return "it is a pipe, not a file";
    }
    return "it is a device, not a file";
}

std::string ByteMessage(NoticeKind kind, int c) {
    switch (kind) {
        case NoticeKind::LoneCarriageReturn:
            return "a carriage return without a line feed: the viewer drops it, so what stands "
                   "before and after it is read as one line";
        case NoticeKind::EndByte:
            return "the byte 0x1A ends the file for the viewer: nothing after it is read";
        case NoticeKind::NulByte:
            return "a NUL byte: the viewer reads nothing more of this line, or of its piece of "
                   "1023 characters in a longer line";
        default:
            break;
    }
    char code[16];
    std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(c));
    // Bytes up to 0x20 are blanks to the reading; DEL is not.
    return std::string("the control character ") + code + " is not text: " +
           (c == 0x7F ? "unlike a blank it stays at a line's ends, "
                      : "at a line's ends it is trimmed as a blank, ") +
           "inside a number it ends the number, in a text it is drawn as the font draws it";
}

}  // namespace

LineReader::LineReader(const std::string& path, Accept accept) {
    // A pipe that may be read is opened as any reader of a pipe opens it, waiting for its
    // writer. Anything else is opened without blocking, so that a pipe that may not be read
    // cannot hold the open; what it is is checked once it is open.
    struct stat status {};
    const bool wait_for_writer = accept == Accept::RegularFilesAndPipes &&
                                 ::stat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
    const int fd =
        ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | (wait_for_writer ? 0 : O_NONBLOCK));
    if (fd < 0) {
        error_ = std::strerror(errno);
        return;
    }
    if (::fstat(fd, &status) != 0) {
        error_ = std::strerror(errno);
        ::close(fd);
        return;
    }
    if (const char* refusal = RefusalFor(status.st_mode, accept)) {
        error_ = refusal;
        ::close(fd);
        return;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0 && (flags & O_NONBLOCK) != 0) {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    file_ = ::fdopen(fd, "rb");
    if (file_ == nullptr) {
        error_ = std::strerror(errno);
        ::close(fd);
    }
}

LineReader LineReader::FromBytes(std::string_view bytes) {
    LineReader reader;
    // fmemopen reads the buffer it is given, so the reader keeps its own copy where a move does
    // not shift it; an empty buffer cannot be opened.
    reader.bytes_ = std::make_unique<std::string>(bytes);
    reader.file_ = bytes.empty() ? ::fopen("/dev/null", "rb")
                                 : ::fmemopen(reader.bytes_->data(), reader.bytes_->size(), "rb");
    if (reader.file_ == nullptr) {
        reader.error_ = std::strerror(errno);
    }
    return reader;
}

LineReader::LineReader(LineReader&& other) noexcept
    : bytes_(std::move(other.bytes_)),
      file_(std::exchange(other.file_, nullptr)),
      error_(std::move(other.error_)),
      ended_(other.ended_),
      failed_(other.failed_),
      cut_(other.cut_),
      last_full_(other.last_full_),
      limit_(other.limit_),
      bytes_read_(other.bytes_read_),
      notices_(other.notices_),
      listed_bytes_(other.listed_bytes_),
      reported_in_piece_(std::move(other.reported_in_piece_)),
      line_(other.line_),
      column_(other.column_),
      after_carriage_return_(other.after_carriage_return_) {}

LineReader::~LineReader() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

bool LineReader::ReadLine(std::string& piece) {
    piece.clear();
    last_full_ = false;
    if (file_ == nullptr || ended_) {
        return false;
    }
    reported_in_piece_.clear();
    std::size_t taken = 0;
    bool cut_at_nul = false;
    bool line_fed = false;
    while (taken < kMaxPiece) {
        if (bytes_read_ == limit_) {
            ended_ = true;
            cut_ = true;
            break;
        }
        // One reader owns its stream: no other thread takes the lock getc takes per byte.
        const int c = ::getc_unlocked(file_);
        if (c == EOF) {
            ended_ = true;
            // A failed read is no end of the file: what was read so far is not the whole.
            if (std::ferror(file_) != 0) {
                failed_ = true;
                error_ = std::strerror(errno);
                return false;
            }
            break;
        }
        ++bytes_read_;
        NoteByte(c);
        if (c == 0x1A) {
            ended_ = true;
            break;
        }
        if (c == '\r') {
            continue;
        }
        ++taken;
        cut_at_nul = cut_at_nul || c == '\0';
        if (!cut_at_nul) {
            piece.push_back(static_cast<char>(c));
        }
        if (c == '\n') {
            line_fed = true;
            break;
        }
    }
    last_full_ = taken == kMaxPiece && !line_fed;
    return taken > 0;
}

void LineReader::NoteByte(int c) {
    if (after_carriage_return_ && c != '\n') {
        ReportByte(NoticeKind::LoneCarriageReturn, c);
    }
    after_carriage_return_ = c == '\r';
    if (c == '\n') {
        ++line_;
        column_ = 1;
        return;
    }
    if (c == 0x1A) {
        ReportByte(NoticeKind::EndByte, c);
    } else if (c == '\0') {
        ReportByte(NoticeKind::NulByte, c);
    } else if (c == '\f' || c == '\v' || c == 0x7F) {
        ReportByte(NoticeKind::TextControlByte, c);
    } else if (c < 0x20 && c != '\t' && c != '\r') {
        ReportByte(NoticeKind::ControlByte, c);
    }
    column_ += c == '\r' ? 0 : 1;
}

void LineReader::ReportByte(NoticeKind kind, int c) {
    if (notices_ == nullptr) {
        return;
    }
    bool listed = false;
    if (listed_bytes_ < kMaxListedBytes) {
        ++listed_bytes_;
        listed = notices_->Add(kind, line_, column_, c, [&] { return ByteMessage(kind, c); });
    } else {
        notices_->CountOnly(kind);
    }
    reported_in_piece_.push_back({kind, listed});
}

void LineReader::TakeBackLastPiece() {
    for (const Reported& reported : reported_in_piece_) {
        notices_->TakeBackLast(reported.kind, reported.listed);
    }
    reported_in_piece_.clear();
}
