#ifndef WORDWALK_H
#define WORDWALK_H

#include <QString>
#include <QTextBlock>
#include <QVector>

class QTextDocument;

// Walks the words of a document as a text cursor's word moves see them
// (QTextCursor::NextWord, StartOfWord, EndOfWord and the word-under-cursor
// selection), from the text of each paragraph alone. A text cursor lays out
// every paragraph it moves in, which costs far more than a word's spell
// check; the walk never does.
//
// Word boundaries follow the cursor's rules: white space separates words,
// each run of the punctuation characters a cursor treats as word separators
// is a word of its own, and everything else belongs to words. The walk
// stops where a cursor moved with NextWord would stand: at the start of each
// word, at the end of each paragraph that is not the last, and at the start
// of a paragraph that begins with white space.
class WordWalk
{
public:
    struct Stop
    {
        int position = 0;
        // Where a cursor at `position` lands with StartOfWord and EndOfWord
        // (staying at `position` where that move fails).
        int wordStartAround = 0;
        int wordEndAround = 0;
        // The word-under-cursor selection at `position`, and its text.
        int wordStart = 0;
        int wordEnd = 0;
        QString word;
    };

    // Starts at the start of the word at `from`, as a cursor moved there
    // with StartOfWord, and ends at the end of the document or at the first
    // stop past `last`.
    WordWalk(const QTextDocument *document, int from, int last);

    // The next stop; false once the walk has ended. Every stop lies past the
    // one before, so the walk always ends.
    bool next(Stop *stop);

    static bool isWordSeparator(QChar c);

private:
    enum Kind : char { Other, Space, Separator };

    bool enterBlockAt(int position);
    Kind kind(int i) const { return kinds.at(i); }
    int startOfWord(int p) const;
    int endOfWord(int p) const;
    int previousWordStart(int p) const;
    int nextWord(int p) const;

    const QTextDocument *document;
    int last;
    int documentEnd;
    int position = -1;
    QTextBlock block;
    QString text;
    QVector<Kind> kinds;
};

#endif // WORDWALK_H
