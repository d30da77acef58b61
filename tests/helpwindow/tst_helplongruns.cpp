#include "../app/windowfixture.h"
#include "../app/apptestsupport.h"
#include "../app/mainwindowprobe.h"
#include "busydialog.h"
#include "helpwindowtestaccess.h"
#include "modaldriver.h"
#include "testregistry.h"
#include "queuedevents.h"

#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QtTest>

// The help window's long work on the GUI thread: reading the project and
// rendering its pages when the editor opens the window, and the full-text
// search. Both let Qt process events. Whatever the user tries
// meanwhile, in the help window or in the editor, nothing closes, deletes or
// restarts the help window under the work, and the editor's own commands
// wait: each run ends with the result it would have had alone.
class TestHelpLongRuns : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void nothingRunsUnderneath_data();
    void nothingRunsUnderneath();

private:
    void startRun(const QString &run);
    void tryCommand(const QString &command);
    void clickHelpMenuCommand();

    HelpTestArchive *archive = nullptr;
    bool tried = false;
};

namespace {

const QString editorText = QStringLiteral("the editor's own text\n");

// The visible busy window of the help side, if one is up.
BusyDialog *busyWindow()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *busy = qobject_cast<BusyDialog *>(top);
        if (busy && busy->isVisible())
            return busy;
    }
    return nullptr;
}

// The help window, also while the editor is still building it.
TessoraHelpMainWindow *helpWindowAlive()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *help = qobject_cast<TessoraHelpMainWindow *>(top))
            return help;
    }
    return nullptr;
}

// Whether the run has come to the point the row tries its command at: the
// help window is being built and has not read its project yet, or is
// rendering its pages, or is searching them.
bool atPoint(const QString &run)
{
    TessoraHelpMainWindow *help = helpWindowAlive();
    if (!help)
        return false;
    HelpWindowTestAccess access(*help);
    if (run == QLatin1String("search"))
        return access.searchViewer() != nullptr;
    const bool rendering = access.contentsItem() != nullptr;
    return run.contains(QLatin1String("rendering")) == rendering;
}

// "section:position" for every hit of the last search.
QStringList hitList(TessoraHelpMainWindow *help)
{
    QStringList hits;
    for (const SearchData &hit : HelpWindowTestAccess(*help).searchHits())
        hits << QStringLiteral("%1:%2").arg(hit.section->name).arg(hit.cursorPosition);
    return hits;
}

} // namespace

void TestHelpLongRuns::initTestCase()
{
    useProgramSettings();
}

void TestHelpLongRuns::init()
{
    useProgramSettings();
    archive = new HelpTestArchive;
    archive->page(QString(), QStringLiteral("<p>cat</p>"))
        .page(QStringLiteral("One"), QStringLiteral("<p>a cat and a cat</p>"))
        .page(QStringLiteral("One/Two"), QStringLiteral("<p>no cats here? one</p>"))
        .page(QStringLiteral("Three"), QStringLiteral("<p>dog</p>"))
        .page(QStringLiteral("Four"), QStringLiteral("<p>cat</p>"));
    QVERIFY(openWindow(WindowOptions().shown()));
    MainWindowProbe probe(*window);
    probe.helpWindows()->setProjectPath(archive->write());
    tried = false;
}

void TestHelpLongRuns::cleanup()
{
    closeWindow();
    // A help window left over by a failed row would be found by the next.
    delete helpWindowAlive();
    delete archive;
    archive = nullptr;
}

void TestHelpLongRuns::nothingRunsUnderneath_data()
{
    QTest::addColumn<QString>("run");
    QTest::addColumn<QString>("command");

    // Opening the window reads the project's archive, then renders every
    // page.
    const QStringList runs = {"opening, reading the project", "opening, rendering the pages",
                              "search"};
    // "escape, then ..." first presses Escape in the busy window, as a user
    // would to get rid of it.
    const QStringList commands = {"new",
                                  "open",
                                  "exit",
                                  "close the window",
                                  "typing",
                                  "help menu command",
                                  "close the help window",
                                  "search again",
                                  "escape, then close the help window",
                                  "escape, then help menu command",
                                  "escape, then exit"};
    for (const QString &run : runs) {
        for (const QString &command : commands)
            QTest::addRow("%s: %s", qPrintable(run), qPrintable(command)) << run << command;
    }
}

