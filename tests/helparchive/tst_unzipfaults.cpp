/*
 * Feeds TessoraUnZip with archives built byte by byte through ZipTestArchive and ZipTestEntry,
 * most of them damaged on purpose by a callback that edits one entry's fields. Each archive is
 * written to a numbered file in a temporary folder, and the tests check the code open returns, the
 * names listed and the bytes fileData hands back. Further tests cover the refusal reason fileData
 * reports, archive comments, the per-entry size cap, opening paths that are not archives,
 * reopening and closing, a device deleted under the reader, and the text for each error code. A
 * reader that failed to open or was closed lists nothing and returns empty data.
 */
#include "tessoraunzip.h"
#include "testregistry.h"
#include "ziptestarchive.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// Hand-made archives, each lying in one way: the reader must list what it
// can, hand out only data that inflates to the recorded size with the
// recorded CRC-32, and never crash or allocate what a size field claims.
class TestUnZipFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void archives_data();
    void archives();
    void failureReasons_data();
    void failureReasons();
    void comments_data();
    void comments();
    void entrySizeCap();
    void openByPath();
    void closedReader();
    void reopenReplacesEntries();
    void destroyedDevice();
    void deviceDestroyedWhileReading();
    void errorStrings_data();
    void errorStrings();

private:
    QString writeArchive(const QByteArray &bytes);

    // Removed together with everything written into it when the test object is destroyed;
    // initTestCase checks that it was created.
    QTemporaryDir folder;
    // Numbers each written archive, so every call writes to a new file.
    int written = 0;
};

namespace {

// 1200 bytes of repeating text, which deflate shrinks well.
const QByteArray pageText = QByteArray("<body><p>Help page</p></body>\n").repeated(40);
// 120 bytes, so a second entry's content can be told apart from the first's.
const QByteArray otherText = QByteArray("other entry\n").repeated(10);

// Writes a 16-bit value low byte first, the byte order of ZIP's fields.
void patch16(QByteArray &bytes, int at, quint16 value)
{
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char(value >> 8);
}

ZipTestArchive oneEntry(const ZipTestEntry &entry)
{
    ZipTestArchive archive;
    archive.entries << entry;
    return archive;
}

// The callback edits the entry's recorded fields or payload before the archive is serialized, so
// the damage ends up in the bytes; lambdas without captures convert to this function pointer.
QByteArray deflatedArchive(void (*change)(ZipTestEntry &), bool adlerTrailer = false)
{
    ZipTestEntry entry = ZipTestEntry::deflated("a.txt", pageText, adlerTrailer);
    change(entry);
    return oneEntry(entry).bytes();
}

QByteArray storedArchive(void (*change)(ZipTestEntry &))
{
    ZipTestEntry entry = ZipTestEntry::stored("a.txt", pageText);
    change(entry);
    return oneEntry(entry).bytes();
}

// The last 20 bytes of the directory (the record's comment) overlap the end
// record: the directory the end record describes stops inside the record.
QByteArray commentIntoEndRecord(quint16 method)
{
    ZipTestArchive archive;
    ZipTestEntry entry = ZipTestEntry::stored("a.txt", pageText);
    entry.method = method;
    entry.comment = QByteArray(20, 'c');
    archive.entries << entry;
    const QByteArray local = archive.localPart();
    const QByteArray central = archive.directory().chopped(20);
    return local + central + archive.endRecord(quint32(local.size()), quint32(central.size()));
}

} // namespace

