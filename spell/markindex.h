#ifndef MARKINDEX_H
#define MARKINDEX_H

#include <QList>
#include <QTextEdit>
#include <QVector>

// An editor's marks (its extra selections) in their list order, with an
// index by where each starts, so that the marks of a few words can be found
// and changed without walking the whole list: a keystroke's check in a text
// with a hundred thousand marks must not cost a pass over all of them.
//
// Each mark's cursor moves with the text, and no edit changes the order of
// two positions (an insertion shifts all positions after it alike, a removal
// draws the removed ones together), so the index stays sorted by the live
// positions while the text changes under it.
class MarkIndex
{
public:
    // Takes `marks` as the list; the index is built when first needed.
    void reset(const QList<QTextEdit::ExtraSelection> &marks);
    const QList<QTextEdit::ExtraSelection> &list() const { return marks; }

    // Drops every mark that starts within [from, to]; true when any went.
    bool removeStartingWithin(int from, int to);
    // Makes each mark that runs forwards from before `from` to `from` or
    // beyond end at `end` instead; true when any changed.
    bool endBefore(int from, int end);
    // Appends a mark for a selection that is not null, unless the very same
    // one is already there; true when it was appended.
    bool add(const QTextCursor &selection, const QTextCharFormat &format);

private:
    struct Entry
    {
        // Shares its text position with the mark's own cursor.
        QTextCursor cursor;
        quint64 key;
    };

    static int startOf(const QTextCursor &cursor);
    void buildIndex();
    // The first entry that starts at or after `position`, and the first one
    // past it.
    QVector<Entry>::iterator firstFrom(int position);
    QVector<Entry>::iterator firstAfter(int position);
    int listIndexOf(quint64 key) const;

    QList<QTextEdit::ExtraSelection> marks;
    // One key per mark, in list order and rising, so that a mark the index
    // finds is found in the list by a binary search.
    QVector<quint64> keys;
    quint64 nextKey = 0;
    QVector<Entry> byStart;
    bool indexed = false;
};

#endif // MARKINDEX_H
