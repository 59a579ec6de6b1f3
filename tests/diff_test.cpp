#include <sys/wait.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "test_support.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// What ombrix-diff printed and how it ended.
struct Outcome {
    int status;
    std::vector<std::string> lines;
    std::string errors;
};

class DiffTest : public CoreTest {
  protected:
    Outcome Run(const QStringList& arguments) {
        QProcess tool;
        tool.setWorkingDirectory(QString::fromStdString(folder_.string()));
        tool.start(OMBRIX_DIFF_TOOL, arguments);
        tool.waitForFinished(60000);
        Outcome outcome{tool.exitCode(), {}, tool.readAllStandardError().toStdString()};
        for (const QByteArray& line : tool.readAllStandardOutput().split('\n')) {
            if (!line.isEmpty()) {
                outcome.lines.push_back(line.toStdString());
            }
        }
        return outcome;
    }
    Outcome Compare(const std::string& old_bytes, const std::string& new_bytes,
                    QStringList options = {}) {
        WriteFile("old.obx", old_bytes);
        WriteFile("new.obx", new_bytes);
        return Run(options << "--library"
                           << "standard.mcr"
                           << "old.obx"
                           << "new.obx");
    }
};

constexpr const char* kSheet =
    "[Sheet]\n"
    "LI 0 0 40 0\n"
    "RV 10 10 30 20\n"
    "TE 5 25 R1\n"
    "MC 50 50 0 0 1\n"
    "MC 80 50 0 0 2\n";