QString TestUnZipFaults::writeArchive(const QByteArray &bytes)
{
    // Returns an empty path if the file cannot be written in full. archives() checks for that; the
    // other tests let open fail on it.
    const QString path = folder.filePath(QStringLiteral("archive%1.zip").arg(++written));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

void TestUnZipFaults::initTestCase()
{
    QVERIFY(folder.isValid());
}

void TestUnZipFaults::archives_data()
{
    // Each row gives the archive's bytes, the code open must return (0 when it opens; otherwise
    // one of the codes listed in errorStrings_data or another refusal code), the names fileNames
    // must list in directory order, one entry to read, and the bytes that entry must give, which
    // are empty when it is refused.
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<int>("openResult");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("expected");

    const QStringList a{QStringLiteral("a.txt")};
    const QString aName = a.first();

    QTest::newRow("stored") << oneEntry(ZipTestEntry::stored("a.txt", pageText)).bytes() << 0 << a
                            << aName << pageText;
    QTest::newRow("deflated") << oneEntry(ZipTestEntry::deflated("a.txt", pageText)).bytes() << 0
                              << a << aName << pageText;
    QTest::newRow("deflated with Adler-32 trailer")
        << oneEntry(ZipTestEntry::deflated("a.txt", pageText, true)).bytes() << 0 << a << aName
        << pageText;
    // Flipping the lowest bit of the last payload byte breaks only the Adler-32 trailer; the
    // deflate data and the record's CRC-32 still match, yet the entry is refused.
    QTest::newRow("Adler-32 trailer wrong") << deflatedArchive([](ZipTestEntry &e) {
        e.payload[e.payload.size() - 1] = char(e.payload.at(e.payload.size() - 1) ^ 1);
    }, true) << 0 << a << aName << QByteArray();
    // compressedSize grows with the payload, so the sizes agree with the file; only the bytes left
    // over after the deflate stream ends cause the refusal.
    QTest::newRow("deflate followed by two stray bytes") << deflatedArchive([](ZipTestEntry &e) {
        e.payload += "xy";
        e.compressedSize += 2;
    }) << 0 << a << aName << QByteArray();
    QTest::newRow("deflate stream cut short") << deflatedArchive([](ZipTestEntry &e) {
        e.payload.chop(3);
        e.compressedSize -= 3;
    }) << 0 << a << aName << QByteArray();
    // An inflated length one off the recorded size, in either direction, is refused.
    QTest::newRow("deflate, size one too small") << deflatedArchive([](ZipTestEntry &e) {
        --e.uncompressedSize;
    }) << 0 << a << aName << QByteArray();
    QTest::newRow("deflate, size one too large") << deflatedArchive([](ZipTestEntry &e) {
        ++e.uncompressedSize;
    }) << 0 << a << aName << QByteArray();
    QTest::newRow("deflate, CRC-32 wrong") << deflatedArchive([](ZipTestEntry &e) { e.crc ^= 1; })
                                           << 0 << a << aName << QByteArray();
    QTest::newRow("deflate, garbage data") << deflatedArchive([](ZipTestEntry &e) {
        e.payload.fill('\xff');
    }) << 0 << a << aName << QByteArray();
    // A claimed size of 2^31 must be refused without that much memory being allocated.
    QTest::newRow("deflate, size 2^31") << deflatedArchive([](ZipTestEntry &e) {
        e.uncompressedSize = 0x80000000u;
    }) << 0 << a << aName << QByteArray();
    // The largest 32-bit value, far beyond the number of bytes in the file.
    QTest::newRow("deflate, compressed size 2^32-1") << deflatedArchive([](ZipTestEntry &e) {
        e.compressedSize = 0xFFFFFFFFu;
    }) << 0 << a << aName << QByteArray();
    QTest::newRow("deflate, compressed size far above the data size")
        << deflatedArchive([](ZipTestEntry &e) { e.uncompressedSize = 1; }) << 0 << a << aName
        << QByteArray();
    QTest::newRow("stored, CRC-32 wrong") << storedArchive([](ZipTestEntry &e) { e.crc ^= 1; })
                                          << 0 << a << aName << QByteArray();
    QTest::newRow("stored, sizes differ") << storedArchive([](ZipTestEntry &e) {
        --e.uncompressedSize;
    }) << 0 << a << aName << QByteArray();
    // 100000 bytes are claimed where the file holds about 1200 bytes of data, so reading has to
    // stop at the end of the file instead of trusting the size.
    QTest::newRow("stored, reaching past the end of the file") << storedArchive([](ZipTestEntry &e) {
        e.compressedSize = e.uncompressedSize = 100000;
    }) << 0 << a << aName << QByteArray();
    // With both sizes at 2^31 or 2^32-1, the offset plus the size no longer fits in 32 bits.
    QTest::newRow("stored, size 2^31") << storedArchive([](ZipTestEntry &e) {
        e.compressedSize = e.uncompressedSize = 0x80000000u;
    }) << 0 << a << aName << QByteArray();
    QTest::newRow("stored, size 2^32-1") << storedArchive([](ZipTestEntry &e) {
        e.compressedSize = e.uncompressedSize = 0xFFFFFFFFu;
    }) << 0 << a << aName << QByteArray();
    // This offset plus the 30-byte local header does not fit in 32 bits.
    QTest::newRow("local header offset 2^32-16") << storedArchive([](ZipTestEntry &e) {
        e.localOffset = 0xFFFFFFF0u;
    }) << 0 << a << aName << QByteArray();
    QTest::newRow("local header offset past the end of the file")
        << storedArchive([](ZipTestEntry &e) { e.localOffset = 2000; }) << 0 << a << aName
        << QByteArray();
    // An archive whose files are all encrypted, or all unread for their
    // method, shows no page: it is refused, its folder entries aside. One
    // readable file opens it.
    QTest::newRow("encrypted, stored") << storedArchive([](ZipTestEntry &e) { e.flags = 1; }) << 20
                                       << QStringList() << aName << QByteArray();
    // Flags 9 sets bit 0, encryption, together with bit 3, sizes in a trailing data descriptor;
    // the code is still 20, the one for encryption.
    QTest::newRow("encrypted, deflated") << deflatedArchive([](ZipTestEntry &e) { e.flags = 9; })
                                         << 20 << QStringList() << aName << QByteArray();
    {
        ZipTestArchive archive;
        ZipTestEntry encrypted = ZipTestEntry::stored("a.txt", pageText);
        encrypted.flags = 1;
        archive.entries << ZipTestEntry::stored("d/", QByteArray()) << encrypted
                        << ZipTestEntry::stored("d/e/", QByteArray());
        // Folder entries do not count as readable files, so the code is 20 and not even their
        // names are listed.
        QTest::newRow("encrypted file between folder entries")
            << archive.bytes() << 20 << QStringList() << aName << QByteArray();
        archive.entries << ZipTestEntry::stored("b.txt", otherText);
        // One readable file opens the archive. Every record is then listed, the encrypted one too,
        // but its data stays empty.
        QTest::newRow("encrypted file beside a readable one")
            << archive.bytes() << 0
            << QStringList{QStringLiteral("d/"), aName, QStringLiteral("d/e/"), QStringLiteral("b.txt")}
            << aName << QByteArray();
    }
    {
        ZipTestArchive archive;
        ZipTestEntry bzip2 = ZipTestEntry::stored("d/a.txt", pageText);
        bzip2.method = 12;
        bzip2.versionNeeded = 46;
        archive.entries << ZipTestEntry::stored("d/", QByteArray()) << bzip2;
        // The code is 17, the one for the method, even though the record's needed version was
        // raised as well.
        QTest::newRow("bzip2 file beside a folder entry")
            << archive.bytes() << 17 << QStringList() << aName << QByteArray();
    }
    // The local header's name and extra field are longer than the directory's, yet the data is
    // still found, so the data's start must be reckoned from the local header's own lengths.
    QTest::newRow("local header name and extra differ") << storedArchive([](ZipTestEntry &e) {
        e.localName = "a-much-longer-local-name.txt";
        e.localExtra = QByteArray(13, 'x');
    }) << 0 << a << aName << pageText;

    {
        ZipTestArchive archive;
        archive.entries << ZipTestEntry::stored("a.txt", pageText);
        // Records this reader cannot read are dropped from the list when others can be read; only
        // a.txt, high.txt and c.txt remain.
        for (quint16 method : {12, 14, 99}) {
            ZipTestEntry other = ZipTestEntry::stored("skipped.txt", otherText);
            other.method = method;
            archive.entries << other;
        }
        ZipTestEntry zip64 = ZipTestEntry::stored("zip64.txt", otherText);
        zip64.versionNeeded = 45;
        // An entry with an empty name is skipped too.
        archive.entries << zip64 << ZipTestEntry::stored("", otherText);
        ZipTestEntry oldVersion = ZipTestEntry::stored("high.txt", otherText);
        oldVersion.versionNeeded = 0x80; // reads as negative: passes
        archive.entries << oldVersion << ZipTestEntry::stored("c.txt", otherText);
        QTest::newRow("methods 12, 14, 99, version 4.5 and empty names skipped")
            << archive.bytes() << 0
            << QStringList{QStringLiteral("a.txt"), QStringLiteral("high.txt"), QStringLiteral("c.txt")}
            << QStringLiteral("c.txt") << otherText;
    }
    {
        ZipTestArchive archive;
        archive.entries << ZipTestEntry::stored("dir/", QByteArray())
                        << ZipTestEntry::deflated("dir/empty.txt", QByteArray());
        QTest::newRow("directory entry and empty deflated entry")
            << archive.bytes() << 0
            << QStringList{QStringLiteral("dir/"), QStringLiteral("dir/empty.txt")}
            << QStringLiteral("dir/empty.txt") << QByteArray();
    }
    {
        // Both records are listed under the same name, and reading that name gives the second
        // record's data.
        ZipTestArchive archive;
        archive.entries << ZipTestEntry::stored("a.txt", pageText)
                        << ZipTestEntry::deflated("a.txt", otherText);
        QTest::newRow("a name twice: the later record") << archive.bytes() << 0 << (a + a) << aName
                                                        << otherText;
    }
    // Without the UTF-8 flag, the bytes of a name are taken as Latin-1.
    QTest::newRow("Latin-1 name") << oneEntry(ZipTestEntry::stored("\xe9\xfc.txt", pageText)).bytes()
                                  << 0 << QStringList{QStringLiteral("\u00e9\u00fc.txt")}
                                  << QStringLiteral("\u00e9\u00fc.txt") << pageText;
    {
        ZipTestEntry entry = ZipTestEntry::stored(QStringLiteral("\u00dcber.txt").toUtf8(), pageText);
        // Bit 11, 0x800, marks the name as UTF-8, so the two bytes that encode Ü decode to one
        // character.
        entry.flags = 0x800;
        QTest::newRow("name flagged UTF-8") << oneEntry(entry).bytes() << 0
                                            << QStringList{QStringLiteral("\u00dcber.txt")}
                                            << QStringLiteral("\u00dcber.txt") << pageText;
    }
    {
        ZipTestArchive archive = oneEntry(ZipTestEntry::stored("a.txt", pageText));
        archive.entryCount = 0;
        // The directory's records and size say one entry: the archive is
        // damaged, not empty.
        QTest::newRow("entry count 0, records present") << archive.bytes() << 15 << QStringList()
                                                        << aName << QByteArray();
    }
    {
        ZipTestArchive archive;
        archive.entries << ZipTestEntry::stored("a.txt", pageText)
                        << ZipTestEntry::stored("b.txt", otherText);
        const QByteArray local = archive.localPart();
        QByteArray bytes = archive.bytes();
        // The offset counts the local part, then the first central record's 46 fixed bytes and its
        // five-byte name, then two bytes into the next record's signature.
        bytes[local.size() + 46 + 5 + 2] = 'X'; // the second record's signature
        QTest::newRow("directory with a damaged record") << bytes << 5 << QStringList() << aName
                                                         << QByteArray();
    }
    QTest::newRow("a record's comment running into the end record")
        << commentIntoEndRecord(0) << 5 << QStringList() << aName << QByteArray();
    // 5 again, as for the damaged record: the overrun is refused even when the record belongs to a
    // method that is skipped, so bounds are checked before a record is set aside.
    QTest::newRow("a skipped record's comment running into the end record")
        << commentIntoEndRecord(12) << 5 << QStringList() << aName << QByteArray();
    {
        QByteArray bytes = oneEntry(ZipTestEntry::stored("a.txt", pageText)).bytes();
        // The central record starts after the 30-byte local header, the five-byte name and the
        // 1200 stored bytes, so at 1235. Its file-name length field lies 28 bytes in, and 0xFFFF
        // there makes the name run past the end of the file.
        patch16(bytes, ZipTestArchive().localPart().size() + 30 + 5 + pageText.size() + 28, 0xFFFF);
        QTest::newRow("name running past the end of the file") << bytes << 5 << QStringList()
                                                               << aName << QByteArray();
    }
    {
        ZipTestArchive archive = oneEntry(ZipTestEntry::stored("a.txt", pageText));
        // A directory offset of 0xFFFFFFFF is ZIP's sign that the real value sits in a zip64 end
        // record, so the code is 16.
        archive.directoryOffset = 0xFFFFFFFFu;
        QTest::newRow("zip64 directory offset") << archive.bytes() << 16 << QStringList() << aName
                                                << QByteArray();
        // The end record starts 22 bytes before the end of the file; pointing one byte past that
        // start puts the directory inside the end record.
        archive.directoryOffset = archive.bytes().size() - 21;
        QTest::newRow("directory offset past the end record") << archive.bytes() << 14
                                                              << QStringList() << aName << QByteArray();
    }
    // One byte short of the 22-byte end record, which is the smallest possible archive.
    QTest::newRow("21 bytes") << ZipTestArchive().bytes().chopped(1) << 14 << QStringList() << aName
                              << QByteArray();
    // An end record on its own is a valid archive with no entries.
    QTest::newRow("empty archive, 22 bytes") << ZipTestArchive().bytes() << 0 << QStringList()
                                             << aName << QByteArray();
    QTest::newRow("no end record") << QByteArray(5000, 'z') << 14 << QStringList() << aName
                                   << QByteArray();
    QTest::newRow("a byte after the end record")
        << (oneEntry(ZipTestEntry::stored("a.txt", pageText)).bytes() + 'x') << 0 << a << aName
        << pageText;
    // Trailing bytes are tolerated at every one of these lengths, including 21 and 22, which are
    // close to an end record's own length, so the end record need not be the last 22 bytes of the
    // file.
    for (int size : {2, 3, 4, 21, 22, 1000}) {
        QTest::addRow("%d bytes after the end record", size)
            << (oneEntry(ZipTestEntry::deflated("a.txt", pageText)).bytes() + QByteArray(size, '\n'))
            << 0 << a << aName << pageText;
    }
    {
        ZipTestArchive archive = oneEntry(ZipTestEntry::stored("a.txt", pageText));
        archive.comment = "comment";
        QTest::newRow("a comment and bytes after the end record")
            << (archive.bytes() + "trailing") << 0 << a << aName << pageText;
    }
    {
        // Bytes after the archive that look like an end record whose
        // directory would be the local header at offset 0.
        QByteArray trailer = ZipTestArchive().endRecord(0, 40);
        // Offsets 8 and 10 hold the entry counts for this disk and in total; setting both to 1
        // makes the false record look like a real one.
        patch16(trailer, 8, 1);
        patch16(trailer, 10, 1);
        QTest::newRow("a false end record after the end record")
            << (oneEntry(ZipTestEntry::stored("a.txt", pageText)).bytes() + trailer + "x") << 0 << a
            << aName << pageText;
        // Without the real directory, the false record's directory at offset 0 is a local header,
        // not a central record, so the archive is refused with 14.
        QTest::newRow("a false end record alone after the local headers")
            << (oneEntry(ZipTestEntry::stored("a.txt", pageText)).localPart() + trailer + "x") << 14
            << QStringList() << aName << QByteArray();
    }
    {
        ZipTestArchive archive;
        for (const char *name : {"a.txt", "b.txt"}) {
            ZipTestEntry entry = ZipTestEntry::stored(name, pageText);
            entry.versionNeeded = 45;
            archive.entries << entry;
        }
        // Version 4.5 on every record gives 18, the code for zip64 entries.
        QTest::newRow("every record zip64") << archive.bytes() << 18 << QStringList() << aName
                                            << QByteArray();
        archive.entries << ZipTestEntry::stored("c.txt", otherText);
        // One ordinary record is enough for the archive to open; the zip64 records are left out of
        // the list.
        QTest::newRow("zip64 records and one of version 2.0")
            << archive.bytes() << 0 << QStringList{QStringLiteral("c.txt")}
            << QStringLiteral("c.txt") << otherText;
    }
    // Bzip2, lzma and a method no writer uses, in records of a version
    // the reader reads: the method alone makes the archive unreadable.
    for (quint16 method : {12, 14, 99}) {
        ZipTestArchive archive;
        for (const char *name : {"a.txt", "b.txt"}) {
            ZipTestEntry entry = ZipTestEntry::stored(name, pageText);
            entry.method = method;
            archive.entries << entry;
        }
        QTest::addRow("every record of method %d", method)
            << archive.bytes() << 17 << QStringList() << aName << QByteArray();
    }
    {
        // Stored records that need version 6.3, a later one than zip64's.
        ZipTestArchive archive;
        ZipTestEntry entry = ZipTestEntry::stored("a.txt", pageText);
        entry.versionNeeded = 63;
        archive.entries << entry;
        QTest::newRow("every record of version 6.3")
            << archive.bytes() << 19 << QStringList() << aName << QByteArray();
    }
    {
        // A zip64 end record and its locator before the ordinary end record,
        // as Info-ZIP writes them when it cannot know the sizes in advance.
        ZipTestArchive archive = oneEntry(ZipTestEntry::stored("a.txt", pageText));
        const QByteArray local = archive.localPart();
        const QByteArray central = archive.directory();
        // Only the zip64 signatures matter here; the bodies are zero bytes that bring the records
        // to 56 and 20 bytes in all.
        QByteArray zip64End("PK\x06\x06", 4);
        zip64End += QByteArray(52, '\0');
        QByteArray locator("PK\x06\x07", 4);
        locator += QByteArray(16, '\0');
        QTest::newRow("zip64 end record and locator")
            << (local + central + zip64End + locator
                + archive.endRecord(quint32(local.size()), quint32(central.size())))
            << 16 << QStringList() << aName << QByteArray();
    }
    {
        // A stub in front of the archive that its offsets do not count, with
        // signatures of its own that must not be taken for the archive's.
        ZipTestArchive archive;
        archive.entries << ZipTestEntry::stored("a.txt", pageText)
                        << ZipTestEntry::deflated("b.txt", otherText, true);
        // 18 bytes repeated 40 times make a 720-byte stub that holds both central and local record
        // signatures and shifts every offset in the archive by 720.
        const QByteArray stub = QByteArray("MZ stub PK\x01\x02 PK\x03\x04 ", 18).repeated(40);
        QTest::newRow("stub in front, offsets not adjusted")
            << (stub + archive.bytes()) << 0 << QStringList{aName, QStringLiteral("b.txt")}
            << QStringLiteral("b.txt") << otherText;
        // With a comment and a trailing CRLF added as well, the end record is still found and the
        // offsets are still corrected.
        archive.comment = "self-extracting";
        QTest::newRow("stub in front, a comment and bytes after the end record")
            << (stub + archive.bytes() + "\r\n") << 0 << QStringList{aName, QStringLiteral("b.txt")}
            << aName << pageText;
    }
    {
        ZipTestArchive archive;
        archive.entries << ZipTestEntry::stored("a.txt", pageText)
                        << ZipTestEntry::stored("b.txt", otherText);
        // An entry count that differs from the two records present, whether higher or lower, gives
        // 15, inconsistent headers.
        archive.entryCount = 3;
        QTest::newRow("end record counts more records than the directory holds")
            << archive.bytes() << 15 << QStringList() << aName << QByteArray();
        archive.entryCount = 1;
        QTest::newRow("end record counts fewer records than the directory holds")
            << archive.bytes() << 15 << QStringList() << aName << QByteArray();
        archive.entryCount = -1;
        // The directory found where it ends, as for a stub in front; the
        // local headers then found at their own offsets, as Info-ZIP does.
        archive.directoryOffset = 10;
        QTest::newRow("directory offset wrong, the directory ending at the end record")
            << archive.bytes() << 0 << QStringList{aName, QStringLiteral("b.txt")} << aName
            << pageText;
    }
    {
        // Bytes after the archive holding an end record whose offset is the
        // real directory's but whose directory size runs past the record
        // itself: it is not taken (its comment would show).
        const ZipTestArchive real = oneEntry(ZipTestEntry::stored("a.txt", pageText));
        // The false record's offset is the real directory's and its size is 0x00FFFFFF. Patching
        // offset 20, the comment length, to 4 makes "FAKE" its comment, and two more bytes follow
        // that.
        QByteArray fake = real.endRecord(quint32(real.localPart().size()), 0x00FFFFFF);
        patch16(fake, 20, 4);
        QTest::newRow("a false end record with a directory size past itself")
            << (real.bytes() + fake + "FAKE" + "xx") << 0 << a << aName << pageText;
    }
    // Comment lengths up to 65535, the largest value the 16-bit field can hold, must all be found.
    for (int size : {1, 2, 3, 22, 65535}) {
        ZipTestArchive archive = oneEntry(ZipTestEntry::stored("a.txt", pageText));
        archive.comment = QByteArray(size, 'k');
        QTest::addRow("comment of %d bytes", size) << archive.bytes() << 0 << a << aName << pageText;
    }
    // With no entries, the end record sits at offset 0 and only its comment follows it.
    for (int size : {1, 2, 3}) {
        ZipTestArchive archive;
        archive.comment = QByteArray(size, 'k');
        QTest::addRow("end record at offset 0, comment of %d bytes", size)
            << archive.bytes() << 0 << QStringList() << aName << QByteArray();
    }
    {
        // A comment that holds an end record signature whose length field
        // does not reach the end of the file.
        ZipTestArchive archive = oneEntry(ZipTestEntry::stored("a.txt", pageText));
        // The inner record's comment length is 0, but "tail" follows it, so it does not end the
        // file and the outer record is used instead.
        archive.comment = ZipTestArchive().endRecord(0, 0) + "tail";
        QTest::newRow("end record signature inside the comment") << archive.bytes() << 0 << a
                                                                 << aName << pageText;
    }
}

void TestUnZipFaults::archives()
{
    QFETCH(QByteArray, archive);
    QFETCH(int, openResult);
    QFETCH(QStringList, names);
    QFETCH(QString, entry);
    QFETCH(QByteArray, expected);

    const QString path = writeArchive(archive);
    QVERIFY(!path.isEmpty());
    TessoraUnZip reader;
    QCOMPARE(reader.open(path), openResult);
    // isOpen must agree with the result, so the reader is open only when open returned 0.
    QCOMPARE(reader.isOpen(), openResult == 0);
    QCOMPARE(reader.fileNames(), names);
    QCOMPARE(reader.fileData(entry), expected);
    // Only the real end record's comment: none of the false ones.
    QVERIFY(!reader.archiveComment().contains(QLatin1String("FAKE")));
    // Every listed entry is read as well, with the results ignored, so fileData runs on each
    // record of the damaged archive at least once.
    for (const QString &name : names)
        reader.fileData(name);
}

// Why an entry is refused decides what the help window tells the user, and
// a refusal by the recorded sizes comes before any of the data is read.
void TestUnZipFaults::failureReasons_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QString>("reason");

    const QString sizes = QStringLiteral("its recorded sizes do not agree");
    const QString damaged = QStringLiteral("its compressed data is damaged");
    const QString outside = QStringLiteral("its data lies outside the archive");
    const QString crc = QStringLiteral("its data does not match its CRC-32");

    // Data that deflate cannot shrink: its compressed size, recorded and
    // present in the file, is far above what deflate makes of 100 bytes.
    QByteArray noise(4000, Qt::Uninitialized);
    // A linear congruential generator seeded with 7 fills 4000 bytes with the top byte of each
    // step, giving the same bytes on every run and bytes that deflate barely shrinks.
    quint32 state = 7;
    for (char &byte : noise) {
        state = state * 1103515245u + 12345u;
        byte = char(state >> 24);
    }
    {
        ZipTestEntry entry = ZipTestEntry::deflated("a.txt", noise);
        // Recording 100 as the inflated size leaves the compressed size, which is present in the
        // file, far above anything 100 bytes could take.
        entry.uncompressedSize = 100;
        QTest::newRow("deflated, compressed size above the limit, inside the archive")
            << oneEntry(entry).bytes() << sizes;
    }
    QTest::newRow("deflated, compressed size 2^32-1") << deflatedArchive([](ZipTestEntry &e) {
        e.compressedSize = 0xFFFFFFFFu;
    }) << sizes;
    QTest::newRow("stored, sizes differ") << storedArchive([](ZipTestEntry &e) {
        --e.uncompressedSize;
    }) << sizes;
    QTest::newRow("deflated, size one too large") << deflatedArchive([](ZipTestEntry &e) {
        ++e.uncompressedSize;
    }) << damaged;
    QTest::newRow("deflated, garbage data") << deflatedArchive([](ZipTestEntry &e) {
        e.payload.fill('\xff');
    }) << damaged;
    // An overlong stored size and a local header offset beyond the file both give the same
    // "outside" reason.
    QTest::newRow("stored, reaching past the end of the file") << storedArchive([](ZipTestEntry &e) {
        e.compressedSize = e.uncompressedSize = 100000;
    }) << outside;
    QTest::newRow("local header offset past the end of the file")
        << storedArchive([](ZipTestEntry &e) { e.localOffset = 2000; }) << outside;
    QTest::newRow("deflated, CRC-32 wrong") << deflatedArchive([](ZipTestEntry &e) { e.crc ^= 1; })
                                            << crc;
    {
        ZipTestArchive archive;
        ZipTestEntry encrypted = ZipTestEntry::stored("a.txt", pageText);
        encrypted.flags = 1;
        archive.entries << encrypted << ZipTestEntry::stored("b.txt", otherText);
        // The second, readable entry lets open succeed, so the reason for the refusal comes from
        // fileData.
        QTest::newRow("encrypted") << archive.bytes() << QStringLiteral("encrypted, which is not read");
    }
}

