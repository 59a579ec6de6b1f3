#pragma once

#include <QImage>
#include <QSize>

#include "macro/drawing_figures.h"
#include "render/view_transform.h"

class QMimeData;

// The drawing area's picture for another program: the image as the area shows it, as PNG, and
// the same view of the figures drawn again as SVG, white on black or, on paper, black on white.
QMimeData* PictureForClipboard(const QImage& shown, const DrawingFigures& figures, const View& view,
                               QSize area, bool paper);
