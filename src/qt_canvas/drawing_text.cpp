#include "qt_canvas/drawing_text.h"

#include <QTextDocument>

#include "model/terminal_text.h"
#include "model/text.h"

QString DrawingText(std::string_view bytes) {
    if (const TextShowing showing = HowTextShows(bytes); showing.utf8) {
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(showing.shown_bytes));
    }
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char c : bytes) {
        text += QChar(Windows1252Character(static_cast<unsigned char>(c)));
    }
    return text;
}

QString ShownOnScreen(std::string_view bytes) {
    const std::string shown = Shown(bytes);
    return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

QString ShownLines(std::string_view bytes) {
    QString shown;
    for (std::size_t from = 0;;) {
        const std::size_t end = bytes.find('\n', from);
        shown +=
            ShownOnScreen(bytes.substr(from, end == std::string_view::npos ? end : end - from));
        if (end == std::string_view::npos) {
            return shown;
        }
        shown += '\n';
        from = end + 1;
    }
}

QString ShownDrawingText(std::string_view bytes) {
    return ShownOnScreen(ShownCharacters(bytes));
}

QString LiteralWindowTitle(const QString& title) {
    QString literal = title;
    return literal.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

QString PlainToolTip(const QString& text) {
    if (!Qt::mightBeRichText(text)) {
        return text;
    }
    return QStringLiteral("<p style=\"white-space:pre\">") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}