void TestUnZipFaults::failureReasons()
{
    QFETCH(QByteArray, archive);
    QFETCH(QString, reason);

    TessoraUnZip reader;
    QCOMPARE(reader.open(writeArchive(archive)), 0);
    QString failure;
    // fileData reports why it refused through the optional QString pointer.
    QCOMPARE(reader.fileData(QStringLiteral("a.txt"), &failure), QByteArray());
    QCOMPARE(failure, reason);
}

void TestUnZipFaults::comments_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("expected");

    QTest::newRow("one byte") << QByteArray("k") << QStringLiteral("k");
    QTest::newRow("Latin-1") << QByteArray("caf\xe9") << QStringLiteral("caf\u00e9");
    // The comment stops at the first zero byte.
    QTest::newRow("cut at a zero byte") << QByteArray("ab\0cd", 5) << QStringLiteral("ab");
}

void TestUnZipFaults::comments()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, expected);

    ZipTestArchive archive = oneEntry(ZipTestEntry::stored("a.txt", pageText));
    archive.comment = stored;
    TessoraUnZip reader;
    QCOMPARE(reader.open(writeArchive(archive.bytes())), 0);
    QCOMPARE(reader.archiveComment(), expected);
    // close clears the comment too.
    reader.close();
    QCOMPARE(reader.archiveComment(), QString());
}

