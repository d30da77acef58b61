/*
 * Checks that opening refuses special files and oversized text. Each refusal test runs
 * ReadTextFile against a fixture built under path() and reads back, through FileQuestionsStub, the
 * single message the reader would show. sizeLimit calls TextSizeLimit::refusal directly with a
 * byte count, codec and free memory. commandLinePathThroughLinks starts a separate probe process
 * in a prepared folder and compares the path it prints. All slots share one temporary folder, so
 * fixtures made by one row are still there for the next.
 */
#include "devicenodes.h"
#include "filequestionsstub.h"
#include "readtextfile.h"
#include "safefilestestutil.h"
#include "testregistry.h"
#include "textsizelimit.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <sys/stat.h>

using namespace SafeFilesTest;

// Opening: only regular files, nothing larger than memory and a string can
// hold, and the command-line path as the shell means it.
class TestSafeReading : public QObject
{
    Q_OBJECT

private slots:
    void specialFilesRefused_data();
    void specialFilesRefused();
    void hugeFileRefusedBeforeReading();
    void sizeLimit_data();
    void sizeLimit();
    void commandLinePathThroughLinks_data();
    void commandLinePathThroughLinks();

private:
    // Joins a name onto the folder that every slot and every data row of one run share.
    QString path(const QString &name) const { return dir.filePath(name); }

    // Created with the test object and removed with it, so a pipe or link made by an earlier row
    // already exists in later rows; that is why the mkfifo and link results are not checked there.
    QTemporaryDir dir;
};

void TestSafeReading::specialFilesRefused_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");
    // The comparison uses endsWith on the simplified message, so any text before the quoted name
    // is allowed.
    QTest::newRow("named pipe") << QStringLiteral("fifo")
                                << QStringLiteral("\u201Cfifo\u201D is a named pipe (FIFO), not a regular file. File not read.");
    // The message names the link as given, but reports the kind of the file it points to.
    QTest::newRow("link to a pipe") << QStringLiteral("fifo-link")
                                    << QStringLiteral("\u201Cfifo-link\u201D is a named pipe (FIFO), not a regular file. File not read.");
    QTest::newRow("endless device") << QStringLiteral("zero")
                                    << QStringLiteral("\u201Czero\u201D is a character device, not a regular file. File not read.");
    QTest::newRow("folder") << QStringLiteral("folder")
                            << QStringLiteral("\u201Cfolder\u201D is a folder, not a regular file. File not read.");
}

// A pipe would block the read for ever and a zero device would never end;
// both come back at once with a message naming what they are. The device is
// a node of the test's own, not the system's.
void TestSafeReading::specialFilesRefused()
{
    QFETCH(QString, target);
    QFETCH(QString, message);
    ::mkfifo(QFile::encodeName(path(QStringLiteral("fifo"))).constData(), 0644);
    QFile::link(path(QStringLiteral("fifo")), path(QStringLiteral("fifo-link")));
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    // Only the zero row makes the device node; it is removed first so a node left by an earlier
    // run does not stop make(), and the row is skipped with the reason make() gives when the node
    // cannot be made.
    if (target == QLatin1String("zero")) {
        QString why;
        QFile::remove(path(target));
        if (!DeviceNodes::make(path(target), DeviceNodes::Zero, &why))
            QSKIP(qPrintable(why));
    }
    FileQuestionsStub questions;
    ReadTextFile reader(path(target), "ISO-8859-1");
    QVERIFY(!reader.read(questions));
    // Not opened at all: opening a pipe for reading with no writer would itself block, so the
    // refusal has to come before the open.
    QVERIFY(!reader.opened());
    QCOMPARE(questions.told().size(), 1);
    QCOMPARE(questions.told().first().kind(), FileFailure::Message);
    const QString shown = questions.told().first().message().simplified();
    QVERIFY2(shown.endsWith(message), qPrintable(shown));
}

