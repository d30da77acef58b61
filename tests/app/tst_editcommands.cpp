/*
 * Tests the main window's edit commands by driving its actions by name through MainWindowProbe.
 * Before each test a fresh window is opened with its settings pending, and it is closed
 * afterwards, so every test starts from a new editor. The undo tests build separate steps with
 * record() and then check the probe's undo index and its list of cursor positions. The last test
 * runs a command in the program's editor and the same insertion in a bare QPlainTextEdit with the
 * same font, size and wrap mode. It then compares where Up or Down and a typed letter land in
 * each.
 */
#include "windowfixture.h"
#include "apptestsupport.h"
#include "mainwindowprobe.h"
#include "modaldriver.h"
#include "testregistry.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTextDocument>
#include <QtTest>

// Undo, Redo, Paste, Delete, Word Wrap and Font, the actions that follow the
// editor's state, and Up and Down after the commands that insert text at the
// cursor.
class TestEditCommands : public QObject, private WindowFixture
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
    void upAndDownAfterInsertion_data();
    void upAndDownAfterInsertion();

private:
    void record(const QString &text, int position);

    QarnBasicTextEdit *editor = nullptr;
};

void TestEditCommands::initTestCase()
{
    useProgramSettings();
}

void TestEditCommands::init()
{
    // If the window fails to open, init fails and QtTest does not run the test function for that
    // row.
    QVERIFY(openWindow(WindowOptions().settingsPending()));
    // The editor is fetched again on every init because each test gets a window of its own.
    editor = MainWindowProbe(*window).editor();
}

void TestEditCommands::cleanup()
{
    closeWindow();
}

// One undo command per call: inserts at `position`, away from the last edit,
// so the document cannot merge it with the previous command.
void TestEditCommands::record(const QString &text, int position)
{
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(position);
    // The editor's own cursor is moved before insertText so the insertion lands at `position`. For
    // example, "beta " at 0 after "alpha" gives "beta alpha".
    editor->setTextCursor(cursor);
    editor->insertText(text);
}

void TestEditCommands::undoPositions()
{
    MainWindowProbe probe(*window);
    // The spy counts the editor's new-step signals: three calls to record give three signals, so
    // the document merged none of them.
    QSignalSpy added(editor, &QarnBasicTextEdit::addedUndoCmd);
    record(QStringLiteral("alpha"), 0);
    record(QStringLiteral("beta "), 0);
    record(QStringLiteral("gamma "), 0);
    QCOMPARE(added.count(), 3);
    // The window hears of each new step through its slot for them.
    QVERIFY(probe.disconnectUndoStepSlot());
    // The index counts from 0, so after three steps the latest is at 2, and each step has one
    // cursor position.
    QCOMPARE(probe.undoIndex(), 2);
    QCOMPARE(probe.undoCursorPositions().size(), 3);

    // Each Undo lowers the index by one; -1 means every step is undone, which leaves the document
    // empty.
    for (int expected : {1, 0, -1}) {
        probe.action("actionUndo")->trigger();
        QCOMPARE(probe.undoIndex(), expected);
    }
    QCOMPARE(editor->toPlainText(), QString());

    // Redo makes the first step again, which the next Undo takes back.
    probe.action("actionRedo")->trigger();
    // Redo puts back the first step, "alpha", so the index returns to 0.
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
    // After two Undos the text is "one" and only the first step stays done.
    QCOMPARE(probe.undoIndex(), 0);
    // "x" goes in at 3, the end of "one". The two undone steps are dropped, which leaves two
    // entries, and the new entry records 4, the cursor just after "x".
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
    // A zero-interval timer fires only while an event loop runs. The title is therefore caught
    // only if the paste processes events while its progress bar is visible.
    QTimer probeTimer;
    connect(&probeTimer, &QTimer::timeout, [&progressTitle] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            // The progress bar is looked for as a top-level widget; hidden bars are ignored, so
            // the title comes from one actually shown.
            if (qobject_cast<QProgressBar *>(top) && top->isVisible())
                progressTitle = top->windowTitle();
        }
    });
    probeTimer.start(0);
    probe.action("actionPaste")->trigger();
    probeTimer.stop();

    // "world" (6 to 11) is replaced by "brave new". The cursor ends at 6, the start of the pasted
    // text, with no selection.
    QCOMPARE(editor->toPlainText(), QStringLiteral("hello brave new and more"));
    QCOMPARE(editor->textCursor().position(), 6);
    QVERIFY(!editor->textCursor().hasSelection());
    QCOMPARE(progressTitle, QStringLiteral("Spell Checking Paste Words"));
    // After the paste, the editor again takes both mouse and keyboard edits.
    QCOMPARE(editor->textInteractionFlags(), Qt::TextEditorInteraction);
}

