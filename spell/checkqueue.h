#ifndef CHECKQUEUE_H
#define CHECKQUEUE_H

#include "textrange.h"

#include <QVector>

#include <deque>

class EditRun;

// The ranges of a text whose words are still to be checked, each a [from,
// to] pair of positions whose words are those that touch it, as
// WordCheck::checkTouching() takes them. They are kept in text order, apart
// (ranges that meet or overlap are joined: a word that touches the one
// touches the other or lies in both), and move with every edit made
// meanwhile as text cursors at their ends would.
class CheckQueue
{
public:
    bool isEmpty() const { return queued.empty(); }
    void clear() { queued.clear(); }
    // The ranges, in text order.
    QVector<TextRange> ranges() const;

    // Adds `ranges` ([from, to] pairs, from <= to), in any order.
    void add(QVector<TextRange> ranges);
    // Moves the ranges with the edits of `run`, made in the text since.
    void follow(const EditRun &run);
    // Takes out the parts of the ranges that lie within [from, to], in text
    // order; the rest stays.
    QVector<TextRange> takeWithin(int from, int to);
    // Whether any part of a range lies within [from, to].
    bool holdsWithin(int from, int to) const;

private:
    using Range = TextRange;

    void join();

    std::deque<Range> queued;
};

#endif // CHECKQUEUE_H
