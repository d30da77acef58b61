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
// that looks most like text of one language wins (see Legibility): letters
// of one script and of one language's alphabet, no symbols or capitals
// inside words, the language's commonest words, Chinese, Japanese and
// Korean characters in everyday use; Hebrew, Arabic and Thai also as the
// uchardet detector judges them. Among readings alike the detector's
// choice comes first, then UTF-8, the refused codec's family (ISO-2022-JP
// for ISO-2022-JP-2, IBM850 for IBM852), the encodings most files are in,
// then the rest in the menus' order. None where no reading looks like
// text, or where there is too little of it to tell (a word or two, a line
// with none of a language's commonest words), and none for a file of more
// than 4 MiB, where trying a hundred codecs would take too long. The
// advice depends on the bytes alone.
CodecSuggestion suggestCodec(const QByteArray &bytes, const QTextCodec *refused);

#endif // CODECSUGGESTION_H
