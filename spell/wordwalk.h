#ifndef WORDWALK_H
#define WORDWALK_H

#include <QString>
#include <QTextBlock>
#include <QVector>

#include <array>

class QTextDocument;

// Walks the words of a document as a text cursor's word moves see them
// (QTextCursor::NextWord, StartOfWord, EndOfWord and the word-under-cursor
// selection), from the text of each paragraph alone. A text cursor lays out
// every paragraph it moves in, which costs far more than a word's spell
// check; the walk never does.
//
// This is the one word rule of every spelling check. Word boundaries follow
// the cursor's rules, with two differences that the dictionaries need: an
// apostrophe (' or ’) between two letters belongs to the word, so that
// "isn't" is looked up whole, and every other punctuation or symbol
// character separates words as the cursor's own separators do, so that
// "teh—wrold" is two words and "¿teh" is not taken for a word that
// starts with no letter. White space separates words, each run of
// separators is a word of its own, and everything else belongs to words.
// The walk stops where a cursor moved with NextWord would stand: at the
// start of each word, at the end of each paragraph that is not the last,
// and at the start of a paragraph that begins with white space.
class WordWalk
{
public:
    enum Kind : char { Other, Space, Separator };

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
    // Starts the walk again from `from` to `last`, as a new walk would. The
    // paragraph last walked in is kept: a walk over many short ranges
    // of one paragraph reads its text once.
    void restart(int from, int last);
    // Enters the paragraph that holds `at` (a position in the text) without
    // walking: characterAt() then reads it, and the breaks on either side of
    // it, from its text, and a walk restarted in it reads that text again.
    void enterAt(int at);
    // Reads the text of the document many paragraphs at once, in pieces of
    // about `pieceLength` characters (the whole text at once when it is no
    // longer), for a walk over much of it: a paragraph read from the
    // document on its own costs more than its ten words' checks. Once the
    // document changes, the walk reads it paragraph by paragraph again.
    void readInPieces(int pieceLength);

    // The next stop; false once the walk has ended. Every stop lies past the
    // one before, so the walk always ends.
    bool next(Stop *stop);
    // The character at `at`, read from its paragraph's text (a paragraph
    // break as U+2029); a null character outside the text.
    QChar characterAt(int at)
    {
        // Mostly within the paragraph entered, asked at every range.
        const int p = at - blockStart;
        if (characters && p >= 0 && p < length)
            return characters[p];
        return characterOutside(at);
    }

    // The stop a walk from `position` makes first, without walking: the
    // word a cursor there selects as the word under it, and where
    // StartOfWord and EndOfWord take it, by the rule above. A position
    // outside the text gives an empty word there.
    static Stop at(const QTextDocument *document, int position);
    // Where a cursor moved from `position` with PreviousWord or NextWord
    // lands by the rule above; -1 where the move fails.
    static int previousWord(const QTextDocument *document, int position);
    static int nextWord(const QTextDocument *document, int position);
    // The start of the last word, of word characters, that a walk from
    // `from` to `to` comes to after `from`; `from` when it comes to none.
    // Worked out back from `to`, without walking.
    static int lastWordStart(const QTextDocument *document, int from, int to);

    // What the character at `i` of a paragraph's text is to the rule.
    static Kind kindAt(const QString &text, int i) { return kindAt(text.constData(), text.size(), i); }
    static Kind kindAt(const QChar *text, int length, int i);

private:
    static bool isCursorSeparator(QChar c);

    QChar characterOutside(int at);
    bool enterBlockAt(int position);
    bool enterWithinPiece(int at);
    void readPieceAt(int at);
    void enter(const QTextBlock &entered, int start);
    void enter(int start, int paragraphLength);
    void fill(Stop *stop, int position) const;
    // Worked out as the walk comes to each character: the checks after an
    // edit look at a few words of what may be a long paragraph. An ASCII
    // character other than the apostrophe is what it is wherever it
    // stands, and is read from a table: a walk over many words looks at
    // each character two or three times.
    Kind kind(int i) const
    {
        const ushort unit = characters[i].unicode();
        if (unit < asciiCount && unit != '\'')
            return Kind(asciiKinds[unit]);
        return kindKept(i);
    }
    Kind kindKept(int i) const;
    int startOfWord(int p) const;
    int endOfWord(int p) const;
    int previousWordStart(int p) const;
    int nextWord(int p) const;
    int spacesEnd(int p) const;

    const QTextDocument *document;
    int last;
    int documentEnd;
    int position = -1;
    QTextBlock block;
    // The paragraph's position, its length with the break after it, and its
    // text: read from the block, or standing in the whole text.
    int blockStart = 0;
    int blockLength = 0;
    QString blockText;
    const QChar *characters = nullptr;
    int length = 0;
    // While the text is read in pieces, the paragraphs read last, from
    // `pieceStart`: whole paragraphs, each with the break after it but the
    // last of the text.
    bool readingPieces = false;
    QString piece;
    int pieceStart = 0;
    int pieceLength = 0;
    // The document's revision when the paragraph, or the piece, was read.
    int enteredRevision = -1;
    static constexpr qint8 notKnown = -1;
    static constexpr ushort asciiCount = 128;
    static const std::array<qint8, asciiCount> asciiKinds;
    // Made for a paragraph only once it is needed: most hold ASCII alone.
    mutable QVector<qint8> kinds;
    mutable qint8 *kindCache = nullptr;

    Q_DISABLE_COPY(WordWalk)
};

#endif // WORDWALK_H
