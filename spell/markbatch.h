#ifndef MARKBATCH_H
#define MARKBATCH_H

#include <QList>
#include <QPair>
#include <QTextEdit>
#include <QVector>

// Changes to an editor's marks (its extra selections) gathered during a walk
// through the document and written back once. Reading and writing the whole
// list for every word would make a walk cost words times marks.
//
// The result is what the same removals and additions made one after the
// other would leave: the marks that no cleared stretch touched, in their
// order, then the added ones in the order they came.
class MarkBatch
{
public:
    explicit MarkBatch(const QList<QTextEdit::ExtraSelection> &marks);

    // Drops every mark, present or added, that starts within [from, to].
    // Stretches come in the order of the walk: `from` never goes back
    // before the start of the last added mark.
    void clear(int from, int to);
    void add(const QTextCursor &selection, const QTextCharFormat &format);
    QList<QTextEdit::ExtraSelection> result() const;

private:
    static int startOf(const QTextEdit::ExtraSelection &mark);

    QList<QTextEdit::ExtraSelection> existing;
    QVector<QPair<int, int>> cleared;
    QList<QTextEdit::ExtraSelection> added;
};

#endif // MARKBATCH_H
