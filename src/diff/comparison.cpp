#include "diff/comparison.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <tuple>

#include "diff/hidden_figures.h"
#include "macro/placement_notices.h"
#include "model/text.h"
#include "scene/drawing_loader.h"
#include "scene/load_command.h"
#include "scene/load_report.h"

namespace {

// The figures of one side that draw something, by the forms that decide their pixels, kept
// small: each form's hash beside its figure's index, sorted, so that equal forms lie side by
// side and no figure is compared with every other.
struct HashedForms {
    struct Key {
        std::array<int32_t, 8> points;
        Figure figure;  // Nothing: the figure draws nothing at any zoom
        uint32_t text;  // into texts; 0 for none
    };
    std::vector<Key> keys;  // by figure index
    std::vector<std::string> texts{std::string()};
    // Each form's hash, and chains of the figures whose hashes fall in one bucket, in drawing
    // order: a form's figures are found without sorting and without comparing every figure.
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    std::vector<uint32_t> hashes;  // by figure index
    std::vector<uint32_t> heads;   // by bucket
    std::vector<uint32_t> next;    // by figure index
    uint32_t Bucket(uint32_t hash) const { return hash & static_cast<uint32_t>(heads.size() - 1); }

    bool Same(std::size_t a, const HashedForms& other, std::size_t b) const {
        const Key& x = keys[a];
        const Key& y = other.keys[b];
        return x.figure == y.figure && x.points == y.points && texts[x.text] == other.texts[y.text];
    }
};

uint64_t HashOf(const FigureForm& form) {
    uint64_t hash = 1469598103934665603ull ^ static_cast<uint64_t>(form.figure);
    const auto mix = [&hash](uint64_t value) {
        hash ^= value + 0x9E3779B97F4A7C15ull + (hash << 6) + (hash >> 2);
    };
    for (const int32_t point : form.points) {
        mix(static_cast<uint32_t>(point));
    }
    if (!form.text.empty()) {
        mix(std::hash<std::string>{}(form.text));
    }
    return hash;
}

HashedForms HashedFormsOf(const std::vector<LocatedFigure>& figures) {
    HashedForms hashed;
    hashed.keys.reserve(figures.size());
    hashed.hashes.resize(figures.size(), 0);
    for (std::size_t i = 0; i < figures.size(); ++i) {
        std::optional<FigureForm> form = FormOf(figures[i].shape);
        if (!form) {
            hashed.keys.push_back({{}, Figure::Nothing, 0});
            continue;
        }
        const uint64_t hash = HashOf(*form);
        hashed.hashes[i] = static_cast<uint32_t>(hash ^ (hash >> 32));
        uint32_t text = 0;
        if (!form->text.empty()) {
            text = static_cast<uint32_t>(hashed.texts.size());
            hashed.texts.push_back(std::move(form->text));
        }
        hashed.keys.push_back({form->points, form->figure, text});
    }
    std::size_t buckets = 16;
    while (buckets < 2 * figures.size()) {
        buckets *= 2;
    }
    hashed.heads.assign(buckets, HashedForms::kNone);
    hashed.next.assign(figures.size(), HashedForms::kNone);
    // Put in from the last, so that each chain runs in drawing order.
    for (std::size_t i = figures.size(); i-- > 0;) {
        if (hashed.keys[i].figure != Figure::Nothing) {
            uint32_t& head = hashed.heads[hashed.Bucket(hashed.hashes[i])];
            hashed.next[i] = head;
            head = static_cast<uint32_t>(i);
        }
    }
    return hashed;
}

auto Fields(const MacroCall& call) {
    return std::tuple(call.number, call.x, call.y, call.orientation, call.mirror);
}

// How the placement at `now` differs from the one at `before`, in the user's words.
std::string HowPlacementChanged(const MacroCall& before, const MacroCall& now) {
    std::vector<std::string> parts;
    if (before.number != now.number) {
        parts.push_back("another macro, " + std::to_string(now.number) + " instead of " +
                        std::to_string(before.number));
    }
    if (before.x != now.x || before.y != now.y) {
        const int64_t dx = int64_t{now.x} - before.x;
        const int64_t dy = int64_t{now.y} - before.y;
        parts.push_back("moved by " + std::to_string(dx) + ',' + std::to_string(dy));
    }
    if (before.orientation != now.orientation) {
        parts.push_back("turned from orientation " + std::to_string(before.orientation) + " to " +
                        std::to_string(now.orientation));
    }
    if (before.mirror != now.mirror) {
        parts.push_back("mirrored from " + std::to_string(before.mirror) + " to " +
                        std::to_string(now.mirror));
    }
    std::string how;
    for (const std::string& part : parts) {
        how.append(how.empty() ? "" : ", ").append(part);
    }
    return how;
}

// The placements whose figures changed, by placement index, each with how many of its
// figures changed.
std::map<int32_t, std::size_t> ChangedPlacements(const std::vector<LocatedFigure>& figures,
                                                 const std::vector<std::size_t>& changed) {
    std::map<int32_t, std::size_t> placements;
    for (const std::size_t index : changed) {
        if (figures[index].placement >= 0) {
            ++placements[figures[index].placement];
        }
    }
    return placements;
}

// Texts of the drawings' own lines that one side removed and the other added at the same
// anchor: one text edited in place. Each is paired once, in file order; the pairs leave both lists.
std::vector<std::pair<std::size_t, std::size_t>> EditedTexts(const Comparison& comparison,
                                                             std::vector<std::size_t>& removed,
                                                             std::vector<std::size_t>& added) {
    const auto anchor = [](const LocatedFigure& figure) {
        return std::pair(figure.shape.x1, figure.shape.y1);
    };
    const auto own_text = [](const LocatedFigure& figure) {
        return figure.placement < 0 && figure.shape.figure == Figure::Text;
    };
    std::multimap<std::pair<int32_t, int32_t>, std::size_t> added_texts;
    for (const std::size_t index : added) {
        if (own_text(comparison.new_figures[index])) {
            added_texts.emplace(anchor(comparison.new_figures[index]), index);
        }
    }
    std::vector<std::pair<std::size_t, std::size_t>> edited;
    std::vector<std::size_t> still_removed;
    for (const std::size_t index : removed) {
        const LocatedFigure& figure = comparison.old_figures[index];
        const auto partner =
            own_text(figure) ? added_texts.find(anchor(figure)) : added_texts.end();
        if (partner == added_texts.end()) {
            still_removed.push_back(index);
            continue;
        }
        edited.emplace_back(index, partner->second);
        added_texts.erase(partner);
    }
    removed = std::move(still_removed);
    std::set<std::size_t> paired;
    for (const auto& pair : edited) {
        paired.insert(pair.second);
    }
    std::erase_if(added, [&paired](std::size_t index) { return paired.contains(index); });
    return edited;
}

void FigureChanges(const std::vector<LocatedFigure>& figures, const std::vector<std::size_t>& which,
                   const std::string& file, Change::Kind kind, std::vector<Change>& changes) {
    for (const std::size_t index : which) {
        const LocatedFigure& figure = figures[index];
        if (figure.placement >= 0) {
            continue;
        }
        std::string what = FigureLine(figure.shape);
        if (const std::string_view words = FigureWords(figure.shape.figure); !words.empty()) {
            what.append(" (").append(words).append(")");
        }
        changes.emplace_back(file, figure.line, kind, what);
    }
}

// The notes for what one side draws again: a primitive's figure at its line, a placement once at
// its line, unless that placement also draws something new, which its change says.
void AgainNotes(const std::vector<LocatedFigure>& figures, const std::vector<std::size_t>& again,
                const std::map<int32_t, std::size_t>& changed_placements,
                const std::vector<MacroCall>& calls, const std::string& file,
                std::vector<Change>& changes) {
    std::set<int32_t> noted;
    for (const std::size_t index : again) {
        const LocatedFigure& figure = figures[index];
        if (figure.placement < 0) {
            changes.emplace_back(
                file, figure.line, Change::Kind::Note,
                FigureLine(figure.shape) + " is drawn again: the picture gains nothing by it");
        } else if (!changed_placements.contains(figure.placement) &&
                   noted.insert(figure.placement).second) {
            changes.emplace_back(
                file, figure.line, Change::Kind::Note,
                PlacementLine(calls[static_cast<std::size_t>(figure.placement)]) +
                    ": what it draws is drawn again: the picture gains nothing by it");
        }
    }
}

// The notes for what one side alone draws where it shows nothing, at the line that draws it.
void HiddenNotes(const std::vector<LocatedFigure>& figures,
                 const std::vector<std::pair<std::size_t, std::size_t>>& hidden,
                 const std::vector<MacroCall>& calls, const std::string& file,
                 std::vector<Change>& changes) {
    for (const auto& [index, fill] : hidden) {
        const LocatedFigure& figure = figures[index];
        std::string what;
        if (figure.placement >= 0) {
            what = PlacementLine(calls[static_cast<std::size_t>(figure.placement)]) + ": ";
        }
        what.append(FigureLine(figure.shape))
            .append(" draws nothing visible: inside the fill of ")
            .append(file)
            .append(":")
            .append(std::to_string(figures[fill].line));
        changes.emplace_back(file, figure.line, Change::Kind::Note, std::move(what));
    }
}

std::string PlacementWords(const MacroCall& call, std::size_t figures) {
    return PlacementLine(call) + " (placement of macro " + std::to_string(call.number) + ", " +
           Plural(figures, "figure", "figures") + ")";
}

}  // namespace

