/*
 * Gathers the changes to spelling marks for one batch and applies them to a TextMarks in one go.
 * clear() records stretches to empty, clearTouching() records removals tied to a format, and add()
 * records new marks. applyTo() runs the removals tied to a format first, then removes marks
 * starting within the merged stretches, and appends the added marks last.
 */
#include "markbatch.h"

#include <algorithm>

void MarkBatch::clear(int from, int to)
{
    // A stretch that starts inside the last one, or right after it, extends it: (5,9) and then
    // clear(10,12) give (5,12).
    if (!cleared.isEmpty() && from <= cleared.last().second + 1 && from >= cleared.last().first)
        cleared.last().second = qMax(cleared.last().second, to);
    else
        cleared.append(qMakePair(from, to));
    // Added marks anchored within from..to are dropped. The scan runs from the back and stops at
    // the first anchor below from.
    for (int i = added.size() - 1; i >= 0 && added.at(i).anchor >= from; --i) {
        if (added.at(i).anchor <= to)
            added.remove(i);
    }
}

void MarkBatch::clearTouching(int from, int to, const QTextCharFormat &format)
{
    touching.append({from, to, format});
}

void MarkBatch::add(int start, int end, const QTextCharFormat &format)
{
    added.append({start, end, format});
}

void MarkBatch::applyTo(TextMarks &marks) const
{
    QVector<QPair<int, int>> stretches = cleared;
    std::sort(stretches.begin(), stretches.end());
    // Merged, so that each stretch starts after the end of the one before.
    QVector<QPair<int, int>> merged;
    for (const auto &stretch : qAsConst(stretches)) {
        // Unlike clear(), this merge leaves apart two stretches that only adjoin, such as (5,9)
        // and (10,12).
        if (!merged.isEmpty() && stretch.first <= merged.last().second)
            merged.last().second = qMax(merged.last().second, stretch.second);
        else
            merged.append(stretch);
    }
    for (const Touching &stretch : touching)
        marks.removeTouching(stretch.from, stretch.to, stretch.format);
    marks.removeStartingWithin(merged);
    marks.append(added);
}
