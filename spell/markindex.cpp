#include "markindex.h"

#include <algorithm>

void MarkIndex::reset(const QList<QTextEdit::ExtraSelection> &marks)
{
    this->marks = marks;
    keys.resize(marks.size());
    for (int i = 0; i < keys.size(); ++i)
        keys[i] = quint64(i);
    nextKey = quint64(keys.size());
    byStart.clear();
    indexed = false;
}

int MarkIndex::startOf(const QTextCursor &cursor)
{
    return qMin(cursor.anchor(), cursor.position());
}

// Built on first use rather than with each new list: a walk over pasted or
// undone text writes the list without a keystroke's check coming after it.
void MarkIndex::buildIndex()
{
    if (indexed)
        return;
    byStart.clear();
    byStart.reserve(marks.size());
    for (int i = 0; i < marks.size(); ++i)
        byStart.append({marks.at(i).cursor, keys.at(i)});
    std::stable_sort(byStart.begin(), byStart.end(), [](const Entry &a, const Entry &b) {
        return startOf(a.cursor) < startOf(b.cursor);
    });
    indexed = true;
}

QVector<MarkIndex::Entry>::iterator MarkIndex::firstFrom(int position)
{
    return std::partition_point(byStart.begin(), byStart.end(),
                                [position](const Entry &entry) { return startOf(entry.cursor) < position; });
}

QVector<MarkIndex::Entry>::iterator MarkIndex::firstAfter(int position)
{
    return std::partition_point(byStart.begin(), byStart.end(),
                                [position](const Entry &entry) { return startOf(entry.cursor) <= position; });
}

int MarkIndex::listIndexOf(quint64 key) const
{
    return int(std::lower_bound(keys.cbegin(), keys.cend(), key) - keys.cbegin());
}

bool MarkIndex::removeStartingWithin(int from, int to)
{
    buildIndex();
    const auto first = firstFrom(from);
    const auto last = firstAfter(to);
    if (first >= last)
        return false;
    QVector<int> listIndexes;
    for (auto it = first; it != last; ++it)
        listIndexes.append(listIndexOf(it->key));
    std::sort(listIndexes.begin(), listIndexes.end(), std::greater<int>());
    for (const int i : qAsConst(listIndexes)) {
        marks.removeAt(i);
        keys.remove(i);
    }
    byStart.erase(first, last);
    return true;
}

// Only marks that start before `from` can run into it, but how far back
// they start is not bounded: every one of them is looked at.
bool MarkIndex::endBefore(int from, int end)
{
    buildIndex();
    bool changed = false;
    const auto last = firstFrom(from);
    for (auto it = byStart.begin(); it != last; ++it) {
        if (it->cursor.anchor() >= from || it->cursor.position() < from)
            continue;
        QTextCursor &cursor = marks[listIndexOf(it->key)].cursor;
        cursor.setPosition(end - 1, QTextCursor::KeepAnchor);
        // The mark's start, its anchor, stays: the entry keeps its place.
        it->cursor = cursor;
        changed = true;
    }
    return changed;
}

bool MarkIndex::add(const QTextCursor &selection, const QTextCharFormat &format)
{
    if (selection.isNull())
        return false;
    buildIndex();
    const int start = startOf(selection);
    const auto first = firstFrom(start);
    const auto last = firstAfter(start);
    for (auto it = first; it != last; ++it) {
        if (it->cursor.anchor() == selection.anchor() && it->cursor.position() == selection.position()
            && marks.at(listIndexOf(it->key)).format == format)
            return false;
    }
    QTextEdit::ExtraSelection mark;
    mark.cursor = selection;
    mark.format = format;
    marks.append(mark);
    keys.append(nextKey);
    byStart.insert(last, {selection, nextKey});
    ++nextKey;
    return true;
}