TEST_F(DiffTest, WhatChangedAndTheExitStatus) {
    WriteLibrary("[1] resistor\nRV 95 98 105 102\n[2] dot\nSA 100 100\n");
    const struct {
        const char* name;
        std::string changed;
        int status;
        std::vector<std::string> lines;
    } cases[] = {
        {"identical", kSheet, 0, {}},
        {"reordered with CRLF, comments and blank lines",
         "MC 80 50 0 0 2\r\n; a comment\r\n\r\nTE 5 25 R1\r\nMC 50 50 0 0 1\r\nRV 10 10 30 "
         "20\r\n[Sheet]\r\nLI 0 0 40 0\r\n",
         0,
         {}},
        {"one figure moved",
         "[Sheet]\nLI 0 5 40 5\nRV 10 10 30 20\nTE 5 25 R1\nMC 50 50 0 0 1\nMC 80 50 0 0 2\n",
         1,
         {"old.obx:2: removed: LI 0 0 40 0", "new.obx:2: added: LI 0 5 40 5"}},
        {"filled instead of empty",
         "[Sheet]\nLI 0 0 40 0\nRP 10 10 30 20\nTE 5 25 R1\nMC 50 50 0 0 1\nMC 80 50 0 0 2\n",
         1,
         {"old.obx:3: removed: RV 10 10 30 20 (empty box)",
          "new.obx:3: added: RP 10 10 30 20 (filled box)"}},
        {"a text edited in place is one change, with both texts",
         "[Sheet]\nLI 0 0 40 0\nRV 10 10 30 20\nTE 5 25 R2\nMC 50 50 0 0 1\nMC 80 50 0 0 2\n",
         1,
         {"new.obx:4: changed: TE 5 25 \"R2\": text edited from \"R1\" (was old.obx:4)"}},
        {"a text edited and moved to another line is named at its new line",
         "[Sheet]\nLI 0 0 40 0\nRV 10 10 30 20\nMC 50 50 0 0 1\nMC 80 50 0 0 2\nTE 5 25 R2\n",
         1,
         {"new.obx:6: changed: TE 5 25 \"R2\": text edited from \"R1\" (was old.obx:4)"}},
        {"a text moved is removed and added",
         "[Sheet]\nLI 0 0 40 0\nRV 10 10 30 20\nTE 5 26 R1\nMC 50 50 0 0 1\nMC 80 50 0 0 2\n",
         1,
         {"old.obx:4: removed: TE 5 25 \"R1\" (text)", "new.obx:4: added: TE 5 26 \"R1\" (text)"}},
        {"a line edited to equal another is named at its own line",
         "[Sheet]\nRV 10 10 30 20\nRV 10 10 30 20\nTE 5 25 R1\nMC 50 50 0 0 1\nMC 80 50 0 0 2\n",
         1,
         {"old.obx:2: removed: LI 0 0 40 0",
          "new.obx:2: note: RV 10 10 30 20 is drawn again: the picture gains nothing by it"}},
        {"a figure inside a fill draws nothing visible: a note, the same picture",
         std::string(kSheet) + "RP 100 100 200 160\nLI 120 130 180 130\n",
         1,
         {"new.obx:7: added: RP 100 100 200 160 (filled box)",
          "new.obx:8: note: LI 120 130 180 130 draws nothing visible: inside the fill of "
          "new.obx:7"}},
        {"a placement moved and turned, as one change",
         "[Sheet]\nLI 0 0 40 0\nRV 10 10 30 20\nTE 5 25 R1\nMC 60 50 1 0 1\nMC 80 50 0 0 2\n",
         1,
         {"new.obx:5: changed: MC 60 50 1 0 1: moved by 10,0, turned from orientation 0 to 1 "
          "(was old.obx:5)"}},
        {"another macro in its place",
         "[Sheet]\nLI 0 0 40 0\nRV 10 10 30 20\nTE 5 25 R1\nMC 50 50 0 0 2\nMC 80 50 0 0 2\n",
         1,
         {"new.obx:5: changed: MC 50 50 0 0 2: another macro, 2 instead of 1 (was old.obx:5)"}},
        {"a placement added, and a caption changed",
         "[Sheet 2]\nLI 0 0 40 0\nRV 10 10 30 20\nTE 5 25 R1\nMC 50 50 0 0 1\nMC 80 50 0 0 "
         "2\nMC 0 90 0 0 1\n",
         1,
         {"new.obx:1: note: the caption line reads \"[Sheet 2]\", was \"[Sheet]\"",
          "new.obx:7: added: MC 0 90 0 0 1 (placement of macro 1, 1 figure)"}},
        {"a turn that draws the same picture is no change",
         "[Sheet]\nLI 0 0 40 0\nRV 10 10 30 20\nTE 5 25 R1\nMC 50 50 0 0 1\nMC 80 50 2 1 2\n",
         0,
         {}},
        {"a placement of a macro the library lacks draws nothing",
         std::string(kSheet) + "MC 0 0 0 0 77\n",
         0,
         {}},
        {"a box by its other corners, a line from its other end: the same pixels",
         "[Sheet]\nLI 40 0 0 0\nRV 30 20 10 10\nTE 5 25 R1\nMC 50 50 0 0 1\nMC 80 50 0 0 2\n",
         0,
         {}},
        {"a figure that draws nothing at any zoom, and an empty text, change nothing",
         std::string(kSheet) + "RV 0 0 0 10\nEP 5 5 9 5\nTE 1 1\n",
         0,
         {}},
        {"a figure drawn twice is a note: the picture gains nothing",
         std::string(kSheet) + "LI 0 0 40 0\n",
         0,
         {"new.obx:7: note: LI 0 0 40 0 is drawn again: the picture gains nothing by it"}},
        {"a duplicated placement is a note at its own line",
         std::string(kSheet) + "MC 50 50 0 0 1\n",
         0,
         {"new.obx:7: note: MC 50 50 0 0 1: what it draws is drawn again: the picture gains "
          "nothing by it"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Compare(kSheet, c.changed);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_THAT(outcome.lines, ElementsAreArray(c.lines));
    }
    // Only what draws nothing visible changed: the same picture.
    const std::string filled = std::string(kSheet) + "RP 100 100 200 160\n";
    const Outcome hidden = Compare(filled, "LI 120 130 180 130\n" + filled);
    EXPECT_EQ(hidden.status, 0);
    EXPECT_THAT(hidden.lines,
                ElementsAre("new.obx:1: note: LI 120 130 180 130 draws nothing visible: inside the "
                            "fill of new.obx:8"));
}

// Figures are compared as they draw: a triangle from another vertex, a text in other bytes that
// shows the same characters; reversing a triangle or a curve can move pixels, so it counts.
TEST_F(DiffTest, FiguresAreComparedAsTheyDraw) {
    WriteLibrary("[1] resistor\nRV 95 98 105 102\n[2] dot\nSA 100 100\n");
    const struct {
        const char* name;
        std::string before, after;
        int status;
        std::vector<std::string> lines;
    } cases[] = {
        {"a triangle from another vertex",
         "PV 0 0 30 0 0 20 9 9\n",
         "PV 30 0 0 20 0 0 1 1\n",
         0,
         {}},
        {"a triangle reversed",
         "PP 0 0 30 0 0 20 0 0\n",
         "PP 0 0 0 20 30 0 0 0\n",
         1,
         {"old.obx:1: removed: PP 0 0 30 0 0 20 (filled triangle)",
          "new.obx:1: added: PP 0 0 0 20 30 0 (filled triangle)"}},
        {"a wire removed over a symbol's pin draws nothing less: a note at its own line",
         "MC 80 50 0 0 2\nSA 80 50\n",
         "MC 80 50 0 0 2\n",
         0,
         {"old.obx:2: note: SA 80 50 is drawn again: the picture gains nothing by it"}},
        {"a deleted twin placement",
         "MC 50 50 0 0 1\nMC 50 50 0 0 1\n",
         "MC 50 50 0 0 1\n",
         0,
         {"old.obx:2: note: MC 50 50 0 0 1: what it draws is drawn again: the picture gains "
          "nothing by it"}},
        {"an unrelated delete and add are no change of one placement",
         "MC 50 50 0 0 1\n",
         "MC 10 10 0 0 2\n",
         1,
         {"old.obx:1: removed: MC 50 50 0 0 1 (placement of macro 1, 1 figure)",
          "new.obx:1: added: MC 10 10 0 0 2 (placement of macro 2, 1 figure)"}},
        {"a text in Windows-1252 and in UTF-8",
         "TE 1 1 caf\xe9\n",
         "TE 1 1 caf\xc3\xa9\n",
         0,
         {"new.obx:1: note: TE 1 1 \"caf\xc3\xa9\" is written in other bytes than at old.obx:1 "
          "and shows the same characters"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Compare(c.before, c.after);
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_THAT(outcome.lines, ElementsAreArray(c.lines));
    }
}

// Another macro on a placement's line is one change both ways, also where one macro draws all the
// other draws and more, so that figures are left over on one side only; a macro placed over one
// that stays, or elsewhere, is a placement added.
TEST_F(DiffTest, AnotherMacroOnAPlacementsLineIsOneChangeBothWays) {
    WriteLibrary(
        "[1] resistor\nRV 95 98 105 102\n[2] dot\nSA 100 100\n[3] fuse\nRV 95 98 105 102\nLI 95 "
        "100 "
        "105 100\n");
    const struct {
        const char* name;
        std::string before, after;
        std::vector<std::string> lines;
    } cases[] = {
        {"a resistor becomes a fuse: the fuse draws more",
         "MC 160 62 3 0 1\n",
         "MC 160 62 3 0 3\n",
         {"new.obx:1: changed: MC 160 62 3 0 3: another macro, 3 instead of 1 (was old.obx:1)"}},
        {"a fuse becomes a resistor: the resistor draws less",
         "MC 160 62 3 0 3\n",
         "MC 160 62 3 0 1\n",
         {"new.obx:1: changed: MC 160 62 3 0 1: another macro, 1 instead of 3 (was old.obx:1)"}},
        {"a line inserted above it",
         "LI 0 0 9 0\nMC 160 62 3 0 1\n",
         "LI 0 0 9 0\nLI 0 5 9 5\nMC 160 62 3 0 3\n",
         {"new.obx:2: added: LI 0 5 9 5",
          "new.obx:3: changed: MC 160 62 3 0 3: another macro, 3 instead of 1 (was old.obx:2)"}},
        {"two at one place are paired by their lines",
         "MC 160 62 0 0 1\nMC 160 62 1 0 1\n",
         "MC 160 62 0 0 3\nMC 160 62 1 0 3\n",
         {"new.obx:1: changed: MC 160 62 0 0 3: another macro, 3 instead of 1 (was old.obx:1)",
          "new.obx:2: changed: MC 160 62 1 0 3: another macro, 3 instead of 1 (was old.obx:2)"}},
        {"a fuse placed over a resistor that stays",
         "MC 160 62 3 0 1\n",
         "MC 160 62 3 0 1\nMC 160 62 3 0 3\n",
         {"new.obx:2: added: MC 160 62 3 0 3 (placement of macro 3, 1 figure)"}},
        {"a fuse elsewhere, the resistor gone",
         "MC 160 62 3 0 1\nMC 10 10 3 0 1\n",
         "MC 10 10 3 0 1\nMC 10 10 3 0 3\n",
         {"old.obx:1: removed: MC 160 62 3 0 1 (placement of macro 1, 1 figure)",
          "new.obx:2: added: MC 10 10 3 0 3 (placement of macro 3, 1 figure)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Compare(c.before, c.after);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_THAT(outcome.lines, ElementsAreArray(c.lines));
    }
}

TEST_F(DiffTest, ALibraryBlockThatChangedIsOneChangeNamingItsPlacements) {
    WriteLibrary("[1] resistor\nRV 95 98 105 102\n[2] dot\nSA 100 100\n");
    WriteFile("old.mcr", "[1] resistor\nRV 95 98 105 102\n[2] dot\nSA 100 101\n");
    const Outcome outcome =
        Compare(std::string(kSheet) + "MC 90 90 1 0 2\n", std::string(kSheet) + "MC 90 90 1 0 2\n",
                {"--old-library", "old.mcr"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.lines, ElementsAreArray({"standard.mcr:3: changed: macro 2 draws otherwise "
                                                 "in the library: 2 placements touched"}));
    EXPECT_THAT(
        Run({"--old-library", "old.mcr", "--library", "old.mcr", "old.obx", "new.obx"}).lines,
        IsEmpty());
}

TEST_F(DiffTest, TroubleIsExitTwoWithOneLine) {
    WriteFile("a.obx", kSheet);
    std::filesystem::create_directory(folder_ / "folder");
    const struct {
        const char* name;
        QStringList arguments;
        const char* error;
    } cases[] = {
        {"missing file",
         {"a.obx", "missing.obx"},
         "ombrix-diff: cannot read missing.obx: No such file or directory\n"},
        {"a folder",
         {"folder", "a.obx"},
         "ombrix-diff: cannot read folder: it is a folder, not a file\n"},
        {"one drawing",
         {"a.obx"},
         "ombrix-diff: two drawings to compare, OLD and NEW, are needed; see --help\n"},
        {"an unknown option",
         {"--bogus", "a.obx", "a.obx"},
         "ombrix-diff: Unknown option 'bogus'; see --help\n"},
        // The picture options are read as ombrix-render reads them, with the same ranges.
        {"a margin past its range",
         {"--margin", "4097", "a.obx", "a.obx"},
         "ombrix-diff: --margin takes a number of pixels from 0 to 4096, not '4097'; see "
         "--help\n"},
        {"a scroll position with a sign",
         {"--scroll", "+5,0", "a.obx", "a.obx"},
         "ombrix-diff: --scroll takes X,Y with each from -1000 to 1000, not '+5,0'; see "
         "--help\n"},
        {"a picture format no one knows",
         {"-o", "x.gif", "a.obx", "a.obx"},
         "ombrix-diff: -o x.gif names no picture format: end it in .png, .svg or .pdf; see "
         "--help\n"},
        {"the output is an input",
         {"-o", "a.png", "a.obx", "a.png"},
         "ombrix-diff: -o a.png names an input of this run; nothing was written\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Run(c.arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.errors, c.error);
        EXPECT_THAT(outcome.lines, IsEmpty());
    }
}

// The listing git shows: one line per figure of the drawing's own and one per placement (git
// hands both revisions the same library), in the form that decides the pixels, numbers sorted
// as numbers, texts as UTF-8.
TEST_F(DiffTest, TextConvListsFiguresSortedWhateverTheLineOrder) {
    WriteLibrary("[1] resistor\nRV 95 98 105 102\n[2] dot\nSA 100 100\n");
    WriteFile("a.obx", kSheet);
    WriteFile("b.obx",
              "MC 80 50 0 0 2\r\nTE 5 25 R1\r\nMC 50 50 0 0 1\r\n; c\r\nRV 30 20 10 10\r\n"
              "LI 40 0 0 0\r\n");
    const std::vector<std::string> expected = {"LI 0 0 40 0", "MC 50 50 0 0 1", "MC 80 50 0 0 2",
                                               "RV 10 10 30 20", "TE 5 25 \"R1\""};
    for (const char* file : {"a.obx", "b.obx"}) {
        const Outcome outcome = Run({"--library", "standard.mcr", "--textconv", file});
        EXPECT_EQ(outcome.status, 0);
        EXPECT_THAT(outcome.lines, ElementsAreArray(expected)) << file;
    }
    EXPECT_EQ(Run({"--textconv", "missing.obx"}).status, 2);

    // Standard input is read as a stream, as git may hand a drawing through a pipe.
    QProcess piped;
    piped.setWorkingDirectory(QString::fromStdString(folder_.string()));
    piped.start(OMBRIX_DIFF_TOOL, {"--library", "standard.mcr", "--textconv", "-"});
    piped.write(kSheet);
    piped.closeWriteChannel();
    ASSERT_TRUE(piped.waitForFinished(60000));
    EXPECT_EQ(piped.exitCode(), 0);
    EXPECT_EQ(piped.readAllStandardOutput().split('\n').size(), 6);  // five lines and the end

    WriteFile("c.obx",
              "LI 180 0 1 1\nLI 18 0 1 1\nLI -5 0 1 1\nTE 0 0 caf\xc3\xa9\nMC 0 0 0 0 1\n");
    EXPECT_THAT(Run({"--library", "standard.mcr", "--textconv", "c.obx"}).lines,
                ElementsAreArray({"LI -5 0 1 1", "LI 1 1 18 0", "LI 1 1 180 0", "MC 0 0 0 0 1",
                                  "TE 0 0 \"caf\xc3\xa9\""}));
    // Without its library a placement is listed, and the listing says first that it was not
    // looked at: git must not show a misleading diff.
    const Outcome blind = Run({"--library", "none.mcr", "--textconv", "c.obx"});
    EXPECT_EQ(blind.status, 0);
    ASSERT_FALSE(blind.lines.empty());
    EXPECT_EQ(blind.lines[0],
              "! the macro library none.mcr cannot be read: placements are listed by their lines "
              "alone");
}

// A library that cannot be read while a drawing places macros leaves the placements unjudged:
// that is trouble, said on standard error, first in the list and in JSON, with --quiet too.
TEST_F(DiffTest, AnUnreadableLibraryIsTrouble) {
    for (const QStringList& extra :
         {QStringList{}, QStringList{"--quiet"}, QStringList{"--format", "json"}}) {
        WriteFile("old.obx", "MC 0 0 0 0 1\n");
        WriteFile("new.obx", "MC 5 0 0 0 1\n");
        const Outcome outcome = Run(QStringList(extra) << "--library"
                                                       << "none.mcr"
                                                       << "old.obx"
                                                       << "new.obx");
        EXPECT_EQ(outcome.status, 2) << extra.join(' ').toStdString();
        ASSERT_FALSE(outcome.lines.empty());
        EXPECT_NE(outcome.lines[0].find("trouble"), std::string::npos) << outcome.lines[0];
        EXPECT_NE(outcome.errors.find("none.mcr: the macro library cannot be read"),
                  std::string::npos)
            << outcome.errors;
    }
    // Without placements the library does not matter.
    EXPECT_EQ(Compare("LI 0 0 1 1\n", "LI 0 0 1 1\n", {"--library", "none.mcr"}).status, 0);
}

// git hands /dev/null for an added or a deleted drawing: it is an empty drawing. One stream
// named twice is refused, since its second reading would be empty.
TEST_F(DiffTest, TheNullDeviceIsAnEmptyDrawingAndAStreamIsReadOnce) {
    WriteFile("a.obx", "LI 0 0 1 1\n");
    const Outcome added = Run({"--library", "standard.mcr", "/dev/null", "a.obx"});
    EXPECT_EQ(added.status, 1);
    EXPECT_THAT(added.lines, ElementsAreArray({"a.obx:1: added: LI 0 0 1 1"}));
    const Outcome deleted = Run({"--library", "standard.mcr", "a.obx", "/dev/null"});
    EXPECT_EQ(deleted.status, 1);
    EXPECT_THAT(deleted.lines, ElementsAreArray({"a.obx:1: removed: LI 0 0 1 1"}));
    EXPECT_EQ(Run({"--library", "standard.mcr", "/dev/null", "/dev/null"}).status, 0);
    EXPECT_THAT(Run({"--textconv", "/dev/null"}).lines, IsEmpty());

    const Outcome twice = Run({"--library", "standard.mcr", "-", "/dev/stdin"});
    EXPECT_EQ(twice.status, 2);
    EXPECT_EQ(twice.errors,
              "ombrix-diff: OLD and NEW name the same stream, which can be read only once\n");
}

// File names are bytes: valid UTF-8 stays as it is in JSON, any other byte is \u00XX, and the
// text list never passes a control byte to the terminal.
TEST_F(DiffTest, FileNamesAreKeptAsTheBytesTheyAre) {
    WriteLibrary("");
    WriteFile("caf\xc3\xa9.obx", "LI 0 0 1 1\n");
    WriteFile("x\xff\x1b[2J.obx", "LI 0 0 2 2\n");
    const std::string in_folder = "cd '" + folder_.string() + "' && '" OMBRIX_DIFF_TOOL "' ";
    for (const std::string& run :
         {in_folder + "--format json 'caf\xc3\xa9.obx' 'x\xff\x1b[2J.obx' > out.json",
          in_folder + "'caf\xc3\xa9.obx' 'x\xff\x1b[2J.obx' > out.txt"}) {
        const int status = std::system(run.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << run;  // they differ
    }
    QFile json(QString::fromStdString((folder_ / "out.json").string()));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = json.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    QJsonParseError error{};
    const QJsonObject removed = QJsonDocument::fromJson(lines[0], &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(removed["file"].toString(), QString::fromUtf8("café.obx"));
    EXPECT_EQ(removed["line"].toInt(), 1);
    EXPECT_EQ(removed["change"].toString(), "removed");
    EXPECT_EQ(removed["what"].toString(), "LI 0 0 1 1");
    const QJsonObject added = QJsonDocument::fromJson(lines[1], &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(added["file"].toString(), QString::fromUtf8("x\u00ff\u001b[2J.obx"));
    QFile text(QString::fromStdString((folder_ / "out.txt").string()));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    EXPECT_EQ(text.readAll().toStdString(),
              "caf\xc3\xa9.obx:1: removed: LI 0 0 1 1\nx\\xff\\x1b[2J.obx:1: added: LI 0 0 2 2\n");
}

// Red where only OLD draws, green where only NEW draws, never either where nothing changed.
TEST_F(DiffTest, TheOverlayColoursOnlyWhatChanged) {
    WriteLibrary("[1]\nRP 95 95 105 105\n");
    const auto colour_at = [](const QImage& image, const char* colour) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                const bool red = c.red() > c.green() + 64 && c.red() > c.blue() + 64;
                const bool green = c.green() > c.red() + 64 && c.green() > c.blue() + 64;
                count += (std::string(colour) == "red" ? red : green) ? 1 : 0;
            }
        }
        return count;
    };
    for (const bool paper : {false, true}) {
        SCOPED_TRACE(paper ? "paper" : "screen");
        QStringList options = {"-o", "same.png"};
        if (paper) {
            options << "--paper";
        }
        const std::string drawing = "LI 0 0 40 0\nEV 0 10 20 30\nTE 0 40 Same\nMC 40 40 0 0 1\n";
        EXPECT_EQ(Compare(drawing, drawing, options).status, 0);
        const QImage same((folder_ / "same.png").string().c_str());
        ASSERT_FALSE(same.isNull());
        EXPECT_EQ(colour_at(same, "red"), 0);
        EXPECT_EQ(colour_at(same, "green"), 0);

        options[1] = "moved.png";
        EXPECT_EQ(
            Compare(drawing, "LI 0 0 40 0\nEV 0 10 20 30\nTE 0 40 Same\nMC 40 44 0 0 1\n", options)
                .status,
            1);
        const QImage moved((folder_ / "moved.png").string().c_str());
        ASSERT_FALSE(moved.isNull());
        // 8 pixels around what changed, the box moved from 140..180 down to 156..196; the line
        // both draw, far from it, makes the picture no larger.
        EXPECT_EQ(moved.size(), QSize(8 + 40 + 8, 8 + 56 + 8));
        const auto at = [&](int x, int y) { return moved.pixelColor(8 + x - 140, 8 + y - 140); };
        EXPECT_GT(at(170, 145).red(), 200);    // the old box's top, not covered by the new one
        EXPECT_GT(at(170, 190).green(), 200);  // the new box's bottom
    }
}

}  // namespace

// A text edited in place: the removed text is drawn below the added one, not under it, so that
// both read; a removed text nothing covers keeps its place.
TEST_F(DiffTest, ARemovedTextCoveredByAnAddedOneStillReads) {
    const auto coloured_rows = [this](const std::string& old_text, const std::string& new_text) {
        EXPECT_EQ(Compare(old_text, new_text, {"-o", "texts.png", "--scale", "4"}).status, 1);
        const QImage picture(QString::fromStdString((folder_ / "texts.png").string()));
        // The rows holding red pixels, and those holding green ones.
        std::pair<int, int> red{picture.height(), -1};
        std::pair<int, int> green{picture.height(), -1};
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                for (auto [colour, seen] : {std::pair(c.red() > c.green() + 64, &red),
                                            std::pair(c.green() > c.red() + 64, &green)}) {
                    if (colour) {
                        *seen = {std::min(seen->first, y), std::max(seen->second, y)};
                    }
                }
            }
        }
        return std::pair(red, green);
    };
    const auto [red, green] =
        coloured_rows("TE 10 10 Amplifier\n", "TE 10 10 Amplifier, revised\n");
    EXPECT_GT(red.first, green.second);  // wholly below
    const auto [apart_red, apart_green] =
        coloured_rows("TE 10 10 Amplifier\nLI 0 0 1 1\n", "TE 10 30 Amp\n");
    EXPECT_LT(apart_red.first, apart_green.first);  // where it stands
}

// The overlay is bounded by default: changes far apart are zoomed out to fit. Where a picture
// cannot be made (at a --scale that makes it too large), the list is written all the same and
// the status says trouble. --size and --scroll draw a drawing area as the viewer shows it.
TEST_F(DiffTest, TheOverlayNeverCostsTheList) {
    const std::string apart = "LI 0 0 10 10\nLI 900000000 0 900000010 10\n";
    const std::string near = "LI 0 0 10 10\n";
    const std::vector<std::string> removed = {"old.obx:2: removed: LI 900000000 0 900000010 10"};
    const Outcome fitted = Compare(apart, near, {"-o", "fitted.png"});
    EXPECT_EQ(fitted.status, 1);
    EXPECT_THAT(fitted.lines, ElementsAreArray(removed));
    const QImage picture(QString::fromStdString((folder_ / "fitted.png").string()));
    ASSERT_FALSE(picture.isNull());
    EXPECT_LE(std::max(picture.width(), picture.height()), 1024);

    const Outcome too_large = Compare(apart, near, {"-o", "large.png", "--scale", "4"});
    EXPECT_EQ(too_large.status, 2);
    EXPECT_THAT(too_large.lines, ElementsAreArray(removed));
    EXPECT_NE(too_large.errors.find("give a smaller --scale"), std::string::npos);
    EXPECT_FALSE(QFile::exists(QString::fromStdString((folder_ / "large.png").string())));

    const Outcome area =
        Compare(apart, near, {"-o", "area.png", "--size", "200x100", "--scroll", "5,0"});
    EXPECT_EQ(area.status, 1);
    const QImage shown(QString::fromStdString((folder_ / "area.png").string()));
    EXPECT_EQ(shown.size(), QSize(200, 100));
    EXPECT_EQ(Compare(apart, near, {"--size", "0x5"}).status, 2);
}

namespace {

std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

// A text as both tools write it: in JSON the C1 controls and the line and paragraph separators
// as \uHHHH; in the list and --textconv by the terminal's rule, as the window draws the text
// (a Windows-1252 text by its characters), so an invisible character shows.
TEST_F(DiffTest, ToolsWriteEveryTextByOneRule) {
    WriteLibrary("");
    const struct {
        const char* what;
        std::string text;
        std::string json;   // in the JSON line, as written
        std::string shown;  // in the list and --textconv
        std::string name;   // in a file name, by its bytes, in JSON
    } cases[] = {
        {"C1 control",
         "a\xc2\x9b"
         "b",
         R"(a\u009bb)", R"(a\xc2\x9bb)", R"(a\u009bb)"},
        {"line separator",
         "a\xe2\x80\xa8"
         "b",
         R"(a\u2028b)", R"(a\u{2028}b)", R"(a\u2028b)"},
        {"paragraph separator",
         "a\xe2\x80\xa9"
         "b",
         R"(a\u2029b)", R"(a\u{2029}b)", R"(a\u2029b)"},
        {"right-to-left override",
         "a\xe2\x80\xae"
         "b",
         R"(a\u202eb)", R"(a\u{202e}b)", R"(a\u202eb)"},
        {"zero-width space", "R1\xe2\x80\x8b", "R1\xe2\x80\x8b", R"(R1\u{200b})", "R1\xe2\x80\x8b"},
        {"Windows-1252", "\xe9t\xe9", "\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9", R"(\u00e9t\u00e9)"},
    };
    const std::string in_folder = "cd '" + folder_.string() + "' && ";
    for (const auto& c : cases) {
        WriteFile("old.obx", "TE 0 0 R1\n");
        WriteFile("new.obx", "TE 0 0 " + c.text + "\n");
        WriteFile("n" + c.text + ".obx", "XX\n");
        const std::string run =
            in_folder + "'" OMBRIX_DIFF_TOOL "' --format json old.obx new.obx > diff.json; '" +
            OMBRIX_DIFF_TOOL "' old.obx new.obx > diff.txt; '" OMBRIX_DIFF_TOOL
                             "' --textconv new.obx > conv.txt; '" OMBRIX_CHECK_TOOL
                             "' --format json --library standard.mcr 'n" +
            c.text + ".obx' > check.json";
        ASSERT_EQ(std::system(run.c_str()) != -1, true);
        const std::string diff_json = FileText(folder_ / "diff.json");
        const std::string check_json = FileText(folder_ / "check.json");
        EXPECT_NE(diff_json.find("\"what\": \"TE 0 0 \\\"" + c.json + "\\\""), std::string::npos)
            << c.what << ": " << diff_json;
        EXPECT_NE(check_json.find("\"file\": \"n" + c.name + ".obx\""), std::string::npos)
            << c.what << ": " << check_json;
        for (const std::string& json : {diff_json, check_json}) {
            for (const char* raw : {"\xc2\x9b", "\xe2\x80\xa8", "\xe2\x80\xa9"}) {
                EXPECT_EQ(json.find(raw), std::string::npos) << c.what << ": " << json;
            }
        }
        EXPECT_NE(FileText(folder_ / "diff.txt").find(": TE 0 0 \"" + c.shown + "\""),
                  std::string::npos)
            << c.what << ": " << FileText(folder_ / "diff.txt");
        EXPECT_EQ(FileText(folder_ / "conv.txt"), "TE 0 0 \"" + c.shown + "\"\n") << c.what;
        std::filesystem::remove(folder_ / ("n" + c.text + ".obx"));
    }
}
