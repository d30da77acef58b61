#include "devicenodes.h"
#include "filequestionsstub.h"
#include "safefilestestutil.h"
#include "safefilewriter.h"
#include "smalldisk.h"
#include "testregistry.h"
#include "writetextfile.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace SafeFilesTest;

// Saving: only regular files, a temporary name that fits, owner and links
// kept, and an in-place write that is undone when it fails part-way.
class TestSafeFileWriter : public QObject
{
    Q_OBJECT

private slots:
    void longNamesSave_data();
    void longNamesSave();
    void refusals_data();
    void refusals();
    void refusalMessages_data();
    void refusalMessages();
    void hardLinkWrittenInPlace();
    void ownerAndGroupKept();
    void failedInPlaceWriteRestored_data();
    void failedInPlaceWriteRestored();
    void killedInPlaceWriteLeavesOriginal();
    void newBytesSyncedBeforeReplacing_data();
    void newBytesSyncedBeforeReplacing();
    void failureSaysFileKept_data();
    void failureSaysFileKept();
    void fullDiskSaysSo_data();
    void fullDiskSaysSo();
    void otherUsersFile_data();
    void otherUsersFile();

private:
    QString path(const QString &name) const { return dir.filePath(name); }
    static QString limitedSave(const QStringList &arguments, QProcess::ExitStatus *exit = nullptr);
    static QString keptOriginalsFolder();
    QString originalFile(const QString &name, const QString &secondName = QString()) const;
    bool makeNullDevice(QString *why) const;

    QTemporaryDir dir;
};

namespace {

const QByteArray original(40000, 'o');

QString fileNameOfBytes(int bytes, const QString &unit)
{
    QString name;
    while (QFile::encodeName(name + unit).size() <= bytes)
        name += unit;
    return name;
}

} // namespace

QString TestSafeFileWriter::limitedSave(const QStringList &arguments, QProcess::ExitStatus *exit)
{
    QProcess helper;
    helper.start(QStringLiteral(LIMITED_SAVE), arguments);
    if (!helper.waitForFinished(TestBudget::milliseconds()))
        return QStringLiteral("<did not finish>");
    if (exit)
        *exit = helper.exitStatus();
    return QString::fromLocal8Bit(helper.readAllStandardOutput()).trimmed();
}

// Where the helper keeps the original of a file written in place.
QString TestSafeFileWriter::keptOriginalsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/Tessora/TessoraTextEditor/kept-originals");
}

// A file holding `original`, fresh; with a second hard link when named.
QString TestSafeFileWriter::originalFile(const QString &name, const QString &secondName) const
{
    const QString file = path(name);
    QFile::remove(file);
    if (!writeBytes(file, original))
        return QString();
    if (!secondName.isEmpty()) {
        QFile::remove(path(secondName));
        if (::link(QFile::encodeName(file).constData(), QFile::encodeName(path(secondName)).constData()) != 0)
            return QString();
    }
    return file;
}

// A device node of the test's own, never the system's: a writer that failed
// to refuse it would rename its new file over the node.
bool TestSafeFileWriter::makeNullDevice(QString *why) const
{
    QFile::remove(path(QStringLiteral("null")));
    return DeviceNodes::make(path(QStringLiteral("null")), DeviceNodes::Null, why);
}

// A temporary name built from a long name must still fit the name limit.
void TestSafeFileWriter::longNamesSave_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("250 bytes") << fileNameOfBytes(250, QStringLiteral("a"));
    QTest::newRow("255 bytes") << fileNameOfBytes(255, QStringLiteral("b"));
    QTest::newRow("254 bytes of two-byte letters") << fileNameOfBytes(255, QStringLiteral("\u00E9"));
    QTest::newRow("253 bytes of four-byte letters") << fileNameOfBytes(255, QStringLiteral("\U0001F600"));
}

