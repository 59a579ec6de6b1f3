#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "scene/load_command.h"
#include "scene/reading_findings.h"
#include "test_support.h"

namespace {

using LoadBoxTest = CoreTest;

// The "Done." box lists, one line each, what the reading noticed that changes the picture, then
// counts the checker's other findings of the drawing, its placements and their library (the same
// notices, counted once, never a second check) and points to the window's list of them. Placements
// drawn from a library name it first; a drawing with nothing to say gets
// "Done." alone.
TEST_F(LoadBoxTest, TheDoneBoxCountsWhatTheCheckerReportsBesideItsLines) {
    const std::string dot = "[1] Dot\nRP 95 95 105 105\n";
    const std::string examples = OMBRIX_EXAMPLES;
    const struct {
        const char* name;
        std::string drawing;  // a fixture's bytes, or an example's path
        std::string library;  // the library's bytes, or an example's path
        std::vector<std::string> lines;
        std::set<std::string> said;  // the kinds of findings the lines stand for
        std::size_t others;
    } cases[] = {
        {"nothing to say", "LI 0 0 10 10\nMC 20 20 0 0 1\n", dot, {}, {}, 0},
        {"a note alone", "[A]\n[B]\nLI 0 0 1 1\n", dot, {}, {}, 1},
        {"lines read otherwise than written", "LI 0 0 abc 10\nXX 1 2\nLI 1 2 3\n", dot, {}, {}, 3},
        {"a missing macro and a number",
         "MC 20 20 0 0 9\nLI 0 0 1x 1\n",
         dot,
         {"placements name 1 macro the library lacks: 9; they draw nothing."},
         {"missing-macro"},
         1},
        {"the library's own findings",
         "MC 20 20 0 0 1\n",
         dot + "[1] Again\nLI 0 0 1 1\n",
         {},
         {},
         1},
        {"no library", "MC 20 20 0 0 1\nLI 1 1 q 2\n", "", {}, {"no-library"}, 1},
        {"examples/stress.obx",
         examples + "/stress.obx",
         examples + "/standard.mcr",
         {"reading stopped at the 1000th primitive; line 2001 and everything after it were "
          "ignored."},
         {"primitive-limit"},
         9},
        {"examples/symbols.obx", examples + "/symbols.obx", examples + "/standard.mcr", {}, {}, 0},
        {"examples/sheet.obx", examples + "/sheet.obx", examples + "/standard.mcr", {}, {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool example = c.drawing.starts_with(examples);
        const std::string drawing = example ? c.drawing : WriteFile("box.obx", c.drawing).string();
        const std::string library = example             ? c.library
                                    : c.library.empty() ? (folder_ / "nowhere.mcr").string()
                                                        : WriteFile("box.mcr", c.library).string();
        MacroLibrarySource source(library);
        const Result<LoadReport> loaded =
            LoadDrawingCommand(*host_, drawing_, view_, source, drawing);
        ASSERT_TRUE(loaded.Ok());

        // The checker's findings, less those the lines stand for.
        const CheckedLibrary checked(library);
        const Result<std::vector<Finding>> found = CheckDrawing(drawing, checked);
        ASSERT_TRUE(found.Ok());
        std::vector<Finding> findings = found.Value();
        if (checked.WasNeeded() && checked.Reading().Ok()) {
            findings.insert(findings.end(), checked.Findings().begin(), checked.Findings().end());
        }
        const auto others = static_cast<std::size_t>(
            std::count_if(findings.begin(), findings.end(),
                          [&](const Finding& f) { return !c.said.contains(f.name); }));
        EXPECT_EQ(others, c.others);
        EXPECT_EQ(loaded.Value().other_findings, others);

        std::vector<std::string> lines = c.lines;
        if (!drawing_.MacroCalls.empty() && c.name != std::string("no library")) {
            lines.insert(lines.begin(), LibraryInUse(library) + ".");
        }
        if (c.name == std::string("no library")) {
            lines.push_back("the macro library " + library +
                            " cannot be read (No such file or directory); its placements draw "
                            "nothing.");
        }
        const std::string check = "ombrix-check " + drawing + " lists ";
        const std::string counted =
            std::to_string(others) + (others == 1 ? " finding" : " findings");
        if (others > 0) {
            lines.push_back(lines.empty()
                                ? check + counted + ", each at its line."
                                : check + "each line these come from, and " + counted + " more.");
            lines.push_back("F4 goes to each in the window, in a list of every finding.");
        }
        std::string expected;
        for (const std::string& line : lines) {
            expected.append(expected.empty() ? "" : "\n").append(line);
        }
        EXPECT_EQ(host_->LastInformativeText(), expected);
    }
}

}  // namespace