namespace {

// One form's figures on both sides, in drawing order: matched pair by pair, a primitive with a
// primitive and a placement's figure with a placement's first, so that what is left over stands
// at the line that drew it again.
void MatchRun(Comparison& comparison, const std::vector<std::size_t>& old_run,
              const std::vector<std::size_t>& new_run, bool text) {
    const auto pair_off = [&](std::size_t twin, std::size_t index) {
        comparison.same.push_back(index);
        if (comparison.old_figures[twin].shape.text != comparison.new_figures[index].shape.text) {
            comparison.reencoded.emplace_back(twin, index);
        }
    };
    if (old_run.size() <= 1 && new_run.size() <= 1) {
        // The common run: one figure on one side or one on each, nothing to choose.
        if (!old_run.empty() && !new_run.empty()) {
            pair_off(old_run[0], new_run[0]);
        } else if (!old_run.empty()) {
            comparison.removed.push_back(old_run[0]);
        } else {
            comparison.added.push_back(new_run[0]);
        }
        return;
    }
    std::array<std::vector<std::size_t>, 2> old_by_kind;  // primitives, then placed
    std::array<std::vector<std::size_t>, 2> new_by_kind;
    for (const std::size_t index : old_run) {
        old_by_kind[comparison.old_figures[index].placement >= 0 ? 1 : 0].push_back(index);
    }
    for (const std::size_t index : new_run) {
        new_by_kind[comparison.new_figures[index].placement >= 0 ? 1 : 0].push_back(index);
    }
    // A primitive at the same line on both sides is the same line: paired first, so that an
    // edit making one line equal to another leaves the edited line over, not its twin. Both
    // lists run in file order.
    {
        std::vector<std::size_t> old_rest;
        std::vector<std::size_t> new_rest;
        const auto& olds = old_by_kind[0];
        const auto& news = new_by_kind[0];
        std::size_t i = 0;
        std::size_t j = 0;
        while (i < olds.size() || j < news.size()) {
            const int32_t old_line = i < olds.size() ? comparison.old_figures[olds[i]].line : 0;
            const int32_t new_line = j < news.size() ? comparison.new_figures[news[j]].line : 0;
            if (i < olds.size() && j < news.size() && old_line == new_line) {
                pair_off(olds[i++], news[j++]);
            } else if (j >= news.size() || (i < olds.size() && old_line < new_line)) {
                old_rest.push_back(olds[i++]);
            } else {
                new_rest.push_back(news[j++]);
            }
        }
        old_by_kind[0] = std::move(old_rest);
        new_by_kind[0] = std::move(new_rest);
    }
    std::vector<std::size_t> old_left;
    std::vector<std::size_t> new_left;
    for (std::size_t kind = 0; kind < 2; ++kind) {
        const std::size_t pairs = std::min(old_by_kind[kind].size(), new_by_kind[kind].size());
        for (std::size_t k = 0; k < pairs; ++k) {
            pair_off(old_by_kind[kind][k], new_by_kind[kind][k]);
        }
        old_left.insert(old_left.end(),
                        old_by_kind[kind].begin() + static_cast<std::ptrdiff_t>(pairs),
                        old_by_kind[kind].end());
        new_left.insert(new_left.end(),
                        new_by_kind[kind].begin() + static_cast<std::ptrdiff_t>(pairs),
                        new_by_kind[kind].end());
    }
    const std::size_t across = std::min(old_left.size(), new_left.size());
    for (std::size_t k = 0; k < across; ++k) {
        pair_off(old_left[k], new_left[k]);
    }
    // A text's edges are blended into the picture: drawn once more, they draw darker, so each
    // copy of a text counts. Every other figure draws the same pixels again.
    const bool in_old = !old_run.empty() && !text;
    const bool in_new = !new_run.empty() && !text;
    for (std::size_t k = across; k < new_left.size(); ++k) {
        if (in_old) {
            comparison.same.push_back(new_left[k]);
            comparison.new_again.push_back(new_left[k]);
        } else {
            comparison.added.push_back(new_left[k]);
        }
    }
    for (std::size_t k = across; k < old_left.size(); ++k) {
        (in_new ? comparison.old_again : comparison.removed).push_back(old_left[k]);
    }
}

}  // namespace

