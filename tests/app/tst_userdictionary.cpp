/*
 * Tests how the main window reads the user dictionary file as it starts. A missing file is created
 * empty, and an existing file becomes one word per non-empty line. Each test lays out the file, or
 * removes its folder, before opening a window with the settings left pending. Cleanup closes the
 * window and deletes the file, so no test sees the file of another.
 */
#include "apptestsupport.h"
#include "programstate.h"
#include "testregistry.h"
#include "windowfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

// The user dictionary file as the main window reads it at start; each test
// lays out the file before the window is made.
class TestUserDictionary : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void missingFileCreated();
    void words_data();
    void words();
};

void TestUserDictionary::initTestCase()
{
    useProgramSettings();
}

void TestUserDictionary::cleanup()
{
    closeWindow();
    QFile::remove(userDictionaryPath);
}

void TestUserDictionary::missingFileCreated()
{
    // The whole user data folder goes, so the window must make the folder as well as the file
    // before the check below finds it.
    QDir(userDataFolder).removeRecursively();
    QVERIFY(openWindow(WindowOptions().settingsPending()));
    QVERIFY(QFileInfo(userDictionaryPath).isFile());
    // Size zero: the file is created empty, with no words written into it.
    QCOMPARE(QFileInfo(userDictionaryPath).size(), qint64(0));
    QVERIFY(probe().userDictionaryWords().isEmpty());
}

void TestUserDictionary::words_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("words");

    // Together the rows fix the parse: lines split at LF, a CR before it dropped, empty lines
    // skipped anywhere, spaces kept, bytes read as UTF-8. For example, "a\n\n\n\nb\n\n" yields
    // {"a", "b"}.
    QTest::newRow("empty") << QByteArray() << QStringList();
    QTest::newRow("one per line") << QByteArray("alpha\nbeta\n") << QStringList{"alpha", "beta"};
    QTest::newRow("last word without line end") << QByteArray("alpha\nbeta")
                                                << QStringList{"alpha", "beta"};
    QTest::newRow("spaces kept") << QByteArray("  padded word \nnext\n")
                                 << QStringList{"  padded word ", "next"};
    QTest::newRow("CRLF line ends") << QByteArray("alpha\r\nbeta\r\n")
                                    << QStringList{"alpha", "beta"};
    QTest::newRow("UTF-8") << QByteArray("Stra\xc3\x9f" "e\n\xe6\x97\xa5\xe6\x9c\xac\n")
                           << QStringList{QStringLiteral("Straße"), QStringLiteral("日本")};
    // Reading used to stop at the first empty line; the next save then
    // rewrote the file without the words after it.
    QTest::newRow("empty line in the middle") << QByteArray("first\n\nsecond\n")
                                              << QStringList{"first", "second"};
    QTest::newRow("empty first line") << QByteArray("\nfirst\nsecond")
                                      << QStringList{"first", "second"};
    QTest::newRow("several empty lines") << QByteArray("a\n\n\n\nb\n\n")
                                         << QStringList{"a", "b"};
}

void TestUserDictionary::words()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, words);
    // The folder may be gone after missingFileCreated, and QFile::open does not create folders, so
    // mkpath comes first.
    QDir().mkpath(userDataFolder);
    QFile out(userDictionaryPath);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(file);
    out.close();

    // The words are checked straight after, with no events let through, so the window reads the
    // file while it is made, not with the pending settings.
    QVERIFY(openWindow(WindowOptions().settingsPending()));
    QCOMPARE(probe().userDictionaryWords(), words);
    // Reading never changes the file.
    QFile in(userDictionaryPath);
    QVERIFY(in.open(QIODevice::ReadOnly));
    QCOMPARE(in.readAll(), file);
}

TESSORA_TEST(TestUserDictionary)
#include "tst_userdictionary.moc"
