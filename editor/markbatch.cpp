#include "markbatch.h"

#include <algorithm>
#include <functional>

QVector<TextRange> MarkBatch::joined(QVector<TextRange> ranges)
{
    // A walk through the text gives its ranges in order and apart, one
    // for each word of a large text: those are handed on as they are, the
    // list neither copied nor sorted.
    const auto apart = [](const TextRange &before, const TextRange &after) {
        return before < after && after.from >= before.to;
    };
    if (std::adjacent_find(ranges.cbegin(), ranges.cend(), std::not_fn(apart)) == ranges.cend())
        return ranges;
    // The Undo of a step made forwards gives its ranges last first.
    if (std::adjacent_find(ranges.crbegin(), ranges.crend(), std::not_fn(apart)) == ranges.crend()) {
        std::reverse(ranges.begin(), ranges.end());
        return ranges;
    }
    // Mostly in order, with a few out of order at the end (the words at the
    // cursor, checked after those of the edits): only those few are sorted.
    const auto unsorted = std::is_sorted_until(ranges.begin(), ranges.end());
    std::sort(unsorted, ranges.end());
    std::inplace_merge(ranges.begin(), unsorted, ranges.end());
    // Joined in place: each range goes into the one before it or becomes
    // the next of those kept.
    auto kept = ranges.begin();
    for (auto it = ranges.begin() + 1; it != ranges.end(); ++it) {
        if (it->from < kept->to)
            kept->to = qMax(kept->to, it->to);
        else
            *++kept = *it;
    }
    ranges.erase(kept + 1, ranges.end());
    Q_ASSERT(isOrderedApart(ranges));
    return ranges;
}

// A walk clears a range for each word it checks: this is on its way from
// one word to the next.
void MarkBatch::clear(int from, int to)
{
    Q_ASSERT(from <= to);
    TextRange *last = cleared.empty() ? nullptr : &cleared.back().back();
    if (last && from <= last->to && from >= last->from) {
        last->to = qMax(last->to, to);
    } else {
        if (!last || cleared.back().size() == clearedPiece) {
            cleared.emplace_back();
            // A batch that has filled a piece is a long walk's: the next
            // pieces get their room at once. A word's batch stays small.
            if (cleared.size() > 1)
                cleared.back().reserve(clearedPiece);
        }
        cleared.back().push_back({from, to});
    }
    if (added.isEmpty())
        return;
    // Marks added in the order of the text end the search at the first one
    // that starts before the range.
    for (int i = added.size() - 1; i >= 0; --i) {
        const int start = added.at(i).anchor;
        if (start < from && addedInOrder)
            break;
        if (start >= from && start < to)
            added.remove(i);
    }
}

QVector<TextRange> &MarkBatch::touchingOf(const QTextCharFormat &format)
{
    int index = touchingFormats.indexOf(format);
    if (index < 0) {
        index = touchingFormats.size();
        touchingFormats.append(format);
        touching.append(QVector<TextRange>());
    }
    return touching[index];
}

void MarkBatch::clearTouching(int from, int to, const QTextCharFormat &format)
{
    Q_ASSERT(from <= to);
    appendTouching(touchingOf(format), from, to);
}

void MarkBatch::clearTouching(const QVector<TextRange> &ranges, const QTextCharFormat &format)
{
    Q_ASSERT(std::all_of(ranges.cbegin(), ranges.cend(), [](const TextRange &range) { return range.isValid(); }));
    QVector<TextRange> &kept = touchingOf(format);
    // The first list of a format is kept as it is, not copied.
    if (kept.isEmpty()) {
        kept = ranges;
        return;
    }
    for (const auto &range : ranges)
        appendTouching(kept, range.from, range.to);
}

// A walk comes to its ranges in the order of the text, often one right
// after the other.
void MarkBatch::appendTouching(QVector<TextRange> &ranges, int from, int to)
{
    if (!ranges.isEmpty() && from >= ranges.last().from && from <= ranges.last().to)
        ranges.last().to = qMax(ranges.last().to, to);
    else
        ranges.append({from, to});
}

void MarkBatch::add(int start, int end, const QTextCharFormat &format)
{
    if (!added.isEmpty() && start < added.constLast().anchor)
        addedInOrder = false;
    int index = addedFormats.indexOf(format);
    if (index < 0) {
        index = addedFormats.size();
        addedFormats.append(format);
    }
    added.append({start, end, index});
}

void MarkBatch::applyTo(TextMarks &marks) const
{
    // Each format's ranges at once: one by one, a walk over many edits
    // (a Replace All) would cost edits times marks.
    for (int i = 0; i < touchingFormats.size(); ++i)
        marks.removeTouching(joined(touching.at(i)), touchingFormats.at(i));
    // joined() leaves each range starting at or after the end of the one
    // before.
    // A mark goes when any range holds its start, whichever piece the range
    // is in.
    for (const std::vector<TextRange> &piece : cleared)
        marks.removeStartingWithin(joined(QVector<TextRange>(piece.cbegin(), piece.cend())));
    QVector<TextMarks::Mark> kept;
    kept.reserve(added.size());
    for (const Added &mark : added)
        kept.append({mark.anchor, mark.position, addedFormats.at(mark.format)});
    marks.append(kept);
}
