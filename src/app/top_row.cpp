#include "app/top_row.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QWidget>
#include <algorithm>

#include "app/form_definition.h"
#include "qt_canvas/drawing_text.h"
#include "render/float_to_str.h"

namespace {

constexpr int kStatusHeight = 25;

// Room for the place of most drawings' pointers, so that it does not shift as it changes.
int PlaceWidth(const QLabel& place) {
    return place.fontMetrics().horizontalAdvance(QStringLiteral("-8888, -8888")) + 4;
}

}  // namespace

TopRow::TopRow(QWidget& window, const QWidget& field, const QWidget& right_edge, QWidget& area)
    : field_(field),
      right_edge_(right_edge),
      area_(area),
      label_(new QLabel(&window)),
      place_(new QLabel(&window)) {
    label_->setObjectName(QStringLiteral("lblStatus"));
    label_->setAccessibleName(QStringLiteral("Status"));
    // A file name is shown as the characters it is, never read as markup.
    label_->setTextFormat(Qt::PlainText);
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    place_->setObjectName(QStringLiteral("lblPlace"));
    place_->setAccessibleName(QStringLiteral("Pointer place"));
    place_->setAccessibleDescription(QStringLiteral("Where the pointer is, in drawing units"));
    place_->setTextFormat(Qt::PlainText);
    place_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TopRow::Say(const std::string& text) {
    text_ = ShownOnScreen(text);
    Show();
}

void TopRow::ShowPlace(UnitPoint unit) {
    place_->setText(
        QString::fromStdString(FloatToStr(unit.x, '.') + ", " + FloatToStr(unit.y, '.')));
}

bool TopRow::ShowsPlace() const {
    return !place_->text().isEmpty();
}

void TopRow::Layout() {
    const int left = field_.isVisible() ? field_.x() + field_.width() + 4 : kFreeRowLeft;
    const int right = right_edge_.x() + right_edge_.width();
    const int place = std::min(PlaceWidth(*place_), std::max(0, right - left));
    place_->setGeometry(right - place, kFreeRowTop, place, kStatusHeight);
    label_->setGeometry(left, kFreeRowTop, std::max(0, right - place - 4 - left), kStatusHeight);
    Show();
}

void TopRow::Show() {
    label_->setText(label_->fontMetrics().elidedText(text_, Qt::ElideRight, label_->width()));
    label_->setToolTip(text_);
    area_.setAccessibleDescription(text_);
}

void TopRow::Copy() const {
    if (!text_.isEmpty()) {
        QGuiApplication::clipboard()->setText(text_);
    }
}
