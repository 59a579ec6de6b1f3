#include "app/text_index.h"

#include <QStringMatcher>
#include <algorithm>

#include "qt_canvas/drawing_text.h"

void TextIndex::FollowReading(const DrawingFigures& figures) {
    const Key key{figures.DrawingIdentity(), figures.Reading(), figures.All().data(),
                  figures.All().size()};
    if (made_ && key == key_) {
        return;
    }
    key_ = key;
    made_ = true;
    folded_.clear();
    starts_.clear();
    figure_.clear();
    const auto all = figures.All();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Shape& shape = all[i].shape;
        if (shape.figure == Figure::Text && !shape.text.empty()) {
            starts_.push_back(folded_.size());
            figure_.push_back(i);
            folded_ += DrawingText(shape.text).toCaseFolded();
            folded_ += QChar(u'\0');
        }
    }
}

std::vector<std::size_t> TextIndex::Matching(const DrawingFigures& figures, const QString& query) {
    FollowReading(figures);
    std::vector<std::size_t> matching;
    const QString folded = query.toCaseFolded();
    if (folded.isEmpty() || folded.contains(QChar(u'\0'))) {
        return matching;
    }
    const QStringMatcher matcher(folded, Qt::CaseSensitive);
    for (qsizetype at = matcher.indexIn(folded_, 0); at >= 0;) {
        // The text the match lies in; the search goes on after its end.
        const std::size_t text = static_cast<std::size_t>(
            std::upper_bound(starts_.begin(), starts_.end(), at) - starts_.begin() - 1);
        matching.push_back(figure_[text]);
        if (text + 1 >= starts_.size()) {
            break;
        }
        at = matcher.indexIn(folded_, starts_[text + 1]);
    }
    return matching;
}
