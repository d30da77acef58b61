#ifndef ZIPTESTARCHIVE_H
#define ZIPTESTARCHIVE_H

#include <QByteArray>
#include <QList>

// One entry of a hand-made archive. Every field is written as given, so a
// test can make any record lie.
struct ZipTestEntry
{
    QByteArray name;
    // The bytes after the local header, as written.
    QByteArray payload;
    quint16 method = 0;
    quint16 flags = 0;
    quint16 versionNeeded = 20;
    quint32 crc = 0;
    quint32 compressedSize = 0;
    quint32 uncompressedSize = 0;
    // The local header's own name and extra field; a null name repeats name.
    QByteArray localName;
    QByteArray localExtra;
    QByteArray directoryExtra;
    QByteArray comment;
    // -1: where the local header really starts.
    qint64 localOffset = -1;

    static ZipTestEntry stored(const QByteArray &name, const QByteArray &data);
    // Raw deflate data; with adlerTrailer, followed by the big-endian
    // Adler-32 of the data, as the help archive holds its entries.
    static ZipTestEntry deflated(const QByteArray &name, const QByteArray &data,
                                 bool adlerTrailer = false);
};

struct ZipTestArchive
{
    QList<ZipTestEntry> entries;
    QByteArray comment;
    // -1: the real values.
    int entryCount = -1;
    qint64 directoryOffset = -1;

    QByteArray bytes() const;
    // The archive's bytes up to its central directory, and the directory's
    // offset, for tests that write the directory by hand.
    QByteArray localPart() const;
    QByteArray directory() const;
    QByteArray endRecord(quint32 directoryOffset, quint32 directorySize) const;
};

quint32 zipCrc32(const QByteArray &data);

#endif // ZIPTESTARCHIVE_H
