#include "tessoraunzip.h"
#include "tessoraunzip_p.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <zlib.h>

namespace {

constexpr qint64 EndRecordSize = 22;
constexpr qint64 MaxCommentSize = 0xFFFF;
constexpr qint64 LocalHeaderSize = 30;
// The fixed part of a central-directory record after its signature.
constexpr qint64 DirectoryRecordRest = 42;

constexpr quint16 EncryptedFlag = 0x0001;
constexpr quint16 Utf8NameFlag = 0x0800;

constexpr quint16 MethodStored = 0;
constexpr quint16 MethodDeflated = 8;

const char LocalSignature[] = {'P', 'K', 3, 4};
const char DirectorySignature[] = {'P', 'K', 1, 2};
const char EndRecordSignature[] = {'P', 'K', 5, 6};
const char Zip64LocatorSignature[] = {'P', 'K', 6, 7};
constexpr qint64 Zip64LocatorSize = 20;

quint16 readLe16(const char *p)
{
    const auto *u = reinterpret_cast<const uchar *>(p);
    return quint16(u[0] | (u[1] << 8));
}

quint32 readLe32(const char *p)
{
    const auto *u = reinterpret_cast<const uchar *>(p);
    return quint32(u[0]) | (quint32(u[1]) << 8) | (quint32(u[2]) << 16) | (quint32(u[3]) << 24);
}

quint32 readBe32(const char *p)
{
    const auto *u = reinterpret_cast<const uchar *>(p);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

// Comments are one byte to one character and end at their first zero byte.
QString latin1UpToZero(const char *p, int size)
{
    const char *zero = static_cast<const char *>(memchr(p, 0, size_t(size)));
    return QString::fromLatin1(p, zero ? int(zero - p) : size);
}

// The largest compressed size a deflate encoder produces for `size` bytes,
// with room for the help archive's four trailing Adler-32 bytes. A record
// that claims more is damaged, and is refused before its data is read.
qint64 deflatedSizeLimit(qint64 size)
{
    return size + size / 8 + 64;
}

// Raw deflate data, alone or followed by the big-endian Adler-32 of the
// output (the help archive's form). Anything else, including a stream that
// does not end or ends early, gives a null array.
QByteArray inflateEntry(const QByteArray &compressed, qint64 size)
{
    z_stream stream = {};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return QByteArray();

    QByteArray data(int(size), Qt::Uninitialized);
    Bytef emptyOutput = 0;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());
    stream.next_out = size > 0 ? reinterpret_cast<Bytef *>(data.data()) : &emptyOutput;
    stream.avail_out = uInt(size);
    const int result = inflate(&stream, Z_FINISH);
    const uLong produced = stream.total_out;
    const uInt left = stream.avail_in;
    inflateEnd(&stream);

    if (result != Z_STREAM_END || qint64(produced) != size)
        return QByteArray();
    if (left == 4) {
        const char *trailer = compressed.constData() + compressed.size() - 4;
        const uLong adler = adler32(adler32(0, nullptr, 0),
                                    reinterpret_cast<const Bytef *>(data.constData()), uInt(size));
        if (readBe32(trailer) != quint32(adler))
            return QByteArray();
    } else if (left != 0) {
        return QByteArray();
    }
    return data;
}

const char *methodName(quint16 method)
{
    switch (method) {
    case 9:
        return "deflate64";
    case 12:
        return "bzip2";
    case 14:
        return "lzma";
    case 93:
        return "zstd";
    case 95:
        return "xz";
    case 98:
        return "PPMd";
    case 99:
        return "AES encryption";
    default:
        return nullptr;
    }
}

// Why a record is not read, or empty when it is. Version 4.5 is zip64's.
QString unsupportedReason(quint16 method, qint8 version)
{
    if (method != MethodStored && method != MethodDeflated) {
        const char *known = methodName(method);
        return known ? QCoreApplication::translate("TessoraUnZip",
                                                   "compressed with %1 (method %2), which is not read")
                           .arg(QLatin1String(known))
                           .arg(method)
                     : QCoreApplication::translate("TessoraUnZip",
                                                   "compressed with method %1, which is not read")
                           .arg(method);
    }
    if (version == 45)
        return QCoreApplication::translate("TessoraUnZip", "stored as zip64, which is not read");
    if (version > 20) {
        return QCoreApplication::translate("TessoraUnZip",
                                           "needs version %1.%2 of the format, which is not read")
            .arg(version / 10)
            .arg(version % 10);
    }
    return QString();
}

// The refusal of an archive whose records are all like this unread one.
int refusalCode(quint16 method, qint8 version)
{
    if (method != MethodStored && method != MethodDeflated)
        return TessoraUnZip::UnsupportedMethod;
    return version == 45 ? TessoraUnZip::Zip64Entries : TessoraUnZip::LaterVersion;
}

} // namespace

