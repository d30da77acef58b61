#include "apptestsupport.h"
#include "windowfixture.h"
#include "modaldriver.h"
#include "testbudget.h"
#include "testregistry.h"
#include "testrerun.h"
#include "textsizelimit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QMimeData>
#include <QProcessEnvironment>
#include <QtTest>


// No command ends the program: one that would put more text in than the
// editor can hold is refused before it changes anything, with a message
// naming the sizes, and an allocation that fails inside one takes it back
// and says so.
class TestEditSizeLimit : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void replaceAllPastTheLimitRefused();
    void growingCommandsRefused_data();
    void growingCommandsRefused();
    void failedAllocationTakenBack_data();
    void failedAllocationTakenBack();

private:
    void runCommand(const QString &command);
};

namespace {

const char childVariable[] = "TESSORA_FAILED_ALLOCATION_CHILD";

// Notes the text of every message and answers it.
ModalDriver::Handler noted(QStringList *texts)
{
    return [texts](QWidget *box) {
        texts->append(ModalDriver::textsOf(box).simplified());
        ModalDriver::clickButtonIn(box, QStringLiteral("OK"));
    };
}

} // namespace

void TestEditSizeLimit::initTestCase()
{
    useProgramSettings();
}

void TestEditSizeLimit::init()
{
    QVERIFY(openWindow(WindowOptions().fileDialogStandIns()));
    probe().showEncodingReminder() = false;
}

void TestEditSizeLimit::cleanup()
{
    qunsetenv("TESSORA_MAX_CHARACTERS");
    qunsetenv("TESSORA_AVAILABLE_MEMORY");
    closeWindow();
}

// The case that ended the program after two minutes: a text of 1.2
// thousand million characters, more than a string holds. Refused at once,
// before anything changes.
void TestEditSizeLimit::replaceAllPastTheLimitRefused()
{
    const QString text = QStringLiteral("\u00e9\n").repeated(40000);
    editor()->setDocumentText(text);
    QStringList messages;
    {
        ModalDriver driver;
        driver.handle(noted(&messages));
        probe().replaceAll(QStringLiteral("\u00e9"), QString(30000, QLatin1Char('x')), true, false);
        expectAnswered(driver);
    }
    const QLocale locale;
    QCOMPARE(messages.size(), 1);
    for (const QString &part : {locale.toString(qint64(1200000000)), locale.toString(text.size()),
                                locale.toString(TextSizeLimit::maxCharacters), QStringLiteral("Nothing was changed.")})
        QVERIFY2(messages.first().contains(part), qPrintable(messages.first() + QStringLiteral(" lacks ") + part));
    QVERIFY(editor()->joinedText() == text);
    QVERIFY(!editor()->document()->isUndoAvailable());
    QVERIFY(!probe().documentModified());
}

void TestEditSizeLimit::growingCommandsRefused_data()
{
    // The command, the text it finds, how many characters more than the
    // text the editor may hold (-1: no limit but the memory, which is then
    // a few kilobytes; -2: the same with no memory free at all), and whether
    // it is refused.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("room");
    QTest::addColumn<bool>("refused");
    const QString lines = QStringLiteral("abc strasse\n").repeated(10);
    QTest::newRow("typing") << "typing" << lines << 0 << true;
    QTest::newRow("Return") << "Return" << lines << 0 << true;
    QTest::newRow("input method") << "input method" << lines << 1 << true;
    QTest::newRow("typing, one character of room") << "typing" << lines << 1 << false;
    QTest::newRow("Paste") << "Paste" << lines << 5 << true;
    QTest::newRow("Paste, room for it") << "Paste" << lines << 10 << false;
    QTest::newRow("drop") << "drop" << lines << 5 << true;
    QTest::newRow("Replace") << "Replace" << lines << 5 << true;
    QTest::newRow("Replace All") << "Replace All" << lines << 15 << true;
    QTest::newRow("Replace All, room for it") << "Replace All" << lines << 40 << false;
    QTest::newRow("code point") << "code point" << lines << 0 << true;
    QTest::newRow("entity") << "entity" << lines << 0 << true;
    QTest::newRow("Date and time") << "Date and time" << lines << 5 << true;
    // The case change puts each line's text in again, ß as SS: 70
    // characters for 60.
    QTest::newRow("To Upper Case, ß to SS") << "To Upper Case" << QStringLiteral("stra\u00dfe\n").repeated(10) << 69
                                           << true;
    QTest::newRow("To Upper Case, room for SS") << "To Upper Case" << QStringLiteral("stra\u00dfe\n").repeated(10)
                                               << 70 << false;
    // Undo and Redo put back text the document holds on to.
    QTest::newRow("Undo and Redo of a deletion") << "Undo" << lines << 0 << false;
    QTest::newRow("Paste, short of memory") << "Paste, long" << lines << -1 << true;
    QTest::newRow("Paste, no memory free") << "Paste, long" << lines << -2 << true;
}

