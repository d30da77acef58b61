#include "wordwalk.h"

#include <QTextCursor>
#include <QTextDocument>

WordWalk::WordWalk(const QTextDocument *document, int from, int last)
    : document(document)
    , documentEnd(document->characterCount() - 1)
{
    restart(from, last);
}

void WordWalk::restart(int from, int last)
{
    this->last = last;
    position = -1;
    // From the very end, the word that ends there.
    if (from < 0 || from > documentEnd || !enterBlockAt(from))
        return;
    position = blockStart + startOfWord(from - blockStart);
}

void WordWalk::enterAt(int at)
{
    if (at >= 0 && at <= documentEnd)
        enterBlockAt(at);
}

void WordWalk::readInPieces(int pieceLength)
{
    this->pieceLength = qMax(1, pieceLength);
    readingPieces = true;
    piece.clear();
    pieceStart = 0;
    enteredRevision = document->revision();
    // The paragraph entered is read again, into a piece.
    blockLength = 0;
}

// The characters a text cursor's word moves treat as separators.
bool WordWalk::isCursorSeparator(QChar c)
{
    switch (c.unicode()) {
    case '.': case ',': case '?': case '!': case '@': case '#': case '$': case ':': case ';':
    case '-': case '<': case '>': case '[': case ']': case '(': case ')': case '{': case '}':
    case '=': case '/': case '+': case '%': case '&': case '^': case '*': case '\'': case '"':
    case '`': case '~': case '|': case '\\':
        return true;
    default:
        return false;
    }
}

namespace {

// The code point whose UTF-16 units take in `i` of text[0, length).
uint codePointAt(const QChar *text, int length, int i)
{
    const QChar c = text[i];
    if (c.isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate())
        return QChar::surrogateToUcs4(text[i - 1], c);
    if (c.isHighSurrogate() && i + 1 < length && text[i + 1].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[i + 1]);
    return c.unicode();
}

bool isLetterAt(const QChar *text, int length, int i)
{
    return i >= 0 && i < length && QChar::isLetter(codePointAt(text, length, i));
}

} // namespace