void TestUnZipFaults::entrySizeCap()
{
    // An entry of exactly MaxEntrySize bytes is read, and one byte more is refused, even though
    // zeros deflate to very little.
    const QByteArray atCap(int(TessoraUnZip::MaxEntrySize), '\0');
    ZipTestArchive archive;
    archive.entries << ZipTestEntry::deflated("cap.bin", atCap)
                    << ZipTestEntry::deflated("over.bin", atCap + 'x');
    TessoraUnZip reader;
    QCOMPARE(reader.open(writeArchive(archive.bytes())), 0);
    QCOMPARE(reader.fileData(QStringLiteral("cap.bin")).size(), atCap.size());
    QVERIFY(reader.fileData(QStringLiteral("over.bin")).isEmpty());
}

void TestUnZipFaults::openByPath()
{
    TessoraUnZip reader;
    // A missing file gives 8. A directory and a FIFO are both refused with 3, and the reader stays
    // closed.
    QCOMPARE(reader.open(folder.filePath(QStringLiteral("missing.zip"))), 8);
    QCOMPARE(reader.open(folder.path()), 3);
    const QString fifo = folder.filePath(QStringLiteral("fifo.zip"));
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QCOMPARE(reader.open(fifo), 3);
    QVERIFY(!reader.isOpen());
    QVERIFY(reader.fileNames().isEmpty());
}

