#include "helpwindowtestaccess.h"
#include "tessorahelpviewer.h"
#include "testregistry.h"
#include "ziptestarchive.h"

#include <QLabel>
#include <QStatusBar>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <QtTest>

// Entries of an otherwise readable project that the window cannot show:
// each is named, and a page among them keeps its place in the contents
// with a page that says why it is missing.
class TestHelpUnreadableEntries : public QObject
{
    Q_OBJECT

private slots:
    void pagesThatCannotBeRead();
    void foldersNestedTooDeep();
    void namesThatAreNoPaths_data();
    void namesThatAreNoPaths();
    void unreadIndexShowsNoRows();
    void nameGivenTwice();

private:
    QString write(const ZipTestArchive &archive);
    static QString notice(TessoraHelpMainWindow &window);

    QTemporaryDir folder;
    int written = 0;
};

namespace {

QByteArray page(const QString &text)
{
    return QStringLiteral("<html><body><p>%1</p></body></html>").arg(text).toUtf8();
}

QByteArray deepName(int folders, const char *last = "source.txt")
{
    return "Contents/" + QByteArray("d/").repeated(folders) + last;
}

} // namespace

QString TestHelpUnreadableEntries::write(const ZipTestArchive &archive)
{
    const QString path = folder.filePath(QStringLiteral("help%1.zip").arg(++written));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(archive.bytes()) != archive.bytes().size())
        return QString();
    return path;
}

QString TestHelpUnreadableEntries::notice(TessoraHelpMainWindow &window)
{
    const auto *label = window.statusBar()->findChild<QLabel *>(QStringLiteral("unreadableNotice"));
    return label ? label->text() : QString();
}

// A page in bzip2 (python's ZIP_BZIP2 writes method 12, version 4.6), one
// whose data does not match its CRC-32 and an image that cannot be read.
void TestHelpUnreadableEntries::pagesThatCannotBeRead()
{
    ZipTestArchive archive;
    ZipTestEntry bzip2 = ZipTestEntry::stored("Contents/Packed/source.txt", page("packed"));
    bzip2.method = 12;
    bzip2.versionNeeded = 46;
    ZipTestEntry badCrc = ZipTestEntry::deflated("Contents/Damaged/source.txt", page("damaged"), true);
    badCrc.crc ^= 1;
    ZipTestEntry badImage = ZipTestEntry::stored("Project Images/1/x.png", "not read");
    badImage.crc ^= 1;
    archive.entries << ZipTestEntry::stored("Contents/source.txt", page("top"))
                    << ZipTestEntry::stored("Contents/Before/source.txt", page("before")) << bzip2
                    << badCrc << ZipTestEntry::deflated("Contents/After/source.txt", page("after"))
                    << badImage << ZipTestEntry::stored("Project Images/1/url.txt", "x.png");
    TessoraHelpMainWindow window(write(archive));
    HelpWindowTestAccess access(window);

    QCOMPARE(access.contentsOutline(),
             QStringList({"Contents", ".Before", ".Damaged", ".After", ".Packed"}));
    QCOMPARE(shownText(access.document(access.section(QStringLiteral("root/Contents/After")))),
             QStringLiteral("after"));
    const QString packed =
        shownText(access.document(access.section(QStringLiteral("root/Contents/Packed"))));
    QVERIFY2(packed.contains(QLatin1String("could not be read")) && packed.contains(QLatin1String("bzip2")),
             qPrintable(packed));
    const QString damaged =
        shownText(access.document(access.section(QStringLiteral("root/Contents/Damaged"))));
    QVERIFY2(damaged.contains(QLatin1String("could not be read"))
                 && damaged.contains(QLatin1String("CRC-32")),
             qPrintable(damaged));

    const QString said = notice(window);
    for (const char *name : {"Contents/Packed/source.txt", "Contents/Damaged/source.txt",
                             "Project Images/1/x.png"}) {
        QVERIFY2(said.contains(QLatin1String(name)), qPrintable(said));
    }
    QVERIFY2(!said.contains(QLatin1String("After")), qPrintable(said));
}

// Every folder level is a section rendered up front: a name of thousands of
// folders stalled the window for minutes. Pages deeper than the limit are
// left out and named; those at the limit are shown.
void TestHelpUnreadableEntries::foldersNestedTooDeep()
{
    const int limit = TessoraHelpMainWindow::maxSectionDepth;
    ZipTestArchive archive;
    archive.entries << ZipTestEntry::stored("Contents/source.txt", page("top"))
                    << ZipTestEntry::stored(deepName(limit), page("at the limit"))
                    << ZipTestEntry::stored(deepName(limit + 1), page("one too deep"))
                    << ZipTestEntry::stored(deepName(200, "picture.png"), "png")
                    << ZipTestEntry::deflated(deepName(5000), page("far too deep"));
    TessoraHelpMainWindow window(write(archive));
    HelpWindowTestAccess access(window);

    int deepest = 0;
    for (const QString &line : access.contentsOutline())
        deepest = qMax(deepest, line.indexOf(QRegularExpression(QStringLiteral("[^.]"))));
    QCOMPARE(deepest, limit);
    SectionNode *atLimit = access.section(QStringLiteral("root/") + QString::fromLatin1(deepName(limit)));
    QCOMPARE(shownText(access.document(atLimit)), QStringLiteral("at the limit"));
    QCOMPARE(atLimit->children.size(), 0);

    const QString said = notice(window);
    QVERIFY2(said.contains(QStringLiteral("nested deeper than %1 folders").arg(limit)),
             qPrintable(said));
    // The long name is cut in the middle, its end kept.
    QVERIFY2(said.size() < 1000, qPrintable(said));
}