void TestSafeFileWriter::longNamesSave()
{
    QFETCH(QString, name);
    const QString file = path(name);
    QVERIFY(writeBytes(file, original));
    SafeFileWriter writer(file);
    QCOMPARE(writer.write("<", "new"), SafeFileWriter::Written);
    QVERIFY(!writer.wroteInPlace());
    QCOMPARE(readBytes(file), QByteArray("<new"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    QVERIFY(QFile::remove(file));
}

void TestSafeFileWriter::refusals_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("expected");
    QTest::newRow("named pipe") << QStringLiteral("fifo") << int(SafeFileWriter::NotRegular);
    QTest::newRow("character device") << QStringLiteral("null") << int(SafeFileWriter::NotRegular);
    QTest::newRow("folder") << QStringLiteral("folder") << int(SafeFileWriter::NotRegular);
    QTest::newRow("link to a pipe") << QStringLiteral("fifo-link") << int(SafeFileWriter::NotRegular);
    QTest::newRow("missing folder") << QStringLiteral("missing/a.txt") << int(SafeFileWriter::FolderMissing);
    QTest::newRow("name of 256 bytes") << fileNameOfBytes(256, QStringLiteral("c"))
                                       << int(SafeFileWriter::NameTooLong);
    QTest::newRow("path beyond the limit") << QString(300, QLatin1Char('d')) + QStringLiteral("/")
            .repeated(20) + QStringLiteral("x") << int(SafeFileWriter::NameTooLong);
}

// Nothing is written, and the special file stays what it was.
void TestSafeFileWriter::refusals()
{
    QFETCH(QString, target);
    QFETCH(int, expected);
    QVERIFY(::mkfifo(QFile::encodeName(path(QStringLiteral("fifo"))).constData(), 0644) == 0
            || errno == EEXIST);
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    QFile::link(path(QStringLiteral("fifo")), path(QStringLiteral("fifo-link")));
    QString why;
    if (target == QLatin1String("null") && !makeNullDevice(&why))
        QSKIP(qPrintable(why));
    const QString file = path(target);
    const struct stat before = statOf(file);

    SafeFileWriter writer(file);
    QCOMPARE(int(writer.write(QByteArray(), "new")), expected);
    const struct stat after = statOf(file);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_rdev, before.st_rdev);
    QCOMPARE(after.st_ino, before.st_ino);
}

void TestSafeFileWriter::refusalMessages_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");
    QTest::newRow("pipe") << QStringLiteral("fifo")
                          << QStringLiteral("\u201Cfifo\u201D is a named pipe (FIFO), not a regular file. Document not saved.");
    QTest::newRow("device") << QStringLiteral("null")
                            << QStringLiteral("\u201Cnull\u201D is a character device, not a regular file. Document not saved.");
    QTest::newRow("missing folder") << QStringLiteral("missing/a.txt")
                                    << QStringLiteral("\u201D does not exist. Document not saved.");
    QTest::newRow("long name") << fileNameOfBytes(256, QStringLiteral("e"))
                               << QStringLiteral("The file name or its path is too long for the file system. Document not saved.");
}

// The writer names what is wrong instead of blaming permissions.
void TestSafeFileWriter::refusalMessages()
{
    QFETCH(QString, target);
    QFETCH(QString, message);
    ::mkfifo(QFile::encodeName(path(QStringLiteral("fifo"))).constData(), 0644);
    QString why;
    if (target == QLatin1String("null") && !makeNullDevice(&why))
        QSKIP(qPrintable(why));
    FileQuestionsStub questions;
    WriteTextFile writer;
    writer.fileName = path(target);
    writer.codec = "ISO-8859-1";
    writer.text = QStringLiteral("new");
    QVERIFY(!writer.write(questions));
    QCOMPARE(questions.told().size(), 1);
    QCOMPARE(questions.told().first().kind(), FileFailure::Message);
    const QString shown = questions.told().first().message().simplified();
    QVERIFY2(shown.endsWith(message), qPrintable(shown));
}