void TestUnZipFaults::closedReader()
{
    TessoraUnZip reader;
    QVERIFY(!reader.isOpen());
    QVERIFY(reader.fileData(QStringLiteral("a.txt")).isEmpty());
    reader.close();
    // close is allowed on a reader that was never opened, and the reader can still be opened
    // afterwards.
    QCOMPARE(reader.open(writeArchive(oneEntry(ZipTestEntry::stored("a.txt", pageText)).bytes())), 0);
    QCOMPARE(reader.fileData(QStringLiteral("a.txt")), pageText);
    // A name that is not in the archive gives empty data.
    QVERIFY(reader.fileData(QStringLiteral("b.txt")).isEmpty());
    reader.close();
    QVERIFY(!reader.isOpen());
    QVERIFY(reader.fileNames().isEmpty());
    QVERIFY(reader.fileData(QStringLiteral("a.txt")).isEmpty());
}

void TestUnZipFaults::reopenReplacesEntries()
{
    TessoraUnZip reader;
    QCOMPARE(reader.open(writeArchive(oneEntry(ZipTestEntry::stored("a.txt", pageText)).bytes())), 0);
    // A second open drops the first archive's entries.
    QCOMPARE(reader.open(writeArchive(oneEntry(ZipTestEntry::stored("b.txt", otherText)).bytes())), 0);
    QCOMPARE(reader.fileNames(), QStringList{QStringLiteral("b.txt")});
    QVERIFY(reader.fileData(QStringLiteral("a.txt")).isEmpty());
    // A failed open leaves the reader closed.
    QCOMPARE(reader.open(writeArchive("PK")), 14);
    QVERIFY(!reader.isOpen());
    QVERIFY(reader.fileData(QStringLiteral("b.txt")).isEmpty());
}

