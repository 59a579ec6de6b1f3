// Two drawings and their macro library compared as ombrix-diff compares them: the first two
// bytes say where the old drawing ends and where the library begins. No figure of either side is
// accounted for twice, a drawing compared with itself draws the same picture, and every change
// is told at a line of its file.
#include <algorithm>
#include <vector>

#include "diff/comparison.h"
#include "fuzz_support.h"
#include "model/terminal_text.h"

namespace {

// Each index of a side's figures in exactly one of the lists that account for it.
bool EachOnce(std::size_t figures, std::initializer_list<const std::vector<std::size_t>*> lists) {
    std::vector<int> seen(figures, 0);
    for (const std::vector<std::size_t>* list : lists) {
        for (const std::size_t index : *list) {
            if (index >= figures) {
                return false;
            }
            ++seen[index];
        }
    }
    return std::all_of(seen.begin(), seen.end(), [](int count) { return count <= 1; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::size_t rest = size - 2;
    const std::size_t old_size = std::min<std::size_t>(rest, data[0] * 8u);
    const std::size_t new_size = std::min<std::size_t>(rest - old_size, data[1] * 8u);
    const uint8_t* bytes = data + 2;
    const std::string old_file = AsFile(Bytes(bytes, old_size), "old");
    const std::string new_file = AsFile(Bytes(bytes + old_size, new_size), "new");
    MacroLibrarySource library(
        AsFile(Bytes(bytes + old_size + new_size, rest - old_size - new_size), "library"));

    const auto load = [&library](const std::string& file) {
        Result<ComparedDrawing> side =
            LoadComparedDrawing(file, file, library, LineReader::Accept::RegularFiles);
        Require(side.Ok(), "a regular file is always read");
        return std::move(side).Value();
    };
    const ComparedDrawing old_side = load(old_file);
    const ComparedDrawing new_side = load(new_file);

    const Comparison comparison = CompareDrawings(old_side, new_side);
    Require(EachOnce(comparison.old_figures.size(), {&comparison.removed, &comparison.old_again}),
            "each old figure is removed or drawn again at most once");
    Require(EachOnce(comparison.new_figures.size(), {&comparison.added, &comparison.same}),
            "each new figure is added or drawn by both at most once");
    for (const Change& change : DescribeChanges(comparison, old_side, new_side)) {
        Require(change.file == old_file || change.file == new_file, "a change names a side");
        Require(change.line >= 0, "a change is told at a line");
        Require(!JsonString(change.what).empty(), "a change is written");
    }

    const Comparison itself = CompareDrawings(new_side, new_side);
    Require(itself.SamePicture(), "a drawing draws the same picture as itself");
    for (const Change& change : DescribeChanges(itself, new_side, new_side)) {
        Require(change.kind != Change::Kind::Removed && change.kind != Change::Kind::Added,
                "a drawing compared with itself loses and gains nothing");
    }
    return 0;
}
