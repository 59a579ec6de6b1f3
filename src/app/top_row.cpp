#include "app/top_row.h"

#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

#include "app/form_definition.h"
#include "qt_canvas/drawing_text.h"

namespace {

constexpr int kStatusHeight = 25;

}  // namespace

TopRow::TopRow(QWidget& window) : label_(new QLabel(&window)) {
    label_->setObjectName(QStringLiteral("lblStatus"));
    label_->setAccessibleName(QStringLiteral("Status"));
    // A file name is shown as the characters it is, never read as markup.
    label_->setTextFormat(Qt::PlainText);
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void TopRow::Say(const std::string& text) {
    text_ = DrawingText(text);
    label_->setText(label_->fontMetrics().elidedText(text_, Qt::ElideMiddle, label_->width()));
    label_->setToolTip(text_);
}

void TopRow::Layout(int left, int right) {
    label_->setGeometry(left, kFreeRowTop, std::max(0, right - left), kStatusHeight);
    label_->setText(label_->fontMetrics().elidedText(text_, Qt::ElideMiddle, label_->width()));
    label_->setToolTip(text_);
}
