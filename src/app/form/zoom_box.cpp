#include "app/form/zoom_box.h"

#include <QLineEdit>
#include <QLocale>
#include <cmath>
#include <cstdio>
#include <string>

#include "render/float_to_str.h"

namespace {

// A zoom too small for plain digits, in three significant digits ("1E-6", "9.99E-7"): the box is
// narrow, and the first digits of a long scientific number read as another zoom.
std::string ShortScientific(float zoom, char separator) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3G", static_cast<double>(zoom));
    std::string text = buffer;
    if (const std::size_t point = text.find('.'); point != std::string::npos) {
        text[point] = separator;
    }
    // "E-07" reads as "E-7".
    const std::size_t e = text.find('E');
    if (e != std::string::npos && e + 2 < text.size()) {
        std::size_t digit = e + 2;
        while (digit + 1 < text.size() && text[digit] == '0') {
            text.erase(digit, 1);
        }
        if (text[e + 1] == '+') {
            text.erase(e + 1, 1);
        }
    }
    return text;
}

}  // namespace

void ShowZoom(QLineEdit& box, float zoom) {
    const char separator = QLocale().decimalPoint() == QStringLiteral(",") ? ',' : '.';
    std::string text = FloatToStr(zoom, separator);
    if (text.find('E') != std::string::npos) {
        text = ShortScientific(zoom, separator);
    }
    box.setText(QString::fromStdString(text));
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
