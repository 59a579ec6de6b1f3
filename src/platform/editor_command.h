#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// The command a template such as OMBRIX_EDITOR's names, program first: the template split as a
// shell splits words, then in each word %f replaced by the file, %l by the line and %c by the
// column and %% by one %, in one pass, so that what is put in is never read for placeholders
// again (a file named "a%l.obx" is the file it is). A '%' before any other character stays.
QStringList EditorCommand(const QString& command_template, const QString& file, int32_t line,
                          int32_t column);
