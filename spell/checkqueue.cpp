/*
 * Holds the text ranges still waiting for a spell check in a deque sorted by position and kept
 * apart by join(). add() sorts the incoming ranges and then appends or merges them. follow() moves
 * the ranges with an edit. takeWithin() cuts out a window for checking and puts back what lies
 * outside it, and holdsWithin() only asks. Each method that changes the queue asserts
 * isOrderedApart(), the rule the partition_point searches depend on.
 */
#include "checkqueue.h"

#include "editrun.h"

#include <algorithm>

QVector<TextRange> CheckQueue::ranges() const
{
    return QVector<Range>(queued.cbegin(), queued.cend());
}

void CheckQueue::add(QVector<TextRange> ranges)
{
    if (ranges.isEmpty())
        return;
    Q_ASSERT(std::all_of(ranges.cbegin(), ranges.cend(), [](const Range &range) { return range.isValid(); }));
    // The edits of a step come in text order, or backwards for an undo.
    if (!std::is_sorted(ranges.cbegin(), ranges.cend())) {
        // A backwards batch, as an undo gives, is put in order by reversing it, without a full
        // sort.
        if (std::is_sorted(ranges.crbegin(), ranges.crend()))
            std::reverse(ranges.begin(), ranges.end());
        else
            std::sort(ranges.begin(), ranges.end());
    }
    // When the batch starts no earlier than the last queued range, appending keeps the order;
    // otherwise both sequences are merged into a new deque.
    if (queued.empty() || queued.back().from <= ranges.first().from) {
        queued.insert(queued.end(), ranges.cbegin(), ranges.cend());
    } else {
        std::deque<Range> merged;
        std::merge(queued.cbegin(), queued.cend(), ranges.cbegin(), ranges.cend(), std::back_inserter(merged));
        queued.swap(merged);
    }
    join();
}

// Ranges that overlap, meet or have one character between them become one.
void CheckQueue::join()
{
    if (queued.empty())
        return;
    auto kept = queued.begin();
    for (auto it = queued.begin() + 1; it != queued.end(); ++it) {
        // For example, {2,5} and {6,9} join into {2,9}, and {2,5} and {7,9} stay apart.
        if (it->from <= kept->to + 1)
            kept->to = qMax(kept->to, it->to);
        else
            *++kept = *it;
    }
    // The ranges up to kept are the compacted result, and the rest are stale copies.
    queued.erase(kept + 1, queued.end());
    Q_ASSERT(isOrderedApart());
}

bool CheckQueue::isOrderedApart() const
{
    return std::adjacent_find(queued.cbegin(), queued.cend(),
                              [](const Range &before, const Range &after) {
                                  // This checks that every range except the last is valid and
                                  // keeps the gap to the next one; the last range's validity is
                                  // checked separately.
                                  return !before.isValid() || after.from <= before.to + 1;
                              })
               == queued.cend()
           && (queued.empty() || queued.back().isValid());
}

void CheckQueue::follow(const EditRun &run)
{
    if (run.isEmpty() || queued.empty())
        return;
    // Ranges that end before the change stay; those after it shift by its
    // change in length; those it reaches move as cursors at their ends.
    auto it = std::partition_point(queued.begin(), queued.end(),
                                   [from = run.from()](const Range &range) { return range.to < from; });
    // For example, with removedEnd 13 and addedEnd 15 the shift is +2, so a range {20,25} becomes
    // {22,27}.
    const int shift = run.addedEnd() - run.removedEnd();
    bool moved = false;
    for (; it != queued.end(); ++it) {
        // A range that starts past the removed text lies wholly after the change; any other range
        // from here on is reached by it, and each of its ends is mapped on its own.
        if (it->from > run.removedEnd()) {
            it->from += shift;
            it->to += shift;
            continue;
        }
        it->from = run.moved(it->from);
        it->to = run.moved(it->to);
        moved = true;
    }
    // A move never changes the order of positions, but may bring ranges
    // together.
    if (moved)
        join();
    Q_ASSERT(isOrderedApart());
}

QVector<TextRange> CheckQueue::takeWithin(int from, int to)
{
    QVector<Range> taken;
    if (from > to)
        return taken;
    const auto first = std::partition_point(queued.begin(), queued.end(),
                                            [from](const Range &range) { return range.to < from; });
    const auto last = std::partition_point(first, queued.end(), [to](const Range &range) { return range.from <= to; });
    if (first == last)
        return taken;
    QVector<Range> left;
    // For example, with the queue {0,20}, takeWithin(5,10) takes {5,10} and leaves {0,4} and
    // {11,20}.
    if (first->from < from)
        left.append({first->from, from - 1});
    if ((last - 1)->to > to)
        left.append({to + 1, (last - 1)->to});
    for (auto it = first; it != last; ++it)
        taken.append({qMax(it->from, from), qMin(it->to, to)});
    const auto at = queued.erase(first, last);
    // The left pieces lie before and after the window, so putting them where the erased ranges
    // were keeps the order.
    queued.insert(at, left.cbegin(), left.cend());
    Q_ASSERT(isOrderedApart());
    return taken;
}

bool CheckQueue::holdsWithin(int from, int to) const
{
    if (from > to)
        return false;
    const auto first = std::partition_point(queued.cbegin(), queued.cend(),
                                            [from](const Range &range) { return range.to < from; });
    return first != queued.cend() && first->from <= to;
}