TessoraUnZipPrivate::TessoraUnZipPrivate() = default;

TessoraUnZipPrivate::~TessoraUnZipPrivate()
{
    delete ownFile;
}

int TessoraUnZipPrivate::openDevice(QIODevice *newDevice)
{
    if (!newDevice || newDevice->isSequential())
        return TessoraUnZip::InvalidDevice;
    if (!newDevice->isOpen() && !newDevice->open(QIODevice::ReadOnly))
        return TessoraUnZip::OpenFailed;
    if (!newDevice->isReadable())
        return TessoraUnZip::OpenFailed;

    device = newDevice;
    deviceSize = device->size();
    if (device != ownFile)
        connect(device, &QObject::destroyed, this, &TessoraUnZipPrivate::deviceDestroyed);

    int result = locateCentralDirectory();
    if (result == TessoraUnZip::Ok)
        result = readCentralDirectory();
    if (result != TessoraUnZip::Ok)
        closeArchive();
    return result;
}

int TessoraUnZipPrivate::readCentralDirectory()
{
    // The records fill the directory from its start to the end record: the
    // directory's size and the end record's count both describe them, and
    // an archive where either disagrees is damaged, however whole each
    // record looks. Opening it would show an arbitrary part of it, or none.
    if (directoryEnd != endRecordOffset)
        return TessoraUnZip::HeaderInconsistent;
    int result = TessoraUnZip::Ok;
    while (result == TessoraUnZip::Ok && device->pos() < directoryEnd) {
        if (device->pos() + 4 + DirectoryRecordRest > directoryEnd)
            return TessoraUnZip::Corrupted;
        char signature[4];
        if (device->read(signature, 4) != 4)
            return TessoraUnZip::ReadFailed;
        if (memcmp(signature, DirectorySignature, 4) != 0)
            return TessoraUnZip::Corrupted;
        result = readCentralDirectoryEntry();
        ++recordsRead;
    }
    if (result != TessoraUnZip::Ok)
        return result;
    // The count is 16 bits; old writers let it wrap past 65,535 entries.
    if (quint16(recordsRead) != entryCount)
        return TessoraUnZip::HeaderInconsistent;
    // An archive whose every file is one this reader cannot read (zip64
    // from python's force_zip64, bzip2, lzma or any other method, or
    // encrypted) is refused with the reason: opened, it would show its
    // folders and no page, and hide why. Info-ZIP's zip stores its folder
    // entries plainly however it packs the files.
    if (readableFiles == 0 && unreadableFileCode != 0)
        return unreadableFileCode;
    return TessoraUnZip::Ok;
}

// The end record is normally the last thing in the file: its comment reaches
// exactly to the end. Some writers and transfers leave bytes after it, which
// other readers ignore; then the last end record whose directory checks out
// is taken. The last 22 + 65,535 bytes are read once and searched from the
// end down.
int TessoraUnZipPrivate::locateCentralDirectory()
{
    if (deviceSize < EndRecordSize)
        return TessoraUnZip::InvalidArchive;
    const qint64 tailSize = qMin(deviceSize, EndRecordSize + MaxCommentSize);
    const qint64 tailStart = deviceSize - tailSize;
    if (!device->seek(tailStart))
        return TessoraUnZip::SeekFailed;
    const QByteArray tail = device->read(tailSize);
    if (tail.size() != tailSize)
        return TessoraUnZip::ReadFailed;

    const char *bytes = tail.constData();
    qint64 record = tailSize - EndRecordSize;
    for (; record >= 0; --record) {
        if (memcmp(bytes + record, EndRecordSignature, 4) == 0
            && record + EndRecordSize + readLe16(bytes + record + 20) == tailSize)
            break;
    }
    if (record < 0) {
        for (record = tailSize - EndRecordSize; record >= 0; --record) {
            if (memcmp(bytes + record, EndRecordSignature, 4) == 0
                && record + EndRecordSize + readLe16(bytes + record + 20) <= tailSize
                && directoryChecksOut(bytes + record, tailStart + record))
                break;
        }
    }
    if (record < 0)
        return TessoraUnZip::InvalidArchive;

    const char *end = bytes + record;
    const qint64 endOffset = tailStart + record;
    entryCount = readLe16(end + 10);
    const quint32 directorySize = readLe32(end + 12);
    centralDirectoryOffset = readLe32(end + 16);
    comment = latin1UpToZero(end + EndRecordSize, readLe16(end + 20));

    // A zip64 archive keeps its true counts and offsets in a record of its
    // own, announced by a locator just before the end record; the end
    // record's own may be placeholders, all bits set.
    if (endOffset >= Zip64LocatorSize) {
        char locator[4];
        if (!device->seek(endOffset - Zip64LocatorSize) || device->read(locator, 4) != 4)
            return TessoraUnZip::ReadFailed;
        if (memcmp(locator, Zip64LocatorSignature, 4) == 0)
            return TessoraUnZip::Zip64Archive;
    }
    if (centralDirectoryOffset == 0xFFFFFFFFu || directorySize == 0xFFFFFFFFu)
        return TessoraUnZip::Zip64Archive;
    // The directory lies before its end record.
    if (centralDirectoryOffset > endOffset)
        return TessoraUnZip::InvalidArchive;

    // The directory ends where the end record begins. When that places it
    // after the offset the end record gives, bytes were put in front of the
    // archive (a self-extracting stub) and every offset is short by as many;
    // when no directory starts there, the offset is taken as written.
    extraBytes = 0;
    const qint64 placed = endOffset - qint64(directorySize);
    if (entryCount > 0 && placed > qint64(centralDirectoryOffset)
        && signatureAt(placed, DirectorySignature))
        extraBytes = placed - centralDirectoryOffset;
    if (!device->seek(centralDirectoryOffset + extraBytes))
        return TessoraUnZip::SeekFailed;
    endRecordOffset = endOffset;
    directoryEnd = centralDirectoryOffset + extraBytes + qint64(directorySize);
    return TessoraUnZip::Ok;
}