Comparison CompareFigures(std::vector<LocatedFigure> old_figures,
                          std::vector<LocatedFigure> new_figures) {
    Comparison comparison;
    comparison.old_figures = std::move(old_figures);
    comparison.new_figures = std::move(new_figures);
    const HashedForms old_hashed = HashedFormsOf(comparison.old_figures);
    const HashedForms new_hashed = HashedFormsOf(comparison.new_figures);
    // The figures of one side of the form of a reference figure, not taken yet, in drawing order.
    const auto gather = [](const HashedForms& hashed, const HashedForms& side, std::size_t first,
                           std::vector<bool>& taken, std::vector<std::size_t>& run) {
        run.clear();
        const uint32_t hash = side.hashes[first];
        for (uint32_t index = hashed.heads[hashed.Bucket(hash)]; index != HashedForms::kNone;
             index = hashed.next[index]) {
            if (!taken[index] && hashed.hashes[index] == hash && hashed.Same(index, side, first)) {
                taken[index] = true;
                run.push_back(index);
            }
        }
    };
    std::vector<bool> old_taken(comparison.old_figures.size(), false);
    std::vector<bool> new_taken(comparison.new_figures.size(), false);
    std::vector<std::size_t> old_run;
    std::vector<std::size_t> new_run;
    // Each form NEW draws, with what OLD draws of it; then what OLD alone draws.
    for (std::size_t i = 0; i < comparison.new_figures.size(); ++i) {
        if (new_taken[i] || new_hashed.keys[i].figure == Figure::Nothing) {
            continue;
        }
        gather(new_hashed, new_hashed, i, new_taken, new_run);
        gather(old_hashed, new_hashed, i, old_taken, old_run);
        MatchRun(comparison, old_run, new_run, new_hashed.keys[i].figure == Figure::Text);
    }
    new_run.clear();
    for (std::size_t i = 0; i < comparison.old_figures.size(); ++i) {
        if (old_taken[i] || old_hashed.keys[i].figure == Figure::Nothing) {
            continue;
        }
        gather(old_hashed, old_hashed, i, old_taken, old_run);
        MatchRun(comparison, old_run, new_run, old_hashed.keys[i].figure == Figure::Text);
    }
    // In the order the drawings draw them, so that changes read in file order: each list is
    // put back in order by marking its figures, not by sorting it.
    const auto in_order = [](std::vector<std::size_t>& list, std::size_t figures) {
        std::vector<bool> marked(figures, false);
        for (const std::size_t index : list) {
            marked[index] = true;
        }
        list.clear();
        for (std::size_t index = 0; index < figures; ++index) {
            if (marked[index]) {
                list.push_back(index);
            }
        }
    };
    in_order(comparison.removed, comparison.old_figures.size());
    in_order(comparison.added, comparison.new_figures.size());
    // What one side alone draws inside a fill of its own shows nothing: it is no change.
    const auto set_hidden_apart = [](const std::vector<LocatedFigure>& figures,
                                     std::vector<std::size_t>& alone,
                                     std::vector<std::pair<std::size_t, std::size_t>>& hidden) {
        const std::vector<std::optional<std::size_t>> fills = HidingFills(figures, alone);
        std::vector<std::size_t> shown;
        for (std::size_t k = 0; k < alone.size(); ++k) {
            if (fills[k]) {
                hidden.emplace_back(alone[k], *fills[k]);
            } else {
                shown.push_back(alone[k]);
            }
        }
        alone = std::move(shown);
    };
    set_hidden_apart(comparison.old_figures, comparison.removed, comparison.old_hidden);
    set_hidden_apart(comparison.new_figures, comparison.added, comparison.new_hidden);
    in_order(comparison.old_again, comparison.old_figures.size());
    in_order(comparison.same, comparison.new_figures.size());
    in_order(comparison.new_again, comparison.new_figures.size());
    std::sort(comparison.reencoded.begin(), comparison.reencoded.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });
    return comparison;
}

