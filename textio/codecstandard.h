#ifndef CODECSTANDARD_H
#define CODECSTANDARD_H

#include <QByteArray>

class QTextCodec;

// Whether `bytes`, written by encodeText() in `codec`, keep within the
// standard the codec's name stands for. Qt's tables go beyond some
// of them: Shift_JIS and ISO-2022-JP write rows that JIS X 0208 leaves
// empty (NEC's circled digits, the user area, IBM's extensions), EUC-JP the
// same rows, ISO-2022-KR and windows-949 the user rows of KS X 1001, Big5
// the makers' and users' areas around the standard's rows, TIS-620 the
// extras of the Windows Thai code page. The editor reads such bytes back,
// other programs refuse them or read other characters.
// True for every other codec.
bool withinStandard(const QTextCodec *codec, const QByteArray &bytes);

#endif // CODECSTANDARD_H
