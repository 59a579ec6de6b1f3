#include "protocol_values.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

QString Q(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QJsonObject Position(EditorPosition position) {
    return {{"line", static_cast<qint64>(position.line)},
            {"character", static_cast<qint64>(position.character)}};
}

QJsonObject Range(EditorPosition start, EditorPosition end) {
    return {{"start", Position(start)}, {"end", Position(end)}};
}

// The whole of a line, as a range of one editor line.
QJsonObject LineRange(LineWalk& walk, int32_t line) {
    const EditorPosition start = walk.At(line, 1);
    return Range(start, {start.line, Utf16Length(walk.Line())});
}

QString FileUri(const std::string& path) {
    return QUrl::fromLocalFile(QFileInfo(QFile::decodeName(path.c_str())).absoluteFilePath())
        .toString(QUrl::FullyEncoded);
}

// The local file a URI names, or nothing with why not.
std::optional<std::string> LocalPath(const QString& uri, std::string& why) {
    const QUrl url(uri, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QStringLiteral("file") || url.path().isEmpty()) {
        why = "only a file: URI names a drawing or a library, not '" + uri.left(200).toStdString() +
              "'";
        return std::nullopt;
    }
    if (!url.host().isEmpty() && url.host() != QStringLiteral("localhost")) {
        why = "'" + uri.left(200).toStdString() + "' names a file on another host";
        return std::nullopt;
    }
    return QFile::encodeName(url.toLocalFile()).toStdString();
}
