#ifndef DECODEDFILE_H
#define DECODEDFILE_H

#include "lineends.h"

#include <QByteArray>
#include <QString>
#include <QSysInfo>

class QTextCodec;

// A file's bytes as the editor takes them: the text with LF line ends, and
// the form of the file's line ends and the order of its code units, which a
// save writes back.
struct DecodedFile
{
    // False when the bytes are no faithful encoding of a text in the codec.
    bool valid = false;
    QString text;
    LineEnds lineEnds = LineEnds::Lf;
    // The order the generic UTF-16 or UTF-32 read the file in; the machine's
    // for other codecs.
    QSysInfo::Endian byteOrder = QSysInfo::ByteOrder;
    // Where saving the text again in the same codec would not give back the
    // file's bytes: sentences naming each kind of change the save would make
    // (the byte order mark it writes, the line ends it makes alike, the first
    // bytes it writes otherwise), the first of them first. Empty when every
    // byte would come back.
    QString saveDifference;
    // The only difference is the byte order mark the save would add.
    bool onlyMarkAdded = false;
};

// Decodes a whole file. `bytes` is emptied once the text no longer needs it
// (a file may be hundreds of megabytes), and kept when it did not decode.
// `carriageReturnByte` false tells that the bytes hold no 0D byte, which
// spares a pass over the text in the codecs that write CR as that byte.
DecodedFile decodeFile(const QTextCodec *codec, QByteArray *bytes, bool carriageReturnByte = true);

#endif // DECODEDFILE_H
