#include "textmarks.h"

#include "editrun.h"

#include <QHash>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <climits>
#include <limits>

void TextMarks::clear()
{
    if (entries.isEmpty() && formats.isEmpty())
        return;
    entries.clear();
    formats.clear();
    nextOrder = 0;
    longest = 0;
    ++changes;
}

void TextMarks::setSelections(const QList<QTextEdit::ExtraSelection> &selections)
{
    QVector<Mark> marks;
    marks.reserve(selections.size());
    for (const QTextEdit::ExtraSelection &selection : selections)
        marks.append({selection.cursor.anchor(), selection.cursor.position(), selection.format});
    setMarks(marks);
}

void TextMarks::setMarks(const QVector<Mark> &marks)
{
    clear();
    append(marks);
}

void TextMarks::removeStartingWithin(const QVector<QPair<int, int>> &stretches)
{
    if (stretches.isEmpty() || entries.isEmpty())
        return;
    const auto within = [&stretches](const Entry &entry) {
        const int start = startOf(entry);
        // The last stretch that begins at or before the mark.
        auto after = std::upper_bound(stretches.cbegin(), stretches.cend(), qMakePair(start, INT_MAX));
        return after != stretches.cbegin() && start <= (after - 1)->second;
    };
    removeIf(firstFrom(stretches.first().first), firstAfter(stretches.last().second), within);
}

bool TextMarks::removeTouching(const QVector<QPair<int, int>> &stretches, const QTextCharFormat &format)
{
    const int index = formats.indexOf(format);
    if (index < 0 || stretches.isEmpty())
        return false;
    const auto touching = [&stretches, index](const Entry &entry) {
        if (entry.format != index)
            return false;
        const int start = startOf(entry);
        // The last stretch that begins at or before the mark, and the one
        // after it, which the mark may run into.
        const auto after = std::upper_bound(stretches.cbegin(), stretches.cend(), qMakePair(start, INT_MAX));
        if (after != stretches.cbegin() && start <= (after - 1)->second)
            return true;
        return after != stretches.cend() && qMax(entry.anchor, entry.position) > after->first;
    };
    // No mark that starts further back than the longest one can reach the
    // first stretch.
    return removeIf(firstFrom(stretches.first().first - longest), firstAfter(stretches.last().second), touching);
}

// Drops the entries of [begin, end) that `drop` picks, keeping the order of
// the rest; the entries past `end` only move up. True when any went.
template<typename Predicate>
bool TextMarks::removeIf(QVector<Entry>::iterator begin, QVector<Entry>::iterator end, Predicate drop)
{
    const auto kept = std::remove_if(begin, end, drop);
    if (kept == end)
        return false;
    entries.erase(kept, end);
    ++changes;
    return true;
}

// An empty mark shows nothing unless it marks its whole line: one an edit
// leaves empty has lost its text, and a cursor standing for it would mark
// nothing again, whatever is done after.
bool TextMarks::coversNothing(int anchor, int position, const QTextCharFormat &format)
{
    return anchor == position && !format.boolProperty(QTextFormat::FullWidthSelection);
}

bool TextMarks::isEmptied(const Entry &entry) const
{
    return coversNothing(entry.anchor, entry.position, formats.at(entry.format));
}

void TextMarks::append(const QVector<Mark> &marks)
{
    if (marks.isEmpty())
        return;
    const int sorted = entries.size();
    entries.reserve(sorted + marks.size());
    for (const Mark &mark : marks) {
        if (coversNothing(mark.anchor, mark.position, mark.format))
            continue;
        if (nextOrder == std::numeric_limits<quint32>::max())
            renumber();
        entries.append({mark.anchor, mark.position, formatIndex(mark.format), nextOrder++});
        longest = qMax(longest, qAbs(mark.anchor - mark.position));
    }
    if (entries.size() == sorted)
        return;
    sortAfter(sorted);
    ++changes;
}

// Sorts the entries from `sorted` on by where they start and merges them
// with those before, which are sorted already; entries that start at the
// same place stay in the order they came.
void TextMarks::sortAfter(int sorted)
{
    const auto byStart = [](const Entry &a, const Entry &b) { return startOf(a) < startOf(b); };
    const auto middle = entries.begin() + sorted;
    if (!std::is_sorted(middle, entries.end(), byStart))
        std::stable_sort(middle, entries.end(), byStart);
    if (middle != entries.begin() && middle != entries.end() && byStart(*middle, *(middle - 1)))
        std::inplace_merge(entries.begin(), middle, entries.end(), byStart);
}

