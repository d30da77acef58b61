/*
 * Tests the help-related commands of the main window. Each web-page command must hand exactly one
 * address to the desktop. The about dialog must show its version and have no title bar. The
 * content search command toggles a single help window whose lifetime follows the action's checked
 * state and the main window. For the whole test case, http and https requests go to a catcher
 * object, so addresses are recorded instead of opened. Each test opens its own window with
 * settings pending, and cleanup closes it.
 */
#include "abouttexteditdialog.h"
#include "apptestsupport.h"
#include "modaldriver.h"
#include "programstate.h"
#include "tessorahelpmainwindow.h"
#include "testregistry.h"
#include "windowfixture.h"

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
    // QDesktopServices calls this slot by the name given in setUrlHandler, so the two must match.
    // Each request is appended, which lets a test count the requests as well as read them.
    void open(const QUrl &url) { urls << url; }

public:
    // Not cleared between tests by itself; each test that reads it clears it first.
    QList<QUrl> urls;
};

// The Help and Support menus: help window, web pages and the about box.
class TestHelpActions : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void webPages_data();
    void webPages();
    void aboutVersionLabel();
    void aboutAction();
    void contentSearchOpensAndCloses();
    void closingHelpWindowUnchecksAction();
    void closingMainWindowRemovesHelpWindow();
    void helpCommandsIgnored();

private:
    // A member, so it outlives every handler registration made in initTestCase until
    // cleanupTestCase removes them.
    UrlCatcher catcher;
};

void TestHelpActions::initTestCase()
{
    useProgramSettings();
    // Both schemes are routed to the catcher, so a web address of either kind ends up in
    // catcher.urls.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
}

void TestHelpActions::cleanupTestCase()
{
    // Removed so the desktop services no longer refer to the catcher once the test object is gone.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
}

void TestHelpActions::cleanup()
{
    closeWindow();
}

void TestHelpActions::webPages_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("address");
    QTest::newRow("video tutorial") << "actionVideo_Tutorial" << videoTutorialUrl;
    QTest::newRow("feedback") << "actionFeedback" << feedbackUrl;
    QTest::newRow("shop") << "actionShop" << shopUrl;
    // The update address carries the program version as a query, e.g. updateUrl followed by
    // "?version=1.01", the same version aboutVersionLabel reads.
    QTest::newRow("update") << "actionUpdate" << updateUrl + QStringLiteral("?version=1.01");
}

void TestHelpActions::webPages()
{
    QFETCH(QString, action);
    QFETCH(QString, address);
    QVERIFY(openWindow(WindowOptions().settingsPending()));
    // Cleared so the count below covers only this trigger.
    catcher.urls.clear();
    window->findChild<QAction *>(action)->trigger();
    // Exactly one request: none, or a second one, fails the row.
    QCOMPARE(catcher.urls.size(), 1);
    QCOMPARE(catcher.urls.first(), QUrl(address));
}

void TestHelpActions::aboutVersionLabel()
{
    AboutTextEditDialog dialog;
    QLabel *version = dialog.findChild<QLabel *>(QStringLiteral("versionLabel"));
    QVERIFY(version);
    // The raw HTML is compared, mismatched closing tag included, so any edit to the markup fails
    // as well as a new version number.
    QCOMPARE(version->text(),
             QStringLiteral("<p style=\"font-size:14pt;font-family:Georgia;\">Version 1.01</P>"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("About Tessora Text Editor/Conversion"));
}

void TestHelpActions::aboutAction()
{
    QVERIFY(openWindow(WindowOptions().settingsPending()));
    ModalDriver driver;
    Qt::WindowFlags flags;
    QString version;
    driver.handle([&](QWidget *dialog) {
        flags = dialog->windowFlags();
        version = dialog->findChild<QLabel *>(QStringLiteral("versionLabel"))->text();
        QVERIFY(ModalDriver::clickButtonIn(dialog, QStringLiteral("CLOSE")));
    });
    window->findChild<QAction *>(QStringLiteral("actionAbout"))->trigger();
    QVERIFY(driver.unanswered().isEmpty());
    QVERIFY(driver.unexpected().isEmpty());
    // A substring check, because the label text wraps the version in HTML.
    QVERIFY(version.contains(QStringLiteral(">Version 1.01<")));
    // No title bar: CLOSE is the way out.
    QVERIFY(flags & Qt::CustomizeWindowHint);
    QVERIFY(!(flags & Qt::WindowTitleHint));
}

// The command opens the help window on the shipped manual; a second
// trigger closes it.
void TestHelpActions::contentSearchOpensAndCloses()
{
    QVERIFY(openWindow(WindowOptions().settingsPending()));
    HelpWindowHolder *holder = probe().helpWindows();
    // Before the quick project is put in, the holder points at the shipped help archive.
    QCOMPARE(holder->projectPath(), helpArchivePath);
    useQuickHelpProject(holder);
    QAction *action = probe().action("actionContent_Search");
    action->trigger();
    QVERIFY(action->isChecked());
    QPointer<TessoraHelpMainWindow> help = holder->window();
    QVERIFY(help);
    QCOMPARE(help->projectPath(), holder->projectPath());

    action->trigger();
    QVERIFY(!action->isChecked());
    // The QPointer is already null here, so the second trigger deletes the window at once rather
    // than only hiding it.
    QVERIFY(!help);
    QCOMPARE(helpWindowCount(), 0);

    // A third trigger builds a new window, and the count of one shows no old window is kept beside
    // it.
    action->trigger();
    QVERIFY(holder->window());
    QCOMPARE(helpWindowCount(), 1);
}

void TestHelpActions::closingHelpWindowUnchecksAction()
{
    QVERIFY(openWindow(WindowOptions().settingsPending()));
    useQuickHelpProject(probe().helpWindows());
    QAction *action = probe().action("actionContent_Search");
    action->trigger();
    QPointer<TessoraHelpMainWindow> help = probe().helpWindows()->window();
    QVERIFY(help);

    QVERIFY(help->close());
    QVERIFY(!action->isChecked());
    QVERIFY(!probe().helpWindows()->window());
    // Released once its close event is over.
    QTRY_VERIFY(!help);

    action->trigger();
    QVERIFY(action->isChecked());
    QVERIFY(probe().helpWindows()->window());
}

void TestHelpActions::closingMainWindowRemovesHelpWindow()
{
    QVERIFY(openWindow(WindowOptions().shown().settingsPending()));
    useQuickHelpProject(probe().helpWindows());
    probe().action("actionContent_Search")->trigger();
    QPointer<TessoraHelpMainWindow> help = probe().helpWindows()->window();
    QVERIFY(help);
    QVERIFY(window->close());
    // Closing the main window deletes the help window at once, and the holder no longer refers to
    // it.
    QVERIFY(!help);
    QVERIFY(!probe().helpWindows()->window());
}

void TestHelpActions::helpCommandsIgnored()
{
    QVERIFY(openWindow(WindowOptions().settingsPending()));
    useQuickHelpProject(probe().helpWindows());
    probe().action("actionContent_Search")->trigger();
    editor()->setPlainText(QStringLiteral("text"));
    // A command string sent from the help window must leave both the editor text and the help
    // window as they were.
    emit probe().helpWindows()->window()->externalSignal(QStringLiteral("open::somewhere"));
    QCOMPARE(editor()->toPlainText(), QStringLiteral("text"));
    QVERIFY(probe().helpWindows()->window());
}

TESSORA_TEST(TestHelpActions)
#include "tst_helpactions.moc"