void TestEditCommands::deleteIsOneUndoStep()
{
    MainWindowProbe probe(*window);
    editor->setPlainText(QStringLiteral("keep remove keep"));
    QTextCursor cursor = editor->textCursor();
    // The selection from 4 to 11 is " remove", so deleting it leaves "keep keep".
    cursor.setPosition(4);
    cursor.setPosition(11, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    probe.action("actionDelete")->trigger();
    QCOMPARE(editor->toPlainText(), QStringLiteral("keep keep"));
    editor->undo();
    QCOMPARE(editor->toPlainText(), QStringLiteral("keep remove keep"));
    // A single Undo restores the whole text and nothing is left to undo, so the Delete was one
    // step and setPlainText added none.
    QVERIFY(!editor->document()->isUndoAvailable());
}

void TestEditCommands::actionsFollowEditor()
{
    MainWindowProbe probe(*window);
    // These actions need some text in the editor, and the next three need a selection; after
    // clear(), all seven must be off.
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
    // Wrapping starts at the widget's width, and each trigger of the action toggles it and its
    // check mark.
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
    probe.printSetup().setHeaderEnabled(false);
    probe.printSetup().setHeaderDocument(new QTextDocument);

    // The driver answers the font dialog with Escape, cancelling it; an empty unanswered list
    // means every dialog shown was handled.
    ModalDriver driver;
    driver.pressEscape();
    probe.action("actionFont")->trigger();
    QVERIFY(driver.unanswered().isEmpty());

    // Even when the dialog is cancelled, bold and italic are dropped while the family stays, and
    // the style sheet names only the family.
    QCOMPARE(editor->font().weight(), int(QFont::Normal));
    QCOMPARE(editor->font().style(), QFont::StyleNormal);
    QCOMPARE(editor->font().family(), font.family());
    QCOMPARE(editor->styleSheet(),
             QStringLiteral("font-family: \"") + font.family() + QStringLiteral("\";"));
    // The header was switched off, so its document is removed rather than restyled.
    QVERIFY(!probe.printSetup().headerDocument());
    QVERIFY(!probe.printSetup().headerEnabled());
}

void TestEditCommands::fontRestylesEnabledHeader()
{
    MainWindowProbe probe(*window);
    probe.printSetup().setHeaderEnabled(true);
    probe.printSetup().setHeaderDocument(new QTextDocument);
    probe.printSetup().headerDocument()->setPlainText(QStringLiteral("Page __n__"));
    QTextCursor before(probe.printSetup().headerDocument());
    before.movePosition(QTextCursor::NextCharacter);
    // The first character must not already be 17 points, so that the later comparison proves a
    // change.
    QVERIFY(before.charFormat().font().pointSize() != 17);
    QFont font = editor->font();
    font.setPointSize(17);
    editor->setFont(font);

    ModalDriver driver;
    driver.pressEscape();
    // Cancelling still restyles the enabled header: its text stays and its characters take the
    // editor's size of 17.
    probe.action("actionFont")->trigger();

    QVERIFY(probe.printSetup().headerEnabled());
    // What the header holds, not its address: a new document may reuse the
    // freed one's.
    QVERIFY(probe.printSetup().headerDocument());
    QCOMPARE(probe.printSetup().headerDocument()->toPlainText(), QStringLiteral("Page __n__"));
    QTextCursor cursor(probe.printSetup().headerDocument());
    cursor.movePosition(QTextCursor::NextCharacter);
    QCOMPARE(cursor.charFormat().font().pointSize(), 17);
}

void TestEditCommands::upAndDownAfterInsertion_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("key");
    // "Words enough on the first line for a column\nxy\nWords enough on the
    // third line for a column too": the second line runs from 44 to 46.
    QTest::newRow("Date/Time at a line's end, then Up") << "date" << "" << 46 << 46 << int(Qt::Key_Up);
    QTest::newRow("Date/Time at a line's start, then Down") << "date" << "" << 44 << 44 << int(Qt::Key_Down);
    // Anchor 46 and position 45 make a selection that runs backwards over "y".
    QTest::newRow("Date/Time over a selection made backwards, then Up")
        << "date" << "" << 46 << 45 << int(Qt::Key_Up);
    QTest::newRow("a character, then Down") << "character" << "0x2014" << 46 << 46 << int(Qt::Key_Down);
    // The value 0x1D11E lies above the BMP, so it takes two UTF-16 units, a surrogate pair.
    QTest::newRow("a character above the BMP, then Up") << "character" << "0x1D11E" << 46 << 46 << int(Qt::Key_Up);
    QTest::newRow("an entity of two code points, then Up") << "entity" << "fjlig" << 44 << 44 << int(Qt::Key_Up);
    QTest::newRow("an entity starting a line, then Down") << "entity" << "NewLine" << 45 << 45 << int(Qt::Key_Down);
    QTest::newRow("Replace by a longer text, then Up") << "replace" << "a far longer stretch" << 44 << 44
                                                       << int(Qt::Key_Up);
    QTest::newRow("Replace by nothing, then Down") << "replace" << "" << 44 << 44 << int(Qt::Key_Down);
}

