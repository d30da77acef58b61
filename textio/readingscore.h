#ifndef READINGSCORE_H
#define READINGSCORE_H

#include <QtGlobal>

class QString;

// How likely one codec's reading of some bytes is to be text of a language
// the advice knows (see LanguageModel), in sixteenths of a bit. Read in the
// wrong table, the letters of a text turn into letters that follow one
// another as in no language, into symbols inside words, into letters of
// another script or into Chinese characters nobody writes; random bytes do
// all of that in every table.
struct ReadingScore
{
    // The reading holds a character no text holds: a control, a private use
    // or an unassigned code point.
    bool foreign = true;
    // What the whole reading costs as text of its likeliest language: of
    // two readings of the same bytes, the cheaper is the likelier.
    qint64 cost = 0;
    // How much cheaper the reading is with each character weighed after the
    // one before it than with each alone: text runs in the pairs of letters
    // of its language, letters read in the wrong table do not.
    qint64 evidence = 0;
    // The part of the evidence that the letters and marks beyond ASCII earn,
    // ASCII words left out.
    qint64 ownEvidence = 0;
    // Letters of any script, Chinese characters among them, and the runs of
    // them between other characters.
    qint64 letters = 0;
    qint64 words = 0;
    // The likeliest language, an index into LanguageModel::all(), and the
    // kind of letters it is written in (a LanguageModel::Family).
    int language = -1;
    int family = -1;

    // Far enough from random bytes to put before a user.
    bool likely() const;
};

ReadingScore scoreReading(const QString &text);

#endif // READINGSCORE_H
