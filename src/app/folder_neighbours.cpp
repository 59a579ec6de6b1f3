#include "app/folder_neighbours.h"

#include <QFile>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

namespace {

// Name order with the digits of a name read as one number: "b2" before "b10", as a file manager
// lists them whatever the locale; then case and bytes, so no two names are the same.
bool NameBefore(const QString& a, const QString& b) {
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype end_a = i, end_b = j;
            while (end_a < a.size() && a[end_a].isDigit())
                ++end_a;
            while (end_b < b.size() && b[end_b].isDigit())
                ++end_b;
            // Without leading zeros, a longer run of digits is a larger number.
            QStringView digits_a = QStringView(a).mid(i, end_a - i);
            QStringView digits_b = QStringView(b).mid(j, end_b - j);
            while (digits_a.size() > 1 && digits_a.front() == u'0')
                digits_a = digits_a.mid(1);
            while (digits_b.size() > 1 && digits_b.front() == u'0')
                digits_b = digits_b.mid(1);
            if (digits_a.size() != digits_b.size()) {
                return digits_a.size() < digits_b.size();
            }
            if (const int order = digits_a.compare(digits_b); order != 0) {
                return order < 0;
            }
            i = end_a;
            j = end_b;
            continue;
        }
        if (const int order = QString::compare(a.mid(i, 1), b.mid(j, 1), Qt::CaseInsensitive);
            order != 0) {
            return order < 0;
        }
        ++i;
        ++j;
    }
    if ((a.size() - i) != (b.size() - j)) {
        return a.size() - i < b.size() - j;
    }
    return a < b;
}

// A drawing's name ends in .obx, in any case, as the folder's file filter takes it. Hidden files
// are passed over, as a file manager does.
bool IsDrawingName(const std::string& name) {
    if (name.size() <= 4 || name.front() == '.') {
        return false;
    }
    std::string suffix = name.substr(name.size() - 4);
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return suffix == ".obx";
}

}  // namespace

std::string NeighbourDrawing(const std::string& file, int step, std::string& why) {
    // The folder is listed by the names' bytes, so a name that is not UTF-8 opens as it is; the
    // decoded names only decide the order.
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path shown = fs::absolute(fs::path(file), error);
    struct Entry {
        QString key;
        std::string bytes;
    };
    const auto entry_of = [](const std::string& name) {
        return Entry{QFile::decodeName(QByteArray::fromStdString(name)), name};
    };
    const auto before = [](const Entry& a, const Entry& b) {
        return NameBefore(a.key, b.key) || (!NameBefore(b.key, a.key) && a.bytes < b.bytes);
    };
    std::vector<Entry> names;
    for (fs::directory_iterator it(shown.parent_path(), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().native();
        std::error_code kind_error;
        if (IsDrawingName(name) && it->is_regular_file(kind_error)) {
            names.push_back(entry_of(name));
        }
    }
    std::sort(names.begin(), names.end(), before);
    // Where the file stands among them, or would stand when it is no drawing itself.
    const Entry here = entry_of(shown.filename().native());
    const auto after = std::upper_bound(names.begin(), names.end(), here, before);
    const bool listed = after != names.begin() && (after - 1)->bytes == here.bytes;
    const std::ptrdiff_t at = after - names.begin() - (listed ? 1 : 0);
    const std::ptrdiff_t next = listed ? at + step : (step > 0 ? at : at - 1);
    if (next < 0 || next >= static_cast<std::ptrdiff_t>(names.size())) {
        why = here.bytes + (step > 0 ? " is the last drawing of its folder"
                                     : " is the first drawing of its folder");
        return {};
    }
    return (shown.parent_path() / names[static_cast<std::size_t>(next)].bytes).native();
}