bool IsNullDevice(const std::string& path) {
    struct stat named {};
    struct stat null {};
    return ::stat(path.c_str(), &named) == 0 && ::stat("/dev/null", &null) == 0 &&
           S_ISCHR(named.st_mode) && named.st_rdev == null.st_rdev;
}

Result<ComparedDrawing> LoadComparedDrawing(const std::string& file, const std::string& path,
                                            MacroLibrarySource& library,
                                            LineReader::Accept accept) {
    // git hands /dev/null for the side of a drawing that does not exist: an empty drawing.
    Result<OpenedDrawing> opened = Failure{};
    if (IsNullDevice(path)) {
        Drawing empty;
        empty.identity = NewDrawingIdentity();
        opened = OpenedWithLibrary(std::move(empty), library);
    } else {
        opened = OpenDrawing(path, library, accept);
    }
    if (!opened) {
        return Failure{opened.Reason()};
    }
    OpenedDrawing& read = opened.Value();
    ComparedDrawing side{file,
                         std::move(read.drawing),
                         library.Path(),
                         std::move(read.library),
                         std::move(read.library_failure),
                         {}};
    side.warnings = std::move(read.report.notices);
    for (std::string& warning : read.report.warnings) {
        side.warnings.push_back(std::move(warning));
    }
    return side;
}

