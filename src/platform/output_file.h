#pragma once

#include <streambuf>
#include <string>
#include <string_view>

#include "model/result.h"

// Writes the bytes to the file, all of them or, on failure, none that stay: a regular file (or
// one that does not exist yet) is written beside its place under a temporary name and renamed
// into place only when complete, keeping the old file's permissions and owner, so a failed write
// leaves the old file or nothing; a signal that ends the program removes the temporary file.
// A symbolic link is written through to the file it leads to; a file with other names (hard
// links) is written in place once its room on the disk is reserved, so every name shows it.
// Anything else named (a device, a pipe, /dev/stdout) is written where it is. The Failure says what
// went wrong.
Status WriteOutputFile(const std::string& path, std::string_view bytes);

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
