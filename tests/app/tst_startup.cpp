#include "apptestsupport.h"
#include "mainwindowprobe.h"
#include "programstate.h"
#include "testregistry.h"

#include <QTemporaryDir>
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
    probe.setReadCodec("UTF-8");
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

TESSORA_TEST(TestStartup)
#include "tst_startup.moc"
