#include "editrun.h"

#include <algorithm>

EditRun::EditRun(const QVector<TextChange> &edits)
    : edits(edits)
{
    bool forwards = true;
    bool backwards = true;
    for (int k = 0; k < edits.size(); ++k) {
        const TextChange &edit = edits.at(k);
        Q_ASSERT(edit.from >= 0 && edit.removed >= 0 && edit.added >= 0);
        const int end = edit.from + edit.removed;
        if (k == 0) {
            first = edit.from;
            oldEnd = end;
            newEnd = edit.from + edit.added;
            continue;
        }
        // The range so far is [first, newEnd] now and [first, oldEnd]
        // before the step; what lies past newEnd lies past oldEnd by the
        // same amount.
        oldEnd += qMax(0, end - newEnd);
        newEnd = qMax(newEnd, end) + edit.added - edit.removed;
        first = qMin(first, edit.from);
        const TextChange &before = edits.at(k - 1);
        forwards = forwards && edit.from >= before.from + before.added;
        backwards = backwards && end <= before.from;
    }
    Q_ASSERT(edits.isEmpty() || (first <= oldEnd && first <= newEnd));
    order = forwards ? Forwards : backwards ? Backwards : Mixed;
    if (order == Forwards) {
        starts.reserve(edits.size());
        shifts.reserve(edits.size());
        int shift = 0;
        for (const TextChange &edit : edits) {
            starts.append(edit.from - shift);
            shifts.append(shift);
            shift += edit.added - edit.removed;
        }
    } else if (order == Backwards) {
        shifts.resize(edits.size());
        int shift = 0;
        for (int k = edits.size() - 1; k >= 0; --k) {
            shift += edits.at(k).added - edits.at(k).removed;
            shifts[k] = shift;
        }
    }
}

int EditRun::moved(int position) const
{
    if (edits.isEmpty() || position < first)
        return position;
    if (position > oldEnd)
        return position + newEnd - oldEnd;
    if (order == Forwards)
        return movedForwards(position);
    if (order == Backwards)
        return movedBackwards(position);
    for (const TextChange &edit : edits)
        position = edit.moved(position);
    return position;
}

// The first edit whose range holds the position takes it; a later edit
// can only take it again when it starts right where the position landed.
int EditRun::movedForwards(int position) const
{
    int k = 0;
    int end = int(edits.size());
    while (k < end) {
        const int middle = (k + end) / 2;
        if (starts.at(middle) + edits.at(middle).removed < position)
            k = middle + 1;
        else
            end = middle;
    }
    if (k == edits.size())
        return position + newEnd - oldEnd;
    if (position < starts.at(k))
        return position + shifts.at(k);
    int landed = edits.at(k).moved(position + shifts.at(k));
    for (++k; k < edits.size() && edits.at(k).from <= landed; ++k)
        landed = edits.at(k).moved(landed);
    return landed;
}

// Each edit lies before the one made before it, so it starts at the same
// offset in the text before the step as when it was made. The first edit
// made that holds the position takes it; a later one takes it again only
// when it ends right where the position landed, and the rest shift it.
int EditRun::movedBackwards(int position) const
{
    const auto holding = std::partition_point(edits.cbegin(), edits.cend(),
                                              [position](const TextChange &edit) { return edit.from > position; });
    int k = int(holding - edits.cbegin());
    if (k == edits.size())
        return position;
    const TextChange &edit = edits.at(k);
    if (position > edit.from + edit.removed)
        return position + shifts.at(k);
    int landed = edit.moved(position);
    for (++k; k < edits.size() && landed <= edits.at(k).from + edits.at(k).removed; ++k)
        landed = edits.at(k).moved(landed);
    return k < edits.size() ? landed + shifts.at(k) : landed;
}

QVector<int> EditRun::movedCharacters(const QVector<int> &positions) const
{
    Q_ASSERT(std::is_sorted(positions.cbegin(), positions.cend()));
    if (order == Mixed) {
        // Each edit in turn, over what the ones before it left.
        QVector<int> moved = positions;
        for (const TextChange &edit : edits) {
            auto at = std::lower_bound(moved.begin(), moved.end(), edit.from);
            auto after = std::lower_bound(at, moved.end(), edit.from + edit.removed);
            for (auto shifted = after; shifted != moved.end(); ++shifted)
                *shifted += edit.added - edit.removed;
            moved.erase(at, after);
        }
        return moved;
    }
    // Going forwards, where each edit starts in the text before the step is
    // known (starts); going backwards, each edit lies before the ones made
    // before it, and so starts at the offset it was made at. Either way the
    // edits are passed once in the order of the text, beside the positions.
    QVector<int> moved;
    moved.reserve(positions.size());
    int shift = 0;
    int k = 0;
    const int count = int(edits.size());
    for (const int position : positions) {
        bool takenOut = false;
        for (; k < count; ++k) {
            const TextChange &edit = edits.at(order == Forwards ? k : count - 1 - k);
            const int start = order == Forwards ? starts.at(k) : edit.from;
            if (start + edit.removed > position) {
                takenOut = start <= position;
                break;
            }
            shift += edit.added - edit.removed;
        }
        if (!takenOut)
            moved.append(position + shift);
    }
    return moved;
}

QVector<TextRange> EditRun::addedRanges() const
{
    QVector<TextRange> ranges;
    if (edits.isEmpty())
        return ranges;
    if (order == Mixed) {
        ranges.append({first, newEnd});
        return ranges;
    }
    ranges.reserve(edits.size());
    for (int k = 0; k < edits.size(); ++k) {
        const TextChange &edit = edits.at(k);
        // Going forwards the edits after this one lie after its text; going
        // backwards they lie before it and move it by what they change.
        const int shift = order == Backwards && k + 1 < edits.size() ? shifts.at(k + 1) : 0;
        ranges.append({edit.from + shift, edit.from + edit.added + shift});
        Q_ASSERT(ranges.last().from >= first && ranges.last().to <= newEnd);
    }
    return ranges;
}
