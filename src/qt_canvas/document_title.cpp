#include "qt_canvas/document_title.h"

#include <filesystem>

#include "qt_canvas/drawing_text.h"

QString DocumentTitle(const Drawing& drawing, const std::string& drawing_file) {
    std::string_view caption = drawing.caption_line;
    if (caption.starts_with('[')) {
        caption.remove_prefix(1);
    }
    if (caption.ends_with(']')) {
        caption.remove_suffix(1);
    }
    if (drawing.last_caption_line > 0 && !caption.empty()) {
        return ShownDrawingText(caption);
    }
    if (drawing_file == "-") {
        return QStringLiteral("stdin");
    }
    return ShownOnScreen(std::filesystem::path(drawing_file).filename().string());
}

QString WindowTitle(const std::string& caption, const Drawing& drawing) {
    const std::string line = " - " + drawing.caption_line;
    if (drawing.last_caption_line > 0 && caption.size() > line.size() && caption.ends_with(line)) {
        return ShownOnScreen(std::string_view(caption).substr(0, caption.size() - line.size())) +
               QStringLiteral(" - ") + ShownDrawingText(drawing.caption_line);
    }
    return ShownOnScreen(caption);
}