void TestUnZipFaults::destroyedDevice()
{
    // The reader is handed a device it does not own, and deleting that device must close the
    // reader.
    auto *buffer = new QBuffer;
    buffer->setData(oneEntry(ZipTestEntry::deflated("a.txt", pageText)).bytes());
    TessoraUnZip reader;
    QCOMPARE(reader.open(buffer), 0);
    QCOMPARE(reader.fileData(QStringLiteral("a.txt")), pageText);
    // ignoreMessage also fails the test unless the reader emits this debug message when the device
    // goes away.
    QTest::ignoreMessage(QtDebugMsg, "Unexpected device destruction detected.");
    delete buffer;
    QVERIFY(!reader.isOpen());
    QVERIFY(reader.fileNames().isEmpty());
    QVERIFY(reader.fileData(QStringLiteral("a.txt")).isEmpty());
}

namespace {

// Deletes itself from the event loop once read from after arming.
class DoomedBuffer : public QBuffer
{
public:
    bool armed = false;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (armed) {
            // Disarmed first, so any further reads queue no second deletion.
            armed = false;
            // Queued, so the deletion runs only when the event loop next processes events, not
            // inside this read.
            QMetaObject::invokeMethod(QCoreApplication::instance(), [this] { delete this; },
                                      Qt::QueuedConnection);
        }
        return QBuffer::readData(data, maxSize);
    }
};

} // namespace

