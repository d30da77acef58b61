#ifndef CHECKQUEUE_H
#define CHECKQUEUE_H

#include "textrange.h"

#include <QVector>

#include <deque>

class EditRun;

// The ranges of a text whose words are still to be checked: the words that
// touch a range, as WordCheck::checkTouching() takes them, overlapping it or
// meeting it at either end. An empty range (where an edit took text out)
// stands for the words on its two sides. They are kept in text order and
// apart (ranges that overlap or meet are joined, and so are two with one
// character between them: a word with that character touches one of them),
// and move with every edit made meanwhile as text cursors at their ends
// would.
class CheckQueue
{
public:
    bool isEmpty() const { return queued.empty(); }
    void clear() { queued.clear(); }
    // The ranges, in text order.
    QVector<TextRange> ranges() const;

    // Adds `ranges`, in any order.
    void add(QVector<TextRange> ranges);
    // Moves the ranges with the edits of `run`, made in the text since.
    void follow(const EditRun &run);
    // Takes out the parts of the ranges that lie within the range from
    // `from` up to `to`, in text order, an empty one where a range only
    // meets it. What stays of a range is a character short at each side: the
    // words with that character touch the part taken.
    QVector<TextRange> takeWithin(int from, int to);
    // Whether a range touches the range from `from` up to `to`.
    bool holdsWithin(int from, int to) const;

private:
    using Range = TextRange;

    void join();
    bool isOrderedApart() const;

    std::deque<Range> queued;
};

#endif // CHECKQUEUE_H
