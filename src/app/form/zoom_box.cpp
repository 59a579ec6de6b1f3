#include "app/form/zoom_box.h"

#include <QLineEdit>
#include <QLocale>
#include <charconv>
#include <cmath>
#include <string>

namespace {

std::string Digits(double zoom, std::chars_format format, int precision) {
    char buffer[512];  // room for every double in fixed notation
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, zoom, format, precision);
    return written.ec == std::errc() ? std::string(buffer, written.ptr) : std::string("?");
}

}  // namespace

std::string ZoomText(double zoom, char separator) {
    // Digits before the point are never dropped: 12346 rather than 1.235E4.
    std::string text = std::fabs(zoom) >= 1000.0 ? Digits(zoom, std::chars_format::fixed, 0)
                                                 : Digits(zoom, std::chars_format::general, 4);
    if (const std::size_t e = text.find('e'); e != std::string::npos) {
        // Too small for plain digits: three significant digits ("1E-6", "9.99E-7"), for the box
        // is narrow and the first digits of a long scientific number read as another zoom.
        text = Digits(zoom, std::chars_format::general, 3);
        std::size_t at = text.find('e');
        text[at] = 'E';
        at += 2;  // past the sign: "E-07" reads as "E-7"
        while (at + 1 < text.size() && text[at] == '0') {
            text.erase(at, 1);
        }
    }
    if (const std::size_t point = text.find('.'); point != std::string::npos) {
        text[point] = separator;
    }
    return text;
}

void ShowZoom(QLineEdit& box, float zoom) {
    const char separator = QLocale().decimalPoint() == QStringLiteral(",") ? ',' : '.';
    box.setText(QString::fromStdString(ZoomText(zoom, separator)));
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
