#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/command_table.h"
#include "model/drawing.h"
#include "model/line_reader.h"
#include "model/primitive.h"
#include "model/reading_notice.h"
#include "model/result.h"
#include "render/primitive_renderer.h"

// The macro library a program uses: the file the user named (chosen, when not empty), or else
// standard.mcr beside the program's executable.
inline constexpr const char* kLibraryFileName = "standard.mcr";
std::string MacroLibraryPath(const std::string& chosen, const std::string& executable);

// Bounds on what one reading of the library and one redraw take from it, so that no library can
// make a load or a redraw slow or the process large. Past them the rest is left out and the user
// is told; what lies within is drawn as ever.
inline constexpr std::size_t kMaxLibraryBytes = std::size_t{16} << 20;
inline constexpr std::size_t kMaxLibraryLines = 250'000;
inline constexpr std::size_t kMaxExpandedFigures = 250'000;

// The macro library as read at one moment: each line parsed once into the shape it draws, and
// where each macro's body lies among them.
class MacroLibrary {
  public:
    // Only a regular file is read as the library.
    static Result<MacroLibrary> Read(const std::string& path);
    // Reads the library from an open reader; the caller asks the reader whether it failed.
    static MacroLibrary ReadFrom(LineReader& reader);
    // Reads these bytes as the library's.
    static MacroLibrary FromBytes(std::string_view bytes);

    // The shapes of the body lines of the first block with this number, in library coordinates.
    std::span<const Shape> Body(int32_t number) const;
    // The 1-based file line of each of those body lines, in the same order.
    std::span<const int32_t> BodyFileLines(int32_t number) const;
    bool Has(int32_t number) const { return bodies_.contains(number); }
    // The number of every block drawn, the smallest first.
    std::vector<int32_t> Numbers() const;
    // The 1-based file line of the block's header; 0 when there is no block of this number.
    int32_t HeaderLine(int32_t number) const {
        const auto found = bodies_.find(number);
        return found == bodies_.end() ? 0 : found->second.header_line;
    }
    // The header of the block drawn for this number as written, "[1] Resistor"; empty when
    // there is none.
    std::string_view HeaderText(int32_t number) const {
        const auto found = headers_.find(number);
        return found == headers_.end() ? std::string_view() : std::string_view(found->second);
    }
    // Where the body of the first block of this number lies among the lines read, counted
    // from 0 in reading order: [begin, end), its header the line before; empty when there is
    // no block of this number.
    struct LineRange {
        std::size_t begin = 0;
        std::size_t end = 0;
    };
    LineRange BodyLines(int32_t number) const {
        const auto found = bodies_.find(number);
        return found == bodies_.end() ? LineRange{}
                                      : LineRange{found->second.begin, found->second.end};
    }
    // What a limit left out of this reading, in words for the user; empty when nothing was.
    const std::string& Cut() const { return cut_; }
    // What the reading's rules did to the library's bytes, headers and the lines of each body
    // that is drawn, where each applied; a limit that cut the reading too.
    const ReadingNotices& Notices() const { return notices_; }

    MacroLibrary(MacroLibrary&&) = default;
    MacroLibrary& operator=(MacroLibrary&&) = default;
    MacroLibrary(const MacroLibrary&) = delete;
    MacroLibrary& operator=(const MacroLibrary&) = delete;

  private:
    MacroLibrary() = default;

    struct Range {
        std::size_t begin;
        std::size_t end;
        int32_t header_line;
    };
    std::vector<Shape> shapes_;        // one per line; texts point into texts_
    std::vector<int32_t> file_lines_;  // of each of those lines
    std::vector<std::unique_ptr<char[]>> texts_;
    std::unordered_map<int32_t, Range> bodies_;
    std::unordered_map<int32_t, std::string> headers_;  // of the blocks drawn
    std::string cut_;
    ReadingNotices notices_;
};

// One macro library file, read as it is on disk at the moment it is asked for. A reading is kept
// and used again while the file stays the same one, unchanged: same device, inode, size and
// modification time. A window owns one, so an edit of the library shows at its next redraw.
class MacroLibrarySource {
  public:
    explicit MacroLibrarySource(std::string path) : path_(std::move(path)) {}

    const std::string& Path() const { return path_; }
    // The library now, or nothing when it cannot be read; then Failure() says why.
    std::shared_ptr<const MacroLibrary> Reading();
    // Why the last reading asked for failed; empty when it did not.
    const std::string& Failure() const { return failure_; }
    // Whether a reading has been asked for.
    bool WasRead() const { return read_; }
    // The reading a redraw of this drawing needs: the file is not looked at when no placement
    // needs it.
    std::shared_ptr<const MacroLibrary> ReadingFor(const Drawing& drawing);

  private:
    struct FileIdentity {
        uint64_t device = 0;
        uint64_t inode = 0;
        int64_t size = 0;
        int64_t modified_seconds = 0;
        int64_t modified_nanoseconds = 0;
        friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
    };
    static bool IdentityOf(const std::string& path, FileIdentity& identity);
    static bool ChangedBefore(const FileIdentity& identity,
                              std::chrono::system_clock::time_point moment);

    std::string path_;
    std::string failure_;
    bool read_ = false;
    FileIdentity kept_identity_;
    std::shared_ptr<const MacroLibrary> kept_;
};

// Counts the figures one redraw expands from the library, up to kMaxExpandedFigures.
class ExpansionBudget {
  public:
    // Counts one more figure; false once the redraw has its fill.
    bool TakeFigure() {
        if (expanded_ == kMaxExpandedFigures) {
            return false;
        }
        ++expanded_;
        return true;
    }

  private:
    std::size_t expanded_ = 0;
};
