#include "tessoraunzip.h"
#include "testregistry.h"
#include "ziptestarchive.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Archives written by Info-ZIP zip and by python's zipfile (made by
// make_archives.py, which also seeds the fuzz run). Every entry the reader
// returns must be what `unzip -p` extracts, and its name what python's
// zipfile lists; entries it cannot read honestly (encrypted, bzip2, lzma)
// must come back empty, and an archive of such entries alone (zip64,
// bzip2, lzma) is refused with a code that names the reason.
class TestUnZipOracle : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void archives_data();
    void archives();
    void encryptedEntriesStayEmpty();
    void skippedEntriesSayWhy();
    void tooManyEntries();
    void damagedDirectories_data();
    void damagedDirectories();

private:
    QByteArray unzipEntry(const QString &archive, const QString &name,
                          const QStringList &options = {}) const;
    QJsonObject pythonListing(const QString &archive) const;

    QTemporaryDir folder;
};

QByteArray TestUnZipOracle::unzipEntry(const QString &archive, const QString &name,
                                       const QStringList &options) const
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), QStringList{QStringLiteral("-p")} + options
                    + QStringList{archive, name});
    if (!unzip.waitForFinished(TestBudget::milliseconds()))
        return "unzip did not finish";
    return unzip.readAllStandardOutput();
}

// Names and comment as python's zipfile reads them.
QJsonObject TestUnZipOracle::pythonListing(const QString &archive) const
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import json, sys, zipfile\n"
                                 "z = zipfile.ZipFile(sys.argv[1])\n"
                                 "print(json.dumps({'names': z.namelist(),"
                                 " 'comment': z.comment.decode('latin-1')}))"),
                  archive});
    python.waitForFinished(TestBudget::milliseconds());
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

void TestUnZipOracle::initTestCase()
{
    QVERIFY(folder.isValid());
    const QString script = qEnvironmentVariable("TESSORA_SOURCE_DIR")
        + QStringLiteral("/tests/helparchive/make_archives.py");
    QProcess make;
    make.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    make.start(QStringLiteral("python3"), {script, folder.path()});
    QVERIFY(make.waitForFinished(TestBudget::milliseconds()));
    QCOMPARE(make.exitCode(), 0);
}

void TestUnZipOracle::archives_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("openResult");
    QTest::addColumn<int>("listed");
    QTest::addColumn<int>("read");

    // The empty file and directory entries are listed with empty data.
    QTest::newRow("zip -0") << "info_stored.zip" << 0 << 4 << 3;
    QTest::newRow("zip -9") << "info_best.zip" << 0 << 4 << 3;
    QTest::newRow("zip -9, bytes after the end record") << "info_trailing.zip" << 0 << 4 << 3;
    QTest::newRow("zip -r, with directory entries") << "info_recursive.zip" << 0 << 5 << 3;
    QTest::newRow("zip -z, 1-byte comment") << "info_comment1.zip" << 0 << 1 << 1;
    QTest::newRow("zip -z, 2-byte comment") << "info_comment2.zip" << 0 << 1 << 1;
    QTest::newRow("zip -z, 3-byte comment") << "info_comment3.zip" << 0 << 1 << 1;
    // Files that are all encrypted or in bzip2 refuse the archive, folder
    // entries or not; one readable file opens it.
    QTest::newRow("zip -P, encrypted") << "info_encrypted.zip" << 20 << 0 << 0;
    QTest::newRow("zip -r -P, encrypted files and a folder") << "info_encrypted_folders.zip" << 20 << 0 << 0;
    QTest::newRow("zip -r -Z bzip2, files and a folder") << "info_bzip2_folders.zip" << 17 << 0 << 0;
    QTest::newRow("zip -P, one file encrypted") << "info_partly_encrypted.zip" << 0 << 2 << 1;
    // A stub in front, offsets as the archive alone had them; and adjusted.
    QTest::newRow("self-extracting, offsets not adjusted") << "info_prefix.zip" << 0 << 4 << 3;
    QTest::newRow("self-extracting, zip -A") << "info_prefix_adjusted.zip" << 0 << 4 << 3;
    // Zip64 records (version 4.5) behind a zip64 end record are refused for
    // the end record, zip64 records alone for themselves.
    QTest::newRow("zip from stdin") << "info_stdin.zip" << 16 << 0 << 0;
    QTest::newRow("zip streamed, data descriptor") << "info_streamed.zip" << 0 << 1 << 1;
    QTest::newRow("zipfile stored") << "py_stored.zip" << 0 << 4 << 3;
    QTest::newRow("zipfile deflated") << "py_deflated.zip" << 0 << 4 << 3;
    QTest::newRow("zipfile bzip2") << "py_bzip2.zip" << 17 << 0 << 0;
    QTest::newRow("zipfile lzma") << "py_lzma.zip" << 17 << 0 << 0;
    QTest::newRow("zipfile force_zip64") << "py_zip64.zip" << 18 << 0 << 0;
    QTest::newRow("zipfile, four methods") << "py_mixed.zip" << 0 << 2 << 2;
    QTest::newRow("zipfile, UTF-8 names") << "py_utf8.zip" << 0 << 4 << 4;
    QTest::newRow("help archive form, Adler-32 trailer") << "help_form.zip" << 0 << 4 << 3;
}

