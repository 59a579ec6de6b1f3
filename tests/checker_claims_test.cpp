// Every finding that says how the viewer reads a line is held to it: the line rewritten as the
// finding says it is read must draw exactly what the original draws, call for call.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <sstream>

#include "canvas/headless_host.h"
#include "macro/macro_library.h"
#include "macro/placement_notices.h"
#include "scene/drawing_loader.h"
#include "scene/load_command.h"
#include "scene/reading_findings.h"
#include "test_support.h"

namespace {

using CheckerClaimsTest = CoreTest;

std::string Token(std::mt19937& random) {
    static const char* const kOdd[] = {
        "abc", "12abc", "+7", "-", "4000000000", "-9999999999", "99999999999999999999",
        "3x4", "0012"};
    if (random() % 4 == 0) {
        return kOdd[random() % std::size(kOdd)];
    }
    return std::to_string(static_cast<int>(random() % 260) - 30);
}

std::string Words(std::mt19937& random, std::size_t count) {
    std::string words;
    for (std::size_t i = 0; i < count; ++i) {
        words += ' ' + Token(random);
    }
    return words;
}

// A drawing of a few lines of every kind, sound and broken.
std::string GeneratedDrawing(std::mt19937& random) {
    static const char* const kFigures[] = {"LI", "RV", "RP", "EV", "EP", "BE", "PV", "PP", "SA"};
    std::string drawing;
    const std::size_t lines = 2 + random() % 8;
    for (std::size_t i = 0; i < lines; ++i) {
        switch (random() % 8) {
            case 0:
            case 1:
                drawing += kFigures[random() % std::size(kFigures)] + Words(random, random() % 11);
                break;
            case 2:
                drawing += "TE" + Words(random, random() % 3) + " label" +
                           (random() % 5 == 0 ? std::string(300, 't') : std::string());
                break;
            case 3:
                // A tab inside the words TY skips ends none of them.
                drawing += "TY" + Words(random, 2 + random() % 8) +
                           (random() % 3 == 0 ? "\tword" : "") + " text";
                break;
            case 4:
                drawing += "MC " + Token(random) + ' ' + Token(random) + ' ' +
                           std::to_string(static_cast<int>(random() % 8) - 1) + ' ' +
                           std::to_string(static_cast<int>(random() % 5) - 1) + ' ' +
                           std::to_string(random() % 4 == 0 ? 99 : 1 + random() % 19) +
                           (random() % 4 == 0 ? " 5" : "");
                break;
            case 5:
                drawing += random() % 2 == 0 ? "XX 1 2" : "[caption " + std::to_string(i);
                break;
            default:
                drawing += random() % 2 == 0 ? "; comment" : "";
                break;
        }
        drawing += '\n';
    }
    // Now and then bytes and lines the reading itself takes apart.
    switch (random() % 48) {
        case 0:
        case 1:
            drawing += "LI 10 20\r30 40\n";  // one line of three numbers
            break;
        case 2:
        case 3:
            drawing += std::string("TE 5 5 ab\0cd\n", 13);
            break;
        case 4:
        case 5:
            drawing += "TE 1 1 " + std::string(1100, 'x') + "\n";
            break;
        case 6:
        case 7:
            drawing += std::string(1023, ';') + "\n";
            break;
        case 8:
        case 9:
            drawing = "\xEF\xBB\xBF" + drawing;
            break;
        case 10:
            for (int i = 0; i < 1001; ++i) {
                drawing += "MC 10 10 0 0 1\n";
            }
            break;
        case 11:
            for (int i = 0; i < 1001; ++i) {
                drawing += "LI 0 0 1 1\n";
            }
            drawing += "LI 5 5 6 6\n";
            break;
        default:
            break;
    }
    if (random() % 10 == 0) {
        drawing += "\x1aLI 0 0 9 9\n";
    }
    return drawing;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + '\n';
    }
    return text;
}

