#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <string>
#include <vector>

#include "test_support.h"

// The list of changes writes a drawing's texts and caption lines as the window and --textconv
// show them: a Windows-1252 "caf\xe9" reads "café", not as its bytes.

namespace {

using ::testing::Contains;

class DiffShownTextTest : public CoreTest {
  protected:
    std::vector<std::string> Lines(const QStringList& arguments) {
        QProcess tool;
        tool.setWorkingDirectory(QString::fromStdString(folder_.string()));
        tool.start(OMBRIX_DIFF_TOOL, QStringList{"--library", "standard.mcr"} << arguments);
        tool.waitForFinished(60000);
        std::vector<std::string> lines;
        for (const QByteArray& line : tool.readAllStandardOutput().split('\n')) {
            if (!line.isEmpty()) {
                lines.push_back(line.toStdString());
            }
        }
        return lines;
    }
};

TEST_F(DiffShownTextTest, TextsAndCaptionsReadAsTheyShow) {
    WriteLibrary("[1] dot\nSA 100 100\n");
    const struct {
        const char* name;
        std::string before;
        std::string after;
        std::vector<std::string> lines;
    } cases[] = {
        {"a Windows-1252 text edited",
         "TE 1 1 caf\xe9\n",
         "TE 1 1 cafe\n",
         {"new.obx:1: changed: TE 1 1 \"cafe\": text edited from \"caf\xc3\xa9\" (was old.obx:1)"}},
        {"a text edited into Windows-1252",
         "TE 1 1 cafe\n",
         "TE 1 1 caf\xe9\n",
         {"new.obx:1: changed: TE 1 1 \"caf\xc3\xa9\": text edited from \"cafe\" (was old.obx:1)"}},
        {"a Windows-1252 caption line changed",
         "[Caf\xe9]\nLI 0 0 1 1\n",
         "[Bar \x80]\nLI 0 0 1 1\n",
         {"new.obx:1: note: the caption line reads \"[Bar \xe2\x82\xac]\", was "
          "\"[Caf\xc3\xa9]\""}},
        {"a caption line written in other bytes",
         "[Caf\xe9]\nLI 0 0 1 1\n",
         "[Caf\xc3\xa9]\nLI 0 0 1 1\n",
         {"new.obx:1: note: the caption line reads \"[Caf\xc3\xa9]\" as before, in other bytes"}},
        {"a Windows-1252 caption line gone",
         "[Caf\xe9]\nLI 0 0 1 1\n",
         "LI 0 0 1 1\n",
         {"old.obx:1: note: the caption line \"[Caf\xc3\xa9]\" is gone"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("old.obx", c.before);
        WriteFile("new.obx", c.after);
        EXPECT_EQ(Lines({"old.obx", "new.obx"}), c.lines);
    }
    // The old text reads in the list as --textconv writes it.
    WriteFile("old.obx", "TE 1 1 caf\xe9\n");
    EXPECT_THAT(Lines({"--textconv", "old.obx"}), Contains("TE 1 1 \"caf\xc3\xa9\""));
}

}  // namespace
