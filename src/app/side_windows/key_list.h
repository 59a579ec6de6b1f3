#pragma once

#include <QStringList>

class QWidget;

// A window beside the viewer listing every key, one command a line, narrowed as you type.
void ShowKeyList(QWidget& viewer, const QStringList& lines);
