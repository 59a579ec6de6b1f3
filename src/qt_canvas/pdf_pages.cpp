#include "qt_canvas/pdf_pages.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

Result<QByteArray> PdfOfPages(const PagedDrawing& paged, bool screen_colours, const QString& title,
                              const QString& creator) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(static_cast<int>(kPageDotsPerInch));
        pdf.setTitle(title);
        pdf.setCreator(creator);
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        const PageSet& pages = paged.Pages();
        pdf.setPageSize(QPageSize(QSizeF(pages.page_width / kPointsPerMillimetre,
                                         pages.page_height / kPointsPerMillimetre),
                                  QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        QPainter painter;
        if (!painter.begin(&pdf)) {
            return Failure{"cannot start the PDF"};
        }
        for (std::size_t i = 0; i < pages.pages.size(); ++i) {
            if (i > 0 && !pdf.newPage()) {
                return Failure{"cannot start page " + std::to_string(i + 1) + " of the PDF"};
            }
            paged.Paint(painter, i, screen_colours);
        }
        if (!painter.end()) {
            return Failure{"cannot finish the PDF"};
        }
    }
    buffer.close();
    return bytes;
}
