#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "model/drawing.h"
#include "model/line_reader.h"
#include "scene/drawing_loader.h"
#include "scene/load_command.h"
#include "scene/load_report.h"
#include "test_support.h"

namespace {

using ::testing::ElementsAre;

class LineReaderTest : public CoreTest {
  protected:
    std::vector<std::string> Pieces(const std::string& bytes) {
        LineReader reader(WriteFile("lines.txt", bytes).string());
        EXPECT_TRUE(reader.IsOpen());
        std::vector<std::string> pieces;
        for (std::string piece; reader.ReadLine(piece);) {
            pieces.push_back(piece);
        }
        return pieces;
    }
};

TEST_F(LineReaderTest, ReadsPiecesAsTheTextStreamDoes) {
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> pieces;
    } cases[] = {
        {"line feeds", "a\nb\n", {"a\n", "b\n"}},
        {"carriage returns dropped", "a\r\nb\r\r\n\rc", {"a\n", "b\n", "c"}},
        {"last line without line feed", "a\nb", {"a\n", "b"}},
        {"empty file", "", {}},
        {"0x1A ends the input",
         "a\nb\x1A"
         "c\nd\n",
         {"a\n", "b"}},
        {"0x1A at the start",
         "\x1A"
         "a\n",
         {}},
        {"NUL ends a piece's content", std::string("ab\0cd\ne\n", 8), {"ab", "e\n"}},
        {"empty lines", "\n\n", {"\n", "\n"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Pieces(c.bytes), c.pieces) << c.name;
    }
}

TEST_F(LineReaderTest, LongLinesComeInPiecesOf1023) {
    const std::vector<std::string> pieces = Pieces(std::string(1500, 'x') + "\n");
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0], std::string(1023, 'x'));
    EXPECT_EQ(pieces[1], std::string(477, 'x') + "\n");
    // The line feed counts toward the piece: 1023 characters and a line feed are two pieces.
    EXPECT_EQ(Pieces(std::string(1023, 'y') + "\n").size(), 2u);
    EXPECT_EQ(Pieces(std::string(1022, 'y') + "\n").size(), 1u);
}