Comparison CompareDrawings(const ComparedDrawing& old_side, const ComparedDrawing& new_side) {
    return CompareFigures(DrawnFigures(old_side.drawing, old_side.library.get()),
                          DrawnFigures(new_side.drawing, new_side.library.get()));
}

std::string PlacementLine(const MacroCall& call) {
    return std::string(PlacementCommand().letters) + ' ' + std::to_string(call.x) + ' ' +
           std::to_string(call.y) + ' ' + std::to_string(call.orientation) + ' ' +
           std::to_string(call.mirror) + ' ' + std::to_string(call.number);
}

const char* KindWord(Change::Kind kind) {
    switch (kind) {
        case Change::Kind::Removed:
            return "removed";
        case Change::Kind::Added:
            return "added";
        case Change::Kind::Changed:
            return "changed";
        case Change::Kind::Note:
            return "note";
        case Change::Kind::Trouble:
            return "trouble";
    }
    return "changed";
}

std::string ChangeLine(const Change& change, std::string_view file, std::string_view what) {
    std::string line(file);
    if (change.line > 0) {
        line.append(":").append(std::to_string(change.line));
    }
    return line.append(": ").append(KindWord(change.kind)).append(": ").append(what);
}

std::vector<Change> DescribeChanges(const Comparison& comparison, const ComparedDrawing& old_side,
                                    const ComparedDrawing& new_side) {
    std::vector<Change> changes;
    std::vector<std::size_t> removed_figures = comparison.removed;
    std::vector<std::size_t> added_figures = comparison.added;
    for (const auto& [old_index, new_index] :
         EditedTexts(comparison, removed_figures, added_figures)) {
        const LocatedFigure& before = comparison.old_figures[old_index];
        const LocatedFigure& now = comparison.new_figures[new_index];
        changes.emplace_back(new_side.file, now.line, Change::Kind::Changed,
                             FigureLine(now.shape) + ": text edited from " +
                                 QuotedText(ShownCharacters(before.shape.text)) + " (was " +
                                 old_side.file + ":" + std::to_string(before.line) + ")",
                             old_side.file, before.line);
    }
    FigureChanges(comparison.old_figures, removed_figures, old_side.file, Change::Kind::Removed,
                  changes);
    FigureChanges(comparison.new_figures, added_figures, new_side.file, Change::Kind::Added,
                  changes);

    const std::vector<MacroCall>& old_calls = old_side.drawing.MacroCalls;
    const std::vector<MacroCall>& new_calls = new_side.drawing.MacroCalls;
    std::map<int32_t, std::size_t> removed =
        ChangedPlacements(comparison.old_figures, comparison.removed);
    std::map<int32_t, std::size_t> added =
        ChangedPlacements(comparison.new_figures, comparison.added);
    // The placements that draw something the other side does not, before any is paired.
    const std::map<int32_t, std::size_t> old_drew_over = removed;
    const std::map<int32_t, std::size_t> new_drew_over = added;
    AgainNotes(comparison.old_figures, comparison.old_again, removed, old_calls, old_side.file,
               changes);
    AgainNotes(comparison.new_figures, comparison.new_again, added, new_calls, new_side.file,
               changes);
    HiddenNotes(comparison.old_figures, comparison.old_hidden, old_calls, old_side.file, changes);
    HiddenNotes(comparison.new_figures, comparison.new_hidden, new_calls, new_side.file, changes);
    for (const auto& [old_index, new_index] : comparison.reencoded) {
        const LocatedFigure& before = comparison.old_figures[old_index];
        const LocatedFigure& now = comparison.new_figures[new_index];
        changes.emplace_back(new_side.file, now.line, Change::Kind::Note,
                             FigureLine(now.shape) + " is written in other bytes than at " +
                                 old_side.file + ":" + std::to_string(before.line) +
                                 " and shows the same characters");
    }

    // A placement whose line stands unchanged in the other drawing draws otherwise only through
    // its library: its own twin may gain figures, lose them, or both.
    using PlacementFields = decltype(Fields(MacroCall{}));
    // Sorted once, looked up by halving: no tree of a thousand nodes to build.
    struct FieldsSet {
        std::vector<PlacementFields> sorted;
        bool contains(const PlacementFields& fields) const {
            return std::binary_search(sorted.begin(), sorted.end(), fields);
        }
    };
    const auto fields_of = [](const std::vector<MacroCall>& calls) {
        FieldsSet all;
        all.sorted.reserve(calls.size());
        for (const MacroCall& call : calls) {
            all.sorted.push_back(Fields(call));
        }
        std::sort(all.sorted.begin(), all.sorted.end());
        return all;
    };
    const FieldsSet old_fields = fields_of(old_calls);
    const FieldsSet new_fields = fields_of(new_calls);
    std::map<int32_t, std::size_t> library_touched;  // macro number -> placements
    // A library block is blamed only where its body differs between the two readings.
    const auto body_differs = [&](int32_t number) {
        const MacroLibrary* before = old_side.library.get();
        const MacroLibrary* now = new_side.library.get();
        if (before == nullptr || now == nullptr) {
            return before != now;
        }
        const std::span<const Shape> a = before->Body(number);
        const std::span<const Shape> b = now->Body(number);
        return before->Has(number) != now->Has(number) ||
               !std::equal(a.begin(), a.end(), b.begin(), b.end(),
                           [](const Shape& x, const Shape& y) {
                               return FormOf(x) == FormOf(y) && x.text == y.text;
                           });
    };
    std::map<PlacementFields, std::vector<int32_t>> added_by_fields;
    for (const auto& [index, figures] : added) {
        added_by_fields[Fields(new_calls[static_cast<std::size_t>(index)])].push_back(index);
    }
    for (auto old_it = removed.begin(); old_it != removed.end();) {
        const MacroCall& call = old_calls[static_cast<std::size_t>(old_it->first)];
        if (!new_fields.contains(Fields(call)) || !body_differs(call.number)) {
            ++old_it;
            continue;
        }
        ++library_touched[call.number];
        if (auto twins = added_by_fields.find(Fields(call));
            twins != added_by_fields.end() && !twins->second.empty()) {
            added.erase(twins->second.back());
            twins->second.pop_back();
        }
        old_it = removed.erase(old_it);
    }
    for (auto new_it = added.begin(); new_it != added.end();) {
        const MacroCall& call = new_calls[static_cast<std::size_t>(new_it->first)];
        if (!old_fields.contains(Fields(call)) || !body_differs(call.number)) {
            ++new_it;
            continue;
        }
        ++library_touched[call.number];
        new_it = added.erase(new_it);
    }
    for (const auto& [number, placements] : library_touched) {
        const bool still_there = new_side.library && new_side.library->Has(number);
        const ComparedDrawing& where = still_there ? new_side : old_side;
        const int32_t line = where.library ? where.library->HeaderLine(number) : 0;
        changes.emplace_back(where.library_file, line, Change::Kind::Changed,
                             "macro " + std::to_string(number) +
                                 (still_there ? " draws otherwise in the library: "
                                              : " is gone from the library: ") +
                                 Plural(placements, "placement", "placements") + " touched");
    }

    // The remaining placements changed their lines: two are one change only where they share a
    // macro or a place, pairs of one macro first; the others were removed or added.
    const auto changed = [&](int32_t old_index, int32_t new_index) {
        const MacroCall& before = old_calls[static_cast<std::size_t>(old_index)];
        const MacroCall& now = new_calls[static_cast<std::size_t>(new_index)];
        changes.emplace_back(
            new_side.file, new_side.drawing.placement_lines[static_cast<std::size_t>(new_index)],
            Change::Kind::Changed,
            PlacementLine(now) + ": " + HowPlacementChanged(before, now) + " (was " +
                old_side.file + ":" +
                std::to_string(
                    old_side.drawing.placement_lines[static_cast<std::size_t>(old_index)]) +
                ")",
            old_side.file, old_side.drawing.placement_lines[static_cast<std::size_t>(old_index)]);
        added.erase(new_index);
    };
    std::map<int32_t, std::deque<int32_t>> added_by_number;
    for (const auto& [index, figures] : added) {
        added_by_number[new_calls[static_cast<std::size_t>(index)].number].push_back(index);
    }
    for (auto old_it = removed.begin(); old_it != removed.end();) {
        const int32_t number = old_calls[static_cast<std::size_t>(old_it->first)].number;
        const auto partners = added_by_number.find(number);
        if (partners == added_by_number.end() || partners->second.empty()) {
            ++old_it;
            continue;
        }
        changed(old_it->first, partners->second.front());
        partners->second.pop_front();
        old_it = removed.erase(old_it);
    }
    for (auto old_it = removed.begin(); old_it != removed.end();) {
        const MacroCall& call = old_calls[static_cast<std::size_t>(old_it->first)];
        const auto partner = std::find_if(added.begin(), added.end(), [&](const auto& entry) {
            const MacroCall& other = new_calls[static_cast<std::size_t>(entry.first)];
            return other.x == call.x && other.y == call.y;
        });
        if (partner == added.end()) {
            ++old_it;
            continue;
        }
        changed(old_it->first, partner->first);
        old_it = removed.erase(old_it);
    }
    // Another macro that draws all the old one drew and more (a fuse for a resistor), or the
    // reverse, leaves figures over on one side only: its partner is the other side's placement at
    // the same place that drew nothing over, whose line that side no longer has; the one at the
    // same line first, then the one turned and mirrored alike.
    const auto silent_partner =
        [](const MacroCall& call, int32_t line, const std::vector<MacroCall>& others,
           const std::vector<int32_t>& other_lines, const std::map<int32_t, std::size_t>& drew_over,
           const FieldsSet& own_side, std::set<int32_t>& taken) {
            std::optional<int32_t> found;
            int best = -1;
            for (std::size_t k = 0; k < others.size(); ++k) {
                const int32_t index = static_cast<int32_t>(k);
                const MacroCall& other = others[k];
                if (other.x != call.x || other.y != call.y || drew_over.contains(index) ||
                    taken.contains(index) || own_side.contains(Fields(other))) {
                    continue;
                }
                const bool turned_alike =
                    other.orientation == call.orientation && other.mirror == call.mirror;
                const int score = (other_lines[k] == line ? 2 : 0) + (turned_alike ? 1 : 0);
                if (score > best) {
                    best = score;
                    found = index;
                }
            }
            if (found) {
                taken.insert(*found);
            }
            return found;
        };
    {
        std::set<int32_t> taken;
        std::vector<std::pair<int32_t, int32_t>> pairs;  // old index, new index
        for (const auto& [index, figures] : added) {
            const std::size_t at = static_cast<std::size_t>(index);
            if (const std::optional<int32_t> partner = silent_partner(
                    new_calls[at], new_side.drawing.placement_lines[at], old_calls,
                    old_side.drawing.placement_lines, old_drew_over, new_fields, taken)) {
                pairs.emplace_back(*partner, index);
            }
        }
        taken.clear();
        for (auto old_it = removed.begin(); old_it != removed.end();) {
            const std::size_t at = static_cast<std::size_t>(old_it->first);
            const std::optional<int32_t> partner =
                silent_partner(old_calls[at], old_side.drawing.placement_lines[at], new_calls,
                               new_side.drawing.placement_lines, new_drew_over, old_fields, taken);
            if (!partner) {
                ++old_it;
                continue;
            }
            pairs.emplace_back(old_it->first, *partner);
            old_it = removed.erase(old_it);
        }
        for (const auto& [old_index, new_index] : pairs) {
            changed(old_index, new_index);
        }
    }
    for (const auto& [index, figures] : removed) {
        const std::size_t at = static_cast<std::size_t>(index);
        changes.emplace_back(old_side.file, old_side.drawing.placement_lines[at],
                             Change::Kind::Removed, PlacementWords(old_calls[at], figures));
    }
    for (const auto& [index, figures] : added) {
        const std::size_t at = static_cast<std::size_t>(index);
        changes.emplace_back(new_side.file, new_side.drawing.placement_lines[at],
                             Change::Kind::Added, PlacementWords(new_calls[at], figures));
    }

    // As the window's title shows them: a Windows-1252 caption reads as its characters.
    const std::string old_caption = ShownCharacters(old_side.drawing.caption_line);
    const std::string new_caption = ShownCharacters(new_side.drawing.caption_line);
    if (old_side.drawing.caption_line != new_side.drawing.caption_line ||
        (old_side.drawing.last_caption_line > 0) != (new_side.drawing.last_caption_line > 0)) {
        if (new_side.drawing.last_caption_line == 0) {
            changes.emplace_back(old_side.file, old_side.drawing.last_caption_line,
                                 Change::Kind::Note,
                                 "the caption line " + QuotedText(old_caption) + " is gone");
        } else {
            changes.emplace_back(
                new_side.file, new_side.drawing.last_caption_line, Change::Kind::Note,
                "the caption line reads " + QuotedText(new_caption) +
                    (old_side.drawing.last_caption_line == 0 ? std::string(", where there was none")
                     : old_caption == new_caption ? std::string(" as before, in other bytes")
                                                  : ", was " + QuotedText(old_caption)));
        }
    }

    const auto rank = [&](const Change& change) {
        if (change.file == old_side.file) {
            return 0;
        }
        return change.file == new_side.file ? 1 : 2;
    };
    std::stable_sort(changes.begin(), changes.end(), [&](const Change& a, const Change& b) {
        return std::tuple(rank(a), a.file, a.line) < std::tuple(rank(b), b.file, b.line);
    });
    return changes;
}
