#ifndef CODECCORRECTION_H
#define CODECCORRECTION_H

#include <QByteArray>
#include <QString>
#include <QTextCodec>

// Qt's codecs (ICU's tables) read a few bytes otherwise than iconv and other
// programs do, and write the characters those programs mean by them as other
// bytes or not at all:
//   - the IBM PC tables (IBM437, IBM850, IBM852 ... cp851), Shift_JIS and
//     ISO-2022-KR rotate three controls: 1A reads as U+001C, 1C as U+007F
//     and 7F as U+001A;
//   - ISO-2022-KR reads the ASCII byte 5C as the won sign U+20A9, and has no
//     byte for the backslash;
//   - GB18030 reads 24 two-byte codes (A6 D9 and others) as the private use
//     characters its first edition gave them, where the present one gives
//     them U+FE10-FE19, U+9FB4-9FBB and six characters beyond U+FFFF.
// Some tables also read bytes the encoding leaves undefined, which iconv
// refuses, as C1 controls or private use characters (81 in windows-1252, FF
// in GBK), and write those characters as such bytes: read, they count as
// invalid in the state, as other undefined bytes do; written, as characters
// the encoding lacks.
// These functions stand in for QTextCodec::toUnicode() and fromUnicode()
// wherever a file's bytes are read or written, and undo such differences
// around Qt's codec in both directions. A character that only Qt's table
// gives a byte (the won sign in ISO-2022-KR, those private use characters in
// GB18030) cannot be written: it counts as invalid in the state, as a
// character the encoding lacks, and is written as "?". Other codecs pass
// through untouched, at no cost.

QString correctedToUnicode(const QTextCodec *codec, const char *data, int size,
                           QTextCodec::ConverterState *state = nullptr);
QString correctedToUnicode(const QTextCodec *codec, const QByteArray &bytes);

QByteArray correctedFromUnicode(const QTextCodec *codec, const QChar *chars, int length,
                                QTextCodec::ConverterState *state);

#endif // CODECCORRECTION_H
