#include "apptestsupport.h"
#include "mainwindowprobe.h"
#include "programstate.h"
#include "testregistry.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

// The command-line file opens once the window is on the screen, its encoding
// questions still come, and the settings load after it.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startFileOpensOnceShown();
    void settingsWaitForStartFile();
    void noStartFileLoadsSettingsAtOnce();
    void storedViewBeforeStartFile();
    void unreadableStartFile_data();
    void unreadableStartFile();
};

void TestStartup::initTestCase()
{
    useProgramSettings();
}

void TestStartup::startFileOpensOnceShown()
{
    QTemporaryDir dir;
    // A UTF-16 mark in a file read as UTF-8: the byte order mark question.
    const QString path = writeFixture(dir.filePath(QStringLiteral("start.txt")),
                                      QByteArray("\xff\xfeh\0i\0", 6));
    MainWindow window;
    MainWindowProbe probe(window);
    probe.codecMenus()->setReadCodec("UTF-8");
    window.openFileOnceShown(path);
    QCoreApplication::processEvents();
    QVERIFY(probe.editor()->toPlainText().isEmpty());

    int widthAtQuestion = -1;
    bool settingsLoadedAtQuestion = true;
    ModalDriver driver;
    driver.handle([&](QWidget *dialog) {
        widthAtQuestion = probe.editor()->width();
        settingsLoadedAtQuestion = !probe.firstSettingsLoad();
        ModalDriver::clickButtonIn(dialog, QStringLiteral("yesButton"));
    });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(probe.editor()->toPlainText(), QStringLiteral("hi"));
    expectAnswered(driver);
    QCOMPARE(widthAtQuestion, probe.editor()->width());
    QVERIFY(!settingsLoadedAtQuestion);
    QTRY_VERIFY(!probe.firstSettingsLoad());
    QCOMPARE(window.windowTitle(), QStringLiteral("Tessora Text Editor: ") + path);
}

// The settings timer fires before the window is exposed; it waits for the
// file and runs right after it.
void TestStartup::settingsWaitForStartFile()
{
    QTemporaryDir dir;
    const QString path = writeFixture(dir.filePath(QStringLiteral("plain.txt")), "plain text");
    MainWindow window;
    MainWindowProbe probe(window);
    window.openFileOnceShown(path);
    probe.loadSettings();
    QVERIFY(probe.firstSettingsLoad());

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(probe.editor()->toPlainText(), QStringLiteral("plain text"));
    QVERIFY(!probe.firstSettingsLoad());
}

void TestStartup::noStartFileLoadsSettingsAtOnce()
{
    MainWindow window;
    MainWindowProbe probe(window);
    QTRY_VERIFY(!probe.firstSettingsLoad());
}

// A stored window size and font reach the editor before the command-line
// file's text does, so that the text is laid out once, at its final width;
// the other settings still wait for the file.
void TestStartup::storedViewBeforeStartFile()
{
    {
        MainWindow window;
        MainWindowProbe probe(window);
        probe.loadSettings();
        window.resize(700, 480);
        QFont font = probe.editor()->font();
        font.setPointSize(15);
        probe.editor()->setFont(font);
    }
    QTemporaryDir dir;
    const QString path = writeFixture(dir.filePath(QStringLiteral("lines.txt")),
                                      QByteArray("a line of text\n").repeated(300));
    MainWindow window;
    MainWindowProbe probe(window);
    window.openFileOnceShown(path);
    int widthAtInsert = -1;
    int pointSizeAtInsert = -1;
    bool settingsLoadedAtInsert = true;
    QObject::connect(probe.editor()->document(), &QTextDocument::contentsChange, &window,
                     [&](int, int, int added) {
                         if (added > 1) {
                             widthAtInsert = probe.editor()->viewport()->width();
                             pointSizeAtInsert = probe.editor()->font().pointSize();
                             settingsLoadedAtInsert = !probe.firstSettingsLoad();
                         }
                     });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(!probe.firstSettingsLoad());
    QCOMPARE(probe.editor()->blockCount(), 301);
    QCOMPARE(window.size(), QSize(700, 480));
    QCOMPARE(pointSizeAtInsert, 15);
    QCOMPARE(widthAtInsert, probe.editor()->viewport()->width());
    QVERIFY(!settingsLoadedAtInsert);
    QSettings().clear();
}

void TestStartup::unreadableStartFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << "no-such-file.txt";
    QTest::newRow("a folder") << "folder";
}

// A start file that cannot be read is told once; the window stays empty and
// the settings load all the same.
void TestStartup::unreadableStartFile()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QString path = dir.filePath(name);
    MainWindow window;
    MainWindowProbe probe(window);
    const QString title = window.windowTitle();
    ModalDriver driver;
    driver.pressEscape();
    window.openFileOnceShown(path);
    probe.loadSettings();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(!probe.firstSettingsLoad());
    expectAnswered(driver);
    QCOMPARE(driver.seen().size(), 1);
    QVERIFY2(driver.seenTexts().join(QLatin1Char(' ')).contains(QStringLiteral("File not read.")),
             qPrintable(driver.seenTexts().join(QLatin1Char(' '))));
    QVERIFY(probe.editor()->toPlainText().isEmpty());
    QCOMPARE(window.windowTitle(), title);
    QVERIFY(probe.currentFileName().isEmpty());
}

TESSORA_TEST(TestStartup)
#include "tst_startup.moc"