void TestEditSizeLimit::runCommand(const QString &command)
{
    MainWindowProbe probe(*window);
    QarnBasicTextEdit *edit = editor();
    if (command == QLatin1String("typing")) {
        QTest::keyClick(edit, Qt::Key_X);
    } else if (command == QLatin1String("Return")) {
        QTest::keyClick(edit, Qt::Key_Return);
    } else if (command == QLatin1String("input method")) {
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("xy"));
        QApplication::sendEvent(edit, &commit);
    } else if (command.startsWith(QLatin1String("Paste"))) {
        QGuiApplication::clipboard()->setText(command.endsWith(QLatin1String("long")) ? QString(100000, QLatin1Char('p'))
                                                                                     : QStringLiteral("0123456789"));
        probe.call("on_actionPaste_triggered");
    } else if (command == QLatin1String("drop")) {
        QMimeData data;
        data.setText(QStringLiteral("0123456789"));
        const QPoint at = edit->cursorRect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit->viewport(), &enter);
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit->viewport(), &dropped);
    } else if (command == QLatin1String("Replace")) {
        probe.findNext(QStringLiteral("abc"), true, false, true);
        QVERIFY(probe.findReplace().isMatchSelected());
        probe.replace(QStringLiteral("abc"), QStringLiteral("0123456789"), true, false, true);
    } else if (command == QLatin1String("Replace All")) {
        probe.replaceAll(QStringLiteral("a"), QStringLiteral("xx"), true, false);
    } else if (command == QLatin1String("code point")) {
        QVERIFY(QMetaObject::invokeMethod(window, "insertCodePoint", Q_ARG(int, 0x263A)));
    } else if (command == QLatin1String("entity")) {
        QAction entity;
        entity.setData(QStringLiteral("amp"));
        QVERIFY(QMetaObject::invokeMethod(window, "insertEntityCharacters", Q_ARG(QAction *, &entity)));
    } else if (command == QLatin1String("Date and time")) {
        probe.call("on_actionDate_Time_triggered");
    } else if (command == QLatin1String("To Upper Case")) {
        edit->selectAll();
        probe.call("on_actionTo_Upper_Case_triggered");
    } else if (command == QLatin1String("Undo")) {
        edit->selectAll();
        probe.call("on_actionDelete_triggered");
        QVERIFY(edit->document()->isEmpty());
        probe.call("on_actionUndo_triggered");
        QVERIFY(!edit->document()->isEmpty());
        probe.call("on_actionRedo_triggered");
        QVERIFY(edit->document()->isEmpty());
        probe.call("on_actionUndo_triggered");
    } else {
        QFAIL(qPrintable(QStringLiteral("no such command: ") + command));
    }
}