// After a command put its text in at the cursor, Up and Down go from the
// cursor's new place on its line, as they do after a bare QPlainTextEdit's
// insertPlainText() of the same text: typing then lands where it does there.
void TestEditCommands::upAndDownAfterInsertion()
{
    QFETCH(QString, command);
    QFETCH(QString, argument);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(int, key);
    const QString text = QStringLiteral("Words enough on the first line for a column\nxy\n"
                                        "Words enough on the third line for a column too");
    MainWindowProbe probe(*window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QPlainTextEdit bare;
    bare.setFont(editor->font());
    bare.resize(editor->size());
    bare.setLineWrapMode(editor->lineWrapMode());
    bare.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bare));
    // Both editors get the same text and the same selection, so they start alike.
    for (QPlainTextEdit *edit : {static_cast<QPlainTextEdit *>(editor), &bare}) {
        edit->setPlainText(text);
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
    }
    // from and to put a backwards selection in order: for anchor 46 and position 45, they are 45
    // and 46.
    const int from = qMin(anchor, position);
    const int to = qMax(anchor, position);

    if (command == QLatin1String("date")) {
        probe.action("actionDate_Time")->trigger();
    } else if (command == QLatin1String("character")) {
        // The argument is parsed in base 16, and toInt accepts the "0x" prefix.
        QVERIFY(QMetaObject::invokeMethod(window, "insertCodePoint", Q_ARG(int, argument.toInt(nullptr, 16))));
    } else if (command == QLatin1String("entity")) {
        // As the entity menus' entries hand their names over.
        QAction entity(argument);
        entity.setData(argument);
        QVERIFY(QMetaObject::invokeMethod(window, "insertEntityCharacters", Q_ARG(QAction *, &entity)));
    } else {
        // The second line's "xy", found and replaced.
        editor->moveCursor(QTextCursor::Start);
        // Find selects "xy" at 44, and Replace then replaces that match.
        probe.findNext(QStringLiteral("xy"), true, false, true);
        QCOMPARE(editor->textCursor().selectionStart(), 44);
        probe.replace(QStringLiteral("xy"), argument, true, false, true);
        // The bare editor gets the same 44 to 46 selection, so its insertion replaces "xy" too.
        QTextCursor match = bare.textCursor();
        match.setPosition(44);
        match.setPosition(46, QTextCursor::KeepAnchor);
        bare.setTextCursor(match);
    }
    // What the command put in, and the same put in by the bare editor.
    const QString after = editor->toPlainText();
    const int selected = command == QLatin1String("replace") ? 2 : to - from;
    const int start = command == QLatin1String("replace") ? 44 : from;
    // The length is the growth plus what was replaced. Replacing "xy" by "a far longer stretch"
    // grows the text by 20 - 2 = 18, and adding 2 gives 20 characters from 44; replacing it by
    // nothing gives 0.
    const QString inserted = after.mid(start, after.size() - text.size() + selected);
    QVERIFY2(after != text, "the command put nothing in");
    QTextCursor block = bare.textCursor();
    block.beginEditBlock();
    bare.insertPlainText(inserted);
    block.endEditBlock();
    QCOMPARE(after, bare.toPlainText());
    // Both cursors must already agree before any key is pressed, so a later difference comes only
    // from Up or Down.
    QCOMPARE(editor->textCursor().position(), bare.textCursor().position());

    for (QPlainTextEdit *edit : {static_cast<QPlainTextEdit *>(editor), &bare}) {
        // Up or Down followed by typing "q" shows, in the resulting text, which column each editor
        // carried to the next line.
        QTest::keyClick(edit, Qt::Key(key));
        QTest::keyClick(edit, Qt::Key_Q);
    }
    QCOMPARE(editor->textCursor().position(), bare.textCursor().position());
    QCOMPARE(editor->toPlainText(), bare.toPlainText());
}

TESSORA_TEST(TestEditCommands)
#include "tst_editcommands.moc"

