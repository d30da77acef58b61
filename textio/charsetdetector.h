#ifndef CHARSETDETECTOR_H
#define CHARSETDETECTOR_H

#include <QByteArray>

class QTextCodec;

// What a statistical detector (uchardet, which knows the letter pairs and
// character frequencies of a few dozen languages in their usual encodings)
// takes `bytes` to be: a codec of the menus, or none where it recognises
// no language or names an encoding the menus lack. A guess, not a
// verdict: it is wrong often enough on short texts that callers weigh it
// against the reading it gives.
const QTextCodec *detectedCodec(const QByteArray &bytes);

#endif // CHARSETDETECTOR_H
