#include "textmarks.h"

#include "editrun.h"

#include <QTextCursor>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// A chunk's offset changes with each edit that shifts the chunk; beyond this
// size either way the entries take it into their own positions, so that no
// position stored relative to it can overflow.
constexpr int largestOffset = 1 << 29;

} // namespace

TextMarks::TextMarks(int chunkSize)
    : chunkSize(qMax(1, chunkSize))
{
}

void TextMarks::clear()
{
    if (count == 0 && formats.isEmpty())
        return;
    if (count > 0)
        changedAll();
    chunks.clear();
    count = 0;
    formats.clear();
    nextOrder = 0;
    longest = 0;
    ++changes;
}

void TextMarks::setMarks(const QVector<Mark> &marks)
{
    clear();
    append(marks);
}

TextMarks::Entry TextMarks::shifted(Entry entry, int offset)
{
    entry.anchor += offset;
    entry.position += offset;
    return entry;
}

int TextMarks::firstStart(const Chunk &chunk)
{
    return startOf(chunk.entries.front()) + chunk.offset;
}

int TextMarks::lastStart(const Chunk &chunk)
{
    return startOf(chunk.entries.back()) + chunk.offset;
}

TextMarks::Place TextMarks::firstFrom(qint64 position) const
{
    const auto chunk = std::partition_point(chunks.cbegin(), chunks.cend(),
                                            [position](const Chunk &c) { return lastStart(c) < position; });
    if (chunk == chunks.cend())
        return end();
    const qint64 relative = position - chunk->offset;
    const auto entry = std::partition_point(chunk->entries.cbegin(), chunk->entries.cend(),
                                            [relative](const Entry &e) { return startOf(e) < relative; });
    return {int(chunk - chunks.cbegin()), int(entry - chunk->entries.cbegin())};
}

// The same walk over the chunks, read-only or not: `Chunks` is the list,
// const or not.
template<typename Chunks, typename Visit>
void TextMarks::walkChunks(Chunks &chunks, Place begin, Place end, Visit visit)
{
    const int lastChunk = qMin(end.chunk, int(chunks.size()) - 1);
    for (int c = begin.chunk; c <= lastChunk; ++c) {
        auto &chunk = chunks[c];
        visit(chunk, c == begin.chunk ? begin.index : 0, c == end.chunk ? end.index : int(chunk.entries.size()));
    }
}

template<typename Visit>
void TextMarks::walk(Place begin, Place end, Visit visit)
{
    walkChunks(chunks, begin, end, [&visit](Chunk &chunk, int from, int to) {
        for (int i = from; i < to; ++i)
            visit(chunk.entries[i], chunk.offset);
    });
}

template<typename Visit>
void TextMarks::walk(Place begin, Place end, Visit visit) const
{
    walkChunks(chunks, begin, end, [&visit](const Chunk &chunk, int from, int to) {
        for (int i = from; i < to; ++i)
            visit(chunk.entries[i], chunk.offset);
    });
}

void TextMarks::removeStartingWithin(const QVector<TextRange> &ranges)
{
    Q_ASSERT(isOrderedApart(ranges));
    if (ranges.isEmpty() || count == 0)
        return;
    // The entries come in the order of their starts, so the first range
    // that begins past a mark's start only ever moves on.
    int after = 0;
    const auto within = [&ranges, &after](const Entry &entry) {
        const int start = startOf(entry);
        while (after < ranges.size() && ranges.at(after).from <= start)
            ++after;
        return after > 0 && start < ranges.at(after - 1).to;
    };
    removeIf(firstFrom(ranges.first().from), firstFrom(ranges.last().to), within);
}

bool TextMarks::removeTouching(const QVector<TextRange> &ranges, const QTextCharFormat &format)
{
    Q_ASSERT(isOrderedApart(ranges));
    const int index = formats.indexOf(format);
    if (index < 0 || ranges.isEmpty())
        return false;
    int after = 0;
    const auto touching = [&ranges, &after, index](const Entry &entry) {
        const int start = startOf(entry);
        while (after < ranges.size() && ranges.at(after).from <= start)
            ++after;
        if (entry.format != index)
            return false;
        // The last range that begins at or before the mark, and the one
        // after it, which the mark may run into.
        if (after > 0 && start < ranges.at(after - 1).to)
            return true;
        return after < ranges.size() && qMax(entry.anchor, entry.position) > ranges.at(after).from;
    };
    // No mark that starts further back than the longest one can reach the
    // first range.
    return removeIf(firstFrom(ranges.first().from - longest), firstFrom(ranges.last().to), touching);
}

