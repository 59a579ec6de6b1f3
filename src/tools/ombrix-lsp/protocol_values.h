#pragma once

#include <QJsonObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "text_positions.h"

// The protocol's small values as the server's answers write them.

QString Q(const std::string& text);
QJsonObject Position(EditorPosition position);
QJsonObject Range(EditorPosition start, EditorPosition end);
// The whole of a 1-based file line, as a range of one editor line.
QJsonObject LineRange(LineWalk& walk, int32_t line);
// The file: URI of a local file, made absolute.
QString FileUri(const std::string& path);
// The local file a URI names, or nothing with why not.
std::optional<std::string> LocalPath(const QString& uri, std::string& why);
