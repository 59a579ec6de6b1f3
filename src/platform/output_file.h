#pragma once

#include <streambuf>
#include <string>
#include <string_view>

#include "model/result.h"

// What a name that is no regular file may be written as. The tools write to a device or a pipe
// as a plain write would (`-o /dev/stdout`, a pipe another program reads), waiting for a reader
// if they must; the window must never wait, so it writes regular files only.
enum class OtherFiles { kWritten, kRefused };

struct WrittenFile {
    // The file's folder takes no new file, but the file itself may be written: it was written
    // over where it is, all at once from memory, as a plain write would.
    bool in_place_in_closed_folder = false;
};

// Writes the bytes to the file, all of them or, on failure, none that stay, deciding by what the
// file is, never by how its name reads: a regular file (or one that does not exist yet) is
// written beside its place under a temporary name and renamed into place only when complete,
// keeping the old file's permissions and owner, so a failed write leaves the old file or nothing;
// a signal that ends the program removes the temporary file. A symbolic link is written through
// to the file it leads to; a link that leads round in a loop is an error. A file with other names
// (hard links), one in a folder that takes no new file, and one reached through an open file's
// name (/dev/stdout into a file) are written in place once their room on the disk is reserved.
// A device or a pipe is written where it is, or refused, as others says; a socket or a folder
// is refused. The Failure says what went wrong.
Result<WrittenFile> WriteOutputFile(const std::string& path, std::string_view bytes,
                                    OtherFiles others);

// The same file under another name, or one that does not exist yet under the same path: what an
// output may never name when it is an input.
bool SameFile(const std::string& a, const std::string& b);

// Writes the bytes to standard output, to the end.
Status WriteStandardOutput(std::string_view bytes);

// Standard output as a stream buffer that remembers why a write failed, which an iostream
// forgets.
class StandardOutputBuffer : public std::streambuf {
  public:
    StandardOutputBuffer() { setp(buffer_, buffer_ + sizeof buffer_); }
    // Everything written so far has reached standard output, or the Failure says why not.
    Status Finish();

  protected:
    int_type overflow(int_type c) override;
    int sync() override;

  private:
    bool Drain();

    char buffer_[1 << 16];
    int error_ = 0;
};