// Every name of the file sees the new text.
void TestSafeFileWriter::hardLinkWrittenInPlace()
{
    const QString file = originalFile(QStringLiteral("linked.txt"), QStringLiteral("other-name.txt"));
    const QString other = path(QStringLiteral("other-name.txt"));
    QVERIFY(!file.isEmpty());
    SafeFileWriter writer(file);
    QCOMPARE(writer.write(QByteArray(), "short"), SafeFileWriter::Written);
    QVERIFY(writer.wroteInPlace());
    QCOMPARE(readBytes(file), QByteArray("short"));
    QCOMPARE(readBytes(other), QByteArray("short"));
    QCOMPARE(statOf(other).st_nlink, nlink_t(2));
}

void TestSafeFileWriter::ownerAndGroupKept()
{
    if (::geteuid() != 0)
        QSKIP("only root may give a file to another user");
    const QString file = path(QStringLiteral("owned.txt"));
    QVERIFY(writeBytes(file, original));
    QVERIFY(::chown(QFile::encodeName(file).constData(), nobody, nogroup) == 0);
    QVERIFY(::chmod(QFile::encodeName(file).constData(), 0640) == 0);
    SafeFileWriter writer(file);
    QCOMPARE(writer.write(QByteArray(), "new"), SafeFileWriter::Written);
    const struct stat after = statOf(file);
    QCOMPARE(after.st_uid, nobody);
    QCOMPARE(after.st_gid, nogroup);
    QCOMPARE(after.st_mode & 07777, mode_t(0640));
    QCOMPARE(readBytes(file), QByteArray("new"));
}

void TestSafeFileWriter::failedInPlaceWriteRestored_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::newRow("40,000 bytes") << original;
    QTest::newRow("empty file") << QByteArray();
}

// A size limit makes the write fail after 60,000 bytes, as a full disk would.
void TestSafeFileWriter::failedInPlaceWriteRestored()
{
    QFETCH(QByteArray, before);
    const QString file = originalFile(QStringLiteral("limited.txt"), QStringLiteral("limited-link.txt"));
    const QString other = path(QStringLiteral("limited-link.txt"));
    QVERIFY(!file.isEmpty());
    QVERIFY(writeBytes(file, before));

    const QString output = limitedSave({file, QStringLiteral("60000"), QStringLiteral("100000"),
                                        QStringLiteral("mechanics")});
    QCOMPARE(output, QStringLiteral("result=%1 inplace=1").arg(int(SafeFileWriter::WriteFailed)));
    QCOMPARE(readBytes(file), before);
    QCOMPARE(readBytes(other), before);
    QCOMPARE(QDir(keptOriginalsFolder()).entryList(QDir::Files), QStringList());
}

// A process ended in the middle of an in-place write (here by the kernel at
// the size limit) leaves the original's bytes on disk, where the writer kept
// them before it wrote the first new byte.
void TestSafeFileWriter::killedInPlaceWriteLeavesOriginal()
{
    const QString file = originalFile(QStringLiteral("killed.txt"), QStringLiteral("killed-link.txt"));
    QVERIFY(!file.isEmpty());
    QDir kept(keptOriginalsFolder());
    kept.removeRecursively();

    QProcess::ExitStatus exit = QProcess::NormalExit;
    const QString output = limitedSave({file, QStringLiteral("60000"), QStringLiteral("100000"),
                                        QStringLiteral("killed")}, &exit);
    QCOMPARE(exit, QProcess::CrashExit);
    QVERIFY2(output.isEmpty(), qPrintable(output));
    const QStringList copies = kept.entryList({QStringLiteral("killed.txt.*")}, QDir::Files);
    QCOMPARE(copies.size(), 1);
    QCOMPARE(readBytes(kept.filePath(copies.first())), original);
    kept.removeRecursively();
}

void TestSafeFileWriter::newBytesSyncedBeforeReplacing_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("hardLinked");
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("new file") << false << false << false;
    QTest::newRow("replaced by rename") << true << false << false;
    QTest::newRow("written in place") << true << true << true;
}

