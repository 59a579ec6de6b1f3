#include "macro/placement_notices.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>

#include "macro/macro_placement.h"
#include "model/command_table.h"
#include "model/field_reading.h"

namespace {

// Where a placement puts its body: a coordinate that wraps around 32 bits on the way, or that
// the start-up view cannot map, is said at the placement's line, once.
void ReportPlacedBody(int32_t line, int32_t column, const MacroCall& call,
                      const MacroLibrary& library, std::size_t drawn, ReadingNotices& notices) {
    const Placement placement = Placement::Of(call);
    const std::span<const Shape> body = library.Body(call.number);
    const std::span<const int32_t> body_lines = library.BodyFileLines(call.number);
    // One pass; wrapping is said before a range, as it moves a figure furthest.
    struct Found {
        std::size_t line = 0;
        int64_t x = 0;
        int64_t y = 0;
    };
    std::optional<Found> wrapped;
    std::optional<Found> far;
    constexpr int64_t kLeast = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMost = std::numeric_limits<int32_t>::max();
    for (std::size_t k = 0; k < body.size() && k < drawn && !wrapped; ++k) {
        const Shape& shape = body[k];
        const std::array<int32_t, 8> points{shape.x1, shape.y1, shape.x2, shape.y2,
                                            shape.x3, shape.y3, shape.x4, shape.y4};
        const int coordinates = CommandDrawing(shape.figure).drawn;
        for (int i = 0; i + 1 < coordinates; i += 2) {
            const auto [x, y] = placement.PlaceExactly(points[static_cast<std::size_t>(i)],
                                                       points[static_cast<std::size_t>(i) + 1]);
            if (x < kLeast || x > kMost || y < kLeast || y > kMost) {
                int32_t px = points[static_cast<std::size_t>(i)];
                int32_t py = points[static_cast<std::size_t>(i) + 1];
                placement.Place(px, py);
                wrapped = Found{k, px, py};
                break;
            }
            if (!far && (OutOfRangeAtStart(x) || OutOfRangeAtStart(y))) {
                far = Found{k, x, y};
            }
        }
    }
    const std::optional<Found>& found = wrapped ? wrapped : far;
    if (!found) {
        return;
    }
    notices.Add(
        wrapped ? NoticeKind::Wraps : NoticeKind::OutOfRange, line, column, call.number, [&] {
            const std::string where = "placed here, macro " + std::to_string(call.number) +
                                      "'s body line " + std::to_string(body_lines[found->line]) +
                                      " lands at (" + std::to_string(found->x) + ", " +
                                      std::to_string(found->y) + ")";
            return where + (wrapped ? " only by wrapping around 32 bits: it is drawn there, far "
                                      "from the placement point"
                                    : ", which at the start-up zoom maps to a device coordinate "
                                      "beyond 32 bits: the figure is drawn wrapped around, "
                                      "elsewhere");
        });
}

}  // namespace

ReadingNotices PlacementNotices(const Drawing& drawing, const MacroLibrary* library,
                                const std::string& library_path, const std::string& reason,
                                PlacedBodies bodies) {
    ReadingNotices notices;
    const std::span<const MacroCall> calls = drawing.MacroCalls;
    if (calls.empty()) {
        return notices;
    }
    const auto line = [&](std::size_t i) { return drawing.placement_lines[i]; };
    const auto column = [&](std::size_t i) { return drawing.placement_columns[i]; };
    if (library == nullptr) {
        notices.Add(NoticeKind::NoLibrary, line(0), 1, 0, [&] {
            return "the macro library " + library_path + " cannot be read (" + reason +
                   "); its placements draw nothing";
        });
        return notices;
    }
    std::size_t total = 0;
    for (const MacroCall& call : calls) {
        total += library->Body(call.number).size();
    }
    // A library longer than the viewer reads may hold the block past the part it reads.
    const std::string where = library->Cut().empty()
                                  ? std::string()
                                  : " in the part the viewer reads (its first " +
                                        std::to_string(kMaxLibraryLines) + " lines or " +
                                        std::to_string(kMaxLibraryBytes >> 20) + " MiB)";
    std::size_t figures = 0;
    bool capped = false;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const int32_t number = calls[i].number;
        const std::size_t body = library->Body(number).size();
        if (!library->Has(number)) {
            notices.Add(NoticeKind::MissingMacro, line(i), column(i), number, [&] {
                return "the library has no macro " + std::to_string(number) + where +
                       ": the placement draws nothing";
            });
        } else if (!capped && figures + body > kMaxExpandedFigures) {
            capped = true;
            notices.Add(
                NoticeKind::FigureLimit, line(i), column(i), static_cast<int64_t>(total), [&] {
                    return "a redraw expands at most " + std::to_string(kMaxExpandedFigures) +
                           " figures from the library and the placements before this "
                           "one take " +
                           std::to_string(figures) + ": this one draws the first " +
                           std::to_string(kMaxExpandedFigures - figures) + " of its " +
                           std::to_string(body) + ", those after it nothing";
                });
        }
        if (bodies == PlacedBodies::Judged && figures < kMaxExpandedFigures) {
            ReportPlacedBody(line(i), column(i), calls[i], *library, kMaxExpandedFigures - figures,
                             notices);
        }
        figures += body;
    }
    return notices;
}