void TestHelpLongRuns::nothingRunsUnderneath()
{
    QFETCH(QString, run);
    QFETCH(QString, command);

    MainWindowProbe probe(*window);
    QarnBasicTextEdit *editor = probe.editor();
    editor->setPlainText(editorText);
    editor->document()->setModified(false);

    if (run == QLatin1String("search")) {
        probe.action("actionContent_Search")->trigger();
        QVERIFY(probe.helpWindows()->window());
        HelpWindowTestAccess(*probe.helpWindows()->window()).ui()->lineEdit->setText(QStringLiteral("cat"));
    }
    // Tries the command the first time the run lets events through at the
    // point the row names.
    QTimer attempt;
    attempt.setInterval(0);
    connect(&attempt, &QTimer::timeout, this, [&] {
        if (!atPoint(run))
            return;
        attempt.stop();
        tryCommand(command);
    });
    ModalDriver driver;
    attempt.start();
    startRun(run);
    attempt.stop();

    QVERIFY2(tried, "the run let no events through");
    QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join(", ")));
    QVERIFY(window->isVisible());
    QCOMPARE(editor->toPlainText(), editorText);
    QPointer<TessoraHelpMainWindow> help = probe.helpWindows()->window();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QVERIFY(probe.action("actionContent_Search")->isChecked());
    QCOMPARE(helpWindowCount(), 1);
    HelpWindowTestAccess access(*help);
    QCOMPARE(access.contentsOutline(),
             QStringList({"Contents", ".One", "..Two", ".Three", ".Four"}));
    if (run == QLatin1String("search")) {
        const QStringList hits = hitList(help);
        QCOMPARE(hits.size(), 5);
        QCOMPARE(access.ui()->searchTreeWidget->topLevelItemCount(), 4);
        QVERIFY(!access.searchViewer());
    }
    QVERIFY(!busyWindow());
    // The window comes through whole: nothing queued under the run deletes
    // it later.
    handleQueuedEvents();
    QVERIFY(help);
}

void TestHelpLongRuns::startRun(const QString &run)
{
    MainWindowProbe probe(*window);
    if (run == QLatin1String("search")) {
        QTest::keyClick(HelpWindowTestAccess(*probe.helpWindows()->window()).ui()->lineEdit, Qt::Key_Return);
    } else {
        probe.action("actionContent_Search")->trigger();
    }
}

// Tries a command as the user would: the window is clicked first, then the
// command's keys are pressed, its menu entry clicked or its window closed.
void TestHelpLongRuns::tryCommand(const QString &command)
{
    tried = true;
    QString what = command;
    if (what.startsWith(QLatin1String("escape, then "))) {
        if (BusyDialog *busy = busyWindow())
            QTest::keyClick(busy, Qt::Key_Escape);
        what = what.mid(13);
    }
    QarnBasicTextEdit *editor = MainWindowProbe(*window).editor();
    TessoraHelpMainWindow *help = helpWindowAlive();
    if (what == QLatin1String("new")) {
        window->activateWindow();
        QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
    } else if (what == QLatin1String("open")) {
        window->activateWindow();
        QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
    } else if (what == QLatin1String("exit")) {
        window->activateWindow();
        QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    } else if (what == QLatin1String("close the window")) {
        window->close();
    } else if (what == QLatin1String("typing")) {
        window->activateWindow();
        QTest::keyClicks(editor, QStringLiteral("zz"));
    } else if (what == QLatin1String("help menu command")) {
        clickHelpMenuCommand();
    } else if (what == QLatin1String("close the help window")) {
        if (help)
            help->close();
    } else if (what == QLatin1String("search again")) {
        if (help) {
            QLineEdit *line = HelpWindowTestAccess(*help).ui()->lineEdit;
            line->setText(QStringLiteral("dog"));
            QTest::keyClick(line, Qt::Key_Return);
            line->setText(QStringLiteral("cat"));
        }
    }
}

// Help > Content/Search with the pointer: the menu bar's entry, then the
// command in the menu that opens.
void TestHelpLongRuns::clickHelpMenuCommand()
{
    MainWindowProbe probe(*window);
    QMenuBar *bar = window->menuBar();
    QAction *command = probe.action("actionContent_Search");
    QMenu *menu = nullptr;
    for (QAction *entry : bar->actions()) {
        if (entry->menu() && entry->menu()->actions().contains(command))
            menu = entry->menu();
    }
    QVERIFY(menu);
    window->activateWindow();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    if (!menu->isVisible())
        return;
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(command).center());
    menu->hide();
}

TESSORA_TEST(TestHelpLongRuns)
#include "tst_helplongruns.moc"
