#ifndef MARKBATCH_H
#define MARKBATCH_H

#include "textmarks.h"

#include <QPair>
#include <QVector>

class QTextCharFormat;

// Changes to an editor's marks gathered during a walk through the document
// and made at once. Removing and adding a word's marks one by one would make
// a walk cost words times marks.
//
// The result is what the same removals and additions made one after the
// other would leave: the marks that no cleared stretch touched, in their
// order, then the added ones in the order they came.
class MarkBatch
{
public:
    // Drops every mark, present or added, that starts within [from, to].
    // Stretches come in the order of the walk: `from` never goes back
    // before the start of the last added mark.
    void clear(int from, int to);
    void add(int start, int end, const QTextCharFormat &format);
    void applyTo(TextMarks &marks) const;

private:
    QVector<QPair<int, int>> cleared;
    QVector<TextMarks::Mark> added;
};

#endif // MARKBATCH_H
