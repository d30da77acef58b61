#include "apptestsupport.h"
#include "programstate.h"
#include "testregistry.h"
#include "windowfixture.h"

#include <QDir>
#include <QTextDocument>
#include <QtTest>

// The command-line file opens once the window is on the screen, its encoding
// questions still come, and the settings load after it. Each test starts the
// window as the program does: made, given its start file if any, then shown,
// with the settings left to the event loop.
class TestStartup : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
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

void TestStartup::init()
{
    QVERIFY(openWindow(WindowOptions().settingsPending()));
}

void TestStartup::cleanup()
{
    closeWindow();
}

void TestStartup::startFileOpensOnceShown()
{
    // A UTF-16 mark in a file read as UTF-8: the byte order mark question.
    const QString path = writeFile(QStringLiteral("start.txt"), QByteArray("\xff\xfeh\0i\0", 6));
    probe().codecMenus()->setReadCodec("UTF-8");
    window->openFileOnceShown(path);
    QCoreApplication::processEvents();
    QVERIFY(editor()->toPlainText().isEmpty());

    int widthAtQuestion = -1;
    bool settingsLoadedAtQuestion = true;
    ModalDriver driver;
    driver.handle([&](QWidget *dialog) {
        widthAtQuestion = editor()->width();
        settingsLoadedAtQuestion = !probe().firstSettingsLoad();
        ModalDriver::clickButtonIn(dialog, QStringLiteral("yesButton"));
    });
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_COMPARE(editor()->toPlainText(), QStringLiteral("hi"));
    expectAnswered(driver);
    QCOMPARE(widthAtQuestion, editor()->width());
    QVERIFY(!settingsLoadedAtQuestion);
    QTRY_VERIFY(!probe().firstSettingsLoad());
    QCOMPARE(window->windowTitle(), QStringLiteral("Tessora Text Editor: ") + path);
}

// The settings timer fires before the window is exposed; it waits for the
// file and runs right after it.
void TestStartup::settingsWaitForStartFile()
{
    const QString path = writeFile(QStringLiteral("plain.txt"), "plain text");
    window->openFileOnceShown(path);
    probe().loadSettings();
    QVERIFY(probe().firstSettingsLoad());

    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_COMPARE(editor()->toPlainText(), QStringLiteral("plain text"));
    QVERIFY(!probe().firstSettingsLoad());
}

void TestStartup::noStartFileLoadsSettingsAtOnce()
{
    QTRY_VERIFY(!probe().firstSettingsLoad());
}

// A stored window size and font reach the editor before the command-line
// file's text does, so that the text is laid out once, at its final width;
// the other settings still wait for the file.
void TestStartup::storedViewBeforeStartFile()
{
    // The run before: its view is stored as it closes.
    probe().loadSettings();
    window->resize(700, 480);
    QFont font = editor()->font();
    font.setPointSize(15);
    editor()->setFont(font);
    QVERIFY(reopenWindow(WindowOptions().settingsPending()));

    const QString path = writeFile(QStringLiteral("lines.txt"), QByteArray("a line of text\n").repeated(300));
    window->openFileOnceShown(path);
    int widthAtInsert = -1;
    int pointSizeAtInsert = -1;
    bool settingsLoadedAtInsert = true;
    QObject::connect(editor()->document(), &QTextDocument::contentsChange, window, [&](int, int, int added) {
        if (added > 1) {
            widthAtInsert = editor()->viewport()->width();
            pointSizeAtInsert = editor()->font().pointSize();
            settingsLoadedAtInsert = !probe().firstSettingsLoad();
        }
    });
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY(!probe().firstSettingsLoad());
    QCOMPARE(editor()->blockCount(), 301);
    QCOMPARE(window->size(), QSize(700, 480));
    QCOMPARE(pointSizeAtInsert, 15);
    QCOMPARE(widthAtInsert, editor()->viewport()->width());
    QVERIFY(!settingsLoadedAtInsert);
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
    QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("folder")));
    const QString path = this->path(name);
    const QString title = window->windowTitle();
    ModalDriver driver;
    driver.pressEscape();
    window->openFileOnceShown(path);
    probe().loadSettings();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTRY_VERIFY(!probe().firstSettingsLoad());
    expectAnswered(driver);
    QCOMPARE(driver.seen().size(), 1);
    QVERIFY2(driver.seenTexts().join(QLatin1Char(' ')).contains(QStringLiteral("File not read.")),
             qPrintable(driver.seenTexts().join(QLatin1Char(' '))));
    QVERIFY(editor()->toPlainText().isEmpty());
    QCOMPARE(window->windowTitle(), title);
    QVERIFY(probe().currentFileName().isEmpty());
}

TESSORA_TEST(TestStartup)
#include "tst_startup.moc"
