#ifndef WORDCHECK_H
#define WORDCHECK_H

#include "textrange.h"
#include "wordwalk.h"

#include <QTextCharFormat>
#include <QVector>

#include <functional>

class EventPump;
class MarkBatch;
class TextMarks;
class QTextDocument;

// The one rule by which every spelling check renews the marks of the words
// it checks (the real-time check of the words at the cursor, the check of
// the words an edit touched, Check Spelling, a changed word list), into a
// MarkBatch that the caller writes back once:
// - a checked word loses every mark that starts within it, whatever made it
//   (a highlight too); a mark that starts where the word ends belongs to
//   the next word;
// - the spelling marks that overlap what the check covers go too, white
//   space between its words included: edits may have moved them there, and
//   what is checked afresh keeps none of them;
// - a word the verdict rejects gets the verdict's mark.
// The words an edit touched are those next to the text it put in, and, as
// an apostrophe joins two words only between letters, the word beyond an
// apostrophe at either end of it.
class WordCheck
{
public:
    // The mark the word gets, or null when the word test accepts it.
    using Verdict = std::function<const QTextCharFormat *(const WordWalk::Stop &word)>;

    // `spellingFormats` are the formats of the marks the checks make.
    WordCheck(const QTextDocument *document, const QVector<QTextCharFormat> &spellingFormats, Verdict verdict);

    // The marks `word` loses when it is checked.
    void clearWord(const WordWalk::Stop &word, MarkBatch *marks) const;
    // Checks `word`: it loses its marks and gets the verdict's.
    void checkWord(const WordWalk::Stop &word, MarkBatch *marks) const;
    // Checks every word that touches one of `ranges` (in text order, none
    // overlapping another), such as the text an edit put in. `pump`, when
    // given, lets events through.
    void checkTouching(const QVector<TextRange> &ranges, MarkBatch *marks, EventPump *pump = nullptr) const;
    // The same for one piece after another of a long queue, all into the
    // same `marks`, which will be applied to `present`: `checkedEnd`, -1
    // before the first piece, is where the words checked so far end (a
    // word that meets two pieces is checked once).
    void checkPiece(const QVector<TextRange> &ranges, MarkBatch *marks, const TextMarks &present,
                    int *checkedEnd) const;
    // Checks every word a walk from the word at `from` visits up to the last
    // one that starts at or before `last` (Check Spelling). `progress`
    // hears where the walk is, at its first word and every few thousand
    // characters after. `present` are the marks `marks` will be applied
    // to.
    void checkWalk(int from, int last, MarkBatch *marks, const TextMarks &present,
                   const std::function<void(int)> &progress) const;

private:
    void checkTouching(const QVector<TextRange> &ranges, MarkBatch *marks, EventPump *pump, bool othersMarked,
                       int *checkedEnd) const;
    void renew(const WordWalk::Stop &word, MarkBatch *marks) const;
    void mark(const WordWalk::Stop &word, MarkBatch *marks) const;
    void clearSpelling(int from, int to, MarkBatch *marks) const;

    const QTextDocument *document;
    QVector<QTextCharFormat> spellingFormats;
    Verdict verdict;
};

#endif // WORDCHECK_H