bool TessoraUnZipPrivate::signatureAt(qint64 offset, const char *expected) const
{
    char signature[4];
    return offset >= 0 && device->seek(offset) && device->read(signature, 4) == 4
        && memcmp(signature, expected, 4) == 0;
}

// For an end record that does not end the file: bytes after an archive may
// hold anything, so a record found among them counts only when its
// directory, as large as the record says, lies whole before it and begins
// with a directory record (where the offset says, or after a stub in front).
bool TessoraUnZipPrivate::directoryChecksOut(const char *end, qint64 endOffset)
{
    const quint16 count = readLe16(end + 10);
    const qint64 size = readLe32(end + 12);
    const qint64 offset = readLe32(end + 16);
    if (offset + size > endOffset)
        return false;
    if (count == 0)
        return true;
    return size >= 4
        && (signatureAt(offset, DirectorySignature)
            || signatureAt(endOffset - size, DirectorySignature));
}

int TessoraUnZipPrivate::readCentralDirectoryEntry()
{
    char record[DirectoryRecordRest];
    if (device->read(record, DirectoryRecordRest) != DirectoryRecordRest)
        return TessoraUnZip::ReadFailed;
    // Offsets below are the record's own minus its four signature bytes.
    const quint16 flags = readLe16(record + 4);
    const quint16 method = readLe16(record + 6);
    const quint16 nameLength = readLe16(record + 24);
    const quint16 extraLength = readLe16(record + 26);
    const quint16 commentLength = readLe16(record + 28);

    // A name, extra field or comment running past the directory's end
    // would be read from the end record or beyond.
    if (device->pos() + nameLength + extraLength + commentLength > directoryEnd)
        return TessoraUnZip::Corrupted;
    QString name;
    if (nameLength > 0) {
        const QByteArray rawName = device->read(nameLength);
        if (rawName.size() != nameLength)
            return TessoraUnZip::ReadFailed;
        name = (flags & Utf8NameFlag) ? QString::fromUtf8(rawName) : QString::fromLatin1(rawName);
    }
    // Versions 2.1 and up (zip64, bzip2, lzma, strong encryption) are not
    // read. The byte counts as signed, so 128 and up pass.
    const qint8 version = qint8(record[2]);
    const QString unsupported = unsupportedReason(method, version);
    const bool file = nameLength > 0 && !name.endsWith(QLatin1Char('/'));
    if (file && unreadableFileCode == 0) {
        if (!unsupported.isEmpty())
            unreadableFileCode = refusalCode(method, version);
        else if (flags & EncryptedFlag)
            unreadableFileCode = TessoraUnZip::EncryptedEntries;
    }
    if (file && unsupported.isEmpty() && !(flags & EncryptedFlag))
        ++readableFiles;
    if (!unsupported.isEmpty()) {
        if (nameLength > 0 && !skippedReasons.contains(name)) {
            skippedNames.append(name);
            skippedReasons.insert(name, unsupported);
        }
    }
    if (!unsupported.isEmpty() || nameLength == 0) {
        if (!device->seek(device->pos() + extraLength + commentLength))
            return TessoraUnZip::SeekFailed;
        return TessoraUnZip::Ok;
    }

    ZipDirectoryEntry entry;
    entry.flags = flags;
    entry.method = method;
    entry.modificationTime = readLe16(record + 8);
    entry.modificationDate = readLe16(record + 10);
    entry.crc32 = readLe32(record + 12);
    entry.compressedSize = readLe32(record + 16);
    entry.uncompressedSize = readLe32(record + 20);
    entry.localHeaderOffset = readLe32(record + 38);
    if (extraLength > 0 && !device->seek(device->pos() + extraLength))
        return TessoraUnZip::SeekFailed;
    if (commentLength > 0) {
        const QByteArray rawComment = device->read(commentLength);
        if (rawComment.size() != commentLength)
            return TessoraUnZip::ReadFailed;
        entry.comment = QString::fromLatin1(rawComment);
    }
    entries.insert(name, entry);
    names.append(name);
    return TessoraUnZip::Ok;
}

