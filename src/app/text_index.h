#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "macro/drawing_figures.h"

// The texts of one reading's figures as the window shows them, case-folded once and kept end to
// end in one string: what a find searches, so that a keystroke costs one pass of a string search
// over the texts. Made again when the figures are another reading's.
class TextIndex {
  public:
    // The figures whose text holds the query, ignoring case, in drawing order. A query that
    // holds the one before (a letter typed on) is looked for in that one's texts alone.
    std::vector<std::size_t> Matching(const DrawingFigures& figures, const QString& query);

  private:
    void FollowReading(const DrawingFigures& figures);

    struct Key {
        uint64_t drawing = 0;
        const MacroLibrary* reading = nullptr;
        const LocatedFigure* first = nullptr;
        std::size_t count = 0;
        bool operator==(const Key&) const = default;
    };
    Key key_;
    bool made_ = false;
    QString folded_;                   // every text, each ended by a NUL, which no query holds
    std::vector<qsizetype> starts_;    // where each text starts in it
    std::vector<std::size_t> figure_;  // the figure of each text
    QString last_query_;               // folded; its texts by their index here
    std::vector<std::size_t> last_texts_;
};
