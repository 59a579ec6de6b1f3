#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "macro/drawing_figures.h"

// The texts of one reading's figures as the window shows them, case-folded once: what a find
// searches, so that a keystroke costs a pass over the texts alone. Made again when the figures
// are another reading's.
class TextIndex {
  public:
    // The figures whose text holds the query, ignoring case, in drawing order.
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
    std::vector<std::size_t> figure_;
    std::vector<QString> folded_;
};