// A rename or a dropped kept copy before the new bytes reach the disk lets a
// crash or power cut right after the save leave an empty or torn file. So
// does a folder not synced after the rename (the old entry may come back),
// and a kept original not synced before the first new byte goes over it
// (neither text would be on disk whole).
void TestSafeFileWriter::newBytesSyncedBeforeReplacing()
{
    QFETCH(bool, exists);
    QFETCH(bool, hardLinked);
    QFETCH(bool, inPlace);
    const QString file = exists ? originalFile(QStringLiteral("synced.txt"),
                                               hardLinked ? QStringLiteral("synced-link.txt") : QString())
                                : path(QStringLiteral("synced-new.txt"));
    QVERIFY(!file.isEmpty());
    QFile::remove(path(QStringLiteral("synced-new.txt")));

    SafeFileWriter writer(file);
    QCOMPARE(writer.newBytesSyncs(), 0);
    QCOMPARE(writer.folderSyncs(), 0);
    QCOMPARE(writer.keptOriginalSyncs(), 0);
    QCOMPARE(writer.write("<", "new"), SafeFileWriter::Written);
    QCOMPARE(writer.wroteInPlace(), inPlace);
    QCOMPARE(writer.newBytesSyncs(), 1);
    QCOMPARE(writer.folderSyncs(), inPlace ? 0 : 1);
    QCOMPARE(writer.keptOriginalSyncs(), inPlace ? 1 : 0);
    QCOMPARE(readBytes(file), QByteArray("<new"));
}

void TestSafeFileWriter::failureSaysFileKept_data()
{
    QTest::addColumn<bool>("hardLinked");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("kind");
    QTest::newRow("replaced by rename") << false << QStringLiteral("60000") << QStringLiteral("100000")
                                        << QStringLiteral("WriteFailed");
    QTest::newRow("written in place") << true << QStringLiteral("60000") << QStringLiteral("100000")
                                      << QStringLiteral("WriteFailed");
    // The original cannot be kept before an in-place write: refused untouched.
    QTest::newRow("original past the limit") << true << QStringLiteral("30000") << QStringLiteral("100")
                                             << QStringLiteral("Message");
}

// A save past the file size limit says that it met the limit (not that the
// disk is full) and that the file is as it was (not that it may be
// corrupted).
void TestSafeFileWriter::failureSaysFileKept()
{
    QFETCH(bool, hardLinked);
    QFETCH(QString, limit);
    QFETCH(QString, length);
    QFETCH(QString, kind);
    const QString file = originalFile(QStringLiteral("dialog.txt"),
                                      hardLinked ? QStringLiteral("dialog-link.txt") : QString());
    QVERIFY(!file.isEmpty());

    const QString output = limitedSave({file, limit, length});
    QVERIFY2(output.startsWith(QStringLiteral("result=0 told=") + kind + QStringLiteral(": ")),
             qPrintable(output));
    QVERIFY2(!output.contains(QLatin1String(" | ")), qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("file size limit this program runs under")), qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("left as it was.")), qPrintable(output));
    QVERIFY2(!output.contains(QStringLiteral("disk space")), qPrintable(output));
    QVERIFY2(!output.contains(QStringLiteral("corrupted")), qPrintable(output));
    QCOMPARE(readBytes(file), original);
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral(".dialog*")}, QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(QDir(keptOriginalsFolder()).entryList({QStringLiteral("dialog.txt.*")}, QDir::Files), QStringList());
}

void TestSafeFileWriter::fullDiskSaysSo_data()
{
    QTest::addColumn<bool>("hardLinked");
    QTest::newRow("replaced by rename") << false;
    QTest::newRow("written in place") << true;
}

