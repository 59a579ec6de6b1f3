#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "macro/drawing_figures.h"

// The texts of one reading's figures as the window shows them, case-folded once and kept end to
// end in one string: what a find searches, so that a keystroke costs one pass of a string search
// over the texts. Made again when the figures are another reading's.
class TextIndex {
  public:
    // The figures whose text holds the query, ignoring case, in drawing order. A query that
    // holds one typed before it (a letter typed on) is looked for in that one's texts alone, and
    // one typed before (a letter taken back) is answered as it was.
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
    // The queries typed on from one another, folded, each with its texts by their index here.
    std::vector<std::pair<QString, std::vector<std::size_t>>> typed_;
};
