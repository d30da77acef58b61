#ifndef ENCODINGSTATE_H
#define ENCODINGSTATE_H

#include "lineends.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QSysInfo>

// The open document's encodings: the codec files are read with, the codec
// the document is written in, and the line-end form and byte order of the
// file it was read from. Both codecs start as the locale's, which the choices
// offer as their " (default)" entry. The encoding menus (CodecMenus) show
// the choices and make them.
class EncodingState
{
public:
    EncodingState();

    QByteArray readCodec() const { return readName; }
    QByteArray writeCodec() const { return writeName; }
    QByteArray localeCodec() const { return localeName; }
    // The locale's codec, as the reminder before an open compares it.
    QByteArray defaultCodec() const { return defaultName; }

    // The texts of the codecs to choose from, in the menus' order: UTF-8,
    // the default entry, then every other codec once, under its canonical
    // name, by name. Made when first asked for.
    const QStringList &choices();
    QString defaultChoice() const;
    // Codec names are C strings: a choice shows one up to its first NUL.
    static QString choiceText(const QByteArray &name);

    // Makes the choice showing `name` the read (write) codec; the default
    // entry stands for the bare locale name. False, and the codec kept, when
    // no choice shows that name.
    bool chooseReadCodec(const QByteArray &name);
    bool chooseWriteCodec(const QByteArray &name);
    // The document is written in the codec it was read with, offered as a
    // choice or not.
    void equateWriteCodec(const QByteArray &readWith) { writeName = readWith; }

    // The line-end form the document is written in: that of the file read,
    // when all its lines ended alike.
    LineEnds lineEnds() const { return fileLineEnds; }
    // The order the file was read in by the generic UTF-16 or UTF-32, which
    // they keep when they write the document back.
    QSysInfo::Endian byteOrder() const { return fileByteOrder; }
    // The form of the file read, which the document keeps when written.
    void setFileForm(LineEnds ends, QSysInfo::Endian order);
    // A new document: line feeds in the machine's order.
    void forgetFileForm();

private:
    bool choose(const QByteArray &name, QByteArray &codec);

    QByteArray localeName;
    QByteArray defaultName;
    QByteArray readName;
    QByteArray writeName;
    QStringList choiceTexts;
    LineEnds fileLineEnds = LineEnds::Lf;
    QSysInfo::Endian fileByteOrder = QSysInfo::ByteOrder;
};

#endif // ENCODINGSTATE_H
