#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include "app/form_definition.h"
#include "app/tfrm_main.h"
#include "qt_canvas/drawing_text.h"

// The top row's free space, right of the zoom box, says what the window is showing beyond the
// picture: a comparison's change, which side of it shows. It follows the window's width and
// moves nothing the form puts in place.

namespace {

constexpr int kStatusHeight = 25;

}  // namespace

void TfrmMain::AddStatusRow() {
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setAccessibleName(QStringLiteral("Status"));
    // A file name is shown as the characters it is, never read as markup.
    lblStatus->setTextFormat(Qt::PlainText);
    lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LayoutStatusRow();
}

void TfrmMain::LayoutStatusRow() {
    if (lblStatus == nullptr) {
        return;
    }
    const int right = scrTopDown->x() + scrTopDown->width();
    // Right of the find field while it is open.
    const int left = txtFind != nullptr && txtFind->isVisible()
                         ? txtFind->x() + txtFind->width() + 4
                         : kFreeRowLeft;
    lblStatus->setGeometry(left, kFreeRowTop, std::max(0, right - left), kStatusHeight);
    // What does not fit is left out in the middle; the whole of it is the tooltip.
    lblStatus->setText(
        lblStatus->fontMetrics().elidedText(status_, Qt::ElideMiddle, lblStatus->width()));
    lblStatus->setToolTip(status_);
}

std::string TfrmMain::FileNameOf(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

void TfrmMain::Say(const std::string& text) {
    status_ = DrawingText(text);
    LayoutStatusRow();
}

QString TfrmMain::StatusText() const {
    return status_;
}
