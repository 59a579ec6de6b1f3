#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

// Command-line arguments as the bytes they are. Qt's parser takes text, so each byte becomes the
// Latin-1 character of its value and back again: any file name, valid UTF-8 or not, survives
// the parser exactly.
inline QString ArgumentText(const std::string& bytes) {
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
inline std::string ArgumentBytes(const QString& text) {
    return text.toLatin1().toStdString();
}
inline QStringList ArgumentList(const char* program, const std::vector<std::string>& args) {
    QStringList list{QString::fromLatin1(program)};
    for (const std::string& arg : args) {
        list << ArgumentText(arg);
    }
    return list;
}

// The parser's complaint as one clause, without its closing full stop.
inline std::string ParserProblem(QString problem) {
    while (problem.endsWith('.')) {
        problem.chop(1);
    }
    return ArgumentBytes(problem);
}
