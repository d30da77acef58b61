/*
 * Checks the main window's key handling on a real, shown window. Each test opens a fresh window in
 * init and focuses its editor, and cleanup closes it, so no document or action state carries from
 * one test to the next. Keys are sent with QTest to the editor or to another widget. Results are
 * read through MainWindowProbe and through QSignalSpy counts on each action's triggered signal.
 * The dialog tests register a ModalDriver handler before pressing the key, since the dialog is
 * modal and blocks until it is answered.
 */
#include "windowfixture.h"
#include "apptestsupport.h"
#include "mainwindowprobe.h"
#include "modaldriver.h"
#include "testregistry.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputDialog>
#include <QSpinBox>
#include <QtTest>

// The window's filter on the application: edit keys reach the editor only
// through the window's actions, and the Shift key is tracked everywhere.
class TestMainWindowKeys : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void undoKeyWithUndoDisabled();
    void undoKeyRunsUndoAction();
    void copyKeyRunsCopyAction();
    void pasteKeyRunsPasteAction();
    void shiftTracked();
    void goToLineKey();

private:
    QarnBasicTextEdit *editor = nullptr;
};

void TestMainWindowKeys::initTestCase()
{
    useProgramSettings();
}

void TestMainWindowKeys::init()
{
    QVERIFY(openWindow(WindowOptions().shown(true)));
    // The editor is looked up again for each test because each test has a new window; the pointer
    // is valid only until cleanup closes that window.
    editor = MainWindowProbe(*window).editor();
    editor->setFocus();
}

void TestMainWindowKeys::cleanup()
{
    closeWindow();
}

void TestMainWindowKeys::undoKeyWithUndoDisabled()
{
    MainWindowProbe probe(*window);
    editor->setPlainText(QStringLiteral("abc"));
    // The document can undo, but the action is off: the key must do nothing.
    QTextCursor cursor = editor->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("d"));
    QVERIFY(editor->document()->isUndoAvailable());
    // The document still has an undo step, so an unchanged text below shows that the key follows
    // the action's enabled state, not the document's.
    probe.action("actionUndo")->setEnabled(false);

    // The platform's first Undo binding is used, so the test does not hard-code one key.
    QTest::keySequence(editor, QKeySequence::keyBindings(QKeySequence::Undo).first());
    QCOMPARE(editor->toPlainText(), QStringLiteral("abcd"));
}

void TestMainWindowKeys::undoKeyRunsUndoAction()
{
    MainWindowProbe probe(*window);
    QTest::keyClicks(editor, QStringLiteral("xy"));
    QVERIFY(probe.action("actionUndo")->isEnabled());
    QSignalSpy undos(probe.action("actionUndo"), &QAction::triggered);
    QTest::keySequence(editor, QKeySequence::keyBindings(QKeySequence::Undo).first());
    QCOMPARE(undos.count(), 1);
    // One triggered undo removes both typed characters, leaving the editor empty.
    QCOMPARE(editor->toPlainText(), QString());
}

void TestMainWindowKeys::copyKeyRunsCopyAction()
{
    MainWindowProbe probe(*window);
    // The clipboard is set beforehand, so finding "copy me" there proves this copy wrote it.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    editor->setPlainText(QStringLiteral("copy me"));
    editor->selectAll();
    QVERIFY(probe.action("actionCopy")->isEnabled());
    QSignalSpy copies(probe.action("actionCopy"), &QAction::triggered);

    QTest::keySequence(editor, QKeySequence::keyBindings(QKeySequence::Copy).first());
    QCOMPARE(copies.count(), 1);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("copy me"));
}

void TestMainWindowKeys::pasteKeyRunsPasteAction()
{
    MainWindowProbe probe(*window);
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    QSignalSpy pastes(probe.action("actionPaste"), &QAction::triggered);
    QTest::keySequence(editor, QKeySequence::keyBindings(QKeySequence::Paste).first());
    QCOMPARE(pastes.count(), 1);
    QCOMPARE(editor->toPlainText(), QStringLiteral("pasted"));
    // The progress window of the first paste must leave the keys with the
    // editor for the next one.
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keySequence(editor, QKeySequence::keyBindings(QKeySequence::Paste).first());
    QCOMPARE(pastes.count(), 2);
    QCOMPARE(editor->toPlainText(), QStringLiteral("pastedpasted"));
    // The X lands before the pasted text, so the pastes leave the editor's cursor at the start;
    // that it arrives at all shows that typing still reaches the editor.
    QTest::keyClicks(editor, QStringLiteral("X"));
    QCOMPARE(editor->toPlainText(), QStringLiteral("Xpastedpasted"));
}

void TestMainWindowKeys::shiftTracked()
{
    MainWindowProbe probe(*window);
    QVERIFY(!probe.shiftPressed());
    // Any widget of the application counts, not only the editor.
    QWidget *other = window->findChild<QWidget *>(QStringLiteral("mainToolBar"));
    QTest::keyPress(other, Qt::Key_Shift);
    QVERIFY(probe.shiftPressed());
    QTest::keyRelease(other, Qt::Key_Shift);
    QVERIFY(!probe.shiftPressed());
    QTest::keyPress(editor, Qt::Key_Shift);
    QVERIFY(probe.shiftPressed());
    QTest::keyRelease(editor, Qt::Key_Shift);
    QVERIFY(!probe.shiftPressed());
}

void TestMainWindowKeys::goToLineKey()
{
    MainWindowProbe probe(*window);
    editor->setPlainText(QStringLiteral("one\ntwo\nthree\nfour"));
    QSignalSpy goes(probe.action("actionGo_To_Line"), &QAction::triggered);
    QString title;
    ModalDriver driver;
    // The handler must be in place before the key, because the modal dialog blocks until something
    // answers it.
    driver.handle([&title](QWidget *dialog) {
        title = dialog->windowTitle();
        auto *input = qobject_cast<QInputDialog *>(dialog);
        QVERIFY(input);
        input->setIntValue(3);
        input->accept();
    });
    // The key is given literally, since Go To Line has no standard key binding.
    QTest::keySequence(editor, QKeySequence(QStringLiteral("Ctrl+G")));
    QCOMPARE(goes.count(), 1);
    // Both lists being empty means the single dialog that opened was the one handled.
    QVERIFY(driver.unanswered().isEmpty());
    QVERIFY(driver.unexpected().isEmpty());
    QCOMPARE(title, QStringLiteral("Go To Line"));
    QCOMPARE(editor->textCursor().blockNumber(), 2);
    QCOMPARE(editor->textCursor().positionInBlock(), 0);
}

TESSORA_TEST(TestMainWindowKeys)
#include "tst_mainwindowkeys.moc"
