#include "qt_canvas/pdf_pages.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

Result<QByteArray> PdfOfPages(std::span<const PagedDrawing> drawings, bool screen_colours,
                              const QString& title, const QString& creator) {
    if (drawings.empty()) {
        return Failure{"no pages to write"};
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(static_cast<int>(kPageDotsPerInch));
        pdf.setTitle(title);
        pdf.setCreator(creator);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        const PageSet& pages = drawings.front().Pages();
        pdf.setPageSize(QPageSize(QSizeF(pages.page_width / kPointsPerMillimetre,
                                         pages.page_height / kPointsPerMillimetre),
                                  QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        QPainter painter;
        if (!painter.begin(&pdf)) {
            return Failure{"cannot start the PDF"};
        }
        std::size_t written = 0;
        for (const PagedDrawing& paged : drawings) {
            for (std::size_t i = 0; i < paged.Pages().pages.size(); ++i) {
                if (written > 0 && !pdf.newPage()) {
                    return Failure{"cannot start page " + std::to_string(written + 1) +
                                   " of the PDF"};
                }
                paged.Paint(painter, i, screen_colours);
                ++written;
            }
        }
        if (!painter.end()) {
            return Failure{"cannot finish the PDF"};
        }
    }
    buffer.close();
    return bytes;
}
