#include "app/form/top_row.h"

#include <QClipboard>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QWidget>
#include <algorithm>

#include "app/form/form_definition.h"
#include "qt_canvas/drawing_text.h"
#include "render/float_to_str.h"

namespace {

// Two lines between the top of the row and the drawing area: what it says, then the place.
constexpr int kLineHeight = 16;
constexpr int kSaidTop = kFreeRowTop - 3;
constexpr int kPlaceTop = kSaidTop + kLineHeight + 1;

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
    area_.installEventFilter(this);
}

void TopRow::Say(const std::string& text) {
    text_ = ShownOnScreen(text);
    telling_ = false;
    Show();
}

void TopRow::Tell(const std::string& message) {
    message_ = ShownOnScreen(message);
    telling_ = true;
    Show();
}

bool TopRow::eventFilter(QObject* watched, QEvent* event) {
    // Before the click or the key does anything that may say something of its own.
    const QEvent::Type type = event->type();
    if (telling_ && watched == &area_ &&
        (type == QEvent::MouseButtonPress || type == QEvent::KeyPress ||
         type == QEvent::ShortcutOverride)) {
        telling_ = false;
        Show();
    }
    return false;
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
    place_->setGeometry(right - place, kPlaceTop, place, kLineHeight);
    label_->setGeometry(left, kSaidTop, std::max(0, right - left), kLineHeight);
    Show();
}

void TopRow::Show() {
    const QString& shown = Text();
    label_->setText(label_->fontMetrics().elidedText(shown, Qt::ElideRight, label_->width()));
    label_->setToolTip(PlainToolTip(shown));
    area_.setAccessibleDescription(shown);
}

void TopRow::Copy() const {
    if (!Text().isEmpty()) {
        QGuiApplication::clipboard()->setText(Text());
    }
}
