#include "macro/macro_library.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "macro/library_line_reading.h"
#include "macro/macro_placement.h"
#include "model/command_table.h"
#include "model/field_reading.h"
#include "model/line_parser.h"
#include "model/line_reader.h"
#include "model/line_start.h"
#include "model/text.h"

namespace {

bool EndsBody(std::string_view line) {
    return !line.empty() && (line.front() == '[' || line.front() == '{');
}

}  // namespace

std::string MacroLibraryPath(const std::string& chosen, const std::string& executable) {
    if (!chosen.empty()) {
        return chosen;
    }
    const std::size_t slash = executable.rfind('/');
    const std::string directory =
        slash == std::string::npos ? std::string() : executable.substr(0, slash + 1);
    return directory + kLibraryFileName;
}

Result<MacroLibrary> MacroLibrary::Read(const std::string& path) {
    LineReader reader(path);
    if (!reader.IsOpen()) {
        return Failure{reader.Error()};
    }
    MacroLibrary library = ReadFrom(reader);
    if (reader.Failed()) {
        return Failure{reader.Error()};
    }
    return library;
}

MacroLibrary MacroLibrary::FromBytes(std::string_view bytes) {
    LineReader reader = LineReader::FromBytes(bytes);
    return ReadFrom(reader);
}

MacroLibrary MacroLibrary::ReadFrom(LineReader& reader) {
    MacroLibrary library;
    ReadingNotices& notices = library.notices_;
    reader.ReportTo(&notices);
    // One pass, keeping per line only the shape it draws and what it means to the blocks: a
    // library of many lines stays small.
    struct LineRole {
        bool header;
        bool ends_body;
        int32_t number;
        int32_t line;
        int32_t column;  // of a header's '['
    };
    std::vector<LineRole> roles;
    // The first header of each number, whose block is drawn, and whether the line read lies in
    // the body of such a block: its lines are the ones the reading judges.
    std::unordered_map<int32_t, int32_t> first_headers;
    bool in_drawn_body = false;
    std::string piece;
    PiecePlace place;
    reader.LimitBytes(kMaxLibraryBytes + 1);
    while (reader.ReadLine(piece)) {
        if (roles.size() == kMaxLibraryLines || reader.BytesRead() > kMaxLibraryBytes) {
            // The piece was read only to find a limit passed: none of it is the viewer's.
            reader.TakeBackLastPiece();
            library.cut_ = "the macro library is longer than " + std::to_string(kMaxLibraryLines) +
                           " lines or " + std::to_string(kMaxLibraryBytes >> 20) +
                           " MiB; only its first " + std::to_string(roles.size()) +
                           " lines are used";
            break;
        }
        const LineStart start = StartLine(piece, place, notices);
        const PlacedPiece& placed = start.placed;
        const std::string_view stripped = start.text;
        const bool header = !stripped.empty() && stripped.front() == '[';
        const bool ends_body = EndsBody(piece);
        in_drawn_body = in_drawn_body && !ends_body;
        const Command& command = CommandOf(std::string_view(piece).substr(0, 2));
        const LineRole& role = roles.emplace_back(
            LineRole{header, ends_body, header ? ReadNumber(stripped.substr(1, 3)) : 0, place.line,
                     placed.ColumnOf(stripped)});

        // Only the body of a block that is drawn is read: no other line reaches a picture.
        Primitive fields{};
        const bool drawn = in_drawn_body;
        if (drawn) {
            ReadBodyLineReporting(command, start, fields, notices);
        }
        if (header) {
            ReportHeader(placed, stripped, role.number, notices);
            const auto inserted = first_headers.try_emplace(role.number, place.line);
            if (inserted.second) {
                in_drawn_body = true;
                library.headers_.emplace(role.number, stripped);
            } else {
                const int32_t first_line = inserted.first->second;
                notices.Add(NoticeKind::DuplicateMacro, place.line, role.column, role.number, [&] {
                    return "macro " + std::to_string(role.number) +
                           " is defined again: the first, on line " + std::to_string(first_line) +
                           ", is the one drawn";
                });
            }
        }
        place.StepPast(reader);

        Shape shape{drawn ? command.figure : Figure::Nothing,
                    fields.x1,
                    fields.y1,
                    fields.x2,
                    fields.y2,
                    fields.x3,
                    fields.y3,
                    fields.x4,
                    fields.y4,
                    {}};
        if (const std::size_t length = strnlen(fields.text, sizeof fields.text); length > 0) {
            auto& text = library.texts_.emplace_back(std::make_unique<char[]>(length));
            std::memcpy(text.get(), fields.text, length);
            shape.text = std::string_view(text.get(), length);
        }
        library.shapes_.push_back(shape);
        library.file_lines_.push_back(role.line);
    }
    // A run of carriage returns past the limit ends the reading without a piece.
    if (reader.Cut() && library.cut_.empty()) {
        library.cut_ = "the macro library is longer than " +
                       std::to_string(kMaxLibraryBytes >> 20) + " MiB; only its first " +
                       std::to_string(roles.size()) + " lines are used";
    }
    reader.ReportTo(nullptr);
    if (!library.cut_.empty()) {
        notices.Add(NoticeKind::FileCut, place.line, place.column, 0, [&] { return library.cut_; });
    }
    library.shapes_.shrink_to_fit();
    library.file_lines_.shrink_to_fit();
    // Every line is a possible header, even one inside another macro's body, exactly as a
    // search from the top of the file would meet it; the first header of a number wins.
    const std::size_t count = roles.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!roles[i].header || library.bodies_.contains(roles[i].number)) {
            continue;
        }
        std::size_t end = i + 1;
        while (end < count && !roles[end].ends_body) {
            ++end;
        }
        library.bodies_.emplace(roles[i].number, Range{i + 1, end, roles[i].line});
        // A placement in a body draws its empty text.
        const auto body = std::span<const Shape>(library.shapes_).subspan(i + 1, end - i - 1);
        if (std::ranges::none_of(body,
                                 [](const Shape& s) { return s.figure != Figure::Nothing; })) {
            notices.Add(NoticeKind::EmptyBody, roles[i].line, roles[i].column, roles[i].number,
                        [&] {
                            return "macro " + std::to_string(roles[i].number) +
                                   " draws nothing: its placements show nothing";
                        });
        }
    }
    return library;
}

