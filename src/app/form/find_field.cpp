#include "app/form/find_field.h"

#include <QKeyEvent>
#include <QPalette>

namespace {

constexpr int kFindWidth = 120;
constexpr int kFindHeight = 21;

}  // namespace

FindField::FindField(QWidget& window, int left, int top, Actions actions)
    : QLineEdit(&window), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("txtFind"));
    setAccessibleName(QStringLiteral("Find"));
    setPlaceholderText(QStringLiteral("Find text or #N"));
    setGeometry(left, top, kFindWidth, kFindHeight);
    hide();
    connect(this, &QLineEdit::textEdited, this,
            [this](const QString& text) { actions_.typed(text); });
    connect(this, &QLineEdit::returnPressed, this, [this] { actions_.go(1); });
}

void FindField::Open() {
    show();
    raise();
    setFocus();
    selectAll();
}

void FindField::ShowFound(bool found) {
    QPalette colours = palette();
    colours.setColor(QPalette::Base,
                     found ? QPalette().color(QPalette::Base) : QColor(0xff, 0xd0, 0xd0));
    colours.setColor(QPalette::Text, found ? QPalette().color(QPalette::Text) : QColor(Qt::black));
    setPalette(colours);
}

void FindField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        actions_.close();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & Qt::ShiftModifier)) {
        actions_.go(-1);
        return;
    }
    QLineEdit::keyPressEvent(event);
}
