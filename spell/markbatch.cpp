#include "markbatch.h"

#include <algorithm>

MarkBatch::MarkBatch(const QList<QTextEdit::ExtraSelection> &marks)
    : existing(marks)
{
}

int MarkBatch::startOf(const QTextEdit::ExtraSelection &mark)
{
    return qMin(mark.cursor.anchor(), mark.cursor.position());
}

void MarkBatch::clear(int from, int to)
{
    if (!existing.isEmpty()) {
        if (!cleared.isEmpty() && from <= cleared.last().second + 1 && from >= cleared.last().first)
            cleared.last().second = qMax(cleared.last().second, to);
        else
            cleared.append(qMakePair(from, to));
    }
    for (int i = added.size() - 1; i >= 0 && startOf(added.at(i)) >= from; --i) {
        if (startOf(added.at(i)) <= to)
            added.removeAt(i);
    }
}

void MarkBatch::add(const QTextCursor &selection, const QTextCharFormat &format)
{
    QTextEdit::ExtraSelection mark;
    mark.cursor = selection;
    mark.format = format;
    added.append(mark);
}

QList<QTextEdit::ExtraSelection> MarkBatch::result() const
{
    QVector<QPair<int, int>> stretches = cleared;
    std::sort(stretches.begin(), stretches.end());
    // Merged, so that each stretch starts after the end of the one before.
    QVector<QPair<int, int>> merged;
    for (const auto &stretch : qAsConst(stretches)) {
        if (!merged.isEmpty() && stretch.first <= merged.last().second)
            merged.last().second = qMax(merged.last().second, stretch.second);
        else
            merged.append(stretch);
    }
    QList<QTextEdit::ExtraSelection> marks;
    for (const QTextEdit::ExtraSelection &mark : existing) {
        const int start = startOf(mark);
        // The last stretch that starts at or before the mark.
        auto after = std::upper_bound(merged.cbegin(), merged.cend(), qMakePair(start, INT_MAX));
        const bool inside = after != merged.cbegin() && start <= (after - 1)->second;
        if (!inside)
            marks.append(mark);
    }
    marks += added;
    return marks;
}