void TestUnZipOracle::archives()
{
    QFETCH(QString, file);
    QFETCH(int, openResult);
    QFETCH(int, listed);
    QFETCH(int, read);

    const QString path = folder.filePath(file);
    const QJsonObject python = pythonListing(path);
    QVERIFY(python.contains(QLatin1String("names")));
    QStringList pythonNames;
    for (const QJsonValue &name : python.value(QLatin1String("names")).toArray())
        pythonNames << name.toString();

    // Python's zipfile lists every entry, refused or not.
    QVERIFY(!pythonNames.isEmpty());
    TessoraUnZip reader;
    QCOMPARE(reader.open(path), openResult);
    if (openResult != 0) {
        QVERIFY(!reader.isOpen());
        QVERIFY(reader.fileNames().isEmpty());
        return;
    }
    QCOMPARE(reader.archiveComment(), python.value(QLatin1String("comment")).toString());
    const QStringList names = reader.fileNames();
    QCOMPARE(names.size(), listed);

    int nonEmpty = 0;
    for (const QString &name : names) {
        QVERIFY2(pythonNames.contains(name), qPrintable(name));
        const QByteArray data = reader.fileData(name);
        if (data.isEmpty())
            continue;
        ++nonEmpty;
        QVERIFY2(data == unzipEntry(path, name), qPrintable(name));
    }
    QCOMPARE(nonEmpty, read);
}

void TestUnZipOracle::encryptedEntriesStayEmpty()
{
    const QString path = folder.filePath(QStringLiteral("info_partly_encrypted.zip"));
    TessoraUnZip reader;
    QCOMPARE(reader.open(path), 0);
    const QString encrypted = QStringLiteral("data/deep/words.txt");
    QVERIFY(reader.fileNames().contains(encrypted));
    QVERIFY(!unzipEntry(path, encrypted, {QStringLiteral("-P"), QStringLiteral("secret")}).isEmpty());
    QString why;
    QVERIFY(reader.fileData(encrypted, &why).isEmpty());
    QVERIFY2(why.contains(QLatin1String("encrypted")), qPrintable(why));
}

// Python writes the archive with two of its entries in bzip2 and lzma: the
// reader lists the others and names those two, and says why for each.
void TestUnZipOracle::skippedEntriesSayWhy()
{
    const QString path = folder.filePath(QStringLiteral("py_mixed.zip"));
    TessoraUnZip reader;
    QCOMPARE(reader.open(path), 0);
    QStringList pythonNames;
    for (const QJsonValue &name : pythonListing(path).value(QLatin1String("names")).toArray())
        pythonNames << name.toString();
    QStringList all = reader.fileNames() + reader.skippedFileNames();
    all.sort();
    pythonNames.sort();
    QCOMPARE(all, pythonNames);
    QCOMPARE(reader.skippedFileNames(),
             QStringList({QStringLiteral("empty.txt"), QStringLiteral("data/deep/words.txt")}));
    QString why;
    QVERIFY(reader.fileData(QStringLiteral("empty.txt"), &why).isEmpty());
    QVERIFY2(why.contains(QLatin1String("bzip2")), qPrintable(why));
    QVERIFY(reader.fileData(QStringLiteral("data/deep/words.txt"), &why).isEmpty());
    QVERIFY2(why.contains(QLatin1String("lzma")), qPrintable(why));
    QVERIFY(!reader.fileData(QStringLiteral("readme.txt"), &why).isEmpty());
    QCOMPARE(why, QString());
}