// Drops the entries of [begin, end) that `drop` picks (given each at its
// place in the text, in list order), keeping the order of the rest; only
// the chunks of the range change. True when any went.
template<typename Predicate>
bool TextMarks::removeIf(Place begin, Place end, Predicate drop)
{
    int removed = 0;
    int removedFrom = std::numeric_limits<int>::max();
    int removedTo = -1;
    walkChunks(chunks, begin, end, [&](Chunk &chunk, int from, int to) {
        std::vector<Entry> &entries = chunk.entries;
        int kept = from;
        for (int i = from; i < to; ++i) {
            const Entry entry = shifted(entries[i], chunk.offset);
            if (drop(entry)) {
                removedFrom = qMin(removedFrom, startOf(entry));
                removedTo = qMax(removedTo, qMax(entry.anchor, entry.position));
                continue;
            }
            if (kept != i)
                entries[kept] = entries[i];
            ++kept;
        }
        entries.erase(entries.begin() + kept, entries.begin() + to);
        removed += to - kept;
    });
    if (removed == 0)
        return false;
    count -= removed;
    tidy(begin.chunk, end.chunk);
    changedWithin(removedFrom, removedTo);
    ++changes;
    return true;
}

// Takes out the empty chunks of [firstChunk, lastChunk] and joins a small one
// to its neighbour where both fit in one: a list thinned out piece by piece
// would otherwise leave many near-empty chunks that every edit shifts.
void TextMarks::tidy(int firstChunk, int lastChunk)
{
    const int low = qMax(0, firstChunk - 1);
    const int high = qMin(int(chunks.size()), lastChunk + 2);
    const std::size_t small = std::size_t(chunkSize) / 4;
    int kept = low;
    for (int c = low; c < high; ++c) {
        Chunk &chunk = chunks[c];
        if (chunk.entries.empty())
            continue;
        if (kept > low) {
            Chunk &before = chunks[kept - 1];
            const std::size_t together = before.entries.size() + chunk.entries.size();
            if ((before.entries.size() < small || chunk.entries.size() < small)
                && together <= std::size_t(chunkSize)) {
                const int shift = chunk.offset - before.offset;
                for (const Entry &entry : chunk.entries)
                    before.entries.push_back(shifted(entry, shift));
                continue;
            }
        }
        if (kept != c)
            chunks[kept] = std::move(chunk);
        ++kept;
    }
    chunks.erase(chunks.begin() + kept, chunks.begin() + high);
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
    if (quint64(nextOrder) + quint64(marks.size()) >= std::numeric_limits<quint32>::max())
        renumber();
    const auto startsBefore = [](const Mark &a, const Mark &b) {
        return qMin(a.anchor, a.position) < qMin(b.anchor, b.position);
    };
    // A check of the whole text brings millions of marks in the order of
    // the text, after any there are: they go straight on the end, with no
    // copy of them all to merge.
    const int batchStart = qMin(marks.first().anchor, marks.first().position);
    const bool atEnd = std::is_sorted(marks.cbegin(), marks.cend(), startsBefore)
                       && (chunks.empty() || lastStart(chunks.back()) <= batchStart);
    std::vector<Entry> incoming;
    if (!atEnd)
        incoming.reserve(std::size_t(marks.size()));
    int added = 0;
    int addedFrom = std::numeric_limits<int>::max();
    int addedTo = -1;
    for (const Mark &mark : marks) {
        if (coversNothing(mark.anchor, mark.position, mark.format))
            continue;
        const Entry entry{mark.anchor, mark.position, formatIndex(mark.format), nextOrder++};
        longest = qMax(longest, qAbs(mark.anchor - mark.position));
        addedFrom = qMin(addedFrom, startOf(entry));
        addedTo = qMax(addedTo, qMax(mark.anchor, mark.position));
        ++added;
        if (atEnd)
            appendAtEnd(entry);
        else
            incoming.push_back(entry);
    }
    if (added == 0)
        return;
    count += added;
    changedWithin(addedFrom, addedTo);
    ++changes;
    if (atEnd)
        return;
    // Entries that start at the same place stay in the order they came.
    const auto byStart = [](const Entry &a, const Entry &b) { return startOf(a) < startOf(b); };
    if (!std::is_sorted(incoming.cbegin(), incoming.cend(), byStart))
        std::stable_sort(incoming.begin(), incoming.end(), byStart);
    mergeIn(incoming);
}