// The text of the drawing with the finding's line read as the finding says; nothing when the
// finding makes no claim of that kind.
std::optional<std::string> AsTheFindingSays(const std::string& drawing, const Finding& finding) {
    std::vector<std::string> lines = Lines(drawing);
    const auto at = static_cast<std::size_t>(finding.line - 1);
    if (at >= lines.size()) {
        return std::nullopt;
    }
    std::string& line = lines[at];
    const auto column = static_cast<std::size_t>(finding.column - 1);
    std::smatch match;
    const std::string& message = finding.message;
    if (finding.name == "not-a-number" &&
        std::regex_search(message, match, std::regex("^'([^']*)'.*read as (-?[0-9]+)$"))) {
        line.replace(column, match[1].str().size(), match[2].str());
    } else if (finding.name == "wraps" &&
               std::regex_search(message, match,
                                 std::regex("^'([^']*)'.*wraps around to (-?[0-9]+)$"))) {
        line.replace(column, match[1].str().size(), match[2].str());
    } else if (finding.name == "missing-field" &&
               std::regex_search(message, match,
                                 std::regex("reads ([0-9]+) numbers, the line has ([0-9]+)"))) {
        for (int i = std::stoi(match[2].str()); i < std::stoi(match[1].str()); ++i) {
            line += " 0";
        }
    } else if (finding.name == "surplus-field" || finding.name == "long-text") {
        line.resize(column);  // what is ignored, or what is cut, goes
    } else if (finding.name == "unknown-command") {
        line = ";";  // draws nothing, and takes a primitive's place as ever
    } else if (finding.name == "missing-macro") {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));  // draws nothing
    } else if (finding.name == "caption-replaced") {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));  // takes no place at all
    } else if (finding.name == "swallowed-text") {
        std::string_view rest(line);
        rest.remove_prefix(2);
        std::istringstream words{std::string(rest)};
        std::string x;
        std::string y;
        words >> x >> y;
        line = "TE " + x + " " + y;
    } else if (finding.name == "blank-in-word" &&
               std::regex_search(message, match, std::regex("the text drawn is '(.*)'$"))) {
        std::istringstream words{line.substr(2)};
        std::string x;
        std::string y;
        words >> x >> y;
        line = "TE " + x + " " + y + " " + match[1].str();
    } else if (finding.name == "nul-byte") {
        line.resize(column);  // nothing more of the line is read
    } else if (finding.name == "lone-cr") {
        line.erase(column, 1);  // the byte before the one it stands at
    } else if (finding.name == "long-line") {
        line.insert(column, "\n");  // the rest is a line of its own
    } else if (finding.name == "byte-order-mark") {
        line = ";";  // its first line draws nothing
    } else if (finding.name == "placement-limit") {
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
    } else if (finding.name == "primitive-limit") {
        line.resize(column);
        lines.resize(column == 0 ? at : at + 1);
    } else if (finding.name == "end-byte") {
        // What stands before the byte on its line, if anything, is the last line read.
        line.resize(column);
        lines.resize(column == 0 ? at : at + 1);
    } else if (finding.name == "mirror" || finding.name == "orientation") {
        // Unturned and unmirrored, in library coordinates: a placement at (100, 100).
        std::istringstream fields(line.substr(2));
        std::string x, y, orientation, mirror, number;
        fields >> x >> y >> orientation >> mirror >> number;
        const int o = std::stoi(orientation);
        const int m = std::stoi(mirror);
        if (finding.name == "orientation" && (m == 1 || m == 2)) {
            return std::nullopt;  // mirrored about a point no placement line can name
        }
        line = (o >= 0 && o <= 3) ? "MC " + x + " " + y + " " + orientation + " 0 " + number
                                  : "MC 100 100 0 0 " + number;
    } else {
        return std::nullopt;
    }
    return Joined(lines);
}

// The lines of a trace that draw something. A claim that a line draws nothing is held to these:
// the brush resets each line gets stay with the line.
std::string FiguresOf(const std::string& trace) {
    std::string figures;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        for (const char* call : {" MoveTo ", " LineTo ", " Ellipse ", " Rectangle ", " Polygon ",
                                 " PolyBezier ", " TextOut ", "error "}) {
            if (line.find(call) != std::string::npos) {
                figures += line + '\n';
                break;
            }
        }
    }
    return figures;
}