// With room for fewer characters than a command would put in, it is
// refused before it changes anything: a message names what it would put
// in and what the editor holds, or the memory it needs and what is free;
// the text stays, with nothing to undo. With room, it edits.
void TestEditSizeLimit::growingCommandsRefused()
{
    QFETCH(QString, command);
    QFETCH(QString, text);
    QFETCH(int, room);
    QFETCH(bool, refused);
    window->resize(600, 400);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    editor()->setDocumentText(text);
    editor()->setFocus();
    const qint64 memoryFree = room == -2 ? 0 : 5000;
    if (room >= 0)
        qputenv("TESSORA_MAX_CHARACTERS", QByteArray::number(text.size() + room));
    else
        qputenv("TESSORA_AVAILABLE_MEMORY", QByteArray::number(memoryFree));
    QStringList messages;
    {
        ModalDriver driver;
        if (refused)
            driver.handle(noted(&messages));
        runCommand(command);
        expectAnswered(driver);
    }
    if (QTest::currentTestFailed())
        return;
    if (!refused) {
        QVERIFY(messages.isEmpty());
        if (command == QLatin1String("Undo")) {
            QVERIFY(editor()->joinedText() == text);
            QVERIFY(editor()->document()->isRedoAvailable());
        } else {
            QVERIFY(editor()->joinedText() != text);
            QVERIFY(editor()->document()->isUndoAvailable());
        }
        return;
    }
    QCOMPARE(messages.size(), 1);
    const QLocale locale;
    const QString expected = room >= 0 ? QStringLiteral("than the %1 characters that the editor can hold")
                                             .arg(locale.toString(text.size() + room))
                                       : QStringLiteral("but only %1 is free").arg(locale.formattedDataSize(memoryFree));
    QVERIFY2(messages.first().contains(expected), qPrintable(messages.first()));
    QVERIFY2(messages.first().contains(QStringLiteral("Nothing was changed.")), qPrintable(messages.first()));
    QVERIFY(editor()->joinedText() == text);
    QVERIFY(!editor()->document()->isUndoAvailable());
    QVERIFY(!probe().documentModified());
}

void TestEditSizeLimit::failedAllocationTakenBack_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Replace All") << QStringLiteral("Replace All");
    QTest::newRow("Paste") << QStringLiteral("Paste");
}

// An allocation that fails in the middle of a command, the memory being
// gone however the estimate judged it: the program goes on, says so, and
// the document is as before the command, taking edits and undoing them as
// ever. Run in a child process whose allocations past 48 MB fail (through
// the address sanitizer's options).
void TestEditSizeLimit::failedAllocationTakenBack()
{
    QFETCH(QString, command);
#ifndef __SANITIZE_ADDRESS__
    QSKIP("allocations are made to fail through the address sanitizer's options");
#endif
    if (!qEnvironmentVariableIsSet(childVariable)) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(childVariable), QStringLiteral("1"));
        // What Qt had made inside an insertion that an allocation ended it
        // cannot give back: the child looks for no leaks.
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           environment.value(QStringLiteral("ASAN_OPTIONS"))
                               + QStringLiteral(":allocator_may_return_null=1:max_allocation_size_mb=48:detect_leaks=0"));
        QString output;
        const bool passed = TestRerun::run(QStringLiteral("env"), {}, environment, "TestEditSizeLimit",
                                           "failedAllocationTakenBack", QTest::currentDataTag(),
                                           QStringLiteral("the child"), &output);
        QVERIFY2(passed, qPrintable(output));
        return;
    }
    // The estimate passes whatever the machine has free.
    qputenv("TESSORA_AVAILABLE_MEMORY", QByteArray::number(qint64(1) << 40));
    const QString before = QStringLiteral("\u00e9 and more\n").repeated(5000);
    editor()->setDocumentText(before);
    const int undoSteps = editor()->document()->availableUndoSteps();
    QStringList messages;
    {
        ModalDriver driver;
        driver.handle(noted(&messages));
        if (command == QLatin1String("Replace All")) {
            // Lines of some 9,000 characters, 45 million in all.
            probe().replaceAll(QStringLiteral("\u00e9"), QString(9000, QLatin1Char('x')), true, false);
        } else {
            QGuiApplication::clipboard()->setText(QString(20000000, QLatin1Char('p')));
            probe().call("on_actionPaste_triggered");
        }
        expectAnswered(driver);
    }
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(QStringLiteral("It was taken back")), qPrintable(messages.first()));
    QVERIFY(editor()->joinedText() == before);
    QCOMPARE(editor()->document()->availableUndoSteps(), undoSteps);
    QVERIFY(!editor()->document()->isRedoAvailable());
    // The document goes on as any other.
    QTest::keyClicks(editor(), QStringLiteral("ok"));
    QVERIFY(editor()->joinedText() == QStringLiteral("ok") + before);
    probe().call("on_actionUndo_triggered");
    QVERIFY(editor()->joinedText() == before);
}

TESSORA_TEST(TestEditSizeLimit)
#include "tst_editsizelimit.moc"
