// The editor's command template with a file name put in, both from the input (the first byte
// says where the template ends): what is put in is never read for placeholders again, so the
// command is the same whatever the file is called, and the template's words stay its words.
#include <QProcess>

#include "fuzz_support.h"
#include "platform/editor_command.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const std::size_t split = std::min<std::size_t>(size - 1, data[0]);
    const QString command_template = QString::fromLocal8Bit(Bytes(data + 1, split));
    const QString file = QString::fromLocal8Bit(Bytes(data + 1 + split, size - 1 - split));
    const int32_t line = data[0] * 1000 + 7;
    const QStringList words = EditorCommand(command_template, file, line, 1);
    Require(words.size() == QProcess::splitCommand(command_template).size(),
            "the template's words are the command's words");
    // A stand-in the template does not hold, put in and then replaced by the file, gives the
    // same command: the file's own characters are never read as placeholders.
    const QString stand_in = QStringLiteral("\u0001");
    if (!command_template.contains(stand_in)) {
        QStringList through = EditorCommand(command_template, stand_in, line, 1);
        for (QString& word : through) {
            word.replace(stand_in, file);
        }
        Require(through == words, "the file name is put in as it is");
    }
    return 0;
}
