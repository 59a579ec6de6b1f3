/*
 * Paints the picture its source returns, with a dashed frame while it has focus. It keeps its
 * accessible name in step with the window title through an event filter on its parent. It also
 * turns Ctrl+Tab into a way out of the area.
 */
#include "app/form/paint_box.h"

#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>

PaintBox::PaintBox(QWidget* parent, Source source) : QWidget(parent), source_(std::move(source)) {
    // Qt then skips clearing the background, which paintEvent covers by filling black first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (parent != nullptr) {
        parent->installEventFilter(this);
    }
}

bool PaintBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::WindowTitleChange) {
        QString drawing = parentWidget()->windowTitle();
        drawing.remove(QRegularExpression(QStringLiteral("^Ombrix: ")));
        drawing.replace(QStringLiteral("[*][*]"), QStringLiteral("[*]"));  // as the title shows
        setAccessibleName(QStringLiteral("Drawing ") + drawing);
    }
    // Returning false lets the parent handle the event as well.
    return false;
}

void PaintBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(0, 0, source_());
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
        // Shrunk by one so the right and bottom lines fall inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PaintBox::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void PaintBox::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

QStringList PaintBox::KeyList() {
    return {QStringLiteral("Leave the drawing area (Ctrl+Tab, Ctrl+Shift+Tab)")};
}

void PaintBox::keyPressEvent(QKeyEvent* event) {
    // Qt reports Shift+Tab as Key_Backtab, so either that key or the Shift modifier means
    // backwards.
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && (event->modifiers() & Qt::ControlModifier)) {
        const bool back =
            event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
        focusNextPrevChild(!back);
        return;
    }
    QWidget::keyPressEvent(event);
}
