#include "abouttexteditdialog.h"
#include "apptestsupport.h"
#include "mainwindowprobe.h"
#include "modaldriver.h"
#include "programstate.h"
#include "tessorahelpmainwindow.h"
#include "testregistry.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPointer>
#include <QtTest>

// Receives the addresses the program hands to the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT

public slots:
    void open(const QUrl &url) { urls << url; }

public:
    QList<QUrl> urls;
};

// The Help and Support menus: help window, web pages and the about box.
class TestHelpActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void webPages_data();
    void webPages();
    void aboutVersionLabel();
    void aboutAction();
    void contentSearchOpensAndCloses();
    void closingHelpWindowUnchecksAction();
    void triggerDuringConstructionIgnored();
    void closingMainWindowRemovesHelpWindow();
    void helpCommandsIgnored();

private:
    UrlCatcher catcher;
};

void TestHelpActions::initTestCase()
{
    useProgramSettings();
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
}

void TestHelpActions::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

void TestHelpActions::webPages_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("address");
    QTest::newRow("video tutorial") << "actionVideo_Tutorial" << videoTutorialUrl;
    QTest::newRow("feedback") << "actionFeedback" << feedbackUrl;
    QTest::newRow("shop") << "actionShop" << shopUrl;
    QTest::newRow("update") << "actionUpdate" << updateUrl + QStringLiteral("?version=1.01");
}

void TestHelpActions::webPages()
{
    QFETCH(QString, action);
    QFETCH(QString, address);
    MainWindow window;
    catcher.urls.clear();
    window.findChild<QAction *>(action)->trigger();
    QCOMPARE(catcher.urls.size(), 1);
    QCOMPARE(catcher.urls.first(), QUrl(address));
}

void TestHelpActions::aboutVersionLabel()
{
    AboutTextEditDialog dialog;
    QLabel *version = dialog.findChild<QLabel *>(QStringLiteral("versionLabel"));
    QVERIFY(version);
    QCOMPARE(version->text(),
             QStringLiteral("<p style=\"font-size:14pt;font-family:Georgia;\">Version 1.01</P>"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("About Tessora Text Editor/Conversion"));
}

void TestHelpActions::aboutAction()
{
    MainWindow window;
    ModalDriver driver;
    Qt::WindowFlags flags;
    QString version;
    driver.handle([&](QWidget *dialog) {
        flags = dialog->windowFlags();
        version = dialog->findChild<QLabel *>(QStringLiteral("versionLabel"))->text();
        QVERIFY(ModalDriver::clickButtonIn(dialog, QStringLiteral("CLOSE")));
    });
    window.findChild<QAction *>(QStringLiteral("actionAbout"))->trigger();
    QVERIFY(driver.unanswered().isEmpty());
    QVERIFY(driver.unexpected().isEmpty());
    QVERIFY(version.contains(QStringLiteral(">Version 1.01<")));
    // No title bar: CLOSE is the way out.
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(!(flags & Qt::WindowTitleHint));
}

void TestHelpActions::contentSearchOpensAndCloses()
{
    MainWindow window;
    MainWindowProbe probe(window);
    QCOMPARE(probe.helpProjectPath(), helpArchivePath);
    useQuickHelpProject(probe.helpProjectPath());
    QAction *action = probe.action("actionContent_Search");
    action->trigger();
    QVERIFY(action->isChecked());
    QPointer<TessoraHelpMainWindow> help = probe.helpWindow();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->windowTitle(), QStringLiteral("Tessora Text Editor Help"));
    QCOMPARE(help->projectPath(), probe.helpProjectPath());
    QVERIFY(!help->parent());

    action->trigger();
    QVERIFY(!action->isChecked());
    QVERIFY(!help);
    QVERIFY(!probe.helpWindow());
    QCOMPARE(helpWindowCount(), 0);

    action->trigger();
    QVERIFY(probe.helpWindow());
    QCOMPARE(helpWindowCount(), 1);
}

void TestHelpActions::closingHelpWindowUnchecksAction()
{
    MainWindow window;
    MainWindowProbe probe(window);
    useQuickHelpProject(probe.helpProjectPath());
    QAction *action = probe.action("actionContent_Search");
    action->trigger();
    QPointer<TessoraHelpMainWindow> help = probe.helpWindow();
    QVERIFY(help);

    QVERIFY(help->close());
    QVERIFY(!action->isChecked());
    QVERIFY(!probe.helpWindow());
    // Released once its close event is over.
    QTRY_VERIFY(!help);

    action->trigger();
    QVERIFY(action->isChecked());
    QVERIFY(probe.helpWindow());
}

void TestHelpActions::triggerDuringConstructionIgnored()
{
    MainWindow window;
    MainWindowProbe probe(window);
    useQuickHelpProject(probe.helpProjectPath());
    QAction *action = probe.action("actionContent_Search");
    QSignalSpy triggers(action, &QAction::triggered);
    // Runs inside the event processing that shows the help splash screen.
    QMetaObject::invokeMethod(action, "trigger", Qt::QueuedConnection);
    action->trigger();
    QCOMPARE(triggers.count(), 2);
    QVERIFY(action->isChecked());
    QVERIFY(probe.helpWindow());
    QCOMPARE(helpWindowCount(), 1);
}

void TestHelpActions::closingMainWindowRemovesHelpWindow()
{
    MainWindow window;
    MainWindowProbe probe(window);
    useQuickHelpProject(probe.helpProjectPath());
    window.show();
    probe.action("actionContent_Search")->trigger();
    QPointer<TessoraHelpMainWindow> help = probe.helpWindow();
    QVERIFY(help);
    QVERIFY(window.close());
    QVERIFY(!help);
    QVERIFY(!probe.helpWindow());
}

void TestHelpActions::helpCommandsIgnored()
{
    MainWindow window;
    MainWindowProbe probe(window);
    useQuickHelpProject(probe.helpProjectPath());
    probe.action("actionContent_Search")->trigger();
    probe.editor()->setPlainText(QStringLiteral("text"));
    emit probe.helpWindow()->externalSignal(QStringLiteral("open::somewhere"));
    QCOMPARE(probe.editor()->toPlainText(), QStringLiteral("text"));
    QVERIFY(probe.helpWindow());
}

TESSORA_TEST(TestHelpActions)
#include "tst_helpactions.moc"