// More entries than the end record can count: python writes a zip64 end
// record, and the refusal says zip64, not merely "invalid".
void TestUnZipOracle::tooManyEntries()
{
    const QString path = folder.filePath(QStringLiteral("many.zip"));
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, zipfile\n"
                                 "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                 "    for i in range(70000):\n"
                                 "        z.writestr('e%d.txt' % i, b'')\n"),
                  path});
    QVERIFY(python.waitForFinished(TestBudget::milliseconds()));
    QCOMPARE(python.exitCode(), 0);
    QCOMPARE(pythonListing(path).value(QLatin1String("names")).toArray().size(), 70000);
    TessoraUnZip reader;
    const int result = reader.open(path);
    QCOMPARE(result, int(TessoraUnZip::Zip64Archive));
    QVERIFY(TessoraUnZip::errorString(result).contains(QLatin1String("65,535 entries")));
    QVERIFY(!reader.isOpen());
}

namespace {

// The end record's entry count (both of its copies) and directory size.
QByteArray withEndRecord(QByteArray archive, int count, qint64 sizeChange)
{
    const int end = archive.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (count >= 0) {
        for (int at : {end + 8, end + 10}) {
            archive[at] = char(count & 0xFF);
            archive[at + 1] = char(count >> 8);
        }
    }
    auto *size = reinterpret_cast<uchar *>(archive.data() + end + 12);
    const quint32 changed = quint32(size[0] | size[1] << 8 | size[2] << 16 | quint32(size[3]) << 24)
        + quint32(sizeChange);
    for (int i = 0; i < 4; ++i)
        size[i] = uchar(changed >> (8 * i));
    return archive;
}

} // namespace

// An end record that does not describe its directory: `unzip -t` reports
// an error for each, and the reader refuses it as damaged (code 15 when
// the records are whole but their number or size disagrees, 5 when a
// record does not fit), rather than opening it empty or in part.
void TestUnZipOracle::damagedDirectories_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<int>("openResult");

    QFile help(qEnvironmentVariable("TESSORA_SOURCE_DIR")
               + QStringLiteral("/resources/Edit_Help_1.0.zip"));
    QVERIFY(help.open(QIODevice::ReadOnly));
    const QByteArray manual = help.readAll();
    ZipTestArchive three;
    for (const char *name : {"a.txt", "b.txt", "c.txt"})
        three.entries << ZipTestEntry::deflated(name, QByteArray(name).repeated(100));
    const QByteArray small = three.bytes();
    const int smallDirectory = small.size() - three.localPart().size() - 22;
    const int manualEnd = manual.lastIndexOf(QByteArray("PK\x05\x06", 4));
    QVERIFY(manualEnd > 0);
    const int manualCount = uchar(manual.at(manualEnd + 10)) | uchar(manual.at(manualEnd + 11)) << 8;

    QTest::newRow("help archive as shipped") << manual << 0;
    QTest::newRow("help archive, entry count 0") << withEndRecord(manual, 0, 0) << 15;
    QTest::newRow("help archive, entry count one short")
        << withEndRecord(manual, manualCount - 1, 0) << 15;
    QTest::newRow("help archive, entry count one over")
        << withEndRecord(manual, manualCount + 1, 0) << 15;
    QTest::newRow("three entries as made") << small << 0;
    QTest::newRow("entry count 0") << withEndRecord(small, 0, 0) << 15;
    QTest::newRow("entry count 0, directory size 0") << withEndRecord(small, 0, -smallDirectory)
                                                     << 15;
    QTest::newRow("directory size one byte short") << withEndRecord(small, -1, -1) << 15;
    QTest::newRow("directory size one byte over") << withEndRecord(small, -1, 1) << 15;
    {
        // The last record's name runs 10 bytes into the end record.
        QByteArray bytes = small;
        const int last = bytes.lastIndexOf(QByteArray("PK\x01\x02", 4));
        bytes[last + 28] = char(bytes.at(last + 28) + 10);
        QTest::newRow("last name running into the end record") << bytes << 5;
        bytes[last + 28] = char(0xFF);
        bytes[last + 29] = char(0xFF);
        QTest::newRow("last name running past the end of the file") << bytes << 5;
    }
}

void TestUnZipOracle::damagedDirectories()
{
    QFETCH(QByteArray, archive);
    QFETCH(int, openResult);

    const QString path = folder.filePath(QStringLiteral("damaged.zip"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(archive), qint64(archive.size()));
    file.close();

    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-tqq"), path});
    QVERIFY(unzip.waitForFinished(TestBudget::milliseconds()));
    QCOMPARE(unzip.exitCode() == 0, openResult == 0);

    TessoraUnZip reader;
    QCOMPARE(reader.open(path), openResult);
    QCOMPARE(reader.isOpen(), openResult == 0);
    if (openResult == 0)
        QVERIFY(!reader.fileNames().isEmpty());
}

#include "tst_unziporacle.moc"
TESSORA_TEST(TestUnZipOracle)