WordWalk::Kind WordWalk::kindAt(const QChar *text, int length, int i)
{
    const QChar c = text[i];
    // Most text is ASCII letters and digits: they are settled here, without
    // the Unicode tables' punctuation and symbol lookups that every other
    // character needs.
    const ushort unit = c.unicode();
    if ((unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z') || (unit >= '0' && unit <= '9'))
        return Other;
    if (c.isSpace())
        return Space;
    if (isCursorSeparator(c) || c == QChar(0x2019)) {
        const bool apostrophe = c == QLatin1Char('\'') || c == QChar(0x2019);
        return apostrophe && isLetterAt(text, length, i - 1) && isLetterAt(text, length, i + 1) ? Other : Separator;
    }
    const uint point = codePointAt(text, length, i);
    return QChar::isPunct(point) || QChar::isSymbol(point) ? Separator : Other;
}

// Worked out by the one rule, once, before any walk.
const std::array<qint8, WordWalk::asciiCount> WordWalk::asciiKinds = [] {
    std::array<qint8, asciiCount> kinds;
    for (ushort unit = 0; unit < asciiCount; ++unit)
        kinds[unit] = kindAt(QString(QChar(unit)), 0);
    return kinds;
}();

bool WordWalk::enterBlockAt(int at)
{
    // A walk asks about its own paragraph at every stop. No paragraph
    // entered has a length of 0.
    if (at >= blockStart && at < blockStart + blockLength)
        return true;
    // Once the document has changed (events let through during Check
    // Spelling), the paragraphs stand elsewhere: the next one is looked up.
    if (document->revision() != enteredRevision) {
        readingPieces = false;
        piece.clear();
        block = QTextBlock();
        blockLength = 0;
        characters = nullptr;
    }
    if (readingPieces)
        return enterWithinPiece(at);
    // The checks after an edit come to its ranges in the order of the
    // text, mostly in a paragraph at or just after the one before: those
    // are stepped to, without looking the position up.
    QTextBlock next = block;
    int nextStart = blockStart;
    for (int step = 0; next.isValid() && at >= nextStart && step < 8; ++step) {
        const int length = next.length();
        if (at < nextStart + length) {
            if (step > 0)
                enter(next, nextStart);
            return true;
        }
        nextStart += length;
        next = next.next();
    }
    next = document->findBlock(at);
    if (!next.isValid())
        return false;
    enter(next, next.position());
    return true;
}

void WordWalk::enter(const QTextBlock &entered, int start)
{
    block = entered;
    blockStart = start;
    blockLength = block.length();
    blockText = block.text();
    characters = blockText.constData();
    length = blockText.size();
    kindCache = nullptr;
    enteredRevision = document->revision();
}

// The paragraph that holds `at`, in the piece read: for a walk forwards,
// mostly the one after the paragraph entered or one after that.
bool WordWalk::enterWithinPiece(int at)
{
    if (at < 0 || at > documentEnd)
        return false;
    if (at < pieceStart || at >= pieceStart + piece.size()) {
        // The text's end stands after the last paragraph of the last piece.
        if (at != documentEnd || pieceStart + piece.size() != documentEnd || piece.isEmpty())
            readPieceAt(at);
    }
    const QChar *text = piece.constData();
    const int size = piece.size();
    // Offsets in the piece.
    int start = blockStart + blockLength - pieceStart;
    if (blockLength == 0 || start < 0 || at - pieceStart < start) {
        start = at - pieceStart;
        while (start > 0 && text[start - 1] != QChar::ParagraphSeparator)
            --start;
    }
    for (;;) {
        int end = start;
        while (end < size && text[end] != QChar::ParagraphSeparator)
            ++end;
        if (at - pieceStart <= end) {
            enter(pieceStart + start, end - start);
            return true;
        }
        start = end + 1;
    }
}

// Reads the paragraphs from the one that holds `at` on, up to about
// pieceLength characters, and on to the end of the last of them.
void WordWalk::readPieceAt(int at)
{
    // The whole text in one piece is read faster than through a selection.
    if (pieceLength >= documentEnd) {
        pieceStart = 0;
        piece = document->toRawText();
        return;
    }
    const QTextBlock first = document->findBlock(at);
    pieceStart = first.position();
    QTextCursor cursor(first);
    for (int length = pieceLength;; length *= 2) {
        const int end = int(qMin(qint64(documentEnd), qint64(pieceStart) + length));
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        piece = cursor.selectedText();
        if (end == documentEnd)
            return;
        const int lastBreak = piece.lastIndexOf(QChar::ParagraphSeparator);
        if (lastBreak >= 0 && pieceStart + lastBreak >= at) {
            piece.truncate(lastBreak + 1);
            return;
        }
    }
}

void WordWalk::enter(int start, int paragraphLength)
{
    blockStart = start;
    // With the break after it; the last paragraph of the text has the
    // text's end there.
    blockLength = paragraphLength + 1;
    characters = piece.constData() + (start - pieceStart);
    length = paragraphLength;
    kindCache = nullptr;
}

WordWalk::Kind WordWalk::kindKept(int i) const
{
    if (!kindCache) {
        kinds.fill(notKnown, length);
        kindCache = kinds.data();
    }
    if (kindCache[i] == notKnown)
        kindCache[i] = kindAt(characters, length, i);
    return Kind(kindCache[i]);
}

// A cursor's PreviousWord within the paragraph: back over white space, then
// over one run of separators or of word characters.
int WordWalk::previousWordStart(int p) const
{
    while (p > 0 && kind(p - 1) == Space)
        --p;
    if (p > 0 && kind(p - 1) == Separator) {
        while (p > 0 && kind(p - 1) == Separator)
            --p;
    } else {
        while (p > 0 && kind(p - 1) == Other)
            --p;
    }
    return p;
}

int WordWalk::startOfWord(int p) const
{
    if (p == 0)
        return p;
    if (p == length)
        return kind(p - 1) == Other ? previousWordStart(p) : p;
    return previousWordStart(p + 1);
}

int WordWalk::endOfWord(int p) const
{
    if (p >= length)
        return p;
    if (kind(p) == Separator) {
        while (p < length && kind(p) == Separator)
            ++p;
    } else {
        while (p < length && kind(p) == Other)
            ++p;
    }
    return p;
}

// A cursor's NextWord within the paragraph: over one run of separators or of
// word characters, then over white space.
int WordWalk::nextWord(int p) const
{
    return spacesEnd(endOfWord(p));
}

int WordWalk::spacesEnd(int p) const
{
    while (p < length && kind(p) == Space)
        ++p;
    return p;
}

void WordWalk::fill(Stop *stop, int at) const
{
    const int base = blockStart;
    const int p = at - base;
    stop->position = at;
    // A walk stops at the start of each word: the word there and the word
    // around the stop are then the same, worked out once. A stop at the
    // first character of a run of word characters or of separators is
    // known to start its word without looking back.
    const Kind here = p < length ? kind(p) : Space;
    const int start = here != Space && (p == 0 || kind(p - 1) != here) ? p : startOfWord(p);
    const int endAround = endOfWord(p);
    const int end = start == p ? endAround : endOfWord(start);
    stop->wordStartAround = base + start;
    stop->wordEndAround = base + endAround;
    stop->wordStart = base + start;
    stop->wordEnd = base + end;
    // Into the stop's own string where no one else holds it: most words of
    // a walk are known already, and their text is only looked up.
    stop->word.setUnicode(characters + start, end - start);
}

bool WordWalk::next(Stop *stop)
{
    if (position < 0 || position >= documentEnd || !enterBlockAt(position))
        return false;
    fill(stop, position);
    const int p = position - blockStart;
    // From the end of a paragraph a word move goes on to the next one.
    // The run of word characters or separators at the stop is known.
    const int next = p == length ? position + 1 : blockStart + spacesEnd(stop->wordEndAround - blockStart);
    position = next > position ? next : position + 1;
    if (position >= documentEnd || position > last)
        position = -1;
    return true;
}

WordWalk::Stop WordWalk::at(const QTextDocument *document, int position)
{
    Stop stop;
    stop.position = stop.wordStartAround = stop.wordEndAround = stop.wordStart = stop.wordEnd = position;
    WordWalk walk(document, -1, -1);
    if (position >= 0 && position <= walk.documentEnd && walk.enterBlockAt(position))
        walk.fill(&stop, position);
    return stop;
}

int WordWalk::previousWord(const QTextDocument *document, int position)
{
    WordWalk walk(document, -1, -1);
    if (position <= 0 || position > walk.documentEnd || !walk.enterBlockAt(position))
        return -1;
    const int p = position - walk.blockStart;
    // From the start of a paragraph a word move goes back to the end of the
    // one before.
    return p == 0 ? position - 1 : walk.blockStart + walk.previousWordStart(p);
}

int WordWalk::nextWord(const QTextDocument *document, int position)
{
    WordWalk walk(document, -1, -1);
    if (position < 0 || position >= walk.documentEnd || !walk.enterBlockAt(position))
        return -1;
    const int p = position - walk.blockStart;
    const int next = p == walk.length ? position + 1 : walk.blockStart + walk.nextWord(p);
    return next > position ? next : -1;
}

int WordWalk::lastWordStart(const QTextDocument *document, int from, int to)
{
    WordWalk walk(document, -1, -1);
    for (int at = qMin(to, walk.documentEnd - 1); at > from && walk.enterBlockAt(at);) {
        const int base = walk.blockStart;
        for (int p = qMin(at - base, walk.length - 1); p >= 0 && base + p > from; --p) {
            if (walk.kind(p) == Other && (p == 0 || walk.kind(p - 1) != Other))
                return base + p;
        }
        at = base - 1;
    }
    return from;
}

QChar WordWalk::characterOutside(int at)
{
    if (at < 0 || at >= documentEnd)
        return QChar();
    if (readingPieces && document->revision() == enteredRevision && at >= pieceStart
        && at < pieceStart + piece.size())
        return piece.at(at - pieceStart);
    // One character of another paragraph is read where the document keeps
    // it: entering that paragraph would copy its whole text for it, and the
    // walk comes back to the one it is in. The breaks on either side of the
    // paragraph are known without.
    const int p = at - blockStart;
    if (blockLength == 0 || p < -1 || p > length)
        return document->characterAt(at);
    return p >= 0 && p < length ? characters[p] : QChar(QChar::ParagraphSeparator);
}
