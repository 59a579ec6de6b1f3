#include "app/zoom_box.h"

#include <QLineEdit>
#include <QLocale>

#include "render/float_to_str.h"

void ShowZoom(QLineEdit& box, float zoom) {
    const char separator = QLocale().decimalPoint() == QStringLiteral(",") ? ',' : '.';
    box.setText(QString::fromStdString(FloatToStr(zoom, separator)));
    box.setCursorPosition(0);
}