QVector<const TextMarks::Entry *> TextMarks::inOrder(QVector<Entry>::const_iterator begin,
                                                     QVector<Entry>::const_iterator end) const
{
    QVector<const Entry *> ordered;
    ordered.reserve(int(end - begin));
    for (auto it = begin; it != end; ++it)
        ordered.append(&*it);
    std::sort(ordered.begin(), ordered.end(),
              [](const Entry *a, const Entry *b) { return a->order < b->order; });
    return ordered;
}

QTextEdit::ExtraSelection TextMarks::selectionOf(QTextDocument *document, const Entry &entry) const
{
    const int last = document->characterCount() - 1;
    QTextCursor cursor(document);
    cursor.setPosition(qBound(0, entry.anchor, last));
    cursor.setPosition(qBound(0, entry.position, last), QTextCursor::KeepAnchor);
    return selectionOf(cursor, entry);
}

QTextEdit::ExtraSelection TextMarks::selectionOf(const QTextCursor &cursor, const Entry &entry) const
{
    QTextEdit::ExtraSelection selection;
    selection.cursor = cursor;
    selection.format = formats.at(entry.format);
    return selection;
}

QList<QTextEdit::ExtraSelection> TextMarks::selections(QTextDocument *document) const
{
    QList<QTextEdit::ExtraSelection> list;
    const QVector<const Entry *> ordered = inOrder(entries.cbegin(), entries.cend());
    list.reserve(ordered.size());
    for (const Entry *entry : ordered)
        list.append(selectionOf(document, *entry));
    return list;
}

// Placing a new cursor works out where on its line it stands, which costs
// more than all the rest of showing a mark; the view's cursors have followed
// the text since they were shown, so most marks find theirs there.
QList<QTextEdit::ExtraSelection> TextMarks::selectionsTouching(QTextDocument *document, int from, int to,
                                                               const QList<QTextEdit::ExtraSelection> &shown) const
{
    const auto begin = firstFrom(qMax(0, from - longest));
    const auto end = std::partition_point(begin, entries.cend(),
                                          [to](const Entry &entry) { return startOf(entry) <= to; });
    // One long mark makes every mark before the stretch a candidate: only
    // those that reach it are put in order.
    QVector<const Entry *> touching;
    for (auto it = begin; it != end; ++it) {
        if (qMax(it->anchor, it->position) < from)
            continue;
        if (isEmptied(*it))
            continue;
        touching.append(&*it);
    }
    std::sort(touching.begin(), touching.end(), [](const Entry *a, const Entry *b) { return a->order < b->order; });
    QHash<QPair<int, int>, QTextCursor> cursors;
    for (const QTextEdit::ExtraSelection &selection : shown) {
        if (selection.cursor.document() == document)
            cursors.insert({selection.cursor.anchor(), selection.cursor.position()}, selection.cursor);
    }
    QList<QTextEdit::ExtraSelection> list;
    list.reserve(touching.size());
    for (const Entry *entry : qAsConst(touching)) {
        const auto cursor = cursors.constFind({entry->anchor, entry->position});
        list.append(cursor == cursors.cend() ? selectionOf(document, *entry) : selectionOf(*cursor, *entry));
    }
    return list;
}

// The map never changes the order of two positions, so the entries stay
// sorted by where they start. Only entries that start after the changed
// stretch's start, or less than the longest mark before it, can reach it.
void TextMarks::follow(const EditRun &run, int last)
{
    if (entries.isEmpty() || run.isEmpty())
        return;
    const int from = run.from();
    const auto first = firstFrom(from - longest);
    // The marks that start past the changed stretch, often most of them
    // (an edit near the top of a text marked all through), all shift by
    // the same amount and keep their length, unless the end of the text
    // stops them.
    const auto tail = firstAfter(run.removedEnd());
    bool changed = false;
    bool emptied = false;
    for (auto it = first; it != tail; ++it) {
        if (it->anchor < from && it->position < from)
            continue;
        it->anchor = qMin(run.moved(it->anchor), last);
        it->position = qMin(run.moved(it->position), last);
        longest = qMax(longest, qAbs(it->anchor - it->position));
        emptied = emptied || isEmptied(*it);
        changed = true;
    }
    const int shift = run.addedEnd() - run.removedEnd();
    const auto end = entries.end();
    if (shift != 0 && tail != end) {
        for (auto it = tail; it != end; ++it) {
            it->anchor += shift;
            it->position += shift;
        }
        // Only a mark that starts less than the longest one before the end
        // can reach past it.
        for (auto it = qMax(tail, firstFrom(last - longest)); it != end; ++it) {
            if (it->anchor > last || it->position > last) {
                it->anchor = qMin(it->anchor, last);
                it->position = qMin(it->position, last);
                emptied = emptied || isEmptied(*it);
            }
        }
        changed = true;
    }
    if (emptied)
        removeIf(first, entries.end(), [this](const Entry &entry) { return isEmptied(entry); });
    if (changed)
        ++changes;
}

