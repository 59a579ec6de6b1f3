#include "app/session/folder_neighbours.h"

#include <sys/stat.h>

#include <QChar>
#include <QFile>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <tuple>

#include "platform/path_watch.h"

namespace {

bool IsAsciiDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// What the order compares first: each character folded, and each run of ASCII digits as a
// number in the place of the digits among the characters: '0', the count of its digits without
// leading zeros, those digits. No folded character is an ASCII digit, so a number and a
// character are told apart at their first element, and two numbers compare by their value.
std::u32string OrderKey(const std::string& bytes) {
    const QList<uint> points = QFile::decodeName(QByteArray::fromStdString(bytes)).toUcs4();
    std::u32string key;
    key.reserve(static_cast<std::size_t>(points.size()) + 2);
    for (qsizetype i = 0; i < points.size();) {
        const auto point = static_cast<char32_t>(points[i]);
        if (!IsAsciiDigit(point)) {
            key.push_back(QChar::toCaseFolded(point));
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < points.size() && IsAsciiDigit(points[end])) {
            ++end;
        }
        qsizetype first = i;
        while (first + 1 < end && points[first] == U'0') {
            ++first;
        }
        key.push_back(U'0');
        key.push_back(static_cast<char32_t>(end - first));
        for (qsizetype digit = first; digit < end; ++digit) {
            key.push_back(static_cast<char32_t>(points[digit]));
        }
        i = end;
    }
    return key;
}

FolderDrawings::Entry EntryOf(const std::string& name) {
    return {OrderKey(name), name};
}

bool Before(const FolderDrawings::Entry& a, const FolderDrawings::Entry& b) {
    return std::tie(a.key, a.bytes) < std::tie(b.key, b.bytes);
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

bool IsRegularFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

bool DrawingNameBefore(const std::string& a, const std::string& b) {
    return Before(EntryOf(a), EntryOf(b));
}

FolderDrawings::FolderDrawings(QObject* parent)
    : QObject(parent),
      watch_(new PathWatch(this, [this](const std::string&, bool) { stale_ = true; })) {}

void FolderDrawings::List(const std::string& folder) {
    // The folder is listed by the names' bytes, so a name that is not UTF-8 opens as it is.
    namespace fs = std::filesystem;
    if (folder != folder_) {
        watch_->RemoveAll();
        folder_ = folder;
    }
    // Watched before it is listed: a file that comes meanwhile marks the new list stale.
    const bool watched = watch_->Watches(folder_, true) || watch_->AddFolderEntries(folder_);
    stale_ = false;
    drawings_.clear();
    std::error_code error;
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().native();
        std::error_code kind_error;
        if (IsDrawingName(name) && it->is_regular_file(kind_error)) {
            drawings_.push_back(EntryOf(name));
        }
    }
    std::sort(drawings_.begin(), drawings_.end(), Before);
    ++listings_;
    stale_ = stale_ || !watched;
}

std::string FolderDrawings::Neighbour(const std::string& file, int step, std::string& why) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path shown = fs::absolute(fs::path(file), error);
    const std::string folder = shown.parent_path().native();
    const Entry here = EntryOf(shown.filename().native());
    for (int attempt = 0;; ++attempt) {
        watch_->ReadPending();  // what changed up to this key is known before the list is used
        if (stale_ || folder != folder_) {
            List(folder);
        }
        // Where the file stands among them, or would stand when it is no drawing itself.
        const auto after = std::upper_bound(drawings_.begin(), drawings_.end(), here, Before);
        const bool listed = after != drawings_.begin() && (after - 1)->bytes == here.bytes;
        const std::ptrdiff_t at = after - drawings_.begin() - (listed ? 1 : 0);
        const std::ptrdiff_t next = listed ? at + step : (step > 0 ? at : at - 1);
        if (next < 0 || next >= static_cast<std::ptrdiff_t>(drawings_.size())) {
            why = here.bytes + (step > 0 ? " is the last drawing of its folder"
                                         : " is the first drawing of its folder");
            return {};
        }
        std::string path =
            (shown.parent_path() / drawings_[static_cast<std::size_t>(next)].bytes).native();
        // A link's target may have gone without its folder changing: then the list is made
        // again, once; what is wrong with a file that goes even so, opening it says.
        if (attempt > 0 || IsRegularFile(path)) {
            return path;
        }
        stale_ = true;
    }
}
