#include "apptestsupport.h"
#include "mainwindowprobe.h"
#include "modaldriver.h"
#include "testregistry.h"

#include <QApplication>
#include <QClipboard>
#include <QProgressBar>
#include <QTextDocument>
#include <QtTest>

// Undo, Redo, Paste, Delete, Word Wrap and Font, and the actions that follow
// the editor's state.
class TestEditCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void undoPositions();
    void typingAfterUndoDropsRedoEntries();
    void pasteOverSelection();
    void deleteIsOneUndoStep();
    void actionsFollowEditor();
    void wordWrap();
    void fontDropsBoldAndItalicWhenCancelled();
    void fontRestylesEnabledHeader();

private:
    void record(const QString &text, int position);

    MainWindow *window = nullptr;
    QarnBasicTextEdit *editor = nullptr;
};

void TestEditCommands::initTestCase()
{
    useProgramSettings();
}

void TestEditCommands::init()
{
    window = new MainWindow;
    editor = MainWindowProbe(*window).editor();
}

void TestEditCommands::cleanup()
{
    delete window;
    window = nullptr;
}

// One undo command per call: inserts at `position`, away from the last edit,
// so the document cannot merge it with the previous command.
void TestEditCommands::record(const QString &text, int position)
{
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(position);
    editor->setTextCursor(cursor);
    editor->insertText(text);
}

void TestEditCommands::undoPositions()
{
    MainWindowProbe probe(*window);
    QSignalSpy added(editor, &QarnBasicTextEdit::addedUndoCmd);
    record(QStringLiteral("alpha"), 0);
    record(QStringLiteral("beta "), 0);
    record(QStringLiteral("gamma "), 0);
    QCOMPARE(added.count(), 3);
    // The window hears of each new step through its slot for them.
    QVERIFY(probe.disconnectUndoStepSlot());
    QCOMPARE(probe.undoIndex(), 2);
    QCOMPARE(probe.undoCursorPositions().size(), 3);

    for (int expected : {1, 0, -1}) {
        probe.action("actionUndo")->trigger();
        QCOMPARE(probe.undoIndex(), expected);
    }
    QCOMPARE(editor->toPlainText(), QString());

    // Redo makes the first step again, which the next Undo takes back.
    probe.action("actionRedo")->trigger();
    QCOMPARE(probe.undoIndex(), 0);
    QCOMPARE(editor->toPlainText(), QStringLiteral("alpha"));
}

void TestEditCommands::typingAfterUndoDropsRedoEntries()
{
    MainWindowProbe probe(*window);
    record(QStringLiteral("one"), 0);
    record(QStringLiteral("two "), 0);
    record(QStringLiteral("three "), 0);
    probe.action("actionUndo")->trigger();
    probe.action("actionUndo")->trigger();
    QCOMPARE(probe.undoIndex(), 0);
    record(QStringLiteral("x"), 3);
    QCOMPARE(probe.undoIndex(), 1);
    QCOMPARE(probe.undoCursorPositions().size(), 2);
    QCOMPARE(probe.undoCursorPositions().at(1), 4);
}

void TestEditCommands::pasteOverSelection()
{
    MainWindowProbe probe(*window);
    editor->setPlainText(QStringLiteral("hello world and more"));
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(6);
    cursor.setPosition(11, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    QApplication::clipboard()->setText(QStringLiteral("brave new"));

    QString progressTitle;
    QTimer probeTimer;
    connect(&probeTimer, &QTimer::timeout, [&progressTitle] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (qobject_cast<QProgressBar *>(top) && top->isVisible())
                progressTitle = top->windowTitle();
        }
    });
    probeTimer.start(0);
    probe.action("actionPaste")->trigger();
    probeTimer.stop();

    QCOMPARE(editor->toPlainText(), QStringLiteral("hello brave new and more"));
    QCOMPARE(editor->textCursor().position(), 6);
    QVERIFY(!editor->textCursor().hasSelection());
    QCOMPARE(progressTitle, QStringLiteral("Spell Checking Paste Words"));
    QCOMPARE(editor->textInteractionFlags(), Qt::TextEditorInteraction);
}