// Merges `incoming`, sorted by start and at their places in the text, into
// the chunks, after the entries there that start at the same place. Only
// the chunks where incoming entries go are rewritten, each with its own
// entries at once: a walk of the whole text adds millions.
void TextMarks::mergeIn(const std::vector<Entry> &incoming)
{
    std::vector<Chunk> merged;
    merged.reserve(chunks.size() + incoming.size() / std::size_t(chunkSize) + 2);
    // The chunk an entry goes in is the last one that starts at or before
    // it, or the first.
    const int firstStartOfIncoming = startOf(incoming.front());
    const auto touched = std::partition_point(chunks.begin(), chunks.end(), [=](const Chunk &c) {
        return firstStart(c) <= firstStartOfIncoming;
    });
    const int first = qMax(0, int(touched - chunks.begin()) - 1);
    for (int c = 0; c < first; ++c)
        merged.push_back(std::move(chunks[c]));
    auto next = incoming.cbegin();
    for (int c = first; c < int(chunks.size()) || next != incoming.cend(); ++c) {
        const bool pastTheEnd = c >= int(chunks.size());
        if (next == incoming.cend()) {
            merged.push_back(std::move(chunks[c]));
            continue;
        }
        const auto group = c + 1 < int(chunks.size())
                               ? std::partition_point(next, incoming.cend(),
                                                      [start = firstStart(chunks[c + 1])](const Entry &e) {
                                                          return startOf(e) < start;
                                                      })
                               : incoming.cend();
        if (group == next) {
            merged.push_back(std::move(chunks[c]));
            continue;
        }
        static const Chunk none;
        const Chunk &chunk = pastTheEnd ? none : chunks[c];
        // Pieces of equal size: one that grows by a mark past its size
        // becomes two halves, not a full one and one of a single mark.
        const std::size_t total = chunk.entries.size() + std::size_t(group - next);
        const std::size_t pieces = (total + std::size_t(chunkSize) - 1) / std::size_t(chunkSize);
        const std::size_t perPiece = (total + pieces - 1) / pieces;
        auto old = chunk.entries.cbegin();
        for (std::size_t written = 0; written < total;) {
            merged.emplace_back();
            std::vector<Entry> &entries = merged.back().entries;
            entries.reserve(qMin(perPiece, total - written));
            for (; entries.size() < perPiece && written < total; ++written) {
                if (next != group
                    && (old == chunk.entries.cend() || startOf(*next) < startOf(*old) + chunk.offset))
                    entries.push_back(*next++);
                else
                    entries.push_back(shifted(*old++, chunk.offset));
            }
        }
        if (pastTheEnd)
            break;
    }
    chunks = std::move(merged);
}

// The entries of [begin, end) at their places in the text, in the order
// they were made.
QVector<TextMarks::Entry> TextMarks::inOrder(Place begin, Place end) const
{
    QVector<Entry> ordered;
    walk(begin, end, [&ordered](const Entry &entry, int offset) { ordered.append(shifted(entry, offset)); });
    std::sort(ordered.begin(), ordered.end(), [](const Entry &a, const Entry &b) { return a.order < b.order; });
    return ordered;
}

QVector<TextMarks::Mark> TextMarks::marksOf(const QVector<Entry> &entries) const
{
    QVector<Mark> marks;
    marks.reserve(entries.size());
    for (const Entry &entry : entries)
        marks.append({entry.anchor, entry.position, formats.at(entry.format)});
    return marks;
}

QVector<TextMarks::Mark> TextMarks::marks() const
{
    return marksOf(inOrder({0, 0}, end()));
}

// One long mark makes every mark before the range a candidate: only those
// that reach it are put in order.
QVector<TextMarks::Entry> TextMarks::entriesTouching(int from, int to) const
{
    QVector<Entry> touching;
    walk(firstFrom(qMax(0, from - longest)), firstFrom(qint64(to) + 1), [&](const Entry &stored, int offset) {
        const Entry entry = shifted(stored, offset);
        if (qMax(entry.anchor, entry.position) >= from && !isEmptied(entry))
            touching.append(entry);
    });
    std::sort(touching.begin(), touching.end(), [](const Entry &a, const Entry &b) { return a.order < b.order; });
    return touching;
}

QVector<TextMarks::Mark> TextMarks::marksTouching(int from, int to) const
{
    if (from > to)
        return {};
    return marksOf(entriesTouching(from, to));
}

std::optional<TextRange> TextMarks::takeChanged()
{
    return std::exchange(changed, std::nullopt);
}

