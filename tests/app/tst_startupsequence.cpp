#include "qarnbasictextedit.h"
#include "realtimespelling.h"
#include "spellchecker.h"
#include "startupsequence.h"
#include "testregistry.h"

#include <QTextCursor>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

// The order of the start file and the settings, on a plain window with an
// editor: each step only says that it ran.
class TestStartupSequence : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void order_data();
    void order();
    void fileNamedAfterShown();
    void holdReleasedOnce();

private:
    StartupSequence &makeSequence();

    std::unique_ptr<QWidget> window;
    QarnBasicTextEdit *editor = nullptr;
    SpellChecker *spelling = nullptr;
    RealTimeSpelling *realTime = nullptr;
    std::unique_ptr<StartupSequence> sequence;
    QStringList steps;
};

void TestStartupSequence::init()
{
    window = std::make_unique<QWidget>();
    window->resize(500, 400);
    editor = new QarnBasicTextEdit(window.get());
    (new QVBoxLayout(window.get()))->addWidget(editor);
    spelling = new SpellChecker(window.get());
    // A list without a Hunspell dictionary: the words are checked, against
    // nothing but the empty user dictionary.
    spelling->setActiveDictionaries({QStringLiteral("User Dictionary")});
    realTime = new RealTimeSpelling(editor, spelling, window.get());
    steps.clear();
}

void TestStartupSequence::cleanup()
{
    sequence.reset();
    window.reset();
}

StartupSequence &TestStartupSequence::makeSequence()
{
    sequence = std::make_unique<StartupSequence>(
        window.get(), realTime,
        StartupSequence::Steps{[this] { steps << QStringLiteral("view"); },
                               [this](const QString &path) { steps << QStringLiteral("open ") + path; },
                               [this] { steps << QStringLiteral("settings"); }});
    return *sequence;
}

void TestStartupSequence::order_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("settingsBeforeShown");
    QTest::addColumn<QStringList>("expected");

    // The settings' timer fires before the window is on the screen: they
    // wait for the file, and the view is restored once.
    QTest::newRow("file, settings due first") << "a.txt" << true
        << QStringList{"view", "open a.txt", "settings"};
    QTest::newRow("file, shown first") << "a.txt" << false
        << QStringList{"view", "open a.txt", "settings"};
    QTest::newRow("no file, settings due first") << "" << true << QStringList{"view", "settings"};
    QTest::newRow("no file, shown first") << "" << false << QStringList{"view", "settings"};
}

void TestStartupSequence::order()
{
    QFETCH(QString, file);
    QFETCH(bool, settingsBeforeShown);
    QFETCH(QStringList, expected);

    StartupSequence &startup = makeSequence();
    startup.openFileOnceShown(file);
    QCoreApplication::processEvents();
    QVERIFY(steps.isEmpty());
    if (settingsBeforeShown)
        startup.loadSettings();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    if (!file.isEmpty())
        QTRY_VERIFY(steps.contains(QStringLiteral("open ") + file));
    if (!settingsBeforeShown) {
        QVERIFY(!startup.settingsLoaded());
        startup.loadSettings();
    }
    QCOMPARE(steps, expected);
    QVERIFY(startup.settingsLoaded());

    // Loaded again, every setting is applied again, the view included; the
    // file is not opened again.
    startup.loadSettings();
    QCoreApplication::processEvents();
    QCOMPARE(steps, expected + QStringList({"view", "settings"}));
}

// A file named once the window is already on the screen opens without
// waiting for an expose that may never come.
void TestStartupSequence::fileNamedAfterShown()
{
    StartupSequence &startup = makeSequence();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    startup.openFileOnceShown(QStringLiteral("late.txt"));
    startup.loadSettings();
    QTRY_VERIFY(startup.settingsLoaded());
    QCOMPARE(steps, QStringList({"view", "open late.txt", "settings"}));
}

// Until the settings have loaded, text that comes on screen waits; their
// load releases the hold once, however often they load: a command's own
// hold taken afterwards still holds.
void TestStartupSequence::holdReleasedOnce()
{
    StartupSequence &startup = makeSequence();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    editor->setPlainText(QStringLiteral("wrods on screen"));
    QCoreApplication::processEvents();
    QVERIFY(realTime->hasQueuedOnScreen());

    startup.loadSettings();
    QTRY_VERIFY(!realTime->hasQueuedOnScreen());

    {
        RealTimeSpelling::Hold command(realTime);
        startup.loadSettings();
        startup.loadSettings();
        QTextCursor cursor(editor->document());
        cursor.movePosition(QTextCursor::End);
        editor->setTextCursor(cursor);
        editor->insertText(QStringLiteral(" mroe"));
        QCoreApplication::processEvents();
        QVERIFY(realTime->hasQueuedOnScreen());
    }
    realTime->checkAfterCommand();
    QTRY_VERIFY(!realTime->hasQueuedOnScreen());
}

TESSORA_TEST(TestStartupSequence)
#include "tst_startupsequence.moc"