void TestEditCommands::deleteIsOneUndoStep()
{
    MainWindowProbe probe(*window);
    editor->setPlainText(QStringLiteral("keep remove keep"));
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(4);
    cursor.setPosition(11, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    probe.action("actionDelete")->trigger();
    QCOMPARE(editor->toPlainText(), QStringLiteral("keep keep"));
    editor->undo();
    QCOMPARE(editor->toPlainText(), QStringLiteral("keep remove keep"));
    QVERIFY(!editor->document()->isUndoAvailable());
}

void TestEditCommands::actionsFollowEditor()
{
    MainWindowProbe probe(*window);
    const QList<QAction *> textActions = {probe.action("actionReplace"),
        probe.action("actionFind_Next"), probe.action("actionHighlight"),
        probe.action("actionSelect_All")};
    const QList<QAction *> selectionActions = {probe.action("actionCopy"),
        probe.action("actionCut"), probe.action("actionDelete")};

    editor->setPlainText(QStringLiteral("words"));
    for (QAction *action : textActions)
        QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
    editor->selectAll();
    for (QAction *action : selectionActions)
        QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
    editor->clear();
    for (QAction *action : textActions + selectionActions)
        QVERIFY2(!action->isEnabled(), qPrintable(action->objectName()));
}

void TestEditCommands::wordWrap()
{
    MainWindowProbe probe(*window);
    QCOMPARE(editor->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    probe.action("actionWord_Wrap")->trigger();
    QVERIFY(!probe.action("actionWord_Wrap")->isChecked());
    QCOMPARE(editor->lineWrapMode(), QPlainTextEdit::NoWrap);
    probe.action("actionWord_Wrap")->trigger();
    QCOMPARE(editor->lineWrapMode(), QPlainTextEdit::WidgetWidth);
}

void TestEditCommands::fontDropsBoldAndItalicWhenCancelled()
{
    MainWindowProbe probe(*window);
    QFont font = editor->font();
    font.setBold(true);
    font.setItalic(true);
    editor->setFont(font);
    // A header that is switched off loses its stored text.
    probe.headerEnabled() = false;
    probe.headerDocument() = new QTextDocument;

    ModalDriver driver;
    driver.pressEscape();
    probe.action("actionFont")->trigger();
    QVERIFY(driver.unanswered().isEmpty());

    QCOMPARE(editor->font().weight(), int(QFont::Normal));
    QCOMPARE(editor->font().style(), QFont::StyleNormal);
    QCOMPARE(editor->font().family(), font.family());
    QCOMPARE(editor->styleSheet(),
             QStringLiteral("font-family: \"") + font.family() + QStringLiteral("\";"));
    QVERIFY(!probe.headerDocument());
    QVERIFY(!probe.headerEnabled());
}

void TestEditCommands::fontRestylesEnabledHeader()
{
    MainWindowProbe probe(*window);
    probe.headerEnabled() = true;
    probe.headerDocument() = new QTextDocument;
    probe.headerDocument()->setPlainText(QStringLiteral("Page __n__"));
    QTextCursor before(probe.headerDocument());
    before.movePosition(QTextCursor::NextCharacter);
    QVERIFY(before.charFormat().font().pointSize() != 17);
    QFont font = editor->font();
    font.setPointSize(17);
    editor->setFont(font);

    ModalDriver driver;
    driver.pressEscape();
    probe.action("actionFont")->trigger();

    QVERIFY(probe.headerEnabled());
    // What the header holds, not its address: a new document may reuse the
    // freed one's.
    QVERIFY(probe.headerDocument());
    QCOMPARE(probe.headerDocument()->toPlainText(), QStringLiteral("Page __n__"));
    QTextCursor cursor(probe.headerDocument());
    cursor.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(cursor.charFormat().font().pointSize(), 17);
}

TESSORA_TEST(TestEditCommands)
#include "tst_editcommands.moc"

