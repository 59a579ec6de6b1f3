#pragma once

class QLineEdit;

// Shows a zoom factor in the zoom box as the person's locale writes numbers, its first digits in
// view when it is long.
void ShowZoom(QLineEdit& box, float zoom);