void TextMarks::changedWithin(int from, int to)
{
    Q_ASSERT(from <= to);
    changed = changed ? TextRange{qMin(changed->from, from), qMax(changed->to, to)} : TextRange{from, to};
}

// The map of a step never changes the order of two positions, so the
// entries stay sorted by where they start. Only entries that start after
// the start of the changed range, or less than the longest mark's length
// before it, can reach into it.
void TextMarks::follow(const EditRun &run, int last)
{
    if (run.isEmpty())
        return;
    if (changed && changed->to >= run.from() && changed->to != std::numeric_limits<int>::max()) {
        const int shift = run.addedEnd() - run.removedEnd();
        if (changed->from > run.removedEnd())
            changed = TextRange{changed->from + shift, changed->to + shift};
        else
            changed = TextRange{run.moved(changed->from), qMax(run.moved(changed->from), run.moved(changed->to))};
    }
    if (count == 0)
        return;
    const int from = run.from();
    const Place first = firstFrom(from - longest);
    // The marks that start past the changed range, often most of them
    // (an edit near the top of a text marked all through), all shift by
    // the same amount and keep their length, unless the end of the text
    // stops them.
    const Place tail = firstFrom(qint64(run.removedEnd()) + 1);
    bool changed = false;
    bool emptied = false;
    walk(first, tail, [&](Entry &entry, int offset) {
        const int anchor = entry.anchor + offset;
        const int position = entry.position + offset;
        if (anchor < from && position < from)
            return;
        const int movedAnchor = qMin(run.moved(anchor), last);
        const int movedPosition = qMin(run.moved(position), last);
        entry.anchor = movedAnchor - offset;
        entry.position = movedPosition - offset;
        longest = qMax(longest, qAbs(movedAnchor - movedPosition));
        emptied = emptied || isEmptied(entry);
        changed = true;
    });
    const int shift = run.addedEnd() - run.removedEnd();
    bool emptiedAtEnd = false;
    if (shift != 0 && tail.chunk < int(chunks.size())) {
        shiftFrom(tail, shift);
        // Only a mark that starts less than the longest mark's length before
        // the end of the text can reach past it.
        const Place reaching = firstFrom(last - longest);
        const bool later = reaching.chunk > tail.chunk
                           || (reaching.chunk == tail.chunk && reaching.index > tail.index);
        walk(later ? reaching : tail, end(), [&](Entry &entry, int offset) {
            if (entry.anchor + offset > last || entry.position + offset > last) {
                entry.anchor = qMin(entry.anchor, last - offset);
                entry.position = qMin(entry.position, last - offset);
                emptiedAtEnd = emptiedAtEnd || isEmptied(entry);
            }
        });
        changed = true;
    }
    Q_ASSERT(sortedAround(first.chunk, tail.chunk));
    const auto isEmptiedEntry = [this](const Entry &entry) { return isEmptied(entry); };
    if (emptied)
        removeIf(first, tail, isEmptiedEntry);
    // A mark the end of the text emptied now has both its ends at the
    // text's last offset.
    if (emptiedAtEnd)
        removeIf(firstFrom(last), end(), isEmptiedEntry);
    if (changed)
        ++changes;
}

// Shifts the entries from `place` on: those of its chunk one by one, the
// chunks after it by their offsets.
void TextMarks::shiftFrom(Place place, int shift)
{
    for (int c = place.chunk; c < int(chunks.size()); ++c) {
        Chunk &chunk = chunks[c];
        if (c == place.chunk && place.index > 0) {
            for (auto it = chunk.entries.begin() + place.index; it != chunk.entries.end(); ++it) {
                it->anchor += shift;
                it->position += shift;
            }
            continue;
        }
        chunk.offset += shift;
        if (qAbs(chunk.offset) > largestOffset) {
            for (Entry &entry : chunk.entries)
                entry = shifted(entry, chunk.offset);
            chunk.offset = 0;
        }
    }
}

bool TextMarks::holdsOnly(const QVector<QTextCharFormat> &kinds) const
{
    return std::all_of(formats.cbegin(), formats.cend(),
                       [&kinds](const QTextCharFormat &format) { return kinds.contains(format); });
}

bool TextMarks::removeStartingWithin(int from, int to)
{
    Q_ASSERT(from <= to);
    return removeIf(firstFrom(from), firstFrom(to), [](const Entry &) { return true; });
}

bool TextMarks::touches(int anchor, int position, int from, int to)
{
    const int start = qMin(anchor, position);
    const int end = qMax(anchor, position);
    return (start >= from && start < to) || (start < from && end > from);
}