// A library of a few blocks, with headers and body lines sound and broken.
std::string GeneratedLibrary(std::mt19937& random) {
    static const char* const kBodies[] = {"LI", "RV", "RP", "EV", "EP", "BE", "PV", "PP", "SA"};
    static const char* const kHeaders[] = {"[1]",      "[2] two",   "[  3]", "[1234]",
                                           "[x] none", "[2] again", "[4]",   "[-5]"};
    std::string library = "A generated library.\n";
    const std::size_t blocks = 1 + random() % 5;
    for (std::size_t b = 0; b < blocks; ++b) {
        library += std::string(kHeaders[random() % std::size(kHeaders)]) + '\n';
        const std::size_t lines = random() % 5;
        for (std::size_t i = 0; i < lines; ++i) {
            switch (random() % 6) {
                case 0:
                    library += "MC 1 2 3 4 5";
                    break;
                case 1:
                    library += random() % 2 == 0 ? "XX 1 2" : "TE 95 95" + Words(random, 1);
                    break;
                default:
                    library +=
                        kBodies[random() % std::size(kBodies)] + Words(random, random() % 11);
                    break;
            }
            library += '\n';
        }
        if (random() % 4 == 0) {
            library += "{ end\n";
        }
    }
    return library;
}

// The library rewritten as the finding says it is read; nothing when it makes no such claim.
std::optional<std::string> LibraryAsTheFindingSays(const std::string& library,
                                                   const Finding& finding) {
    std::vector<std::string> lines = Lines(library);
    const auto at = static_cast<std::size_t>(finding.line - 1);
    if (at >= lines.size()) {
        return std::nullopt;
    }
    std::string& line = lines[at];
    std::smatch match;
    if (finding.name == "header-number" &&
        std::regex_search(finding.message, match, std::regex("read as macro (-?[0-9]+)"))) {
        line = "[" + match[1].str() + "]";
    } else if (finding.name == "bad-header" &&
               std::regex_search(finding.message, match, std::regex("it is macro (-?[0-9]+)"))) {
        line = "[" + match[1].str() + "]";
    } else if (finding.name == "not-drawable") {
        line = ";";
    } else if (finding.name == "placement-in-body") {
        line = "TE 0 0";
    } else if (finding.name == "duplicate-macro") {
        line = "[998]";  // a number no placement names: what it held is drawn by none
    } else {
        // The field findings of body lines: the same rewrites as in a drawing.
        Finding as_drawing = finding;
        return AsTheFindingSays(library, as_drawing);
    }
    return Joined(lines);
}

TEST_F(CheckerClaimsTest, EveryFindingIsTrueOfWhatTheViewerDraws) {
    const std::string library = OMBRIX_EXAMPLES "/standard.mcr";
    library_ = std::make_unique<MacroLibrarySource>(library);
    const auto trace_of = [&](const std::string& text) {
        const std::string path = WriteFile("claim.obx", text).string();
        std::ostringstream trace;
        HeadlessHost host(&trace);
        Drawing drawing;
        try {
            (void)LoadDrawingCommand(host, drawing, View{}, *library_, path);
        } catch (const std::exception& error) {
            trace << "error " << error.what() << '\n';
        }
        return trace.str();
    };
    std::mt19937 random(20261212);
    std::map<std::string, int> proven;
    for (int round = 0; round < 2000; ++round) {
        const std::string drawing = GeneratedDrawing(random);
        const std::string path = WriteFile("claim.obx", drawing).string();
        const Result<std::vector<Finding>> found = CheckDrawing(path, CheckedLibrary(library));
        ASSERT_TRUE(found.Ok());
        const std::string original = trace_of(drawing);
        // A line longer than a piece is two lines to the viewer: what is said of either piece
        // alone is not a rewrite of the line. A missing macro's placement still takes a placement's
        // place, which only a drawing of more than 1000 placements shows.
        std::set<int> long_lines;
        bool placements_full = false;
        for (const Finding& finding : found.Value()) {
            if (finding.name == "long-line") {
                long_lines.insert(finding.line);
            }
            placements_full = placements_full || finding.name == "placement-limit";
        }
        for (const Finding& finding : found.Value()) {
            if ((long_lines.contains(finding.line) && finding.name != "long-line") ||
                (placements_full && finding.name == "missing-macro")) {
                continue;
            }
            const std::optional<std::string> rewritten = AsTheFindingSays(drawing, finding);
            if (!rewritten) {
                continue;
            }
            const std::string now = trace_of(*rewritten);
            // A file line of exactly 1023 characters is itself two lines to the viewer, its
            // line feed an empty one: a rewrite of a long line draws the same figures only.
            const bool draws_nothing =
                finding.name == "missing-macro" || finding.name == "long-line";
            ASSERT_EQ(draws_nothing ? FiguresOf(now) : now,
                      draws_nothing ? FiguresOf(original) : original)
                << AsText(finding) << "\nin:\n"
                << drawing << "\nread as:\n"
                << *rewritten;
            ++proven[finding.name];
        }
    }
    // Each kind of claim was put to the test many times over.
    for (const char* kind :
         {"not-a-number", "wraps", "missing-field", "surplus-field", "unknown-command",
          "caption-replaced", "swallowed-text", "long-text", "missing-macro", "mirror",
          "orientation", "end-byte", "blank-in-word", "nul-byte", "lone-cr", "long-line",
          "byte-order-mark", "placement-limit", "primitive-limit"}) {
        EXPECT_GE(proven[kind], 20) << kind;
    }
}

