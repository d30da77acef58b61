#include "markbatch.h"

#include <algorithm>

QVector<QPair<int, int>> MarkBatch::joined(QVector<QPair<int, int>> stretches)
{
    std::sort(stretches.begin(), stretches.end());
    QVector<QPair<int, int>> merged;
    for (const auto &stretch : qAsConst(stretches)) {
        if (!merged.isEmpty() && stretch.first <= merged.last().second)
            merged.last().second = qMax(merged.last().second, stretch.second);
        else
            merged.append(stretch);
    }
    return merged;
}

void MarkBatch::clear(int from, int to)
{
    if (!cleared.isEmpty() && from <= cleared.last().second + 1 && from >= cleared.last().first)
        cleared.last().second = qMax(cleared.last().second, to);
    else
        cleared.append(qMakePair(from, to));
    // Marks added in the order of the text end the search at the first one
    // that starts before the stretch.
    for (int i = added.size() - 1; i >= 0; --i) {
        const int start = added.at(i).anchor;
        if (start < from && addedInOrder)
            break;
        if (start >= from && start <= to)
            added.remove(i);
    }
}

void MarkBatch::clearTouching(int from, int to, const QTextCharFormat &format)
{
    touching.append({from, to, format});
}

void MarkBatch::add(int start, int end, const QTextCharFormat &format)
{
    if (!added.isEmpty() && start < added.constLast().anchor)
        addedInOrder = false;
    added.append({start, end, format});
}

void MarkBatch::applyTo(TextMarks &marks) const
{
    // Each format's stretches at once: one by one, a walk over many edits
    // (a Replace All) would cost edits times marks.
    QVector<QTextCharFormat> formats;
    for (const Touching &stretch : qAsConst(touching)) {
        if (!formats.contains(stretch.format))
            formats.append(stretch.format);
    }
    for (const QTextCharFormat &format : qAsConst(formats)) {
        QVector<QPair<int, int>> stretches;
        for (const Touching &stretch : qAsConst(touching)) {
            if (stretch.format == format)
                stretches.append(qMakePair(stretch.from, stretch.to));
        }
        marks.removeTouching(joined(stretches), format);
    }
    // Each starts after the end of the one before.
    marks.removeStartingWithin(joined(cleared));
    marks.append(added);
}
