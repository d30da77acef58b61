#ifndef EDITRUN_H
#define EDITRUN_H

#include "textchange.h"
#include "textrange.h"

#include <QVector>

// The edits of one step (a Replace All, an undo, a typed word), each made
// at offsets of the text the edits before it left, taken together as one
// map from a position before the step to where a text cursor there ends up.
//
// The step changes one range of text, as the document reports it: a
// position before the range stays, and one after it shifts by the step's
// change in length, however many edits there are. Only a position inside
// the range follows the edits one by one; when the edits go forwards
// through the text (a Replace All, its redo, typing) or backwards (their
// undo), that takes a binary search and the few edits next to the position.
class EditRun
{
public:
    explicit EditRun(const QVector<TextChange> &edits);

    bool isEmpty() const { return edits.isEmpty(); }
    // The changed range: from from() up to removedEnd() before the step,
    // up to addedEnd() after it.
    int from() const { return first; }
    int removedEnd() const { return oldEnd; }
    int addedEnd() const { return newEnd; }

    int moved(int position) const;
    // Where the characters at `positions` (in order) stand once the step is
    // made, in order: unlike a text cursor, a character always has the text
    // put in at its place before it. Those the step takes out are left out.
    QVector<int> movedCharacters(const QVector<int> &positions) const;
    // Where the text each edit put in lies once the step is made, in the
    // order of the edits: the words a step touched are those next to these,
    // not every word of its range. An edit that only took text out leaves
    // an empty range where it did. For edits that go neither forwards nor
    // backwards, the whole range.
    QVector<TextRange> addedRanges() const;

private:
    enum Order { Forwards, Backwards, Mixed };

    int movedForwards(int position) const;
    int movedBackwards(int position) const;

    QVector<TextChange> edits;
    Order order = Mixed;
    // Forwards: where each edit starts in the text before the step, and by
    // how much the edits before it moved that. Backwards: by how much each
    // edit and those after it move the text after them.
    QVector<int> starts;
    QVector<int> shifts;
    int first = 0;
    int oldEnd = -1;
    int newEnd = -1;
};

#endif // EDITRUN_H
