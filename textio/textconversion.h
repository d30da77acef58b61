#ifndef TEXTCONVERSION_H
#define TEXTCONVERSION_H

#include <QByteArray>
#include <QString>
#include <QSysInfo>

class QTextCodec;

// The conversions between a file's bytes and the editor's text, made so that
// no byte is lost or changed without the user hearing of it first. Qt's
// codecs substitute, drop or hold back input in places without saying so;
// these functions find those places.

// Decodes a whole file's bytes. False when they are not a faithful encoding of
// a text in the codec: invalid or incomplete input, a U+FFFD that the bytes
// do not hold, or (for the codecs that convertsWithState() names) bytes that
// the decoder skipped. Those codecs are checked by encoding the text again;
// where that was done, `encodedAgain` (if given) receives the bytes it made,
// so that the check whether a save gives the file back need not make them a
// second time. It is left null otherwise.
bool decodeText(const QTextCodec *codec, const QByteArray &bytes, QString *text,
                QByteArray *encodedAgain = nullptr);

// Encodes `length` characters without a byte order mark and closes any shift
// state that the codec is left in at the end. `unencodable` receives the
// number of characters the codec could not represent. Throws std::bad_alloc
// when the bytes would not fit in memory or in a byte array.
QByteArray encodeText(const QTextCodec *codec, const QChar *chars, int length, int *unencodable);

// True for the codecs whose converters carry state from one character to the
// next (shift and escape sequences, windows, base64 runs) or can skip input
// without counting it: UTF-7, SCSU, BOCU-1, CESU-8, TSCII, HZ and the ISO 2022
// family. Whatever they read is checked by a second conversion (encoded again;
// UTF-7 decoded again by a strict decoder), and whatever they are to write is
// decoded again, before it is trusted. The table codecs and Qt's own UTF and
// Latin-1 codecs are left out: they are exact, and large files are common in
// them.
bool convertsWithState(const QTextCodec *codec);

// The length of the ISO 2022 escape sequence at byte `i` (ESC, intermediate
// bytes, a final byte); 0 where none starts there.
int escapeSequenceLength(const QByteArray &bytes, int i);

// Position in `text` of the first character that `bytes` do not give back
// when decoded with `codec`; -1 when they give back the whole text.
int firstUnfaithfulPosition(const QTextCodec *codec, const QString &text, const QByteArray &bytes);

// Whether `bytes`, which encodeText() made of `text` without counting any
// character as unencodable, read back as that text. Some table codecs write
// a character they lack as the bytes of another one, or leave a character
// out, without counting it (Big5-HKSCS for much of the private use area,
// Shift_JIS for U+F86F, x-mac-greek for U+F8A0, several for the default
// ignorables). Codecs that write back every character exactly cost nothing;
// the others cost one pass over the text, and a decoding only when the text
// holds a character that they may write otherwise or one beyond U+FFFF.
bool readsBack(const QTextCodec *codec, const QString &text, const QByteArray &bytes);

// Qt's own Unicode codecs. UTF-16 and UTF-32 come generic (in the order of
// a leading mark, else the machine's) or in one fixed order.
enum class UtfForm { None, Utf8, Utf16, Utf16BE, Utf16LE, Utf32, Utf32BE, Utf32LE };
UtfForm utfForm(const QTextCodec *codec);

// The order in which `form` reads and writes its code units: fixed for the
// BE and LE forms; for the generic ones that of a mark `bytes` begin with,
// else the machine's, as for every other form.
QSysInfo::Endian byteOrderOf(UtfForm form, const QByteArray &bytes = QByteArray());

// The bytes `piece` is written as in the middle of a text: without the
// header that ISO-2022-KR puts before every text, with any shift sequences
// the piece needs.
QByteArray encodedInText(const QTextCodec *codec, const QString &piece);

// The order in which the generic UTF-16 or UTF-32 reads `bytes`: that of a
// leading mark, else the machine's. The machine's order for other codecs,
// whose own order (if any) is fixed.
QSysInfo::Endian unitOrder(const QTextCodec *codec, const QByteArray &bytes);

// The codec that writes what `codec` writes, in `order` where `codec` is the
// generic UTF-16 or UTF-32 (which would write the machine's order): a file
// read in big-endian order is then written back in it. Other codecs are
// returned as they are.
const QTextCodec *codecInOrder(const QTextCodec *codec, QSysInfo::Endian order);

// The byte order mark that every file written in `codec` begins with, asked
// or not: UTF-16 and UTF-32 in the order they are written in (`order` for the
// generic ones). Empty for other codecs; UTF-8's mark is the user's choice.
QByteArray fixedByteOrderMark(const QTextCodec *codec, QSysInfo::Endian order);

#endif // TEXTCONVERSION_H