QByteArray TessoraUnZipPrivate::entryData(ZipDirectoryEntry entry, QString *failure) const
{
    const auto fail = [failure](const char *reason) {
        if (failure)
            *failure = QCoreApplication::translate("TessoraUnZip", reason);
        return QByteArray();
    };
    // Encrypted data is never handed out as if it were the entry.
    if (entry.flags & EncryptedFlag)
        return fail(QT_TRANSLATE_NOOP("TessoraUnZip", "encrypted, which is not read"));
    const qint64 size = entry.uncompressedSize;
    const qint64 compressedSize = entry.compressedSize;
    if (size > TessoraUnZip::MaxEntrySize)
        return fail(QT_TRANSLATE_NOOP("TessoraUnZip", "larger than 64 MiB"));
    if (entry.method == MethodStored ? compressedSize != size
                                     : (entry.method != MethodDeflated
                                        || compressedSize > deflatedSizeLimit(size)))
        return fail(QT_TRANSLATE_NOOP("TessoraUnZip", "its recorded sizes do not agree"));

    // The local header's own name and extra lengths place the data. When
    // bytes in front were assumed but the header is where its offset says,
    // the offset was right after all.
    qint64 header = entry.localHeaderOffset + extraBytes;
    if (extraBytes != 0 && !signatureAt(header, LocalSignature)
        && signatureAt(entry.localHeaderOffset, LocalSignature))
        header = entry.localHeaderOffset;
    const char *const outside = QT_TRANSLATE_NOOP("TessoraUnZip", "its data lies outside the archive");
    if (header + LocalHeaderSize > deviceSize || !device->seek(header + 26))
        return fail(outside);
    char lengths[4];
    if (device->read(lengths, 4) != 4)
        return fail(outside);
    const qint64 dataStart = header + LocalHeaderSize + readLe16(lengths) + readLe16(lengths + 2);
    if (dataStart + compressedSize > deviceSize || !device->seek(dataStart))
        return fail(outside);
    QByteArray data = device->read(compressedSize);
    if (data.size() != compressedSize)
        return fail(outside);

    if (entry.method == MethodDeflated) {
        QCoreApplication::processEvents();
        data = inflateEntry(data, size);
        if (data.size() != size)
            return fail(QT_TRANSLATE_NOOP("TessoraUnZip", "its compressed data is damaged"));
    }
    const uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(data.constData()),
                            uInt(data.size()));
    if (quint32(crc) != entry.crc32)
        return fail(QT_TRANSLATE_NOOP("TessoraUnZip", "its data does not match its CRC-32"));
    return data;
}

void TessoraUnZipPrivate::closeArchive()
{
    if (!device)
        return;
    if (device != ownFile)
        disconnect(device, nullptr, this, nullptr);
    reset();
}

void TessoraUnZipPrivate::reset()
{
    entries.clear();
    names.clear();
    device = nullptr;
    delete ownFile;
    ownFile = nullptr;
    deviceSize = 0;
    centralDirectoryOffset = 0;
    entryCount = 0;
    extraBytes = 0;
    endRecordOffset = 0;
    directoryEnd = 0;
    recordsRead = 0;
    skippedNames.clear();
    skippedReasons.clear();
    readableFiles = 0;
    unreadableFileCode = 0;
    comment.clear();
}

void TessoraUnZipPrivate::deviceDestroyed(QObject *)
{
    qDebug("Unexpected device destruction detected.");
    reset();
}

