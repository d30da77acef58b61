/*
 * Builds ZIP archive bytes by hand for tests. Each entry's local header and payload are laid out
 * in order, then one central directory record per entry, then the end record with entry count,
 * directory size and directory offset. Sizes, CRCs, flags and names are written as the entry holds
 * them, and only offsets, the count and the directory offset are worked out, when left at -1.
 * bytes() joins the three parts; localPart(), directory() and endRecord() can also be called alone
 * to put together a damaged archive.
 */
#include "ziptestarchive.h"

#include <zlib.h>

namespace {

// Little-endian, like every ZIP field: 0x1234 appends 0x34 then 0x12, and bits above the low 16
// are dropped.
void put16(QByteArray &out, quint32 value)
{
    out.append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
}

void put32(QByteArray &out, quint32 value)
{
    // Low half first, so 0x12345678 is written as 78 56 34 12.
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// The fields shared by the local header and the directory record, from
// "version needed" to the extra-field length.
QByteArray commonFields(const ZipTestEntry &entry, const QByteArray &name, int extraLength)
{
    QByteArray out;
    put16(out, entry.versionNeeded);
    put16(out, entry.flags);
    put16(out, entry.method);
    put16(out, 0x6000); // 12:00
    put16(out, 0x5A8E); // 2025-04-14
    put32(out, entry.crc);
    put32(out, entry.compressedSize);
    put32(out, entry.uncompressedSize);
    // The length comes from the name passed in, so a local header with its own localName states
    // that name's length, not the directory name's.
    put16(out, quint32(name.size()));
    put16(out, quint32(extraLength));
    return out;
}

QByteArray localHeader(const ZipTestEntry &entry)
{
    // Only a null localName falls back to name; an empty non-null one writes a header with no
    // name.
    const QByteArray name = entry.localName.isNull() ? entry.name : entry.localName;
    return QByteArray("PK\x03\x04", 4) + commonFields(entry, name, entry.localExtra.size()) + name
        + entry.localExtra;
}

} // namespace

quint32 zipCrc32(const QByteArray &data)
{
    // crc32(0, nullptr, 0) gives zlib's starting value, so the result is the CRC-32 of the whole
    // buffer as ZIP stores it.
    return quint32(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(data.constData()),
                         uInt(data.size())));
}

ZipTestEntry ZipTestEntry::stored(const QByteArray &name, const QByteArray &data)
{
    ZipTestEntry entry;
    entry.name = name;
    entry.payload = data;
    entry.crc = zipCrc32(data);
    // The payload is the data itself, so both sizes are its length, and method stays 0.
    entry.compressedSize = entry.uncompressedSize = quint32(data.size());
    return entry;
}

ZipTestEntry ZipTestEntry::deflated(const QByteArray &name, const QByteArray &data, bool adlerTrailer)
{
    // A zlib stream: the two-byte header, the raw deflate data, the Adler-32.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray zlibStream(int(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef *>(zlibStream.data()), &size,
              reinterpret_cast<const Bytef *>(data.constData()), uLong(data.size()), 9);
    // compress2 writes the length it used back into size, which trims the bound-sized buffer.
    zlibStream.resize(int(size));
    // CRC and uncompressed size come from stored(), so they describe the original data, not the
    // compressed bytes.
    ZipTestEntry entry = stored(name, data);
    entry.method = 8;
    // mid(2) drops the two-byte zlib header; chopped(4) also drops the four-byte Adler-32, leaving
    // raw deflate data.
    entry.payload = adlerTrailer ? zlibStream.mid(2) : zlibStream.mid(2).chopped(4);
    entry.compressedSize = quint32(entry.payload.size());
    return entry;
}

QByteArray ZipTestArchive::localPart() const
{
    QByteArray out;
    for (const ZipTestEntry &entry : entries)
        out += localHeader(entry) + entry.payload;
    return out;
}

QByteArray ZipTestArchive::directory() const
{
    QByteArray out;
    qint64 offset = 0;
    for (const ZipTestEntry &entry : entries) {
        out += QByteArray("PK\x01\x02", 4);
        put16(out, 20); // version made by
        out += commonFields(entry, entry.name, entry.directoryExtra.size());
        put16(out, quint32(entry.comment.size()));
        put16(out, 0); // disk
        put16(out, 0); // internal attributes
        put32(out, 0); // external attributes
        // offset adds up each entry's local header and payload in the same order as localPart(),
        // so it is where that header really starts unless localOffset overrides it.
        put32(out, quint32(entry.localOffset >= 0 ? entry.localOffset : offset));
        out += entry.name + entry.directoryExtra + entry.comment;
        // The header is rebuilt here so that localName and localExtra lengths count toward the
        // next offset.
        offset += localHeader(entry).size() + entry.payload.size();
    }
    return out;
}

QByteArray ZipTestArchive::endRecord(quint32 offset, quint32 size) const
{
    const quint32 count = quint32(entryCount >= 0 ? entryCount : entries.size());
    QByteArray out("PK\x05\x06", 4);
    put16(out, 0);
    put16(out, 0);
    // The same count goes into both count fields.
    put16(out, count);
    put16(out, count);
    put32(out, size);
    put32(out, offset);
    put16(out, quint32(comment.size()));
    return out + comment;
}

QByteArray ZipTestArchive::bytes() const
{
    const QByteArray local = localPart();
    const QByteArray central = directory();
    // By default the directory follows the local part directly, so its offset is the local part's
    // size.
    const quint32 offset = quint32(directoryOffset >= 0 ? directoryOffset : local.size());
    return local + central + endRecord(offset, quint32(central.size()));
}
