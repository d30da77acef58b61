#ifndef TEXTMARKS_H
#define TEXTMARKS_H

#include "textrange.h"

#include <QTextCharFormat>
#include <QVector>

#include <limits>
#include <optional>
#include <vector>

class EditRun;
class QTextCursor;

// An editor's marks (spelling marks, highlights) as plain offsets, in the
// order they were made, with the same range of text each as a text cursor
// would keep. A mark that covers no text (one an edit emptied, or one made
// so) is not kept, unless it marks a whole line.
//
// As extra selections, a text cursor each, marks cost every keystroke a pass
// over all of them: the document moves every cursor at every edit, and the
// view copies and compares the whole list on each write and looks at every
// one for each painted paragraph. With a hundred thousand marks (a spelling
// check of a large text) a keystroke took a third of a second. Here the
// marks are kept sorted by where they start, an edit shifts the offsets of
// the marks after it, and only the marks of the paragraphs on screen become
// extra selections (MarkDisplay).
class TextMarks
{
public:
    struct Mark
    {
        int anchor;
        int position;
        QTextCharFormat format;
    };

    // `chunkSize`: how many marks one chunk of the list holds at most (see
    // Chunk); tests make it small to reach the edges of chunks.
    explicit TextMarks(int chunkSize = 2048);

    int size() const { return count; }
    bool isEmpty() const { return count == 0; }
    // Counts every change to the marks, so that a view knows when what it
    // shows is out of date.
    quint64 revision() const { return changes; }

    void clear();
    // Replaces the marks by `marks`, in their order.
    void setMarks(const QVector<Mark> &marks);
    // Every mark, in the order made.
    QVector<Mark> marks() const;
    // The marks that touch the range from `from` up to `to` (overlap it or
    // meet it at either end), in the order made.
    QVector<Mark> marksTouching(int from, int to) const;
    // The range of text in which marks were added, taken out or made to
    // end elsewhere since it was last taken, moved with the edits made
    // since as a range of marks would be; none when there is none.
    // Marks that only moved with the text do not count: the text they
    // mark is drawn anew where it changed.
    std::optional<TextRange> takeChanged();
    // Moves the marks as the document moves its text cursors through the
    // edits of `run`: a position before the range the edits change stays,
    // one after it shifts, and those inside it follow the edits one by one.
    // No position goes past `last`, the last offset of the text: the
    // document may report a change that reaches the end of the text as one
    // character longer than the text is.
    void follow(const EditRun &run, int last);

    // Drops every mark that starts within the range from `from` up to
    // before `to`; true when any went.
    bool removeStartingWithin(int from, int to);
    // Whether every mark is in one of `kinds`: false may also mean a format
    // that marked text since the list was last emptied.
    bool holdsOnly(const QVector<QTextCharFormat> &kinds) const;
    // Drops every mark in `format` that overlaps the range from `from` up to
    // before `to` or starts within it (an empty one too); true when any
    // went.
    bool removeTouching(int from, int to, const QTextCharFormat &format);
    static bool touches(int anchor, int position, int from, int to);
    // Makes each mark that runs forwards from before `from` into the text
    // from `from` up to `end` end just before `end` instead; true when any
    // changed. One that ends at `from` stays as it is, unless `from` is
    // `end`: it covers nothing of the range, and would grow over it.
    bool endBefore(int from, int end);
    // Adds a mark for the selection of a cursor that is not null, unless the
    // very same one is already there or it would not be kept; true when it
    // was added.
    bool add(const QTextCursor &selection, const QTextCharFormat &format);
    bool add(int anchor, int position, const QTextCharFormat &format);
    // Adds a mark without looking for the same one.
    void append(int anchor, int position, const QTextCharFormat &format);

    // The same for many marks at once, each list walked once: `ranges` in
    // the order of the text, none overlapping another (they may meet); the
    // added marks go after every mark there is, in their order.
    void removeStartingWithin(const QVector<TextRange> &ranges);
    bool removeTouching(const QVector<TextRange> &ranges, const QTextCharFormat &format);
    void append(const QVector<Mark> &marks);

private:
    // Anchor and position relative to the chunk's offset.
    struct Entry
    {
        int anchor;
        int position;
        int format;
        quint32 order;
    };
    // A chunk of the list sorted by where the marks start, which goes on
    // where the chunk before it ends. An edit near the top of a text marked
    // all through shifts every mark after it: one offset for each chunk
    // after the edit's own, rather than millions of positions; and marks
    // are taken out and put in within a chunk, without moving the rest of
    // the list.
    struct Chunk
    {
        int offset = 0;
        std::vector<Entry> entries;
    };
    // Where an entry is in the list; past the last entry, the chunk after
    // the last one and index 0.
    struct Place
    {
        int chunk;
        int index;
    };

    static int startOf(const Entry &entry) { return qMin(entry.anchor, entry.position); }
    static Entry shifted(Entry entry, int offset);
    static int firstStart(const Chunk &chunk);
    static int lastStart(const Chunk &chunk);
    // The first entry that starts at or after `position`; the first past
    // an offset is the first from the offset after it.
    Place firstFrom(qint64 position) const;
    Place end() const { return {int(chunks.size()), 0}; }
    // Calls `visit` with each entry of [begin, end) as stored and its
    // chunk's offset, in list order.
    template<typename Visit>
    void walk(Place begin, Place end, Visit visit);
    template<typename Visit>
    void walk(Place begin, Place end, Visit visit) const;
    // Calls `visit` with each chunk that holds entries of [begin, end), and
    // the indexes [from, to) of those in it, in list order.
    template<typename Chunks, typename Visit>
    static void walkChunks(Chunks &chunks, Place begin, Place end, Visit visit);
    int formatIndex(const QTextCharFormat &format);
    static bool coversNothing(int anchor, int position, const QTextCharFormat &format);
    bool isEmptied(const Entry &entry) const;
    template<typename Predicate>
    bool removeIf(Place begin, Place end, Predicate drop);
    void tidy(int firstChunk, int lastChunk);
    void insert(const Entry &entry);
    void appendAtEnd(const Entry &entry);
    void mergeIn(const std::vector<Entry> &incoming);
    void shiftFrom(Place place, int shift);
    void renumber();
    // Whether the entries of the chunks from `firstChunk` to `lastChunk`,
    // and of the chunks on either side, are sorted by where they start.
    bool sortedAround(int firstChunk, int lastChunk) const;
    QVector<Entry> inOrder(Place begin, Place end) const;
    QVector<Entry> entriesTouching(int from, int to) const;
    QVector<Mark> marksOf(const QVector<Entry> &entries) const;
    void changedWithin(int from, int to);
    void changedAll() { changedWithin(0, std::numeric_limits<int>::max()); }

    int chunkSize;
    std::vector<Chunk> chunks;
    int count = 0;
    // The few formats marks come in, each kept once.
    QVector<QTextCharFormat> formats;
    quint32 nextOrder = 0;
    // No mark has been longer than this since the list was last emptied:
    // how far before a position a mark that reaches it can start.
    int longest = 0;
    quint64 changes = 0;
    std::optional<TextRange> changed;
};

#endif // TEXTMARKS_H
