#pragma once

#include <optional>

class QLineEdit;
class QString;

// Shows a zoom factor in the zoom box as the person's locale writes numbers, its first digits in
// view when it is long; a zoom too small for plain digits in three significant digits (1E-6).
void ShowZoom(QLineEdit& box, float zoom);

// The zoom factor typed into the box, as the person's locale or plain C writes numbers; nothing
// for what is no number above zero.
std::optional<double> ReadZoom(const QString& typed);
