#include "wordwalk.h"

#include <QTextDocument>

WordWalk::WordWalk(const QTextDocument *document, int from, int last)
    : document(document)
    , last(last)
    , documentEnd(document->characterCount() - 1)
{
    if (from < 0 || from >= documentEnd || !enterBlockAt(from))
        return;
    position = block.position() + startOfWord(from - block.position());
}

bool WordWalk::isWordSeparator(QChar c)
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

bool WordWalk::enterBlockAt(int at)
{
    if (!block.isValid() || at < block.position() || at >= block.position() + block.length())
        block = document->findBlock(at);
    else
        return true;
    if (!block.isValid())
        return false;
    text = block.text();
    kinds.resize(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        kinds[i] = c.isSpace() ? Space : isWordSeparator(c) ? Separator : Other;
    }
    return true;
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
    const int length = text.size();
    if (p == 0)
        return p;
    if (p == length)
        return kind(p - 1) == Other ? previousWordStart(p) : p;
    return previousWordStart(p + 1);
}

int WordWalk::endOfWord(int p) const
{
    const int length = text.size();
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
    const int length = text.size();
    if (p < length && kind(p) == Separator) {
        while (p < length && kind(p) == Separator)
            ++p;
    } else {
        while (p < length && kind(p) == Other)
            ++p;
    }
    while (p < length && kind(p) == Space)
        ++p;
    return p;
}

bool WordWalk::next(Stop *stop)
{
    if (position < 0 || position >= documentEnd || !enterBlockAt(position))
        return false;
    const int base = block.position();
    const int p = position - base;
    stop->position = position;
    stop->wordStartAround = base + startOfWord(p);
    stop->wordEndAround = base + endOfWord(p);
    const int start = startOfWord(p);
    const int end = endOfWord(start);
    stop->wordStart = base + start;
    stop->wordEnd = base + end;
    stop->word = text.mid(start, end - start);

    // From the end of a paragraph a word move goes on to the next one.
    const int next = p == text.size() ? position + 1 : base + nextWord(p);
    position = next > position ? next : position + 1;
    if (position >= documentEnd || position > last)
        position = -1;
    return true;
}
