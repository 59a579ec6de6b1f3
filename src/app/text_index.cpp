#include "app/text_index.h"

#include "qt_canvas/drawing_text.h"

void TextIndex::FollowReading(const DrawingFigures& figures) {
    const Key key{figures.DrawingIdentity(), figures.Reading(), figures.All().data(),
                  figures.All().size()};
    if (made_ && key == key_) {
        return;
    }
    key_ = key;
    made_ = true;
    figure_.clear();
    folded_.clear();
    const auto all = figures.All();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Shape& shape = all[i].shape;
        if (shape.figure == Figure::Text && !shape.text.empty()) {
            figure_.push_back(i);
            folded_.push_back(DrawingText(shape.text).toCaseFolded());
        }
    }
}

std::vector<std::size_t> TextIndex::Matching(const DrawingFigures& figures, const QString& query) {
    FollowReading(figures);
    const QString folded = query.toCaseFolded();
    std::vector<std::size_t> matching;
    for (std::size_t i = 0; i < folded_.size(); ++i) {
        if (folded_[i].contains(folded, Qt::CaseSensitive)) {
            matching.push_back(figure_[i]);
        }
    }
    return matching;
}
