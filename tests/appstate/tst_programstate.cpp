/*
 * Checks the program's global state: its fixed start values, the user data folder derived from
 * XDG_DATA_HOME, and Platform::dictionaryFolder choosing between the XDG_DATA_HOME and
 * XDG_DATA_DIRS trees. dictionaryFolder is called with both variables pointed at scratch folders,
 * and their old values are put back right after the call.
 */
#include "platform.h"
#include "programstate.h"
#include "testregistry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestProgramState : public QObject
{
    Q_OBJECT

private slots:
    void startValues();
    void userFolderFollowsDataHome();
    void dictionaryFolder_data();
    void dictionaryFolder();
};

void TestProgramState::startValues()
{
    QCOMPARE(programVersion, QStringLiteral("1.01"));
    QCOMPARE(lastReadCodec, QByteArray("NONE"));
    QVERIFY(showBomDialog);
    QCOMPARE(settingsOrganization, QStringLiteral("Tessora"));
    QCOMPARE(settingsApplication, QStringLiteral("TessoraTextEditor"));
    QCOMPARE(recentFilesKey, QStringLiteral("recentFiles"));
    QCOMPARE(helpArchivePath, QStringLiteral(":/TextData/Edit_Help_1.0.zip"));
    QCOMPARE(defaultDictionaryName, QStringLiteral("en_US English/United States"));
    // settingsGroups maps a key to a settings group name. "printOptions" is the key that maps to a
    // different name, "print".
    QCOMPARE(settingsGroups.value(QStringLiteral("mainwindow")), QStringLiteral("mainwindow"));
    QCOMPARE(settingsGroups.value(QStringLiteral("fontbase")), QStringLiteral("fontbase"));
    QCOMPARE(settingsGroups.value(QStringLiteral("printOptions")), QStringLiteral("print"));
    QVERIFY(updateUrl.startsWith(QStringLiteral("https://")));
}

void TestProgramState::userFolderFollowsDataHome()
{
    // The test runner points XDG_DATA_HOME at a scratch folder before start.
    const QString dataHome = QDir::cleanPath(qEnvironmentVariable("XDG_DATA_HOME"));
    QVERIFY(!dataHome.isEmpty());
    QCOMPARE(userDataFolder, dataHome + QStringLiteral("/Tessora/TextEdit"));
    QCOMPARE(userDictionaryPath, userDataFolder + QStringLiteral("/userDict.dic"));
}

void TestProgramState::dictionaryFolder_data()
{
    QTest::addColumn<bool>("inDataHome");
    QTest::addColumn<bool>("inDataDirs");
    // expectedUnder names the scratch folder, "home" or "dirs", whose tree should hold the chosen
    // folder.
    QTest::addColumn<QString>("expectedUnder");
    // When the dictionary folder exists in neither tree, the folder under XDG_DATA_HOME is chosen.
    // When it exists in both, the XDG_DATA_HOME one also wins.
    QTest::newRow("nowhere: writable one") << false << false << QStringLiteral("home");
    QTest::newRow("only in a system folder") << false << true << QStringLiteral("dirs");
    QTest::newRow("in both: first wins") << true << true << QStringLiteral("home");
}

void TestProgramState::dictionaryFolder()
{
    QFETCH(bool, inDataHome);
    QFETCH(bool, inDataDirs);
    QFETCH(QString, expectedUnder);

    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString home = scratch.filePath(QStringLiteral("home"));
    const QString dirs = scratch.filePath(QStringLiteral("dirs"));
    const QString relative = QStringLiteral("/Tessora/TextEditor/DICT/");
    // Both base folders always exist. Only the dictionary subfolder inside them varies from row to
    // row.
    QDir().mkpath(home);
    QDir().mkpath(dirs);
    if (inDataHome)
        QDir().mkpath(home + relative);
    if (inDataDirs)
        QDir().mkpath(dirs + relative);

    // The old values are saved before the change, so the environment is restored for the tests
    // that run afterwards.
    const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
    const QByteArray oldDirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_HOME", home.toUtf8());
    qputenv("XDG_DATA_DIRS", dirs.toUtf8());
    const QString folder = Platform::dictionaryFolder();
    qputenv("XDG_DATA_HOME", oldHome);
    qputenv("XDG_DATA_DIRS", oldDirs);

    // The result is the chosen base folder plus the relative part, which ends in '/'.
    QCOMPARE(folder, scratch.filePath(expectedUnder) + relative);
    QVERIFY(folder.endsWith(QLatin1Char('/')));
}

TESSORA_TEST(TestProgramState)
#include "tst_programstate.moc"
