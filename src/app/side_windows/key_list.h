#pragma once

#include <QStringList>

class QWidget;

// A window beside the viewer listing every key, one command a line, then what the pointer does,
// one gesture a line, both narrowed as you type.
void ShowKeyList(QWidget& viewer, const QStringList& keys, const QStringList& gestures);