TessoraUnZip::TessoraUnZip()
    : d(new TessoraUnZipPrivate)
{
}

TessoraUnZip::~TessoraUnZip()
{
    close();
    delete d;
}

int TessoraUnZip::open(const QString &path)
{
    close();
    const QFileInfo info(path);
    if (!info.exists())
        return FileNotFound;
    // A pipe or a device would block the read or never end.
    if (!info.isFile())
        return OpenFailed;
    d->ownFile = new QFile(path);
    if (!d->ownFile->open(QIODevice::ReadOnly)) {
        delete d->ownFile;
        d->ownFile = nullptr;
        return OpenFailed;
    }
    return d->openDevice(d->ownFile);
}

int TessoraUnZip::open(QIODevice *device)
{
    close();
    return d->openDevice(device);
}

bool TessoraUnZip::isOpen() const
{
    return d->device != nullptr;
}

QStringList TessoraUnZip::fileNames() const
{
    return d->names;
}

QStringList TessoraUnZip::skippedFileNames() const
{
    return d->skippedNames;
}

QByteArray TessoraUnZip::fileData(const QString &name, QString *failure) const
{
    QCoreApplication::processEvents();
    if (failure)
        failure->clear();
    const auto found = d->entries.constFind(name);
    if (found == d->entries.cend() || !d->device || !d->device->isOpen()) {
        if (failure) {
            *failure = d->device ? d->skippedReasons.value(name) : QString();
            if (failure->isEmpty())
                *failure = QCoreApplication::translate("TessoraUnZip", "not in the archive");
        }
        return QByteArray();
    }
    return d->entryData(found.value(), failure);
}

QString TessoraUnZip::archiveComment() const
{
    return d->comment;
}

void TessoraUnZip::close()
{
    d->closeArchive();
}

QString TessoraUnZip::errorString(int code)
{
    static const char *const messages[] = {
        QT_TRANSLATE_NOOP("TessoraUnZip", "ZIP operation completed successfully."),
        QT_TRANSLATE_NOOP("TessoraUnZip", "Failed to initialize or load zlib library."),
        QT_TRANSLATE_NOOP("TessoraUnZip", "zlib library error."),
        QT_TRANSLATE_NOOP("TessoraUnZip", "Unable to create or open file."),
        QT_TRANSLATE_NOOP("TessoraUnZip", "Partially corrupted archive. Some files might be extracted."),
        QT_TRANSLATE_NOOP("TessoraUnZip", "Corrupted archive."),
        QT_TRANSLATE_NOOP("TessoraUnZip", "Wrong password."),
        QT_TRANSLATE_NOOP("TessoraUnZip", "No archive has been created yet."),
        QT_TRANSLATE_NOOP("TessoraUnZip", "File or directory does not exist."),
        QT_TRANSLATE_NOOP("TessoraUnZip", "File read error."),
        QT_TRANSLATE_NOOP("TessoraUnZip", "File write error."),
        QT_TRANSLATE_NOOP("TessoraUnZip", "File seek error."),
        QT_TRANSLATE_NOOP("TessoraUnZip", "Unable to create a directory."),
        QT_TRANSLATE_NOOP("TessoraUnZip", "Invalid device."),
        QT_TRANSLATE_NOOP("TessoraUnZip", "Invalid or incompatible zip archive."),
        QT_TRANSLATE_NOOP("TessoraUnZip", "Inconsistent headers. Archive might be corrupted."),
        QT_TRANSLATE_NOOP("TessoraUnZip",
                          "The archive has a zip64 end record (written for more than 65,535 "
                          "entries, for 4 GiB or more, or by a writer that streams), which this "
                          "reader does not read."),
        QT_TRANSLATE_NOOP("TessoraUnZip",
                          "The archive's entries are compressed with a method this reader does "
                          "not read (bzip2, lzma or another); it reads stored and deflated "
                          "entries only."),
        QT_TRANSLATE_NOOP("TessoraUnZip",
                          "The archive's entries are stored as zip64, which this reader does "
                          "not read."),
        QT_TRANSLATE_NOOP("TessoraUnZip",
                          "The archive's entries need a later version of the ZIP format than "
                          "2.0, which this reader does not read."),
        QT_TRANSLATE_NOOP("TessoraUnZip",
                          "The archive's entries are encrypted, which this reader does not "
                          "read."),
    };
    if (uint(code) >= sizeof(messages) / sizeof(messages[0]))
        return QCoreApplication::translate("TessoraUnZip", "Unknown error.");
    return QCoreApplication::translate("TessoraUnZip", messages[code]);
}
