/*
 * Exercises the drawing and library checker through CheckDrawing and CheckedLibrary, and the
 * command-line tool as a child process. Most tests are tables: each case writes a file into the
 * fixture's folder, checks it against the standard library file, and compares the findings,
 * reduced to (line, column, name), or their messages, with expected values. The encoding test ties
 * the "encoding" finding to DrawingText, the function that decides how text is shown. The process
 * test pins exit codes, one JSON object per line, escaping of raw bytes, and failure when the
 * report cannot be written. The last test bounds how many findings any input can produce.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "macro/macro_library.h"
#include "qt_canvas/drawing_text.h"
#include "scene/reading_findings.h"
#include "test_support.h"

namespace {

using CheckerTest = CoreTest;
using Found = std::tuple<int, int, std::string>;  // line, column, name

// Keeps only position and name, so the tables need not spell out messages or severities; order is
// preserved, so each expected vector also fixes the order in which findings are reported.
std::vector<Found> Summary(const std::vector<Finding>& findings) {
    std::vector<Found> summary;
    for (const Finding& f : findings) {
        summary.emplace_back(f.line, f.column, f.name);
    }
    return summary;
}

// The encoding note comes from the decision that draws the text: exactly the texts the window
// shows otherwise than as their bytes read as UTF-8 get it.
TEST_F(CheckerTest, TheEncodingNoteIsTheWindowsDecision) {
    // With 253 'a' bytes, the cut case is 253 + 1 + 2 = 256 bytes long, so the 255-byte cut below
    // falls between the two bytes of its last character.
    const std::string long_a(253, 'a');
    const struct {
        const char* name;
        std::string text;
        bool noted;
    } cases[] = {
        {"valid UTF-8", "Gr\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x98\x80", false},
        {"an overlong form", "a\xc0\xafz", true},
        {"an overlong three-byte form", "a\xe0\x80\xafz", true},
        {"a surrogate", "a\xed\xa0\x80z", true},
        {"past U+10FFFF", "a\xf4\x90\x80\x80z", true},
        {"C1 bytes alone", "a\x85\x93z", true},
        {"a character the 255-byte limit cuts", long_a + "a\xc3\xa9", false},
        {"DEL", "a\x7fz", false},
        {"VT", "a\x0bz", false},
        {"a tab", "a\tz", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The text starts at column 8, after "TE 1 1 ", and is checked against the standard
        // library like any drawing.
        const auto found = CheckDrawing(WriteFile("t.obx", "TE 1 1 " + c.text + "\n").string(),
                                        CheckedLibrary((folder_ / "standard.mcr").string()));
        ASSERT_TRUE(found.Ok());
        const bool noted = std::any_of(found.Value().begin(), found.Value().end(),
                                       [](const Finding& f) { return f.name == "encoding"; });
        EXPECT_EQ(noted, c.noted);
        // The comparison uses what the viewer stores, at most 255 bytes, not the whole case text.
        const std::string stored = c.text.substr(0, 255);
        const QString as_utf8 =
            QString::fromUtf8(stored.data(), static_cast<qsizetype>(stored.size()));
        // A noted text must be drawn differently from its UTF-8 decoding, and an unnoted one
        // identically; a text cut at 255 bytes (the 256-byte case keeps 254 'a' plus one byte) may
        // end in half a character, so it is not compared.
        if (c.noted) {
            EXPECT_NE(DrawingText(stored), as_utf8);
        } else if (stored.size() < 255) {
            EXPECT_EQ(DrawingText(stored), as_utf8);
        }
    }
}

TEST_F(CheckerTest, EachKindOnItsLineAndColumn) {
    // Macros 1 and 2 are each one unit-long line from (100, 100), along x and along y; the
    // placement cases below rely on where these bodies land.
    WriteLibrary("[1]\nLI 100 100 101 100\n[2]\nLI 100 100 100 101\n");
    // "LI 1 2 3 4 " is 11 characters, so after 1100 blanks "XY" starts at column 1112; the line is
    // split after 1023 characters, which puts the long-line finding at column 1024.
    const std::string long_line = "LI 1 2 3 4 " + std::string(1100, ' ') + "XY\n";
    std::string full;
    for (int i = 0; i < 1000; ++i) {
        full += "LI 0 0 1 1\n";
    }
    std::string placements;
    // 1001 placements: only the last passes the limit.
    for (int i = 0; i < 1001; ++i) {
        placements += "MC 0 0 0 0 1\n";
    }
    // Columns in the table are 1-based byte positions: "abc" in "LI 10 abc" is at 7, the missing
    // field of "LI 10 20" is one past its end at 9, "5" in "LI 1 2 3 4 5" is at 12, and a long
    // text starting at column 8 is flagged at 8 + 255 = 263, its first byte not kept. 2147483647
    // and -2147483648 fit in 32 bits but are out of range; one step further either way wraps.
    const struct {
        const char* name;
        std::string drawing;
        std::vector<Found> found;
    } cases[] = {
        {"clean", "[Title]\nLI 0 0 10 10\n; a comment\n\nMC 5 5 1 2 1\nTE 1 1 ok\n", {}},
        {"unknown command", "LI 0 0 1 1\n  XX 1 2\n", {{2, 3, "unknown-command"}}},
        {"not a number",
         "LI 10 abc 30 4\nRV 1 2x 3 4\n",
         {{1, 7, "not-a-number"}, {2, 6, "not-a-number"}}},
        {"missing field", "LI 10 20\n", {{1, 9, "missing-field"}}},
        {"wraps", "LI 4000000000 0 1 1\n", {{1, 4, "wraps"}}},
        {"a number wraps exactly past 32 bits; one that fits may still be out of range",
         "LI 2147483647 0 1 1\nLI 2147483648 0 1 1\nLI -2147483648 0 1 1\nLI -2147483649 0 1 1\n"
         "LI 4294967295 0 1 1\nLI 4294967296 0 1 1\nLI 1 000000000000000000002147483648 1 1\n",
         {{1, 4, "out-of-range"},
          {2, 4, "wraps"},
          {3, 4, "out-of-range"},
          {4, 4, "wraps"},
          {5, 4, "wraps"},
          {6, 4, "wraps"},
          {7, 6, "wraps"}}},
        {"out of range at the start-up zoom", "SA 600000000 0\n", {{1, 4, "out-of-range"}}},
        // The second piece begins with blanks: its letters stand where they stood in the line.
        {"long line", long_line, {{1, 1024, "long-line"}, {1, 1112, "unknown-command"}}},
        {"long text", "TE 1 2 " + std::string(300, 't') + "\n", {{1, 263, "long-text"}}},
        {"primitive limit", full + "LI 1 1 2 2\n", {{1001, 1, "primitive-limit"}}},
        {"placement limit", placements, {{1001, 1, "placement-limit"}}},
        {"orientation and mirror", "MC 0 0 5 3 1\n", {{1, 1, "orientation"}, {1, 1, "mirror"}}},
        {"missing macro", "MC 0 0 0 0 42\n", {{1, 1, "missing-macro"}}},
        {"captions", "[a]\n[b]\n[c]\n", {{1, 1, "caption-replaced"}, {2, 1, "caption-replaced"}}},
        {"surplus numbers", "LI 1 2 3 4 5\n", {{1, 12, "surplus-field"}}},
        {"a byte-order mark",
         "\xEF\xBB\xBFLI 0 0 1 1\n",
         {{1, 1, "byte-order-mark"}, {1, 1, "unknown-command"}}},
        {"a NUL in a long line: the lines after it keep their numbers",
         std::string("LI 1\0", 5) + std::string(1100, ';') + "\nXX\n",
         {{1, 5, "nul-byte"},
          {1, 5, "missing-field"},
          {1, 1024, "long-line"},
          {2, 1, "unknown-command"}}},
        {"TY with fewer than six words to skip",
         "TY 1 2 0 0 0 label\n",
         {{1, 8, "swallowed-text"}}},
        {"a text that is not UTF-8", "TE 1 1 caf\xe9\n", {{1, 8, "encoding"}}},
        {"a text cut in the middle of a character is still UTF-8",
         "TE 1 1 " + std::string(254, 'a') + "\xc3\xa9\n",
         {{1, 263, "long-text"}}},
        {"byte 0x1A ends the file", "LI 0 0 1 1\n\x1aLI 2 2 3 3\n", {{2, 1, "end-byte"}}},
        {"a lone carriage return joins two lines", "TE 1 1 a\rb\n", {{1, 9, "lone-cr"}}},
        {"a line of exactly 1023 characters and its line feed",
         std::string(1023, ';') + "\n",
         {{1, 1024, "long-line"}}},
        {"a last line of exactly 1023 characters", std::string(1023, ';'), {}},
        {"a triangle's fourth point is drawn through by nothing: it is not out of range",
         "PV 0 0 1 1 2 2 600000000 0\n",
         {}},
        {"a placement is judged where its body lands: out of range, or wrapped around",
         "MC 600000000 0 0 0 1\nMC 2147483647 0 0 0 1\nMC 100 100 0 0 1\n",
         {{1, 1, "out-of-range"}, {2, 1, "wraps"}}},
        {"a placement's body judged in y alone as in x alone",
         "MC 0 600000000 0 0 1\nMC 0 2147483647 0 0 2\nMC 2147483647 0 0 0 2\n",
         {{1, 1, "out-of-range"}, {2, 1, "wraps"}, {3, 1, "out-of-range"}}},
        {"DEL and VT are control characters, a tab is a blank",
         "TE 1 1 a\x7fz\nTE 1 1 a\x0bz\nTE 1 1 a\tz\n",
         {{1, 9, "control-character"}, {2, 9, "control-character"}}},
        {"TY: only a space ends a word it skips",
         "TY 1 2 a\tb c d e f label\nTY 1 2 a b c d e f label\n",
         {{1, 8, "blank-in-word"}}},
        {"NUL and control bytes",
         std::string("LI 1\0 2 3 4\nTE 1 1 a\x07z\n", 22),
         {{1, 5, "nul-byte"}, {1, 5, "missing-field"}, {2, 9, "control-character"}}},
    };
    // SCOPED_TRACE labels any failure with the case name, since all cases share one loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = CheckDrawing(WriteFile("d.obx", c.drawing).string(),
                                        CheckedLibrary((folder_ / "standard.mcr").string()));
        ASSERT_TRUE(found.Ok()) << found.Reason();
        EXPECT_EQ(Summary(found.Value()), c.found);
    }
    // A drawing that cannot be read yields a failed Result, not an empty list of findings.
    EXPECT_FALSE(CheckDrawing((folder_ / "none.obx").string(), CheckedLibrary("x")).Ok());

    // The sentences that depend on other fields, or on bytes, say what really happens.
    const auto message = [&](const std::string& drawing) {
        const auto found = CheckDrawing(WriteFile("m.obx", drawing).string(),
                                        CheckedLibrary((folder_ / "standard.mcr").string()));
        // Only the first finding's message is returned, or an empty string when there is none.
        return found.Value().empty() ? std::string() : found.Value().front().message;
    };
    // 2147483648 is 2^31, one past the largest signed 32-bit value, so it wraps to -2^31.
    EXPECT_EQ(message("LI 2147483648 0 1 1\n"),
              "'2147483648' does not fit in 32 bits: it wraps around to -2147483648");
    // The two orientation messages differ only by the mirror flag, and (100, 100) is where macro
    // 1's line starts.
    EXPECT_EQ(message("MC 500 300 5 1 1\n"),
              "orientation 5 is no quarter turn: the body is drawn unturned in library "
              "coordinates, then mirrored about the placement point, not moved to it");
    EXPECT_EQ(message("MC 500 300 5 0 1\n"),
              "orientation 5 is no quarter turn: the body is drawn unturned in library "
              "coordinates, around (100, 100), not at the placement point");
    // 200 two-byte characters make 400 bytes; the message counts bytes, not characters.
    std::string accents;
    for (int i = 0; i < 200; ++i) {
        accents += "\xc3\xa9";
    }
    EXPECT_EQ(message("TE 1 1 " + accents + "\n"),
              "the text is 400 bytes long: the viewer keeps its first 255 bytes");
}

TEST_F(CheckerTest, LibraryFindings) {
    const CheckedLibrary found(
        WriteFile("lib.mcr",
                  "A library.\n[x] no number\nLI 100 100 101 100\n[2]\n; note\nxx 1 2\n[3]\nMC 1 "
                  "2 3 4 5\n[2] again\nLI 0 0 1\n")
            .string());
    ASSERT_TRUE(found.Reading().Ok());
    // The body of a number defined again is never drawn: its lines are not judged. A comment in
    // a body is not reported, as in a drawing; letters that name no command are.
    EXPECT_EQ(Summary(found.Findings()), (std::vector<Found>{{2, 1, "bad-header"},
                                                             {4, 1, "empty-body"},
                                                             {6, 1, "not-drawable"},
                                                             {8, 1, "placement-in-body"},
                                                             {9, 1, "duplicate-macro"}}));

    // Headers read otherwise than written, and body lines checked as drawing lines are, but
    // in library coordinates, which reach no screen but through a placement.
    const CheckedLibrary headers(
        WriteFile("headers.mcr",
                  "[  123] blank first\nLI 1 2\n[1234] four digits\nLI 9000000000 0 1 1 7\n"
                  "TE 100 100 " +
                      std::string(300, 't') + "\nLI 600000000 0 1 1\n")
            .string());
    ASSERT_TRUE(headers.Reading().Ok());
    // "LI 9000000000 0 1 1 7" has its number at column 4 and the surplus "7" at column 21; the
    // text after "TE 100 100 " starts at column 12, so its 256th byte is at 267; the line at
    // 600000000 gives no out-of-range, unlike "SA 600000000 0" in a drawing.
    EXPECT_EQ(Summary(headers.Findings()), (std::vector<Found>{{1, 1, "header-number"},
                                                               {2, 7, "missing-field"},
                                                               {3, 1, "header-number"},
                                                               {4, 4, "wraps"},
                                                               {4, 21, "surplus-field"},
                                                               {5, 267, "long-text"}}));
    EXPECT_EQ(headers.Findings()[0].message,
              "the header is read as macro 1, not 123: only the three characters after '[' count");
}

// Placements that expand to more figures than a redraw draws, and a library longer than the
// viewer reads: each said where it happens.
TEST_F(CheckerTest, WhatTheLibraryLimitsLeaveOut) {
    // One macro of 1000 lines placed 300 times; the expectations mean the first 250 placements use
    // up a budget of 250 × 1000 figures, so placement 251 draws none and is the only one reported.
    std::string library = "[1]\n";
    for (int i = 0; i < 1000; ++i) {
        library += "LI 100 100 101 100\n";
    }
    WriteLibrary(library);
    std::string drawing;
    for (int i = 0; i < 300; ++i) {
        drawing += "MC 0 0 0 0 1\n";
    }
    const auto capped = CheckDrawing(WriteFile("many.obx", drawing).string(),
                                     CheckedLibrary((folder_ / "standard.mcr").string()));
    ASSERT_TRUE(capped.Ok());
    EXPECT_EQ(Summary(capped.Value()), (std::vector<Found>{{251, 1, "figure-limit"}}));
    EXPECT_THAT(capped.Value()[0].message,
                testing::HasSubstr("this one draws the first 0 of its 1000"));

    // kMaxLibraryLines blank lines push the header for macro 9 past the part the viewer reads, so
    // placing it counts as a missing macro, with that reason in the message.
    WriteLibrary(std::string(kMaxLibraryLines, '\n') + "[9]\nLI 100 100 101 100\n");
    const auto past = CheckDrawing(WriteFile("nine.obx", "MC 0 0 0 0 9\n").string(),
                                   CheckedLibrary((folder_ / "standard.mcr").string()));
    ASSERT_TRUE(past.Ok());
    ASSERT_EQ(past.Value().size(), 1u);
    EXPECT_EQ(past.Value()[0].message,
              "the library has no macro 9 in the part the viewer reads (its first 250000 lines or "
              "16 MiB): the placement draws nothing");
}

TEST_F(CheckerTest, ProgramExitsAndWritesJsonLines) {
    WriteLibrary("[1]\nLI 100 100 101 100\n");
    const std::string library = (folder_ / "standard.mcr").string();
    // The library is always passed first, then the case's arguments; the child gets up to 30
    // seconds, and its exit code is returned.
    const auto run = [&](const QStringList& args, QByteArray* out = nullptr) {
        QProcess process;
        process.start(OMBRIX_CHECK_TOOL,
                      QStringList{"--library", QString::fromStdString(library)} + args);
        process.waitForFinished(30000);
        if (out != nullptr) {
            *out = process.readAllStandardOutput();
        }
        return process.exitCode();
    };
    const QString clean = QString::fromStdString(WriteFile("c.obx", "LI 0 0 1 1\n").string());
    const QString noted = QString::fromStdString(WriteFile("n.obx", "[a]\n[b]\n").string());
    const QString warned =
        QString::fromStdString(WriteFile("w.obx", "XX\nMC 1 1 0 0 9\n").string());
    // A clean drawing and one with notes only exit 0; --werror makes notes fail with 1; warnings
    // give 1; a missing drawing or an unknown format gives 2; with no drawing only the library is
    // checked.
    EXPECT_EQ(run({clean}), 0);
    EXPECT_EQ(run({noted}), 0);
    EXPECT_EQ(run({"--werror", noted}), 1);
    EXPECT_EQ(run({warned}), 1);
    EXPECT_EQ(run({QString::fromStdString((folder_ / "none.obx").string())}), 2);
    EXPECT_EQ(run({"--format", "xml", clean}), 2);
    EXPECT_EQ(run({}), 0);  // the library alone

    QByteArray out;
    // The warned file gives two findings and the noted file one caption-replaced, as in the
    // table's captions case, hence three JSON lines.
    EXPECT_EQ(run({"--format", "json", warned, noted}, &out), 1);
    const QList<QByteArray> lines = out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3);
    for (const QByteArray& line : lines) {
        const QJsonDocument json = QJsonDocument::fromJson(line);
        ASSERT_TRUE(json.isObject()) << line.toStdString();
        for (const char* key : {"file", "line", "column", "severity", "name", "message"}) {
            EXPECT_TRUE(json.object().contains(key)) << key;
        }
    }

    // Bytes from the drawing never reach the terminal raw, nor break a line of JSON.
    const QString hostile =
        QString::fromStdString(WriteFile("h.obx", "LI 1 a\x1b[2J 3 4\nTE 1 1 \xff\n").string());
    QByteArray text;
    EXPECT_EQ(run({hostile}, &text), 1);
    EXPECT_FALSE(text.contains('\x1b'));
    EXPECT_TRUE(text.contains("'a\\x1b[2J' is not a whole number")) << text.toStdString();
    QByteArray json;
    EXPECT_EQ(run({"--format", "json", hostile}, &json), 1);
    for (const QByteArray& line : json.trimmed().split('\n')) {
        QJsonParseError error{};
        QJsonDocument::fromJson(line, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
    }

    // File names are the bytes they are: one that is not UTF-8 is checked, and JSON keeps a
    // UTF-8 one as it is.
    const std::string odd = WriteFile("caf\xc3\xa9 \xff.obx", "XX\n").string();
    const std::string command = "'" OMBRIX_CHECK_TOOL "' --format json --library '" + library +
                                "' '" + odd + "' > '" + (folder_ / "odd.json").string() + "'";
    // WEXITSTATUS takes the exit code out of the wait status std::system returns on POSIX.
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 1);
    QFile odd_json(QString::fromStdString((folder_ / "odd.json").string()));
    ASSERT_TRUE(odd_json.open(QIODevice::ReadOnly));
    const QJsonObject first = QJsonDocument::fromJson(odd_json.readLine()).object();
    // The expected name differs from the written one only in that the stray byte appears as a
    // two-byte UTF-8 sequence; the valid part stays as written.
    EXPECT_EQ(first["file"].toString(), QString::fromUtf8(QByteArray::fromStdString(
                                            (folder_ / "caf\xc3\xa9 \xc3\xbf.obx").string())));

    // A report that cannot be written is lost, whatever it held: exit 2, with the reason.
    for (const QString& file : {clean, noted, warned}) {
        QProcess full;
        // Every write to /dev/full fails, so any report that has something to say cannot be
        // written.
        full.setStandardOutputFile("/dev/full");
        full.start(OMBRIX_CHECK_TOOL, {"--library", QString::fromStdString(library), file});
        full.waitForFinished(30000);
        // The clean drawing writes nothing, so it still exits 0 and prints no reason on standard
        // error.
        const bool nothing_to_say = file == clean;
        EXPECT_EQ(full.exitCode(), nothing_to_say ? 0 : 2) << file.toStdString();
        EXPECT_EQ(full.readAllStandardError().startsWith("ombrix-check: the report is lost: "),
                  !nothing_to_say);
    }
}

// No drawing makes the report long or the checker large: past 1000 findings the rest are
// counted in one note, and reading stops where the viewer's does, which is said whatever came
// before.
TEST_F(CheckerTest, FindingsAreBoundedWhateverTheFile) {
    // The empty library keeps the flood cases about the drawing alone. The third case's lines are
    // 1023 bytes each, so 17000 of them make 17,391,000 bytes, past 16 MiB (16,777,216), and the
    // file-cut note must follow the count note.
    WriteLibrary("");
    const struct {
        const char* name;
        std::string line;
        int copies;
        std::vector<std::string> last;  // the names of the last findings
    } cases[] = {
        {"three million captions", "[\n", 3'000'000, {"more-findings"}},
        {"unknown commands past the primitives' room",
         "XX\n",
         3'000'000,
         {"unknown-command", "primitive-limit"}},
        {"captions past 16 MiB",
         "[" + std::string(1021, 'c') + "\n",
         17'000,
         {"more-findings", "file-cut"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string flood;
        for (int i = 0; i < c.copies; ++i) {
            flood += c.line;
        }
        const std::string path = WriteFile("flood.obx", flood).string();
        const Result<std::vector<Finding>> found =
            CheckDrawing(path, CheckedLibrary((folder_ / "standard.mcr").string()));
        ASSERT_TRUE(found.Ok());
        const std::vector<Finding>& findings = found.Value();
        // At most 1000 findings, plus the note counting the rest, plus one closing finding such as
        // file-cut.
        ASSERT_LE(findings.size(), 1002u);
        ASSERT_GE(findings.size(), c.last.size());
        std::vector<std::string> last;
        // Collects the names of the last c.last.size() findings, to compare with the case's
        // expected ending.
        for (std::size_t i = findings.size() - c.last.size(); i < findings.size(); ++i) {
            last.push_back(findings[i].name);
        }
        EXPECT_EQ(last, c.last);
        for (const Finding& f : findings) {
            if (f.name == "more-findings") {
                EXPECT_THAT(f.message,
                            testing::EndsWith("more findings from here on are not listed"));
            }
        }
    }
}

}  // namespace