std::span<const Shape> MacroLibrary::Body(int32_t number) const {
    const auto found = bodies_.find(number);
    if (found == bodies_.end()) {
        return {};
    }
    return std::span<const Shape>(shapes_).subspan(found->second.begin,
                                                   found->second.end - found->second.begin);
}

std::span<const int32_t> MacroLibrary::BodyFileLines(int32_t number) const {
    const auto found = bodies_.find(number);
    if (found == bodies_.end()) {
        return {};
    }
    return std::span<const int32_t>(file_lines_)
        .subspan(found->second.begin, found->second.end - found->second.begin);
}

bool MacroLibrarySource::IdentityOf(const std::string& path, FileIdentity& identity) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return false;
    }
    identity = {status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec,
                status.st_mtim.tv_nsec};
    return true;
}

// File times advance in clock ticks, so an edit within the tick of a reading may keep the time
// the reading saw. A reading of a file changed this recently is never used again.
bool MacroLibrarySource::ChangedBefore(const FileIdentity& identity,
                                       std::chrono::system_clock::time_point moment) {
    constexpr auto kTick = std::chrono::milliseconds(100);
    const auto modified = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(identity.modified_seconds) +
            std::chrono::nanoseconds(identity.modified_nanoseconds)));
    return modified + kTick < moment;
}

std::shared_ptr<const MacroLibrary> MacroLibrarySource::Reading() {
    read_ = true;
    failure_.clear();
    FileIdentity now;
    const bool identified = IdentityOf(path_, now);
    if (identified && kept_ && kept_identity_ == now) {
        return kept_;
    }
    kept_.reset();
    const auto started = std::chrono::system_clock::now();
    // A file that cannot even be looked at is still opened, for the reason the open gives.
    Result<MacroLibrary> read = MacroLibrary::Read(path_);
    if (!read) {
        failure_ = read.Reason();
        return nullptr;
    }
    auto library = std::make_shared<const MacroLibrary>(std::move(read).Value());
    FileIdentity after;
    if (identified && IdentityOf(path_, after) && after == now && ChangedBefore(now, started)) {
        kept_identity_ = now;
        kept_ = library;
    }
    return library;
}

std::shared_ptr<const MacroLibrary> MacroLibrarySource::ReadingFor(const Drawing& drawing) {
    return drawing.MacroCalls.empty() ? nullptr : Reading();
}

std::vector<int32_t> MacroLibrary::Numbers() const {
    std::vector<int32_t> numbers;
    numbers.reserve(bodies_.size());
    for (const auto& [number, range] : bodies_) {
        numbers.push_back(number);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}
