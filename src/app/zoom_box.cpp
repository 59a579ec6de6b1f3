#include "app/zoom_box.h"

#include <QLineEdit>
#include <QLocale>
#include <cmath>

#include "render/float_to_str.h"

void ShowZoom(QLineEdit& box, float zoom) {
    const char separator = QLocale().decimalPoint() == QStringLiteral(",") ? ',' : '.';
    box.setText(QString::fromStdString(FloatToStr(zoom, separator)));
    box.setCursorPosition(0);
}

std::optional<double> ReadZoom(const QString& typed) {
    const QString text = typed.trimmed();
    bool read = false;
    double zoom = QLocale().toDouble(text, &read);
    if (!read) {
        zoom = QLocale::c().toDouble(text, &read);
    }
    if (!read || !std::isfinite(zoom) || !(zoom > 0.0)) {
        return std::nullopt;
    }
    return zoom;
}