// An index whose entries are encrypted is named in the status bar, and the
// Index tab shows no row for it; the readable folder keeps its row.
void TestHelpUnreadableEntries::unreadIndexShowsNoRows()
{
    ZipTestArchive archive;
    archive.entries << ZipTestEntry::stored("Contents/source.txt", page("top"));
    for (const char *field : {"word.txt", "basepath.txt", "anchorName.txt"}) {
        ZipTestEntry entry =
            ZipTestEntry::stored(QByteArray("Project Index/1/") + field, "secret");
        entry.flags |= 1; // encrypted
        archive.entries << entry;
    }
    archive.entries << ZipTestEntry::stored("Project Index/2/word.txt", "Readable")
                    << ZipTestEntry::stored("Project Index/2/basepath.txt", "root/Contents/Elsewhere")
                    << ZipTestEntry::stored("Project Index/2/anchorName.txt", "r");
    TessoraHelpMainWindow window(write(archive));
    HelpWindowTestAccess access(window);

    const QString said = notice(window);
    QVERIFY2(said.contains(QLatin1String("Project Index/1/word.txt")), qPrintable(said));
    QTreeWidget *index = access.ui()->indexTreeWidget;
    QCOMPARE(index->topLevelItemCount(), 1);
    QCOMPARE(index->topLevelItem(0)->text(0), QStringLiteral("Readable"));
}

// Of entries with the same name only the last is read: the status bar
// names the earlier entries, which were not read, and says the name was
// read.
void TestHelpUnreadableEntries::nameGivenTwice()
{
    ZipTestArchive archive;
    archive.entries << ZipTestEntry::stored("Contents/source.txt", page("top"))
                    << ZipTestEntry::stored("Contents/A/source.txt", page("first"))
                    << ZipTestEntry::stored("Contents/B/source.txt", page("other"))
                    << ZipTestEntry::stored("Contents/A/source.txt", page("second"));
    TessoraHelpMainWindow window(write(archive));
    HelpWindowTestAccess access(window);

    QCOMPARE(shownText(access.document(access.section(QStringLiteral("root/Contents/A")))),
             QStringLiteral("second"));
    const QString said = notice(window);
    QVERIFY2(said.startsWith(QLatin1String("Not read from the help archive: an earlier entry named "
                                           "Contents/A/source.txt (the last entry of that name is read "
                                           "instead)")),
             qPrintable(said));
    QVERIFY2(!said.contains(QLatin1String("Contents/B")), qPrintable(said));
}

// Names that climb out of their folder, start at the top of a file system,
// hold an empty or "." folder or separate folders by backslashes: no such
// name becomes a section, and each is named in the status bar with why.
void TestHelpUnreadableEntries::namesThatAreNoPaths_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("why");

    const QString climbs = QStringLiteral("a folder named \"..\"");
    QTest::newRow("Contents/..") << QByteArray("Contents/../source.txt") << climbs;
    QTest::newRow("climbing out of a folder") << QByteArray("Contents/A/../../source.txt") << climbs;
    QTest::newRow("leading ../") << QByteArray("../Contents/B/source.txt") << climbs;
    QTest::newRow("\"..\" alone") << QByteArray("..") << climbs;
    QTest::newRow("image folder ..") << QByteArray("Project Images/../url.txt") << climbs;
    QTest::newRow("Contents/.") << QByteArray("Contents/./A/source.txt")
                                << QStringLiteral("a folder named \".\"");
    QTest::newRow("empty folder name") << QByteArray("Contents//source.txt")
                                       << QStringLiteral("an empty folder name");
    QTest::newRow("leading /") << QByteArray("/Contents/B/source.txt")
                               << QStringLiteral("its name starts with \"/\"");
    QTest::newRow("backslashes only") << QByteArray("Contents\\B\\source.txt")
                                      << QStringLiteral("a backslash");
    QTest::newRow("a backslash after a folder") << QByteArray("Contents/B\\source.txt")
                                                << QStringLiteral("a backslash");
}

void TestHelpUnreadableEntries::namesThatAreNoPaths()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, why);

    ZipTestArchive archive;
    archive.entries << ZipTestEntry::stored("Contents/source.txt", page("top"))
                    << ZipTestEntry::stored(name, page("strange"))
                    << ZipTestEntry::stored("Contents/Good/", QByteArray())
                    << ZipTestEntry::stored("Contents/Good/source.txt", page("good"));
    TessoraHelpMainWindow window(write(archive));
    HelpWindowTestAccess access(window);

    QCOMPARE(access.contentsOutline(), QStringList({"Contents", ".Good"}));
    QCOMPARE(shownText(access.document(access.section(QStringLiteral("root/Contents")))),
             QStringLiteral("top"));
    const QString said = notice(window);
    QVERIFY2(said.contains(QString::fromLatin1(name) + QStringLiteral(" (") + why), qPrintable(said));
    QVERIFY2(!said.contains(QLatin1String("Good")), qPrintable(said));
}

#include "tst_helpunreadable.moc"
TESSORA_TEST(TestHelpUnreadableEntries)
