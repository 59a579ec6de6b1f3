/*
 * Keeps a search index over the text figures of one reading and answers find queries from it.
 * Matching calls FollowReading first, which rebuilds the index only when the figures' identity,
 * reading, storage or count change, then trims the stack of earlier queries so a query typed on
 * from another searches only that one's results.
 */
#include "app/view/text_index.h"

#include <QStringMatcher>
#include <algorithm>

#include "qt_canvas/drawing_text.h"

void TextIndex::FollowReading(const DrawingFigures& figures) {
    const Key key{figures.DrawingIdentity(), figures.Reading(), figures.All().data(),
                  figures.All().size()};
    // The same key means the same figures in the same storage, so the index and the typed queries
    // still hold.
    if (made_ && key == key_) {
        return;
    }
    key_ = key;
    made_ = true;
    folded_.clear();
    starts_.clear();
    figure_.clear();
    typed_.clear();
    const auto all = figures.All();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Shape& shape = all[i].shape;
        if (shape.figure == Figure::Text && !shape.text.empty()) {
            starts_.push_back(folded_.size());
            figure_.push_back(i);
            folded_ += DrawingText(shape.text).toCaseFolded();
            // The NUL ends each text, and queries holding one are refused, so no match can run
            // from one text into the next.
            folded_ += QChar(u'\0');
        }
    }
}

std::vector<std::size_t> TextIndex::Matching(const DrawingFigures& figures, const QString& query) {
    FollowReading(figures);
    const QString folded = query.toCaseFolded();
    // An empty query matches nothing and drops the history, so the next one starts from the whole
    // string.
    if (folded.isEmpty() || folded.contains(QChar(u'\0'))) {
        typed_.clear();
        return {};
    }
    // Back to the query this one holds: the one it was typed on from, or itself.
    while (!typed_.empty() && !folded.contains(typed_.back().first)) {
        typed_.pop_back();
    }
    // A query equal to the top one, as when a letter is taken back to it, is answered from its
    // kept texts with no search.
    if (typed_.empty() || typed_.back().first != folded) {
        std::vector<std::size_t> texts;
        const QStringMatcher matcher(folded, Qt::CaseSensitive);
        if (!typed_.empty()) {
            // Only a text that held the query before can hold it now.
            for (const std::size_t text : typed_.back().second) {
                const qsizetype end =
                    text + 1 < starts_.size() ? starts_[text + 1] : folded_.size();
                if (matcher.indexIn(
                        QStringView(folded_).sliced(starts_[text], end - starts_[text])) >= 0) {
                    texts.push_back(text);
                }
            }
        } else {
            // With starts_ {0, 4, 9} a match at 6 falls after 4 and before 9, so upper_bound gives
            // 2 and the text is 1; the search goes on at 9, so a text matched twice is listed
            // once.
            for (qsizetype at = matcher.indexIn(folded_, 0); at >= 0;) {
                // The text the match lies in; the search goes on after its end.
                const auto text = static_cast<std::size_t>(
                    std::upper_bound(starts_.begin(), starts_.end(), at) - starts_.begin() - 1);
                texts.push_back(text);
                if (text + 1 >= starts_.size()) {
                    break;
                }
                at = matcher.indexIn(folded_, starts_[text + 1]);
            }
        }
        typed_.emplace_back(folded, std::move(texts));
    }
    const std::vector<std::size_t>& texts = typed_.back().second;
    std::vector<std::size_t> matching;
    matching.reserve(texts.size());
    for (const std::size_t text : texts) {
        matching.push_back(figure_[text]);
    }
    return matching;
}
