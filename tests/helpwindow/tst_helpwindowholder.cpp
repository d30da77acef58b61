#include "../app/apptestsupport.h"
#include "contentsearchcommand.h"
#include "helpwindowtestaccess.h"
#include "tessorahelpviewer.h"
#include "testregistry.h"

#include <QApplication>
#include <QPointer>
#include <QtTest>

// The help window of the Content/Search command: opened on the project
// behind its action, one at a time, closed from the menu, by itself or by
// its owner, the action's check mark following it.
class TestHelpWindowHolder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void opensOneWindowOnTheProject();
    void closingHelpWindowUnchecksAction();
    void triggerDuringConstructionIgnored();
    void ownerDeletesWindow();
    void commandsPassedOn();

private:
    HelpTestArchive *archive = nullptr;
    ContentSearchCommand *command = nullptr;
};

void TestHelpWindowHolder::init()
{
    archive = new HelpTestArchive;
    archive->page(QString(), QStringLiteral("<p>Editor help</p>"))
        .page(QStringLiteral("Usage"), QStringLiteral("<p>Usage page</p>"));
    command = new ContentSearchCommand(archive->write());
}

void TestHelpWindowHolder::cleanup()
{
    delete command;
    command = nullptr;
    delete archive;
    archive = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(helpWindowCount(), 0);
}

void TestHelpWindowHolder::opensOneWindowOnTheProject()
{
    QAction &action = command->action;
    action.trigger();
    QVERIFY(action.isChecked());
    QPointer<TessoraHelpMainWindow> help = command->holder.window();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QCOMPARE(help->windowTitle(), QStringLiteral("Tessora Text Editor Help"));
    QCOMPARE(help->projectPath(), command->holder.projectPath());
    QVERIFY(!help->parent());
    HelpWindowTestAccess access(*help);
    QCOMPARE(shownText(access.ui()->helpViewer->document()), QStringLiteral("Editor help"));
    QCOMPARE(access.contentsOutline(), QStringList({"Contents", ".Usage"}));
    QCOMPARE(helpWindowCount(), 1);

    // A second trigger while it is open closes it and opens none.
    action.trigger();
    QVERIFY(!action.isChecked());
    QVERIFY(!help);
    QVERIFY(!command->holder.window());
    QCOMPARE(helpWindowCount(), 0);

    action.trigger();
    QVERIFY(command->holder.window());
    QCOMPARE(helpWindowCount(), 1);
}

// The window is closed from inside its own close event, so it goes once
// that event is over; the action is unchecked at once.
void TestHelpWindowHolder::closingHelpWindowUnchecksAction()
{
    QAction &action = command->action;
    action.trigger();
    QPointer<TessoraHelpMainWindow> help = command->holder.window();
    QVERIFY(help);

    QVERIFY(help->close());
    QVERIFY(!action.isChecked());
    QVERIFY(!command->holder.window());
    QTRY_VERIFY(!help);
    QCOMPARE(helpWindowCount(), 0);

    action.trigger();
    QVERIFY(action.isChecked());
    QVERIFY(command->holder.window());
}

void TestHelpWindowHolder::triggerDuringConstructionIgnored()
{
    QAction &action = command->action;
    QSignalSpy triggers(&action, &QAction::triggered);
    // Runs inside the event processing that shows the help splash screen.
    QMetaObject::invokeMethod(&action, "trigger", Qt::QueuedConnection);
    action.trigger();
    QCOMPARE(triggers.count(), 2);
    QVERIFY(action.isChecked());
    QVERIFY(command->holder.window());
    QCOMPARE(helpWindowCount(), 1);
}

// As the main window does on its close and on its end: the window goes at
// once, and the menu shows it gone.
void TestHelpWindowHolder::ownerDeletesWindow()
{
    command->action.trigger();
    QPointer<TessoraHelpMainWindow> help = command->holder.window();
    QVERIFY(help);
    command->holder.deleteWindow();
    QVERIFY(!help);
    QVERIFY(!command->holder.window());
    QVERIFY(!command->action.isChecked());

    command->action.trigger();
    help = command->holder.window();
    QVERIFY(help);
    delete command;
    command = nullptr;
    QVERIFY(!help);
}

void TestHelpWindowHolder::commandsPassedOn()
{
    command->action.trigger();
    QSignalSpy commands(&command->holder, &HelpWindowHolder::command);
    emit command->holder.window()->externalSignal(QStringLiteral("open::somewhere"));
    QCOMPARE(commands.count(), 1);
    QCOMPARE(commands.first().first().toString(), QStringLiteral("open::somewhere"));
    QVERIFY(command->holder.window());
}

TESSORA_TEST(TestHelpWindowHolder)
#include "tst_helpwindowholder.moc"
