#ifndef LEGIBILITY_H
#define LEGIBILITY_H

#include <QString>

// How much one codec's reading of a file looks like text a user would
// recognise. Read in the wrong table, the letters beyond ASCII of a text turn
// into symbols and punctuation in the middle of words, into capitals inside
// them, into letters of another script or of no one alphabet (a Polish word
// with "¿" or "þ" in it), or into Chinese characters nobody writes; random
// bytes do all of that in every table.
struct Legibility
{
    qint64 characters = 0;
    // Characters that text of one language would not hold where they stand.
    qint64 unrecognised = 0;
    // Recognised letters beyond ASCII (CJK characters and Hangul among them):
    // they tell a reading from another reading of the same bytes that has
    // symbols where this one has letters.
    qint64 letters = 0;
    // Recognised letters of any script, ASCII ones included.
    qint64 allLetters = 0;
    // Chinese, Japanese and Korean characters that stand beside another.
    qint64 eastAsian = 0;
    // How many of the reading's words belong to the language its letters
    // belong to: tells apart two readings whose letters both belong to some
    // language, where one of them is the language of the words around them.
    qint64 fit = 0;
    // How many of those letters the language seldom uses, and of the CJK
    // characters how many are outside everyday use.
    qint64 rarity = 0;
    // A character that no text holds: a control, a private use or an
    // unassigned code point.
    bool foreign = false;
    // The kind most of the letters beyond ASCII are of (a QChar::Script, or a
    // negative value for Chinese and Japanese and for no letters at all).
    int mainScript = -1;

    // Enough to put before a user: no foreign character, one in 25 at most
    // unrecognised, and enough to tell a language by: in a short text some
    // of that language's commonest words, or some Chinese, Japanese or
    // Korean characters. A word or two of random letters is not text.
    bool likely() const;
    // Fewer unrecognised characters for its length, then more words of the
    // language of its letters, more letters beyond ASCII, fewer rare ones.
    bool betterThan(const Legibility &other) const;
    bool alike(const Legibility &other) const { return !betterThan(other) && !other.betterThan(*this); }
};

Legibility legibilityOf(const QString &text);

#endif // LEGIBILITY_H
