#ifndef PIECEBREAKS_H
#define PIECEBREAKS_H

#include <QString>
#include <QVector>

#include <climits>

class EditRun;

// Where the line breaks stand that an editor puts between the pieces of a
// line too long to lay out, how the edits of its text move them, and where
// they go once a line is edited. It knows no widget nor document: offsets in
// the text as shown (with the breaks) go in, and offsets come out.
//
// Qt lays out a whole paragraph at once, again on every keystroke in it, in
// time that grows faster than its length, and cannot lay out one of some
// hundred million characters at all: a line longer than pieceLength is shown
// in pieces of at most pieceLength characters. The document's blocks cannot
// keep where the breaks are: an undo or a removal that joins two blocks keeps
// the state of only one of them.
//
// The pieces of a line keep two rules: none is empty or longer than
// pieceLength, and no two next to each other would fit in one piece. So a
// line no longer than a piece has no break, and an edit changes the breaks
// of the pieces it touches and of their neighbours only (replan()).
class PieceBreaks
{
public:
    static constexpr int pieceLength = 1000;

    // Whether Qt's text document ends a block at `unit`: at a line feed,
    // at the paragraph separator U+2029, and at U+FDD0 and U+FDD1, which it
    // takes for the start and end of a frame. Each of them comes back out
    // of the document as a line break.
    static constexpr bool breaksBlock(ushort unit)
    {
        return unit == '\n' || unit == 0x2029 || (unit & 0xFFFE) == 0xFDD0;
    }

    // Whether a break between `before` and `after` would cut a word: a
    // break is planned after a space, and with no white space on either
    // side of it the spelling and the word moves would take the two halves
    // of a word for two words.
    static bool cutsWord(QChar before, QChar after)
    {
        return !before.isSpace() && !after.isSpace() && !breaksBlock(before.unicode()) && !breaksBlock(after.unicode());
    }

    // What one pass over a text finds: its line feeds, and whether a line
    // is longer than pieceLength.
    struct Lines
    {
        int lineFeeds = 0;
        bool longLine = false;
    };
    static Lines scan(const QString &text);

    // `text` as shown: each line longer than pieceLength broken into pieces,
    // after a space near a piece's end where there is one and never inside
    // a surrogate pair. These breaks replace any kept before.
    QString breakLines(const QString &text);
    void clear() { offsets.clear(); }

    bool isEmpty() const { return offsets.isEmpty(); }
    int count() const { return offsets.size(); }
    // Whether a break stands at `at`.
    bool contains(int at) const;
    // Where the breaks stand, in order, those from `from` up to before `to`.
    QVector<int> within(int from = 0, int to = INT_MAX) const;
    // `shown`, the text as shown from `from` on, without the breaks in it.
    QString withoutBreaks(const QString &shown, int from) const;
    // The number of the line that the block starting at `blockStart`, the
    // `blockNumber`-th of the text counted from 0, starts; 0 for a piece
    // that goes on with the line of the block before it.
    int lineNumber(int blockStart, int blockNumber) const;

    // Moves the breaks as the edits of `run` move the characters they
    // stand at: text put in before a break moves it on, text put in after
    // it does not. An edit that takes a break out takes it out of the list.
    void follow(const EditRun &run);
    // The text from `from` up to `oldEnd` became the text up to `newEnd`,
    // whose breaks are `breaks` (in order): the breaks after it move on with
    // its end.
    void replace(int from, int oldEnd, int newEnd, const QVector<int> &breaks);

    // A replacement of the text of a window of the document, from `from` up
    // to `to`, offsets in the window as shown, by `text`, whose line breaks
    // are line feeds or any other character that ends a block. `keepsStart`
    // is the TextChange flag of the edit that makes it.
    struct Replacement
    {
        int from;
        int to;
        QString text;
        bool keepsStart = false;
    };
    // One edit of the window, at `from` in the text as the edits before it
    // left it: `removed` characters replaced by `text`; the one that makes
    // replacement number `replacement`, or -1 for a break put in or taken
    // out.
    struct Edit
    {
        int from;
        int removed;
        QString text;
        int replacement;
    };
    struct Replan
    {
        // In the order of the text, each after the text the one before put
        // in.
        QVector<Edit> edits;
        // Where the breaks stand in the window once edited, in order.
        QVector<int> breaks;
        int length = 0;
    };
    // The edits that make `replacements` (in order, apart) in `shown`, a
    // window of a document with breaks at `breaks`, and give the lines they
    // touch their pieces again: the breaks inside a replaced range go with
    // it; the others stay, but that no piece is left empty, split between
    // a surrogate pair or longer than a piece (it is cut as breakLines()
    // cuts), that one a replacement's text comes up to and that then cuts a
    // word is planned again, and that two pieces next to each other that
    // fit in one become one. The window starts at a line's start or after
    // a break, and ends at a line's end or before a break, that stay where
    // they are: it takes in the pieces next to those replaced.
    static Replan replan(const QString &shown, const QVector<int> &breaks, const QVector<Replacement> &replacements);

    // What one undo step did to the breaks: those from `from` up to before
    // `removedEnd` in the text before it became those from `from` up to
    // before `addedEnd` after it; the breaks after moved with the text.
    struct Step
    {
        int from = 0;
        int removedEnd = 0;
        int addedEnd = 0;
        QVector<int> before;
        QVector<int> after;
    };
    // The breaks now are those the edits about to be made start from.
    void startStep() { stepStart = offsets; }
    // What the edits made since startStep(), those of `run`, did; joined
    // to `earlier` when they go into its step (typing more into it).
    Step madeStep(const EditRun &run, const Step *earlier = nullptr) const;
    void undo(const Step &step) { replace(step.from, step.addedEnd, step.removedEnd, step.before); }
    void redo(const Step &step) { replace(step.from, step.removedEnd, step.addedEnd, step.after); }

private:
    QVector<int> offsets;
    QVector<int> stepStart;
};

#endif // PIECEBREAKS_H
