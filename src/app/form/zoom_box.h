#pragma once

#include <optional>
#include <string>

class QLineEdit;
class QString;

// A zoom factor as a person writes it, with the given decimal separator: at most four significant
// digits and no float noise (2.667, 0.2963, 13.5, 1), whole numbers from 1000 up; a zoom too small
// for plain digits in three significant digits (1E-6).
std::string ZoomText(double zoom, char separator);

// Shows a zoom factor in the zoom box as the person's locale writes numbers. The box only shows
// the zoom: the view keeps the exact factor.
void ShowZoom(QLineEdit& box, float zoom);

// The zoom factor typed into the box, as the person's locale or plain C writes numbers; nothing
// for what is no number above zero.
std::optional<double> ReadZoom(const QString& typed);
