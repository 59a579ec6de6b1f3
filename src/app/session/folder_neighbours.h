#pragma once

#include <QObject>
#include <cstdint>
#include <string>
#include <vector>

class PathWatch;

// The order of a folder's drawings, as a file manager lists them: names compared without regard
// to case, a run of ASCII digits read as one number ("b2" before "b10"), other characters by
// their folded code points (digits of other scripts among them); names alike in that are ordered
// by their bytes. A total order on any names, bytes that are no UTF-8 included.
bool DrawingNameBefore(const std::string& a, const std::string& b);

// The drawing before or after one in its folder: the folder's *.obx files in the order above,
// other files passed over. The folder is listed once and then only again after its files came
// or went, as its watch tells; a folder that cannot be watched is listed at every step.
class FolderDrawings : public QObject {
  public:
    explicit FolderDrawings(QObject* parent);
    FolderDrawings(const FolderDrawings&) = delete;
    FolderDrawings& operator=(const FolderDrawings&) = delete;

    // Empty, with why in words, when there is none that way (no wrapping round: the end of the
    // folder is said, not passed).
    std::string Neighbour(const std::string& file, int step, std::string& why);
    // How often a folder was listed: what shows that the list is kept.
    int64_t Listings() const { return listings_; }

    struct Entry {
        std::u32string key;  // what the order compares first
        std::string bytes;   // the name
    };

  private:
    void List(const std::string& folder);

    PathWatch* watch_;
    std::string folder_;
    std::vector<Entry> drawings_;  // in order
    bool stale_ = true;
    int64_t listings_ = 0;
};
