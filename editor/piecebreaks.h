#ifndef PIECEBREAKS_H
#define PIECEBREAKS_H

#include "textrange.h"

#include <QString>
#include <QVector>

#include <climits>

class EditRun;

// Where the line breaks stand that an editor puts between the pieces of a
// line too long to lay out, and how the edits of its text move them. It
// knows no widget nor document: offsets in the text as shown (with the
// breaks) go in, and offsets come out.
//
// Qt lays out a whole paragraph at once, again on every resize and every
// keystroke in it, and cannot lay out one of some hundred million
// characters at all: a line longer than longLineLimit is shown in pieces of
// at most pieceLength characters. The document's blocks cannot keep where
// the breaks are: an undo or a removal that joins two blocks keeps the
// state of only one of them.
class PieceBreaks
{
public:
    static constexpr int longLineLimit = 100000;
    static constexpr int pieceLength = 10000;

    // Whether Qt's text document ends a block at `unit`: at a line feed,
    // at the paragraph separator U+2029, and at U+FDD0 and U+FDD1, which it
    // takes for the start and end of a frame. Each of them comes back out
    // of the document as a line break.
    static constexpr bool breaksBlock(ushort unit)
    {
        return unit == '\n' || unit == 0x2029 || (unit & 0xFFFE) == 0xFDD0;
    }

    // What one pass over a text finds: its line feeds, and whether a line
    // is longer than longLineLimit.
    struct Lines
    {
        int lineFeeds = 0;
        bool longLine = false;
    };
    static Lines scan(const QString &text);

    // `text` as shown: each line longer than pieceLength broken into pieces,
    // after a space near a piece's end where there is one and never inside
    // a surrogate pair. These breaks replace any kept before. A text is
    // shown so once it holds a line longer than longLineLimit (scan()).
    QString breakLines(const QString &text);
    void clear()
    {
        offsets.clear();
        made.clear();
        planned.clear();
    }

    // Where line breaks go in `lines` so that none of its lines is longer
    // than pieceLength, chosen as breakLines() chooses them but only at
    // offsets from `from` on (a break at offset c goes before the character
    // at c), in order; empty when every line fits. Besides the characters
    // that end a block, a carriage return ends a line, as a text cursor puts
    // one in. A part of a line before `from` longer than a piece keeps its
    // length, cut off by a break at `from`.
    static QVector<int> cuts(const QString &lines, int from);

    bool isEmpty() const { return offsets.isEmpty(); }
    int count() const { return offsets.size(); }
    // Where the breaks stand, in order, those from `from` up to before `to`.
    QVector<int> within(int from = 0, int to = INT_MAX) const;
    // The parts of the range [from, to) that lie between the breaks, in
    // order: the range itself when it holds none.
    QVector<TextRange> partsBetween(int from, int to) const;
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
    // Breaks the editor has just put in, at `at` (in order) in the text as
    // it now stands, where none stood.
    void add(const QVector<int> &at);
    // The breaks added since the last call, where they now stand: they go
    // with the undo step that put them in, for its redo to put them back.
    QVector<int> takeMade();
    // Breaks that a redo put back, where they now stand.
    void putBack(const QVector<int> &at);

    // Breaks to be put in later, at `at` (in order) in the text as it now
    // stands, in place of any planned before; they follow the edits made
    // meanwhile as the breaks do.
    void plan(const QVector<int> &at) { planned = at; }
    // The first break planned, if it stands at `position` or before;
    // otherwise -1.
    int takePlannedUpTo(int position);
    void dropPlanned() { planned.clear(); }

private:
    QVector<int> offsets;
    // The breaks added and not yet taken, and those planned, following the
    // edits as offsets does.
    QVector<int> made;
    QVector<int> planned;
};

#endif // PIECEBREAKS_H