// The checker and the loader read a drawing alike: where reading stops, which placements are
// kept, which lines and texts are cut, which macros are missing.
TEST_F(CheckerClaimsTest, EveryLibraryFindingIsTrueOfWhatThePlacementsDraw) {
    // Every number a generated header may be read as, placed once, turned and not.
    const std::string drawing =
        "MC 10 10 0 0 0\nMC 40 10 1 0 1\nMC 70 10 0 2 2\nMC 100 10 0 0 3\nMC 130 10 3 1 4\n"
        "MC 10 40 0 0 123\nMC 40 40 0 0 -5\nMC 70 40 0 0 999\n";
    const std::string path = WriteFile("placed.obx", drawing).string();
    const auto trace_of = [&](const std::string& library) {
        WriteFile("lib.mcr", library);
        MacroLibrarySource source((folder_ / "lib.mcr").string());
        std::ostringstream trace;
        HeadlessHost host(&trace);
        Drawing loaded;
        try {
            (void)LoadDrawingCommand(host, loaded, View{}, source, path);
        } catch (const std::exception& error) {
            trace << "error " << error.what() << '\n';
        }
        return trace.str();
    };
    std::mt19937 random(121226);
    std::map<std::string, int> proven;
    for (int round = 0; round < 1200; ++round) {
        const std::string library = GeneratedLibrary(random);
        const CheckedLibrary found(WriteFile("checked.mcr", library).string());
        ASSERT_TRUE(found.Reading().Ok());
        const std::string original = trace_of(library);
        for (const Finding& finding : found.Findings()) {
            std::smatch number;
            if (finding.name == "empty-body" &&
                std::regex_search(finding.message, number, std::regex("^macro (-?[0-9]+)"))) {
                // Its placements show nothing: a placement of it alone draws no figure.
                WriteFile("lib.mcr", library);
                MacroLibrarySource source((folder_ / "lib.mcr").string());
                std::ostringstream trace;
                HeadlessHost host(&trace);
                Drawing alone;
                (void)LoadDrawingCommand(
                    host, alone, View{}, source,
                    WriteFile("alone.obx", "MC 50 50 0 0 " + number[1].str() + "\n").string());
                EXPECT_EQ(FiguresOf(trace.str()), "") << AsText(finding) << "\nin:\n" << library;
                ++proven[finding.name];
                continue;
            }
            const std::optional<std::string> rewritten = LibraryAsTheFindingSays(library, finding);
            if (!rewritten) {
                continue;
            }
            ASSERT_EQ(trace_of(*rewritten), original) << AsText(finding) << "\nin:\n"
                                                      << library << "\nread as:\n"
                                                      << *rewritten;
            ++proven[finding.name];
        }
    }
    for (const char* kind :
         {"header-number", "bad-header", "not-drawable", "placement-in-body", "duplicate-macro",
          "empty-body", "not-a-number", "missing-field", "surplus-field", "wraps"}) {
        EXPECT_GE(proven[kind], 20) << kind;
    }
}

