#ifndef TEXTMARKS_H
#define TEXTMARKS_H

#include <QList>
#include <QTextCharFormat>
#include <QTextEdit>
#include <QVector>

class EditRun;
class QTextCursor;
class QTextDocument;

// An editor's marks (spelling marks, highlights) as plain positions, in the
// order they were made, with the same stretch of text each as a text cursor
// would keep. A mark that covers no text (one an edit emptied, or one made
// so) is not kept, unless it marks a whole line.
//
// As extra selections, a text cursor each, marks cost every keystroke a pass
// over all of them: the document moves every cursor at every edit, and the
// view copies and compares the whole list on each write and looks at every
// one for each painted paragraph. With a hundred thousand marks (a spelling
// check of a large text) a keystroke took a third of a second. Here the
// marks are kept sorted by where they start, an edit shifts the numbers of
// the marks after it, and only the marks of the paragraphs on screen become
// extra selections.
class TextMarks
{
public:
    struct Mark
    {
        int anchor;
        int position;
        QTextCharFormat format;
    };

    int size() const { return entries.size(); }
    bool isEmpty() const { return entries.isEmpty(); }
    // Counts every change to the marks, so that a view knows when what it
    // shows is out of date.
    quint64 revision() const { return changes; }

    void clear();
    void setSelections(const QList<QTextEdit::ExtraSelection> &selections);
    // Replaces the marks by `marks`, in their order.
    void setMarks(const QVector<Mark> &marks);
    // Every mark, in the order made, as a selection on `document`.
    QList<QTextEdit::ExtraSelection> selections(QTextDocument *document) const;
    // The marks that touch [from, to], in the order made. A cursor of
    // `shown` that covers a mark's stretch exactly is used for it as it is.
    QList<QTextEdit::ExtraSelection> selectionsTouching(QTextDocument *document, int from, int to,
                                                        const QList<QTextEdit::ExtraSelection> &shown = {}) const;
    // Moves the marks as the document moves its text cursors through the
    // edits of `run`: a position before the stretch they change stays, one
    // after it shifts, and those within it follow the edits one by one. No
    // position goes past `last`, the last one of the text: a change that
    // takes in the end of the text can be told as one more character than
    // there is.
    void follow(const EditRun &run, int last);

    // Drops every mark that starts within [from, to]; true when any went.
    bool removeStartingWithin(int from, int to);
    // Drops every mark in `format` that overlaps [from, to] or starts
    // within it (an empty one too); true when any went.
    bool removeTouching(int from, int to, const QTextCharFormat &format);
    static bool touches(int anchor, int position, int from, int to);
    // Makes each mark that runs forwards from before `from` into the
    // stretch [from, end] end just before `end` instead; true when any
    // changed. One that ends at `from` stays as it is, unless `from` is
    // `end`: it covers nothing of the stretch, and would grow over it.
    bool endBefore(int from, int end);
    // Adds a mark for the selection of a cursor that is not null, unless the
    // very same one is already there or it would not be kept; true when it
    // was added.
    bool add(const QTextCursor &selection, const QTextCharFormat &format);
    bool add(int anchor, int position, const QTextCharFormat &format);
    // Adds a mark without looking for the same one.
    void append(int anchor, int position, const QTextCharFormat &format);

    // The same for many marks at once, each list walked once: the stretches
    // as [from, to] pairs in text order, none overlapping another, and the
    // added marks after every mark there is, in their order.
    void removeStartingWithin(const QVector<QPair<int, int>> &stretches);
    bool removeTouching(const QVector<QPair<int, int>> &stretches, const QTextCharFormat &format);
    void append(const QVector<Mark> &marks);

private:
    struct Entry
    {
        int anchor;
        int position;
        int format;
        quint32 order;
    };

    static int startOf(const Entry &entry) { return qMin(entry.anchor, entry.position); }
    // The first entry that starts at or after `position`, and the first one
    // past it.
    QVector<Entry>::iterator firstFrom(int position);
    QVector<Entry>::iterator firstAfter(int position);
    QVector<Entry>::const_iterator firstFrom(int position) const;
    int formatIndex(const QTextCharFormat &format);
    static bool coversNothing(int anchor, int position, const QTextCharFormat &format);
    bool isEmptied(const Entry &entry) const;
    template<typename Predicate>
    bool removeIf(QVector<Entry>::iterator begin, QVector<Entry>::iterator end, Predicate drop);
    void renumber();
    void sortAfter(int sorted);
    QVector<const Entry *> inOrder(QVector<Entry>::const_iterator begin, QVector<Entry>::const_iterator end) const;
    QTextEdit::ExtraSelection selectionOf(QTextDocument *document, const Entry &entry) const;
    QTextEdit::ExtraSelection selectionOf(const QTextCursor &cursor, const Entry &entry) const;

    QVector<Entry> entries;
    // The few formats marks come in, each kept once.
    QVector<QTextCharFormat> formats;
    quint32 nextOrder = 0;
    // No mark has ever been longer since the list was last emptied: how far
    // before a position the marks that reach it can start.
    int longest = 0;
    quint64 changes = 0;
};

#endif // TEXTMARKS_H
