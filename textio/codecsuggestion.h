#ifndef CODECSUGGESTION_H
#define CODECSUGGESTION_H

#include <QByteArray>

class QTextCodec;

// The codec of the menus that a refusal points a file to: one whose reading
// a user would recognise as text, and which would write the bytes back as
// they are, or with only the mark every UTF-16 and UTF-32 file is written
// with added.
struct CodecSuggestion
{
    QByteArray codecName; // empty when no codec reads the bytes so
    // Saved in it, the file gains a byte order mark and nothing else.
    bool markAdded = false;
};

// Every codec of the menus but `refused` reads the bytes, and the reading
// likeliest to be text of a language wins (see ReadingScore): letters that
// follow one another as in real text of the language, no symbols, capitals
// or letters of another script inside words, the Chinese, Japanese and
// Korean characters of everyday text. A reading in a table few files are
// in needs to be likelier than one in a common table. Among readings of the
// same text UTF-8 comes first, then the refused codec's family (ISO-2022-JP
// for ISO-2022-JP-2, IBM850 for IBM852), the encodings most files are in,
// then the rest in the menus' order. None where no reading is far enough
// from what random bytes would give (a word or two, a few symbols), and
// none in SCSU and BOCU-1, in which most random bytes are valid. A large
// file is judged on a part of it, and only the advice is read whole. The
// advice depends on the bytes alone.
CodecSuggestion suggestCodec(const QByteArray &bytes, const QTextCodec *refused);

#endif // CODECSUGGESTION_H
