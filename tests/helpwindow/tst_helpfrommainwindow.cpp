/*
 * Opens the help window through the editor main window's Content/Search action on a two-page
 * archive. It checks that exactly one window opens, shown on that project's Contents page. It also
 * checks that a second trigger, or closing the help window itself, unchecks the action and leaves
 * no help window.
 */
#include "../app/apptestsupport.h"
#include "../app/mainwindowprobe.h"
#include "helpwindowtestaccess.h"
#include "tessorahelpviewer.h"
#include "testregistry.h"

#include <QApplication>
#include <QPointer>
#include <QtTest>

// The help window as the editor's Content/Search command opens it.
class TestHelpFromMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void opensOneWindowOnTheProject();
};

void TestHelpFromMainWindow::initTestCase()
{
    useProgramSettings();
}

void TestHelpFromMainWindow::opensOneWindowOnTheProject()
{
    HelpTestArchive archive;
    archive.page(QString(), QStringLiteral("<p>Editor help</p>"))
        .page(QStringLiteral("Usage"), QStringLiteral("<p>Usage page</p>"));
    MainWindow window;
    MainWindowProbe probe(window);
    // helpProjectPath() returns a reference, so the main window opens the written archive instead
    // of its own project.
    probe.helpProjectPath() = archive.write();
    QAction *action = probe.action("actionContent_Search");

    action->trigger();
    QPointer<TessoraHelpMainWindow> help = probe.helpWindow();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->windowTitle(), QStringLiteral("Tessora Text Editor Help"));
    HelpWindowTestAccess access(*help);
    // The window opens on the Contents page, and the contents tree holds the Usage folder under
    // it.
    QCOMPARE(shownText(access.ui()->helpViewer->document()), QStringLiteral("Editor help"));
    QCOMPARE(access.contentsOutline(), QStringList({"Contents", ".Usage"}));
    QCOMPARE(helpWindowCount(), 1);

    // A second trigger while it is open closes it and opens none; closing
    // the window itself unchecks the action and frees the window.
    action->trigger();
    // After the second trigger the window is already gone when trigger returns.
    QVERIFY(!help);
    QVERIFY(!action->isChecked());
    QCOMPARE(helpWindowCount(), 0);
    action->trigger();
    help = probe.helpWindow();
    // This time the window is closed directly. The QPointer clears only later, so the test waits
    // for it with QTRY_VERIFY.
    QVERIFY(help->close());
    QVERIFY(!action->isChecked());
    QTRY_VERIFY(!help);
    QCOMPARE(helpWindowCount(), 0);
}

TESSORA_TEST(TestHelpFromMainWindow)
#include "tst_helpfrommainwindow.moc"
