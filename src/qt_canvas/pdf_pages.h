#pragma once

#include <QByteArray>
#include <QString>

#include "model/result.h"
#include "qt_canvas/paged_drawing.h"

// Pages are drawn at the resolution of the pictures the tools write, so that one drawing unit
// covers the same dots on a page as in a PNG at the same scale, and a line is one such dot wide.
inline constexpr double kPageDotsPerInch = 96.0;

// The laid-out pages as one PDF document, with its title and the program that made it.
Result<QByteArray> PdfOfPages(const PagedDrawing& paged, bool screen_colours, const QString& title,
                              const QString& creator);