// Reading an entry lets events run; one of them may destroy the device and
// with it the reader's directory.
void TestUnZipFaults::deviceDestroyedWhileReading()
{
    auto *buffer = new DoomedBuffer;
    buffer->setData(oneEntry(ZipTestEntry::deflated("a.txt", pageText)).bytes());
    TessoraUnZip reader;
    QCOMPARE(reader.open(buffer), 0);
    // Armed after open, so only the reads made by fileData queue the deletion.
    buffer->armed = true;
    QTest::ignoreMessage(QtDebugMsg, "Unexpected device destruction detected.");
    const QByteArray data = reader.fileData(QStringLiteral("a.txt"));
    // Either the data was read completely before the deletion ran, or the read was cut off and
    // gave nothing; a partial result is not accepted.
    QVERIFY(data.isEmpty() || data == pageText);
    // The deletion must have run during fileData, so the reader is already closed when fileData
    // returns.
    QVERIFY(!reader.isOpen());
    QVERIFY(reader.fileNames().isEmpty());
}

void TestUnZipFaults::errorStrings_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");

    QTest::newRow("0") << 0 << "ZIP operation completed successfully.";
    QTest::newRow("4") << 4 << "Partially corrupted archive. Some files might be extracted.";
    QTest::newRow("8") << 8 << "File or directory does not exist.";
    QTest::newRow("14") << 14 << "Invalid or incompatible zip archive.";
    QTest::newRow("15") << 15 << "Inconsistent headers. Archive might be corrupted.";
    QTest::newRow("16") << 16
                        << "The archive has a zip64 end record (written for more than 65,535 "
                           "entries, for 4 GiB or more, or by a writer that streams), which this "
                           "reader does not read.";
    QTest::newRow("17") << 17
                        << "The archive's entries are compressed with a method this reader does "
                           "not read (bzip2, lzma or another); it reads stored and deflated "
                           "entries only.";
    QTest::newRow("18") << 18
                        << "The archive's entries are stored as zip64, which this reader does "
                           "not read.";
    QTest::newRow("19") << 19
                        << "The archive's entries need a later version of the ZIP format than 2.0, "
                           "which this reader does not read.";
    QTest::newRow("20") << 20 << "The archive's entries are encrypted, which this reader does not read.";
    // Codes outside the table, such as 21 and -1, map to "Unknown error.".
    QTest::newRow("21") << 21 << "Unknown error.";
    QTest::newRow("-1") << -1 << "Unknown error.";
}

void TestUnZipFaults::errorStrings()
{
    QFETCH(int, code);
    QFETCH(QString, message);
    // errorString is static, so no reader is needed.
    QCOMPARE(TessoraUnZip::errorString(code), message);
}

#include "tst_unzipfaults.moc"
TESSORA_TEST(TestUnZipFaults)