// A sparse file of 1.2 GB takes no room on disk; reading it would end the
// program in the decoder.
void TestSafeReading::hugeFileRefusedBeforeReading()
{
    QFile file(path(QStringLiteral("huge.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Sets the length to 1,200,000,000 bytes without writing any of them, so the file is sparse.
    QVERIFY(file.resize(qint64(1200) * 1000 * 1000));
    file.close();
    FileQuestionsStub questions;
    ReadTextFile reader(file.fileName(), "ISO-8859-1");
    QVERIFY(!reader.read(questions));
    // Unlike the special files this one is opened; the size check comes after the open, and the
    // empty text shows nothing was decoded.
    QVERIFY(reader.opened());
    QCOMPARE(questions.told().size(), 1);
    const QString shown = questions.told().first().message().simplified();
    QVERIFY(reader.text().isEmpty());
    QVERIFY2(shown.contains(QStringLiteral("The file is too large to open:")), qPrintable(shown));
    QVERIFY2(shown.endsWith(QStringLiteral("File not read.")), qPrintable(shown));
}

void TestSafeReading::sizeLimit_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<qint64>("available");
    QTest::addColumn<QString>("refusal");
    // Sizes are decimal millions; an available memory of -1 means unknown, and in those rows only
    // the string limit can refuse.
    const qint64 mega = 1000 * 1000;
    const qint64 unknown = -1;
    QTest::newRow("small, memory unknown") << 10 * mega << QByteArray("UTF-8") << unknown << QString();
    QTest::newRow("small, plenty of memory") << 10 * mega << QByteArray("UTF-8") << 1000 * mega << QString();
    // Latin-1 gives one character per byte and UTF-16 one per two bytes, so the same 1,200,000,000
    // bytes are refused as Latin-1 and accepted as UTF-16LE as 600,000,000 characters, while
    // 2,200,000,000 bytes are refused whatever the codec.
    QTest::newRow("more than a string holds") << 1200 * mega << QByteArray("ISO-8859-1") << unknown
                                              << QStringLiteral("exceeds");
    QTest::newRow("UTF-16 of 1.2 GB fits a string") << 1200 * mega << QByteArray("UTF-16LE") << unknown
                                                    << QString();
    QTest::newRow("UTF-16 beyond one byte array") << 2200 * mega << QByteArray("UTF-16LE") << unknown
                                                  << QStringLiteral("exceeds");
    QTest::newRow("short of memory") << 100 * mega << QByteArray("UTF-8") << 300 * mega
                                     << QStringLiteral("needs about");
    // Even 10 bytes are refused when 0 bytes are free: any need is more than nothing.
    QTest::newRow("no memory free") << qint64(10) << QByteArray("UTF-8") << qint64(0) << QStringLiteral("needs about");
    // The boundary comes from the same calculation the refusal uses, with the same -1 argument as
    // at the call below, so the rows pin it exactly: needed minus 1 is refused, needed is
    // accepted, needed minus 1024 is refused.
    const qint64 needed = TextSizeLimit::memoryNeeded(100 * mega, QTextCodec::codecForName("UTF-8"), -1);
    QTest::newRow("one byte short") << 100 * mega << QByteArray("UTF-8") << needed - 1 << QStringLiteral("needs about");
    QTest::newRow("enough to the byte") << 100 * mega << QByteArray("UTF-8") << needed << QString();
    QTest::newRow("a kilobyte short") << 100 * mega << QByteArray("UTF-8") << needed - 1024
                                      << QStringLiteral("needs about");
}

void TestSafeReading::sizeLimit()
{
    QFETCH(qint64, bytes);
    QFETCH(QByteArray, codec);
    QFETCH(qint64, available);
    QFETCH(QString, refusal);
    // An empty string means the file may be opened; anything else is the refusal text.
    const QString text = TextSizeLimit::refusal(bytes, QTextCodec::codecForName(codec), -1, available);
    if (refusal.isEmpty())
        QCOMPARE(text, QString());
    else
        QVERIFY2(text.contains(refusal), qPrintable(text));
    // The memory needed and the memory free, however close, read as two
    // figures.
    const QRegularExpressionMatch figures
        = QRegularExpression(QStringLiteral("needs about (.+) of memory,\\nbut only (.+) is free")).match(text);
    // In the one-byte-short row the two figures differ by a single byte, and they must still print
    // differently.
    if (figures.hasMatch())
        QVERIFY2(figures.captured(1) != figures.captured(2), qPrintable(text));
}

void TestSafeReading::commandLinePathThroughLinks_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("expected");
    // lnk -> real/sub: "lnk/.." is real, as the shell and the kernel see it.
    QTest::newRow("dot-dot after a link") << QStringLiteral("lnk/../x.txt") << QStringLiteral("real/x.txt");
    QTest::newRow("through the link") << QStringLiteral("lnk/y.txt") << QStringLiteral("real/sub/y.txt");
    // A file that does not exist yet still resolves through its folder.
    QTest::newRow("new file after a link") << QStringLiteral("lnk/../new.txt") << QStringLiteral("real/new.txt");
    QTest::newRow("plain dot-dot") << QStringLiteral("real/sub/../x.txt") << QStringLiteral("real/x.txt");
    // A link in the last component is kept as named; only links among the folders are followed.
    QTest::newRow("link as file name kept") << QStringLiteral("x-link.txt") << QStringLiteral("x-link.txt");
}

void TestSafeReading::commandLinePathThroughLinks()
{
    QFETCH(QString, argument);
    QFETCH(QString, expected);
    QTemporaryDir base;
    // The canonical form makes the expected string match the probe's output even when the
    // temporary folder's own path runs through a link.
    const QString root = QDir(base.path()).canonicalPath();
    QVERIFY(QDir(root).mkpath(QStringLiteral("real/sub")));
    QVERIFY(writeBytes(root + QStringLiteral("/real/x.txt"), "right"));
    // This file holds "wrong" and sits where a purely textual clean-up of "lnk/../x.txt" would
    // land.
    QVERIFY(writeBytes(root + QStringLiteral("/x.txt"), "wrong"));
    // The link targets are relative, so they resolve against root.
    QVERIFY(QFile::link(QStringLiteral("real/sub"), root + QStringLiteral("/lnk")));
    QVERIFY(QFile::link(QStringLiteral("real/x.txt"), root + QStringLiteral("/x-link.txt")));

    QProcess probe;
    // Relative arguments are taken from root, just as a shell started there would take them.
    probe.setWorkingDirectory(root);
    probe.start(QStringLiteral(COMMANDLINE_PROBE), {argument});
    QVERIFY(probe.waitForFinished(TestBudget::milliseconds()));
    // The probe prints the absolute path it would open, one line.
    QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()).trimmed(), root + QLatin1Char('/') + expected);
}

TESSORA_TEST(TestSafeReading)
#include "tst_safereading.moc"