bool TextMarks::removeTouching(int from, int to, const QTextCharFormat &format)
{
    Q_ASSERT(from <= to);
    const int index = formats.indexOf(format);
    if (index < 0)
        return false;
    return removeIf(firstFrom(from - longest), firstFrom(to), [=](const Entry &entry) {
        return entry.format == index && touches(entry.anchor, entry.position, from, to);
    });
}

// Only marks that start before `from` can run into it, and none of them
// starts further back than the longest mark.
bool TextMarks::endBefore(int from, int end)
{
    bool changed = false;
    walk(firstFrom(from - longest), firstFrom(from), [&](Entry &entry, int offset) {
        const int anchor = entry.anchor + offset;
        const int position = entry.position + offset;
        // One that only reaches the word's start covers none of it.
        const bool reaches = position > from || position == end;
        if (anchor >= from || !reaches || position == end - 1)
            return;
        // The mark's start, its anchor, stays: the entry keeps its place.
        entry.position = end - 1 - offset;
        longest = qMax(longest, end - 1 - anchor);
        changedWithin(anchor, qMax(position, end - 1));
        changed = true;
    });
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
    bool present = false;
    walk(firstFrom(start), firstFrom(qint64(start) + 1), [&](const Entry &entry, int offset) {
        present = present
                  || (entry.anchor + offset == anchor && entry.position + offset == position
                      && formats.at(entry.format) == format);
    });
    if (present)
        return false;
    append(anchor, position, format);
    return true;
}

void TextMarks::append(int anchor, int position, const QTextCharFormat &format)
{
    if (coversNothing(anchor, position, format))
        return;
    if (nextOrder == std::numeric_limits<quint32>::max())
        renumber();
    insert({anchor, position, formatIndex(format), nextOrder++});
    longest = qMax(longest, qAbs(anchor - position));
    ++count;
    changedWithin(qMin(anchor, position), qMax(anchor, position));
    ++changes;
}

// Puts `entry` (at its place in the text) after the entries that start at
// or before it.
void TextMarks::insert(const Entry &entry)
{
    const int start = startOf(entry);
    // Most marks come in the order of the text: those go on the end.
    if (chunks.empty() || lastStart(chunks.back()) <= start) {
        appendAtEnd(entry);
        return;
    }
    const Place place = firstFrom(qint64(start) + 1);
    Chunk &chunk = chunks[place.chunk];
    chunk.entries.insert(chunk.entries.begin() + place.index, shifted(entry, -chunk.offset));
    Q_ASSERT(sortedAround(place.chunk, place.chunk));
    if (chunk.entries.size() <= std::size_t(chunkSize))
        return;
    // A full chunk becomes two halves.
    Chunk second;
    second.offset = chunk.offset;
    const auto half = chunk.entries.begin() + std::ptrdiff_t(chunk.entries.size() / 2);
    second.entries.assign(half, chunk.entries.end());
    chunk.entries.erase(half, chunk.entries.end());
    chunks.insert(chunks.begin() + place.chunk + 1, std::move(second));
}

// Puts `entry`, which starts where the last one does or after it, on the
// end.
void TextMarks::appendAtEnd(const Entry &entry)
{
    Q_ASSERT(chunks.empty() || chunks.back().entries.empty() || lastStart(chunks.back()) <= startOf(entry));
    if (chunks.empty() || chunks.back().entries.size() >= std::size_t(chunkSize)) {
        chunks.emplace_back();
        chunks.back().entries.reserve(std::size_t(chunkSize));
    }
    chunks.back().entries.push_back(shifted(entry, -chunks.back().offset));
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

bool TextMarks::sortedAround(int firstChunk, int lastChunk) const
{
    const int from = qMax(0, firstChunk - 1);
    const int to = qMin(int(chunks.size()) - 1, lastChunk + 1);
    int before = std::numeric_limits<int>::min();
    for (int c = from; c <= to; ++c) {
        for (const Entry &entry : chunks[c].entries) {
            const int start = startOf(entry) + chunks[c].offset;
            if (start < before)
                return false;
            before = start;
        }
    }
    return true;
}

void TextMarks::renumber()
{
    QVector<Entry *> ordered;
    ordered.reserve(count);
    for (Chunk &chunk : chunks) {
        for (Entry &entry : chunk.entries)
            ordered.append(&entry);
    }
    std::sort(ordered.begin(), ordered.end(), [](const Entry *a, const Entry *b) { return a->order < b->order; });
    nextOrder = 0;
    for (Entry *entry : ordered)
        entry->order = nextOrder++;
}
