#ifndef SAVEDIFFERENCE_H
#define SAVEDIFFERENCE_H

#include <QByteArray>
#include <QString>

class QTextCodec;

// The first place where saving a text again would not write back the bytes
// it was read from: a codec may read two byte sequences as one character and
// write it back as only one of them.
struct SaveDifference
{
    // In the text as decoded, before its line ends were turned into LF; -1
    // when the bytes come back whole.
    int position = -1;
    QByteArray fileBytes;   // what the file holds there
    QByteArray savedBytes;  // what a save writes in their place
    // The difference comes after the text's last character.
    bool atEnd = false;
};

// Compares `bytes` with the encoding of `text`, which `codec` decoded from
// them (line ends as they were read). Codecs that write back every valid
// input exactly cost nothing; table codecs with characters of two byte forms
// cost one pass over the text, and a conversion only when it holds such a
// character; the rest are encoded again a piece at a time. Codecs with state
// are encoded in one go: `encodedAgain`, where not null, holds that encoding
// of the whole text, made already by the check that decoded it.
SaveDifference firstSaveDifference(const QTextCodec *codec, const QString &text, const QByteArray &bytes,
                                   const QByteArray &encodedAgain = QByteArray());

// The bytes in hexadecimal, as the messages show them ("8F A2 F1").
QString hexBytes(const QByteArray &bytes);

#endif // SAVEDIFFERENCE_H
