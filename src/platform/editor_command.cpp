#include "platform/editor_command.h"

#include <QProcess>

namespace {

QString Substituted(const QString& word, const QString& file, const QString& line,
                    const QString& column) {
    QString out;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (word[i] == u'%' && i + 1 < word.size()) {
            const QChar name = word[i + 1];
            const QString* value = name == u'f'   ? &file
                                   : name == u'l' ? &line
                                   : name == u'c' ? &column
                                                  : nullptr;
            if (value != nullptr || name == u'%') {
                out += value != nullptr ? *value : QStringLiteral("%");
                ++i;
                continue;
            }
        }
        out += word[i];
    }
    return out;
}

}  // namespace

QStringList EditorCommand(const QString& command_template, const QString& file, int32_t line,
                          int32_t column) {
    QStringList words = QProcess::splitCommand(command_template);
    const QString line_text = QString::number(line);
    const QString column_text = QString::number(column);
    for (QString& word : words) {
        word = Substituted(word, file, line_text, column_text);
    }
    return words;
}