// On a full disk the message names the full disk, and the file is as it
// was.
void TestSafeFileWriter::fullDiskSaysSo()
{
    QFETCH(bool, hardLinked);
    TESSORA_RUN_WITH_SMALL_DISK();
    QTemporaryDir disk;
    QVERIFY(disk.isValid());
    const QString mounted = SmallDisk::mount(disk.path(), 64 * 1024);
    QVERIFY2(mounted.isEmpty(), qPrintable(mounted));
    const auto unmount = qScopeGuard([&disk] { SmallDisk::unmount(disk.path()); });
    const QString file = disk.filePath(QStringLiteral("full.txt"));
    QVERIFY(writeBytes(file, "old text\n"));
    if (hardLinked)
        QVERIFY(::link(QFile::encodeName(file).constData(),
                       QFile::encodeName(disk.filePath(QStringLiteral("link.txt"))).constData()) == 0);
    QVERIFY(SmallDisk::fill(disk.path()));

    FileQuestionsStub questions;
    WriteTextFile writer;
    writer.fileName = file;
    writer.codec = "ISO-8859-1";
    writer.text = QString(100000, QLatin1Char('n'));
    QVERIFY(!writer.write(questions));
    QCOMPARE(questions.told().size(), 1);
    QStringList shown;
    for (const FileFailure &failure : questions.told())
        shown << QString(failure.message() + QLatin1Char(' ') + failure.fileState()).simplified();
    QVERIFY2(shown.first().contains(QStringLiteral("not enough free disk space")), qPrintable(shown.first()));
    QVERIFY2(shown.first().contains(QStringLiteral("left as it was.")), qPrintable(shown.first()));
    QVERIFY2(!shown.first().contains(QStringLiteral("corrupted")), qPrintable(shown.first()));
    QCOMPARE(readBytes(file), QByteArray("old text\n"));
}

void TestSafeFileWriter::otherUsersFile_data()
{
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QString>("expected");
    QTest::newRow("read-only folder, disk full") << false << QStringLiteral("60000") << QStringLiteral("result=0");
    QTest::newRow("read-only folder") << false << QStringLiteral("100000000") << QStringLiteral("result=1");
    QTest::newRow("root's file in a shared folder") << true << QStringLiteral("100000000") << QStringLiteral("result=1");
}

// Run as nobody: a folder it may not create files in, or a file it may write
// but not own, is written in place, protected, and keeps its owner.
void TestSafeFileWriter::otherUsersFile()
{
    QFETCH(bool, folderWritable);
    QFETCH(QString, limit);
    QFETCH(QString, expected);
    if (::geteuid() != 0)
        QSKIP("needs root to act as another user");
    // In the temporary folder itself, which nobody may enter, unlike the
    // runner's private scratch folder under it.
    QTemporaryDir shared(QDir::tempPath() + QStringLiteral("/tessora-safefiles-XXXXXX"));
    QVERIFY(shared.isValid());
    QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), folderWritable ? 01777 : 0755) == 0);
    const QString cache = shared.filePath(QStringLiteral("cache"));
    QVERIFY(QDir().mkpath(cache));
    QVERIFY(::chown(QFile::encodeName(cache).constData(), nobody, nogroup) == 0);
    const QString file = shared.filePath(QStringLiteral("theirs.txt"));
    QVERIFY(writeBytes(file, original));
    const uid_t owner = folderWritable ? 0 : nobody;
    QVERIFY(::chown(QFile::encodeName(file).constData(), owner, owner) == 0);
    QVERIFY(::chmod(QFile::encodeName(file).constData(), folderWritable ? 0666 : 0644) == 0);
    const ino_t inode = statOf(file).st_ino;

    const QString output = runAsNobody(QStringLiteral(LIMITED_SAVE), {file, limit, QStringLiteral("100000")}, cache);
    QVERIFY2(output.startsWith(expected), qPrintable(output));
    QCOMPARE(readBytes(file), expected == QLatin1String("result=1") ? QByteArray(100000, 'n') : original);
    const struct stat after = statOf(file);
    QCOMPARE(after.st_ino, inode);
    QCOMPARE(after.st_uid, owner);
}

TESSORA_TEST(TestSafeFileWriter)
#include "tst_safefilewriter.moc"