TEST_F(LineReaderTest, ReadsOnlyWhatCanBeReadToAnEnd) {
    const std::string fifo = (folder_ / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    using Accept = LineReader::Accept;
    const struct {
        std::string path;
        Accept accept;
        const char* error;  // empty: it opens
    } cases[] = {
        {fifo, Accept::RegularFiles, "it is a pipe, not a file"},  // and no wait for a writer
        {"/dev/zero", Accept::RegularFiles, "it is a device, not a file"},
        {"/dev/zero", Accept::RegularFilesAndPipes, "it is a device, not a file"},
        {folder_.string(), Accept::RegularFilesAndPipes, "it is a folder, not a file"},
        {(folder_ / "missing").string(), Accept::RegularFiles, "No such file or directory"},
        {WriteFile("plain.obx", "LI\n").string(), Accept::RegularFiles, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const LineReader reader(c.path, c.accept);
        EXPECT_EQ(reader.IsOpen(), std::string(c.error).empty());
        EXPECT_EQ(reader.Error(), c.error);
    }

    // A pipe that may be read is read as its writer fills it.
    std::thread writer([&] { std::ofstream(fifo) << "a\nb"; });
    LineReader piped(fifo, Accept::RegularFilesAndPipes);
    std::vector<std::string> pieces;
    for (std::string piece; piped.ReadLine(piece);) {
        pieces.push_back(piece);
    }
    writer.join();
    EXPECT_THAT(pieces, ElementsAre("a\n", "b"));
    EXPECT_FALSE(piped.Failed());

    // A read that fails part way is a failure, not the end of the file.
    LineReader memory("/proc/self/mem");
    ASSERT_TRUE(memory.IsOpen());
    std::string piece;
    EXPECT_FALSE(memory.ReadLine(piece));
    EXPECT_TRUE(memory.Failed());
    EXPECT_EQ(memory.Error(), "Input/output error");
}

class DrawingLoaderTest : public CoreTest {
  protected:
    // The load as the window's Load command runs it, on a file named as the user chose it.
    bool LoadBytes(const std::string& bytes) {
        WriteFile("drawing.obx", bytes);
        std::filesystem::current_path(folder_);
        TakeTrace();
        return Load("drawing.obx").Ok();
    }
    std::vector<std::string> Codes() {
        std::vector<std::string> codes;
        for (const Primitive& primitive : drawing_.Primitives) {
            codes.emplace_back(primitive.code);
        }
        return codes;
    }
};

TEST_F(DrawingLoaderTest, SortsLinesIntoCaptionsPlacementsAndPrimitives) {
    ASSERT_TRUE(
        LoadBytes("[First]\r\n   LI 1 2 3 4\r\n\r\nMC 5 6 1 2 7\r\nSA 3 3\r\n  [Last one]  \r\n"
                  "; note\r\nRP 1 1 2 2"));
    EXPECT_THAT(Codes(), ElementsAre("LI", "", "SA", "; ", "RP"));
    EXPECT_EQ(drawing_.Primitives[0].x1, 1);
    EXPECT_EQ(drawing_.Primitives[0].y2, 4);
    EXPECT_EQ(drawing_.Primitives[4].y2, 2);
    ASSERT_EQ(drawing_.MacroCount(), 1);
    EXPECT_EQ(drawing_.MacroCalls[0].number, 7);
    EXPECT_EQ(drawing_.MacroCalls[0].mirror, 2);
    // Caption lines do not add up: only the last shows, and only it is kept.
    EXPECT_EQ(host_->Caption(), "Ombrix: drawing.obx - [Last one]");
    EXPECT_EQ(drawing_.caption_line, "[Last one]");
    EXPECT_EQ(drawing_.last_caption_line, 6);

    const std::vector<std::string> trace = TakeTrace();
    EXPECT_EQ(trace[0], "host Caption \"Ombrix: drawing.obx\"");
    EXPECT_EQ(trace[1], "host Caption \"Ombrix: drawing.obx - [Last one]\"");
    EXPECT_EQ(trace[2], "screen Repaint");
    EXPECT_EQ(trace.back(), "host MessageBox \"Done.\" \" Load done\" 0");
}

TEST_F(DrawingLoaderTest, EdgesOfTheFile) {
    ASSERT_TRUE(LoadBytes(""));
    EXPECT_EQ(drawing_.PrimitiveCount(), 0);
    EXPECT_THAT(TakeTrace(), ElementsAre("host Caption \"Ombrix: drawing.obx\"", "screen Repaint",
                                         "screen PenColor white", "screen PenStyle solid",
                                         "screen BrushColor white", "printer PenStyle solid",
                                         "host MessageBox \"Done.\" \" Load done\" 0"));

    ASSERT_TRUE(LoadBytes("[\n[only captions]\n"));
    EXPECT_EQ(drawing_.PrimitiveCount(), 0);
    EXPECT_EQ(host_->Caption(), "Ombrix: drawing.obx - [only captions]");

    ASSERT_TRUE(LoadBytes("LI 1 2 3 4\x1ALI 5 6 7 8\n"));
    EXPECT_EQ(drawing_.PrimitiveCount(), 1);

    ASSERT_TRUE(LoadBytes(std::string("LI 1 2\0 3 4\nRV 1 2 3 4\n", 23)));
    ASSERT_EQ(drawing_.PrimitiveCount(), 2);
    EXPECT_EQ(drawing_.Primitives[0].x2, 0);

    ASSERT_TRUE(LoadBytes("TE 1 2 " + std::string(1493, 'a') + "\n"));
    EXPECT_THAT(Codes(), ElementsAre("TE", "aa"));
    EXPECT_EQ(std::string(drawing_.Primitives[0].text), std::string(255, 'a'));
}

TEST_F(DrawingLoaderTest, StopsAtTheThousandthPrimitive) {
    std::string lines;
    for (int i = 0; i < 999; ++i) {
        lines += "LI 0 0 1 1\n";
    }
    ASSERT_TRUE(
        LoadBytes(lines + "MC 1 1 0 0 1\nMC 1 1 0 0 2\nMC 1 1 0 0 3\nMC 1 1 0 0 4\nMC 1\n"));
    EXPECT_EQ(drawing_.PrimitiveCount(), 999);
    EXPECT_EQ(drawing_.MacroCount(), 5);

    ASSERT_TRUE(LoadBytes(lines + "RV 1 1 2 2\nMC 1 1 0 0 1\n[Never read]\n"));
    EXPECT_EQ(drawing_.PrimitiveCount(), 1000);
    EXPECT_EQ(drawing_.MacroCount(), 0);
    EXPECT_EQ(host_->Caption(), "Ombrix: drawing.obx");
}

TEST_F(DrawingLoaderTest, PlacementsBeyondTheTableAreIgnored) {
    std::string lines;
    for (int i = 0; i < 1005; ++i) {
        lines += "MC " + std::to_string(i) + " 0 0 0 1\n";
    }
    ASSERT_TRUE(LoadBytes(lines + "LI 1 2 3 4\n"));
    EXPECT_EQ(drawing_.MacroCount(), 1000);
    EXPECT_EQ(drawing_.MacroCalls[999].x, 999);
    EXPECT_EQ(drawing_.PrimitiveCount(), 1);
}

TEST_F(DrawingLoaderTest, FileThatCannotBeReadChangesNothing) {
    ASSERT_TRUE(LoadBytes("LI 1 2 3 4\nRV 1 2 3 4\nMC 1 2 3 4 5\n"));
    ASSERT_TRUE(LoadBytes("LI 9 9 9 9\n"));  // a second load replaces the first completely
    EXPECT_EQ(drawing_.PrimitiveCount(), 1);
    EXPECT_EQ(drawing_.MacroCount(), 0);

    TakeTrace();
    const auto missing = Load("missing.obx");
    ASSERT_FALSE(missing.Ok());
    EXPECT_EQ(missing.Reason(), "No such file or directory");
    // The drawing, its caption and its picture stay: the box alone says what happened.
    EXPECT_EQ(drawing_.PrimitiveCount(), 1);
    EXPECT_EQ(drawing_.Primitives[0].x1, 9);
    EXPECT_EQ(host_->Caption(), "Ombrix: drawing.obx");
    EXPECT_THAT(TakeTrace(), ElementsAre("host MessageBox \"Error in loading...\" \" Error\" 1"));
    EXPECT_EQ(host_->LastInformativeText(), "No such file or directory");

    const Result<Drawing> folder = LoadDrawing(folder_.string());
    ASSERT_FALSE(folder.Ok());
    EXPECT_EQ(folder.Reason(), "it is a folder, not a file");

    // A read that fails midway loads nothing and says why; the window's load keeps the drawing
    // and its caption.
    ASSERT_TRUE(LoadBytes("LI 1 2 3 4\nRV 0 0 1 1\n"));
    const Result<Drawing> broken = LoadDrawing("/proc/self/mem");
    ASSERT_FALSE(broken.Ok());
    EXPECT_EQ(broken.Reason(), "Input/output error");
    EXPECT_EQ(drawing_.PrimitiveCount(), 2);
    TakeTrace();
    const auto broken_load = Load("/proc/self/mem");
    ASSERT_FALSE(broken_load.Ok());
    EXPECT_EQ(broken_load.Reason(), "Input/output error");
    EXPECT_THAT(Codes(), ElementsAre("LI", "RV"));
    EXPECT_EQ(drawing_.Primitives[1].x2, 1);
    EXPECT_EQ(host_->Caption(), "Ombrix: drawing.obx");
    EXPECT_THAT(TakeTrace(), ElementsAre("host MessageBox \"Error in loading...\" \" Error\" 1"));
    EXPECT_EQ(host_->LastInformativeText(), "Input/output error");
}

// Where a line ends is where its pieces end, whatever a NUL cut from them: the numbers the
// loader gives lines stay those of an editor, and a line of exactly 1023 characters is one line
// unless a line feed follows it, which is then read as a line of its own.
TEST_F(DrawingLoaderTest, LinesAreCountedAsAnEditorCountsThem) {
    const struct {
        const char* name;
        std::string bytes;
        int long_lines;
        int lines_ignored_from;
    } cases[] = {
        {"a last line of exactly 1023 characters", std::string(1023, ';'), 0, 0},
        {"a line of 1023 characters and its line feed", std::string(1023, ';') + "\n", 1, 0},
        {"a long line with a NUL in its first piece",
         // Its two pieces and 998 more lines fill the table: line 1000 is the first ignored.
         std::string("LI 1\0", 5) + std::string(1100, ';') + "\n" + std::string(999, '\n') +
             "LI 2 2 2 2\n",
         1, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(LoadBytes(c.bytes));
        EXPECT_EQ(drawing_.notices.Count(NoticeKind::LongLine),
                  static_cast<std::size_t>(c.long_lines));
        const ReadingNotice* stop = drawing_.notices.First(NoticeKind::PrimitiveLimit);
        EXPECT_EQ(stop != nullptr ? stop->line : 0, c.lines_ignored_from);
    }
}

// The bytes a piece no longer shows are reported where they stood, as an editor counts lines
// and columns; the piece read only to learn that reading stops is not the viewer's, so nothing of
// it is reported or counted; the export tool's sentence counts the bytes that are not text.
// The bytes this process has read so far, as the kernel counts them; -1 where it does not.
int64_t BytesReadByThisProcess() {
    std::ifstream io("/proc/self/io");
    for (std::string name; io >> name;) {
        int64_t count = 0;
        io >> count;
        if (name == "rchar:") {
            return count;
        }
    }
    return -1;
}

// No file can make a load slow: of 24 MiB of caption lines, which fill no table, the load reads
// its first 16 MiB and says so, counted by the bytes the kernel handed over.
TEST_F(DrawingLoaderTest, ALoadReadsNoMoreThanItsLimit) {
    // 4 KiB of caption lines of 512 bytes: long enough that the reading's cost is its bytes.
    std::string block;
    for (int i = 0; i < 8; ++i) {
        block += "[" + std::string(510, 'a') + "\n";
    }
    std::string captions = "LI 0 0 1 1\n";
    for (int i = 0; i < 6 * 1024; ++i) {
        captions += block;
    }
    const std::filesystem::path path = WriteFile("huge.obx", captions);
    const int64_t before = BytesReadByThisProcess();
    if (before < 0) {
        GTEST_SKIP() << "the kernel counts no bytes read here";
    }
    const Result<Drawing> loaded = LoadDrawing(path.string());
    const int64_t read = BytesReadByThisProcess() - before;
    ASSERT_TRUE(loaded.Ok());
    EXPECT_EQ(loaded.Value().PrimitiveCount(), 1);
    EXPECT_GE(read, static_cast<int64_t>(kMaxDrawingBytes));
    EXPECT_LE(read, static_cast<int64_t>(kMaxDrawingBytes + (std::size_t{1} << 20)));
    const auto& notices = loaded.Value().notices.List();
    EXPECT_TRUE(std::any_of(notices.begin(), notices.end(), [](const ReadingNotice& notice) {
        return notice.kind == NoticeKind::FileCut;
    }));
}

TEST_F(DrawingLoaderTest, TheReaderReportsTheBytesItDropsWhereTheyStood) {
    std::string full;
    for (int i = 0; i < kMaxPrimitives; ++i) {
        full += "LI 0 0 1 1\n";
    }
    using Found = std::tuple<std::string, int32_t, int32_t>;
    const struct {
        const char* name;
        std::string bytes;
        std::vector<Found> notices;
        std::string not_text;  // the sentence about NUL or control bytes, if any
    } cases[] = {
        {"a lone carriage return, said at the byte it joins",
         "LI 1 2\r0 3 4\n",
         {{"lone-cr", 1, 7}},
         ""},
        {"a carriage return before a line feed is no notice", "LI 1 2 3 4\r\n", {}, ""},
        {"a NUL on the second line",
         std::string(";\nTE 1 1 a\0b\n", 13),
         {{"nul-byte", 2, 9}},
         "the file holds 1 NUL byte; each ends what is read of its line, or of its piece of 1023 "
         "characters in a longer line"},
        {"0x1A ends the file", "LI 1 2 3 4\n  \x1A", {{"end-byte", 2, 3}}, ""},
        {"VT, FF and DEL are text files' own",
         "TE 1 1 a\vb\fc\x7F\n",
         {{"control-character", 1, 9}, {"control-character", 1, 11}, {"control-character", 1, 13}},
         ""},
        {"an escape byte is not",
         "TE 1 1 \x1B[2J\n",
         {{"control-character", 1, 8}},
         "the file is not text: it holds 1 control byte"},
        {"the piece past the 1000th primitive is not read",
         full + std::string("\0\x1B\r.\n", 5),
         {{"primitive-limit", 1001, 1}},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(LoadBytes(c.bytes));
        std::vector<Found> found;
        for (const ReadingNotice& notice : drawing_.notices.List()) {
            found.emplace_back(NoticeName(notice.kind), notice.line, notice.column);
        }
        EXPECT_EQ(found, c.notices);
        const LoadReport report = ReportOfLoad(drawing_, ReadingNotices{}, nullptr);
        const auto said = std::find_if(report.warnings.begin(), report.warnings.end(),
                                       [](const std::string& warning) {
                                           return warning.starts_with("the file holds") ||
                                                  warning.starts_with("the file is not");
                                       });
        EXPECT_EQ(said == report.warnings.end() ? std::string() : *said, c.not_text);
    }
}

}  // namespace
