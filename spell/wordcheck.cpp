#include "wordcheck.h"

#include "eventpump.h"
#include "markbatch.h"
#include "textmarks.h"

#include <QTextDocument>

WordCheck::WordCheck(const QTextDocument *document, const QVector<QTextCharFormat> &spellingFormats, Verdict verdict)
    : document(document)
    , spellingFormats(spellingFormats)
    , verdict(std::move(verdict))
{
}

namespace {

// Where the characters end, from the word's start, whose marks `word` owns:
// a mark that starts where the word ends belongs to the next word. Where no
// word stands, the mark that starts there is its own.
int ownedEnd(const WordWalk::Stop &word)
{
    return qMax(word.wordStart + 1, word.wordEnd);
}

} // namespace

void WordCheck::clearWord(const WordWalk::Stop &word, MarkBatch *marks) const
{
    marks->clear(word.wordStart, ownedEnd(word));
    clearSpelling(word.wordStart, ownedEnd(word), marks);
}

void WordCheck::checkWord(const WordWalk::Stop &word, MarkBatch *marks) const
{
    clearSpelling(word.wordStart, ownedEnd(word), marks);
    renew(word, marks);
}

// The word's own marks go and the verdict's comes; the walks clear the
// spelling marks over all they cover at once.
void WordCheck::renew(const WordWalk::Stop &word, MarkBatch *marks) const
{
    marks->clear(word.wordStart, ownedEnd(word));
    mark(word, marks);
}

void WordCheck::mark(const WordWalk::Stop &word, MarkBatch *marks) const
{
    if (word.word.isEmpty())
        return;
    if (const QTextCharFormat *format = verdict(word))
        marks->add(word.wordStart, word.wordEnd, *format);
}

void WordCheck::clearSpelling(int from, int to, MarkBatch *marks) const
{
    for (const QTextCharFormat &format : spellingFormats)
        marks->clearTouching(from, to, format);
}

namespace {

bool isApostrophe(QChar c)
{
    return c == QLatin1Char('\'') || c == QChar(0x2019);
}

} // namespace

void WordCheck::checkTouching(const QVector<TextRange> &ranges, MarkBatch *marks, EventPump *pump) const
{
    int checkedEnd = -1;
    checkTouching(ranges, marks, pump, true, &checkedEnd);
}

// Where the text holds no marks but spelling marks, those the words lose
// are cleared over all the piece covers at its end, as Check Spelling
// does: a range cleared for each word would cost about as much as its
// check.
void WordCheck::checkPiece(const QVector<TextRange> &ranges, MarkBatch *marks, const TextMarks &present,
                           int *checkedEnd) const
{
    checkTouching(ranges, marks, nullptr, !present.holdsOnly(spellingFormats), checkedEnd);
}

void WordCheck::checkTouching(const QVector<TextRange> &ranges, MarkBatch *marks, EventPump *pump,
                              bool othersMarked, int *checkedEnd) const
{
    const int documentEnd = document->characterCount() - 1;
    int walkedTo = -2;
    WordWalk walk(document, -1, -1);
    // One stop for every word: its word's text goes into the same string.
    WordWalk::Stop stop;
    // What the words checked cover, white space between them included, for
    // each spelling format at once at the end.
    QVector<TextRange> covered;
    for (const auto &range : ranges) {
        Q_ASSERT(range.isValid());
        int from = qBound(0, range.from, documentEnd);
        int to = qBound(from, range.to, documentEnd);
        // Into the range's paragraph first, where the characters beside
        // it are read.
        walk.enterAt(from);
        // An apostrophe next to the edit may have come to join the words on
        // its two sides, or to part them.
        if (isApostrophe(walk.characterAt(from - 1)))
            --from;
        if (isApostrophe(walk.characterAt(to)))
            ++to;
        // What the check covers takes in the character just after the
        // range: a mark that text put in before it pushed along starts
        // there.
        int checkedFrom = from;
        int checkedTo = to + 1;
        // From the character before, so that a word that ends where the
        // range starts is found even when punctuation starts it; unless
        // the walk over the range before came up to it (an edit of each
        // line), and has seen every word that starts before it, or the
        // range starts a paragraph, where no word of the one before ends.
        const bool fromItsStart = from <= walkedTo + 1 || walk.characterAt(from - 1) == QChar::ParagraphSeparator;
        walk.restart(fromItsStart ? from : qMax(0, from - 1), to);
        walkedTo = to;
        while (walk.next(&stop)) {
            if (pump)
                pump->pump();
            if (stop.wordStart == stop.wordEnd || stop.wordEnd < from)
                continue;
            checkedFrom = qMin(checkedFrom, stop.wordStart);
            checkedTo = qMax(checkedTo, stop.wordEnd);
            // A word the range or the piece before reached is checked
            // already.
            if (stop.wordStart < *checkedEnd)
                continue;
            *checkedEnd = stop.wordEnd;
            if (othersMarked)
                renew(stop, marks);
            else
                mark(stop, marks);
        }
        if (!covered.isEmpty() && checkedFrom >= covered.last().from && checkedFrom <= covered.last().to)
            covered.last().to = qMax(covered.last().to, checkedTo);
        else
            covered.append({checkedFrom, checkedTo});
    }
    if (covered.isEmpty())
        return;
    for (const QTextCharFormat &format : spellingFormats)
        marks->clearTouching(covered, format);
}

namespace {

// How far the walk of Check Spelling goes between two reports of where it
// is: a report looks at the clock, which would cost a tenth of the time of
// a word, and its window cannot show a finer step.
constexpr int progressStep = 4096;

// The longest text a walk reads whole (64 MB as UTF-16), and the length
// of each piece of a longer one.
constexpr int wholeTextLimit = 1 << 25;
constexpr int pieceLength = 1 << 20;

} // namespace

void WordCheck::checkWalk(int from, int last, MarkBatch *marks, const TextMarks &present,
                          const std::function<void(int)> &progress) const
{
    // Where the text holds no marks but spelling marks, those that go are
    // cleared over the whole walk at its end: a range cleared for each of
    // millions of words would cost more than their checks.
    const bool othersMarked = !present.holdsOnly(spellingFormats);
    int checkedFrom = -1;
    int checkedTo = -1;
    int nextProgress = -1;
    int checkedEnd = -1;
    WordWalk walk(document, from, last);
    // Reading each paragraph from the document costs more than checking
    // its words: a walk over a good part of the text reads many at once.
    // A text that is not too long is read whole, at the cost of a copy
    // of it; a longer one in pieces, three times slower to read.
    const int characters = document->characterCount();
    if (qint64(qMin(last, characters) - from) * 4 >= characters)
        walk.readInPieces(characters <= wholeTextLimit ? characters : pieceLength);
    WordWalk::Stop stop;
    while (walk.next(&stop)) {
        if (stop.position >= nextProgress) {
            progress(stop.position);
            nextProgress = stop.position + progressStep;
        }
        if (checkedFrom < 0)
            checkedFrom = stop.wordStart;
        checkedTo = qMax(checkedTo, stop.wordEnd);
        // The stop at the end of a paragraph has the word before it.
        if (stop.wordStart < checkedEnd)
            continue;
        checkedEnd = stop.wordEnd;
        if (othersMarked)
            renew(stop, marks);
        else
            mark(stop, marks);
    }
    // Up to where the walk was asked to go: white space after the last
    // word keeps no spelling mark either.
    const int end = qMin(last, document->characterCount() - 1);
    if (checkedFrom >= 0)
        clearSpelling(checkedFrom, qMax(checkedFrom + 1, qMax(checkedTo, end)), marks);
}
