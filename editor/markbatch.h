#ifndef MARKBATCH_H
#define MARKBATCH_H

#include "textmarks.h"
#include "textrange.h"

#include <QTextCharFormat>
#include <QVector>

#include <vector>

// Changes to an editor's marks gathered during a walk through the document
// and made at once. Removing and adding a word's marks one by one would make
// a walk cost words times marks.
//
// The result is what the same removals and additions made one after the
// other would leave: the marks that no cleared range touched, in their
// order, then the added ones in the order they came.
class MarkBatch
{
public:
    // Drops every mark, present or added, that starts within the range from
    // `from` up to before `to`.
    void clear(int from, int to);
    // Drops every mark in `format` present before the batch that overlaps
    // the range from `from` up to before `to` or starts within it, an empty
    // one too (the added ones stay): what a walk checks afresh keeps none of
    // the marks made there before, wherever the edits since have moved them.
    void clearTouching(int from, int to, const QTextCharFormat &format);
    // The same for each of `ranges`: a walk over many edits gathers
    // them for all the formats it clears at once.
    void clearTouching(const QVector<TextRange> &ranges, const QTextCharFormat &format);
    // Adds a mark from `start` to `end`, made forwards.
    void add(int start, int end, const QTextCharFormat &format);
    void applyTo(TextMarks &marks) const;

    // The ranges in the order of the text, those that overlap joined into
    // one.
    static QVector<TextRange> joined(QVector<TextRange> ranges);

private:
    QVector<TextRange> &touchingOf(const QTextCharFormat &format);
    static void appendTouching(QVector<TextRange> &ranges, int from, int to);

    // The ranges of clearTouching(), one list for each format.
    QVector<QTextCharFormat> touchingFormats;
    QVector<QVector<TextRange>> touching;
    // The ranges of clear(), in pieces of a fixed size: a walk through
    // a large text clears one for each word, millions, and one list would be
    // copied to a new place again and again as it grew.
    static constexpr std::size_t clearedPiece = 1 << 16;
    std::vector<std::vector<TextRange>> cleared;
    // The added marks, each with its format's index in addedFormats: a
    // walk may add hundreds of thousands in one or two formats.
    struct Added
    {
        int anchor;
        int position;
        int format;
    };
    QVector<QTextCharFormat> addedFormats;
    QVector<Added> added;
    bool addedInOrder = true;
};

#endif // MARKBATCH_H