// Both sides come from the one reading of a drawing, so this holds the checker's translation of
// its notices into findings; the notices themselves are held against hand-written files in the
// loader's tests.
TEST_F(CheckerClaimsTest, TheCheckerAndTheLoaderReadAlike) {
    const std::string library_path = OMBRIX_EXAMPLES "/standard.mcr";
    const Result<MacroLibrary> library = MacroLibrary::Read(library_path);
    ASSERT_TRUE(library.Ok());
    std::mt19937 random(1212);
    // The kept fuzzing inputs first, then generated drawings.
    std::vector<std::string> corpus;
    for (const auto& entry :
         std::filesystem::directory_iterator(OMBRIX_SOURCE "/tests/corpus/load_redraw")) {
        std::ifstream in(entry.path(), std::ios::binary);
        corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (int round = 0; round < 300 + static_cast<int>(corpus.size()); ++round) {
        const bool kept = round < static_cast<int>(corpus.size());
        std::string drawing =
            kept ? corpus[static_cast<std::size_t>(round)].substr(4) : GeneratedDrawing(random);
        // Now and then past the tables' room, or with lines of a thousand characters and more.
        if (!kept && round % 10 == 0) {
            for (int i = 0; i < 1000; ++i) {
                drawing += random() % 3 == 0 ? "MC 0 0 0 0 1\n" : "LI 0 0 1 1\n";
            }
            drawing += GeneratedDrawing(random);
        }
        if (!kept && round % 7 == 0) {
            drawing += "TE 1 1 " + std::string(1000 + random() % 100, 'x') + "\n";
        }
        SCOPED_TRACE(drawing.substr(0, 200));
        const std::string path = WriteFile("read.obx", drawing).string();
        const Result<Drawing> loaded = LoadDrawing(path);
        const Result<std::vector<Finding>> found = CheckDrawing(path, CheckedLibrary(library_path));
        ASSERT_TRUE(loaded.Ok());
        ASSERT_TRUE(found.Ok());
        int stopped_at = 0;
        std::size_t placements_ignored = 0;
        std::size_t long_lines = 0;
        std::size_t texts_cut = 0;
        std::set<int32_t> missing;
        for (const Finding& f : found.Value()) {
            stopped_at = f.name == "primitive-limit" ? f.line : stopped_at;
            placements_ignored += f.name == "placement-limit" ? 1U : 0U;
            long_lines += f.name == "long-line" ? 1U : 0U;
            texts_cut += f.name == "long-text" ? 1U : 0U;
            std::smatch number;
            if (f.name == "missing-macro" &&
                std::regex_search(f.message, number, std::regex("no macro (-?[0-9]+)"))) {
                missing.insert(std::stoi(number[1].str()));
            }
        }
        // What the export tool and the load box count comes from the same notices.
        const ReadingNotices& read = loaded.Value().notices;
        const ReadingNotice* stop = read.First(NoticeKind::PrimitiveLimit);
        EXPECT_EQ(stopped_at, stop != nullptr ? stop->line : 0);
        EXPECT_EQ(placements_ignored, read.Count(NoticeKind::PlacementLimit));
        EXPECT_EQ(long_lines, read.Count(NoticeKind::LongLine));
        EXPECT_EQ(texts_cut, read.Count(NoticeKind::LongText));
        const ReadingNotices placements =
            PlacementNotices(loaded.Value(), &library.Value(), library_path, {});
        std::set<int32_t> lacking;
        for (const ReadingNotice& notice : placements.List()) {
            if (notice.kind == NoticeKind::MissingMacro) {
                lacking.insert(static_cast<int32_t>(notice.value));
            }
        }
        EXPECT_EQ(missing, lacking);
    }
}

}  // namespace
