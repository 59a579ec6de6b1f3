#include "app/top_row.h"

#include <QFontMetrics>
#include <QLabel>
#include <QWidget>
#include <algorithm>

#include "app/form_definition.h"
#include "qt_canvas/drawing_text.h"

namespace {

constexpr int kStatusHeight = 25;

}  // namespace

TopRow::TopRow(QWidget& window, const QWidget& field, const QWidget& right_edge)
    : field_(field), right_edge_(right_edge), label_(new QLabel(&window)) {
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

void TopRow::Layout() {
    const int left = field_.isVisible() ? field_.x() + field_.width() + 4 : kFreeRowLeft;
    const int right = right_edge_.x() + right_edge_.width();
    label_->setGeometry(left, kFreeRowTop, std::max(0, right - left), kStatusHeight);
    label_->setText(label_->fontMetrics().elidedText(text_, Qt::ElideMiddle, label_->width()));
    label_->setToolTip(text_);
}