QVector<TextMarks::Entry>::iterator TextMarks::firstFrom(int position)
{
    return std::partition_point(entries.begin(), entries.end(),
                                [position](const Entry &entry) { return startOf(entry) < position; });
}

QVector<TextMarks::Entry>::const_iterator TextMarks::firstFrom(int position) const
{
    return std::partition_point(entries.cbegin(), entries.cend(),
                                [position](const Entry &entry) { return startOf(entry) < position; });
}

QVector<TextMarks::Entry>::iterator TextMarks::firstAfter(int position)
{
    return std::partition_point(entries.begin(), entries.end(),
                                [position](const Entry &entry) { return startOf(entry) <= position; });
}

bool TextMarks::removeStartingWithin(int from, int to)
{
    const auto first = firstFrom(from);
    const auto last = std::partition_point(first, entries.end(),
                                           [to](const Entry &entry) { return startOf(entry) <= to; });
    if (first >= last)
        return false;
    entries.erase(first, last);
    ++changes;
    return true;
}

bool TextMarks::touches(int anchor, int position, int from, int to)
{
    const int start = qMin(anchor, position);
    const int end = qMax(anchor, position);
    return (start >= from && start <= to) || (start < from && end > from);
}

bool TextMarks::removeTouching(int from, int to, const QTextCharFormat &format)
{
    const int index = formats.indexOf(format);
    if (index < 0)
        return false;
    const auto begin = firstFrom(from - longest);
    const auto end = std::partition_point(begin, entries.end(),
                                          [to](const Entry &entry) { return startOf(entry) <= to; });
    const auto kept = std::remove_if(begin, end, [=](const Entry &entry) {
        return entry.format == index && touches(entry.anchor, entry.position, from, to);
    });
    if (kept == end)
        return false;
    entries.erase(kept, end);
    ++changes;
    return true;
}

// Only marks that start before `from` can run into it, and none of them
// starts further back than the longest mark.
bool TextMarks::endBefore(int from, int end)
{
    bool changed = false;
    const auto last = firstFrom(from);
    for (auto it = firstFrom(from - longest); it != last; ++it) {
        // One that only reaches the word's start covers none of it.
        const bool reaches = it->position > from || it->position == end;
        if (it->anchor >= from || !reaches || it->position == end - 1)
            continue;
        // The mark's start, its anchor, stays: the entry keeps its place.
        it->position = end - 1;
        longest = qMax(longest, it->position - it->anchor);
        changed = true;
    }
    if (changed)
        ++changes;
    return changed;
}

bool TextMarks::add(const QTextCursor &selection, const QTextCharFormat &format)
{
    if (selection.isNull())
        return false;
    return add(selection.anchor(), selection.position(), format);
}

bool TextMarks::add(int anchor, int position, const QTextCharFormat &format)
{
    if (coversNothing(anchor, position, format))
        return false;
    const int start = qMin(anchor, position);
    const auto first = firstFrom(start);
    const auto last = firstAfter(start);
    for (auto it = first; it != last; ++it) {
        if (it->anchor == anchor && it->position == position && formats.at(it->format) == format)
            return false;
    }
    append(anchor, position, format);
    return true;
}

void TextMarks::append(int anchor, int position, const QTextCharFormat &format)
{
    if (coversNothing(anchor, position, format))
        return;
    if (nextOrder == std::numeric_limits<quint32>::max())
        renumber();
    const Entry entry{anchor, position, formatIndex(format), nextOrder++};
    // Most marks come in the order of the text: those go on the end.
    const int start = startOf(entry);
    if (entries.isEmpty() || startOf(entries.constLast()) <= start)
        entries.append(entry);
    else
        entries.insert(firstAfter(start), entry);
    longest = qMax(longest, qAbs(anchor - position));
    ++changes;
}

int TextMarks::formatIndex(const QTextCharFormat &format)
{
    for (int i = formats.size() - 1; i >= 0; --i) {
        if (formats.at(i) == format)
            return i;
    }
    formats.append(format);
    return formats.size() - 1;
}

void TextMarks::renumber()
{
    QVector<Entry *> ordered;
    ordered.reserve(entries.size());
    for (Entry &entry : entries)
        ordered.append(&entry);
    std::sort(ordered.begin(), ordered.end(), [](const Entry *a, const Entry *b) { return a->order < b->order; });
    nextOrder = 0;
    for (Entry *entry : ordered)
        entry->order = nextOrder++;
}
