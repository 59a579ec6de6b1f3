#pragma once

#include <QByteArray>
#include <QString>
#include <span>

#include "model/result.h"
#include "qt_canvas/paged_drawing.h"

// Pages are drawn at the resolution of the pictures the tools write, so that one drawing unit
// covers the same dots on a page as in a PNG at the same scale, and a line is one such dot wide.
inline constexpr double kPageDotsPerInch = 96.0;

// The laid-out pages as one PDF document, with its title and the program that made it; several
// drawings' pages follow each other, all of the first one's paper.
Result<QByteArray> PdfOfPages(std::span<const PagedDrawing> drawings, bool screen_colours,
                              const QString& title, const QString& creator);
