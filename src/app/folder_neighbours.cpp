#include "app/folder_neighbours.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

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

}  // namespace

std::string NeighbourDrawing(const std::string& file, int step, std::string& why) {
    const QFileInfo shown(QFile::decodeName(QByteArray::fromStdString(file)));
    QDir folder = shown.absoluteDir();
    folder.setNameFilters({QStringLiteral("*.obx")});
    folder.setFilter(QDir::Files);
    QStringList names = folder.entryList();
    std::sort(names.begin(), names.end(), NameBefore);
    // Where the file stands among them, or would stand when it is no drawing itself.
    const qsizetype at = names.indexOf(shown.fileName());
    const qsizetype after =
        std::upper_bound(names.begin(), names.end(), shown.fileName(), NameBefore) - names.begin();
    const qsizetype next = at >= 0 ? at + step : (step > 0 ? after : after - 1);
    if (next < 0 || next >= names.size()) {
        why = QFile::encodeName(shown.fileName()).toStdString() +
              (step > 0 ? " is the last drawing of its folder"
                        : " is the first drawing of its folder");
        return {};
    }
    return QFile::encodeName(folder.absoluteFilePath(names[next])).toStdString();
}
