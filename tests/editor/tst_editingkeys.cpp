/*
 * Checks that QarnBasicTextEdit ends up with the same text, cursor, anchor, composing text and
 * undo steps as a plain QPlainTextEdit after the same keys, clipboard commands, drops and input
 * method events. Each comparing test sets both widgets up alike and feeds the same script to both
 * through press() or runCommand(). It compares their state() strings after every step, then undoes
 * both side by side with undoAlike(). Further tests check that marks follow edits as text cursors
 * do, that a read-only text takes no drop or paste, and that a key whose undo step fails for lack
 * of memory is taken back.
 */
#include "contextmenu.h"
#include "qarnbasictextedit.h"
#include "twinmarks.h"
#include "testregistry.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

#include <new>
#include <type_traits>
#include <utility>

// The editor handles the editing keys itself, so that it knows each edit as
// it makes it; what it does must stay what a bare QPlainTextEdit does with
// the same keys: the text, the cursor, its anchor and the undo steps, after
// each key and after each Undo.
class TestEditingKeys : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs each test slot once per row that the _data slot of the same name adds, and
    // QFETCH reads that row's columns by name.
    void keysAgainstABareEdit_data();
    void keysAgainstABareEdit();
    void commandsAgainstABareEdit_data();
    void commandsAgainstABareEdit();
    void editsMoveMarksAsCursors_data();
    void editsMoveMarksAsCursors();
    void readOnlyTextTakesNoDropNorPaste_data();
    void readOnlyTextTakesNoDropNorPaste();
    void failedKeyTakenBack_data();
    void failedKeyTakenBack();
};

namespace {

// QPlainTextEdit's cut() and insertPlainText() edit past the record of edits
// the marks follow, and its extraSelections() and setExtraSelections() see
// the marks on screen only; none of them may be called on the editor.
#define TAKES_CALL(Name, call)                                                                     \
    template<typename Edit, typename = void>                                                       \
    struct Name : std::false_type                                                                  \
    {                                                                                              \
    };                                                                                             \
    template<typename Edit>                                                                        \
    struct Name<Edit, std::void_t<decltype(std::declval<Edit &>().call)>> : std::true_type         \
    {                                                                                              \
    };
// Each expansion gives a trait that is true when the call compiles on an lvalue of Edit: the
// partial specialisation is picked only if the decltype expression is well formed, and otherwise
// substitution fails and the false_type primary stays.
TAKES_CALL(TakesCut, cut())
TAKES_CALL(TakesInsertPlainText, insertPlainText(QString()))
TAKES_CALL(TakesExtraSelections, extraSelections())
TAKES_CALL(TakesSetExtraSelections, setExtraSelections({}))
#undef TAKES_CALL
static_assert(TakesCut<QPlainTextEdit>::value && !TakesCut<QarnBasicTextEdit>::value, "cut() on the editor");
// Each assert checks both sides: the call must compile on QPlainTextEdit, so the trait is known to
// detect it, and must not compile on QarnBasicTextEdit; the first half keeps a trait that could
// never be true from passing the second half for nothing.
static_assert(TakesInsertPlainText<QPlainTextEdit>::value && !TakesInsertPlainText<QarnBasicTextEdit>::value,
              "insertPlainText() on the editor");
static_assert(TakesExtraSelections<QPlainTextEdit>::value && !TakesExtraSelections<QarnBasicTextEdit>::value,
              "extraSelections() on the editor");
static_assert(TakesSetExtraSelections<QPlainTextEdit>::value && !TakesSetExtraSelections<QarnBasicTextEdit>::value,
              "setExtraSelections() on the editor");

// "Backspace", "Ctrl+K", "Shift+Return", "type xy" (each character a key of
// its own) pressed on `widget`.
void press(QWidget *widget, const QString &key)
{
    // The text after the five-character prefix is sent one character at a time, so "type xy z"
    // sends x, y, a space and z as four keys.
    if (key.startsWith(QLatin1String("type "))) {
        // An ASCII letter or digit carries its upper-case key code, as a keyboard gives it, so 'x'
        // goes as Qt::Key_X with the text "x"; a space, 'é' or '中' go as Qt::Key_unknown with
        // their text.
        for (const QChar c : key.mid(5)) {
            // Characters outside the keyboard's letters come as text alone.
            QKeyEvent event(QEvent::KeyPress, c.isLetterOrNumber() && c.unicode() < 128 ? Qt::Key(c.toUpper().unicode())
                                                                                         : Qt::Key_unknown,
                            Qt::NoModifier, QString(c));
            // Only a press is sent, and sendEvent delivers it straight to the widget, handled
            // before the call returns.
            QApplication::sendEvent(widget, &event);
        }
        // Returns here so the typed text is never parsed as a key sequence below.
        return;
    }
    // Deleting to the line's end has a key only where the platform gives
    // it one (Ctrl+K on X11); the offscreen platform gives it none.
    if (key == QLatin1String("DeleteEndOfLine")) {
        // keyBindings lists the platform's sequences for the standard key; the first is pressed by
        // calling press again with its text.
        const QList<QKeySequence> bindings = QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine);
        // A failed check here returns from press only, but QtTest still marks the running test
        // failed.
        QVERIFY(!bindings.isEmpty());
        // toString gives text such as "Ctrl+K", which the QKeySequence constructor below parses
        // back.
        press(widget, bindings.first().toString());
        return;
    }
    // A name such as "Ctrl+Backspace" must parse to a single combination; a sequence of several
    // chords would not be pressed whole.
    const QKeySequence sequence(key);
    QCOMPARE(sequence.count(), 1);
    // The entry holds the key code and the modifiers in one int: Ctrl+K is Qt::ControlModifier |
    // Qt::Key_K, and the two masks below split it back into Qt::Key_K and Qt::ControlModifier.
    const int combined = sequence[0];
    const Qt::Key code = Qt::Key(combined & ~Qt::KeyboardModifierMask);
    const Qt::KeyboardModifiers modifiers(combined & Qt::KeyboardModifierMask);
    // keyClick sends a press and then a release, with the modifiers held.
    QTest::keyClick(widget, code, modifiers);
}

// The text of a document, its line separators and paragraph separators
// shown, as a failure reads best.
QString shown(const QString &text)
{
    // Builds a printable form, one character at a time.
    QString out;
    for (const QChar c : text) {
        // "a\nb" comes out as "a<P>b", a line separator as "<LS>", and a tab or any character
        // beyond ASCII as its code in four lower-case hex digits, a tab as "<0009>".
        if (c == QChar::LineSeparator)
            out += QLatin1String("<LS>");
        else if (c == QChar::ParagraphSeparator || c == QLatin1Char('\n'))
            out += QLatin1String("<P>");
        else if (c.unicode() < 32 || c.unicode() > 126)
            out += QStringLiteral("<%1>").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    // Two different texts can give the same string only when one holds a literal "<" sequence that
    // spells a marker.
    return out;
}

// The text, the cursor and its anchor, and any composing text an input
// method shows, with the paragraph and the place it shows in.
QString state(const QPlainTextEdit &edit)
{
    // The anchor and the position both go into the result, so a selection made backwards differs
    // from the same selection made forwards.
    const QTextCursor cursor = edit.textCursor();
    QString composing;
    // Composing text can stand in any block, so every block's layout is read, and a block without
    // a layout is passed over.
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        if (layout && !layout->preeditAreaText().isEmpty())
            composing += QStringLiteral(" [%1 in %2 at %3]")
                             .arg(shown(layout->preeditAreaText()))
                             .arg(block.blockNumber())
                             .arg(layout->preeditAreaPosition());
    }
    // Example: "one two<P>three four" with anchor 3 and position 5 and nothing composing reads
    // "\"one two<P>three four\" 3>5"; toRawText keeps line and paragraph separators apart, which
    // toPlainText would both turn into a newline.
    return QStringLiteral("\"%1\" %2>%3%4")
        .arg(shown(edit.document()->toRawText()))
        .arg(cursor.anchor())
        .arg(cursor.position())
        .arg(composing);
}

// Undoes both edits step by step while the bare one has steps, comparing
// text, cursor and anchor after each; the editor must then have none left.
void undoAlike(QPlainTextEdit &edit, QPlainTextEdit &bare, const QStringList &done)
{
    // Counts the undo steps taken, for the failure messages.
    int steps = 0;
    // The loop is bounded by the bare edit's steps, so an editor with fewer fails at the next line
    // and one with more fails at the check after the loop.
    while (bare.document()->isUndoAvailable()) {
        // A failed check returns from undoAlike only; callers read QTest::currentTestFailed to
        // stop.
        QVERIFY2(edit.document()->isUndoAvailable(), qPrintable(QStringLiteral("%1 steps undone, a bare edit has more").arg(steps)));
        // Both undo once per turn, so the step that differs is named in the message by its count.
        bare.undo();
        edit.undo();
        ++steps;
        // The state after each single undo must match, not just the final text, so steps split or
        // merged differently are found.
        QVERIFY2(state(edit) == state(bare), qPrintable(QStringLiteral("after %1 and %2 undo: %3, a bare edit %4")
                                                            .arg(done.join(QStringLiteral(", ")))
                                                            .arg(steps)
                                                            .arg(state(edit), state(bare))));
    }
    // Once the bare edit has no step left, any step still in the editor is one the bare edit never
    // made.
    QVERIFY2(!edit.document()->isUndoAvailable(), qPrintable(QStringLiteral("more than the %1 steps of a bare edit").arg(steps)));
}

} // namespace

// Each row gives the starting text, a selection from anchor to position, overwrite mode, the keys,
// and whether every key and the whole run must change the text.
void TestEditingKeys::keysAgainstABareEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<bool>("changes");

    // o0 n1 e2, a space at 3, t4 w5 o6, the newline at 7, "three" at 8-13, a space at 13 and
    // "four" at 14-18; the text is 18 long, so 18 is its end.
    const QString lines = QStringLiteral("one two\nthree four");
    // "a", a surrogate pair (U+1D11E), "b", a space, "e" with a combining
    // acute accent, "f": a2 b4 e6-8 f8.
    const QString pairs = QStringLiteral("a\U0001D11Eb e\u0301f\nend");
    // At 3, just after "one", a single Backspace takes out the "e".
    QTest::newRow("Backspace") << lines << 3 << 3 << false << QStringList{"Backspace"} << true;
    QTest::newRow("Backspace held") << lines << 7 << 7 << false << QStringList{"Backspace", "Backspace", "Backspace"} << true;
    QTest::newRow("Backspace joining two lines") << lines << 8 << 8 << false << QStringList{"Backspace"} << true;
    // At position 0 there is nothing before the cursor, so the text must stay as it was.
    QTest::newRow("Backspace at the start") << lines << 0 << 0 << false << QStringList{"Backspace"} << false;
    QTest::newRow("Shift+Backspace") << lines << 3 << 3 << false << QStringList{"Shift+Backspace"} << true;
    // Anchor 11 and position 4 select "two\nthr", across the line break, with the cursor at the
    // selection's start.
    QTest::newRow("Backspace over a selection made backwards")
        << lines << 11 << 4 << false << QStringList{"Backspace"} << true;
    // In pairs, a is at 0, the surrogate pair fills units 1 and 2, b is at 3, e at 5 with its
    // accent at 6, f at 7 and the newline at 8; 3 is just after the pair and 7 just after the
    // accent.
    QTest::newRow("Backspace after a surrogate pair") << pairs << 3 << 3 << false << QStringList{"Backspace"} << true;
    QTest::newRow("Backspace after a combining mark") << pairs << 7 << 7 << false << QStringList{"Backspace"} << true;
    QTest::newRow("Delete") << lines << 3 << 3 << false << QStringList{"Del"} << true;
    QTest::newRow("Delete held") << lines << 4 << 4 << false << QStringList{"Del", "Del", "Del"} << true;
    QTest::newRow("Delete joining two lines") << lines << 7 << 7 << false << QStringList{"Del"} << true;
    // 18 is the end of lines, so Delete finds nothing after it.
    QTest::newRow("Delete at the end") << lines << 18 << 18 << false << QStringList{"Del"} << false;
    QTest::newRow("Delete before a surrogate pair") << pairs << 1 << 1 << false << QStringList{"Del"} << true;
    QTest::newRow("Delete before a combining sequence") << pairs << 5 << 5 << false << QStringList{"Del"} << true;
    QTest::newRow("Delete over a selection made backwards")
        << lines << 13 << 2 << false << QStringList{"Del"} << true;
    // At 7, the end of "two", Ctrl+Backspace takes back a word, and the bare edit decides how
    // much.
    QTest::newRow("Ctrl+Backspace") << lines << 7 << 7 << false << QStringList{"Ctrl+Backspace"} << true;
    QTest::newRow("Ctrl+Backspace inside a word") << lines << 10 << 10 << false << QStringList{"Ctrl+Backspace"} << true;
    // At 8, the start of "three", the first Ctrl+Backspace has only the line break before it; the
    // second then reaches into "one two".
    QTest::newRow("Ctrl+Backspace at a line's start")
        << lines << 8 << 8 << false << QStringList{"Ctrl+Backspace", "Ctrl+Backspace"} << true;
    QTest::newRow("Ctrl+Delete") << lines << 4 << 4 << false << QStringList{"Ctrl+Del"} << true;
    QTest::newRow("Ctrl+Delete over a selection made backwards")
        << lines << 13 << 9 << false << QStringList{"Ctrl+Del"} << true;
    // At 2 in "one two", the rest of the first line goes and the newline at 7 stays, as the bare
    // edit does it.
    QTest::newRow("delete to the line's end, in a line") << lines << 2 << 2 << false << QStringList{"DeleteEndOfLine"} << true;
    QTest::newRow("delete to the line's end, one before the line's end") << lines << 6 << 6 << false << QStringList{"DeleteEndOfLine"} << true;
    // At 7 the cursor stands at the first line's end, so there is nothing to delete before the
    // newline.
    QTest::newRow("delete to the line's end, at a line's end") << lines << 7 << 7 << false << QStringList{"DeleteEndOfLine"} << false;
    QTest::newRow("delete to the line's end, at the end") << lines << 18 << 18 << false << QStringList{"DeleteEndOfLine"} << false;
    // With a selection 5>1 the key acts on the selection, so the text changes.
    QTest::newRow("delete to the line's end, over a selection") << lines << 5 << 1 << false << QStringList{"DeleteEndOfLine"} << true;
    QTest::newRow("Return") << lines << 3 << 3 << false << QStringList{"Return"} << true;
    QTest::newRow("Enter over a selection made backwards")
        << lines << 11 << 4 << false << QStringList{"Enter"} << true;
    // Shift+Return adds a line separator in the same paragraph, which state() shows as <LS> and so
    // tells apart from Return's <P>.
    QTest::newRow("Shift+Return") << lines << 3 << 3 << false << QStringList{"Shift+Return"} << true;
    QTest::newRow("Shift+Enter over a selection") << lines << 2 << 5 << false << QStringList{"Shift+Enter"} << true;
    QTest::newRow("Tab") << lines << 3 << 3 << false << QStringList{"Tab"} << true;
    QTest::newRow("typing") << lines << 3 << 3 << false << QStringList{"type xy z"} << true;
    QTest::newRow("typing over a selection made backwards")
        << lines << 16 << 5 << false << QStringList{"type q"} << true;
    // These characters have no key of their own in press, so they come as Key_unknown with their
    // text only.
    QTest::newRow("typing non-Latin letters") << lines << 0 << 0 << false << QStringList{"type \u00e9\u4e2d\u0416"} << true;
    QTest::newRow("typing, Return, typing, Backspace")
        << lines << 7 << 7 << false << QStringList{"type ab", "Return", "type c", "Backspace", "Backspace"} << true;
    // Ctrl+Q is sent with text "q" by keyClick, which both widgets must refuse to type.
    QTest::newRow("Ctrl with a letter types nothing") << lines << 3 << 3 << false << QStringList{"Ctrl+Q"} << false;
    // In overwrite mode each typed character replaces the one after the cursor, so typing xyz at 1
    // leaves the length as it was.
    QTest::newRow("overwriting in a line") << lines << 1 << 1 << true << QStringList{"type xyz"} << true;
    QTest::newRow("overwriting at a line's end") << lines << 7 << 7 << true << QStringList{"type xy"} << true;
    // At 5 with four characters, only "wo" can be overwritten before the newline at 7, and the
    // bare edit shows what happens to the rest.
    QTest::newRow("overwriting over the line's end") << lines << 5 << 5 << true << QStringList{"type wxyz"} << true;
    QTest::newRow("overwriting a selection made backwards") << lines << 6 << 2 << true << QStringList{"type q"} << true;
    QTest::newRow("overwriting a surrogate pair") << pairs << 1 << 1 << true << QStringList{"type x"} << true;
    QTest::newRow("overwriting a combining sequence") << pairs << 5 << 5 << true << QStringList{"type x"} << true;
    QTest::newRow("overwrite mode, Backspace") << lines << 3 << 3 << true << QStringList{"Backspace"} << true;
    QTest::newRow("overwrite mode, Return") << lines << 3 << 3 << true << QStringList{"Return"} << true;
}

void TestEditingKeys::keysAgainstABareEdit()
{
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(bool, overwrite);
    QFETCH(QStringList, keys);
    QFETCH(bool, changes);
    // QSKIP ends the row as skipped, before any widget is made, where the platform has no such
    // binding.
    if (keys.contains(QStringLiteral("DeleteEndOfLine")) && QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine).isEmpty())
        QSKIP("the platform has no key that deletes to the line's end");
    QarnBasicTextEdit edit;
    QPlainTextEdit bare;
    // The editor is cast so that both pointers have one type for the initializer list; both
    // widgets are set up by the same steps.
    for (QPlainTextEdit *one : {static_cast<QPlainTextEdit *>(&edit), &bare}) {
        one->setPlainText(text);
        QTextCursor cursor = one->textCursor();
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        one->setTextCursor(cursor);
        one->setOverwriteMode(overwrite);
    }
    QStringList done;
    for (const QString &key : qAsConst(keys)) {
        // The text before each key is kept, so a key that changes nothing is named when changes is
        // set.
        const QString before = edit.toPlainText();
        press(&edit, key);
        press(&bare, key);
        done << key;
        QVERIFY2(state(edit) == state(bare), qPrintable(QStringLiteral("after %1: %2, a bare edit %3")
                                                            .arg(done.join(QStringLiteral(", ")), state(edit), state(bare))));
        if (changes)
            QVERIFY2(edit.toPlainText() != before, qPrintable(key + QStringLiteral(" changed nothing")));
    }
    // Over the whole run the text must differ from the start exactly when the row says it changes.
    QCOMPARE(edit.toPlainText() != text, changes);
    // The same steps come undone, each to the same text and cursor.
    undoAlike(edit, bare, done);
    // undoAlike can fail without ending this function, so the test stops here rather than report a
    // second failure from a mixed-up state.
    if (QTest::currentTestFailed())
        return;
    // With every step undone the starting text must be back.
    QCOMPARE(edit.toPlainText(), text);
}

// Commands, per row: "paste T" sets the clipboard to T and pastes, "cut", "insert T", "undo",
// "type T", "ime ...", and "drop P T copy|move" drops T at position P.
void TestEditingKeys::commandsAgainstABareEdit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QStringList>("commands");

    // The same 18-character text as the key tests: "two" is 4-7, "three" 8-13, "four" 14-18.
    const QString lines = QStringLiteral("one two\nthree four");
    QTest::newRow("a paste after typing, then Undo")
        << lines << 3 << 3 << false << QStringList{"type ab", "paste XY", "undo"};
    QTest::newRow("typing after a paste, then Undo")
        << lines << 3 << 3 << false << QStringList{"paste XY", "type ab", "undo"};
    QTest::newRow("a paste over a selection made backwards")
        << lines << 11 << 4 << false << QStringList{"paste X\nY"};
    QTest::newRow("a paste holding CR LF") << lines << 3 << 3 << false << QStringList{"paste a\r\nb\r\n"};
    QTest::newRow("cut of a selection made backwards, then Undo")
        << lines << 11 << 4 << false << QStringList{"cut", "undo"};
    // Anchor 13 and position 9 select "hree", and the drop lands at 2, before that selection.
    QTest::newRow("a drop from another program, copying") << lines << 13 << 9 << false << QStringList{"drop 2 xy copy"};
    QTest::newRow("a drop from another program, moving, with a selection")
        << lines << 13 << 9 << false << QStringList{"drop 2 xy move", "undo"};
    // The typing after a drop or a paste of lines joins their undo step.
    QTest::newRow("a drop holding a line break, then typing")
        << QStringLiteral("xyz\n") << 0 << 0 << false << QStringList{"drop 1 a\nb copy", "type q"};
    QTest::newRow("a drop, then typing") << QStringLiteral("xyz\n") << 0 << 0 << false
                                         << QStringList{"drop 1 ab copy", "type q"};
    QTest::newRow("a paste holding a line break, then typing")
        << QStringLiteral("xyz\n") << 1 << 1 << false << QStringList{"paste a\nb", "type q"};
    QTest::newRow("insertPlainText of a line break, then typing")
        << QStringLiteral("xyz\n") << 1 << 1 << false << QStringList{"insert a\nb", "type q"};
    QTest::newRow("insertPlainText, then typing") << lines << 1 << 1 << false << QStringList{"insert ab", "type q"};
    // The three read-only rows check both widgets refuse the edit, with the text and the clipboard
    // left alike.
    QTest::newRow("a paste into a read-only text") << lines << 3 << 3 << true << QStringList{"paste XY"};
    QTest::newRow("a drop onto a read-only text") << lines << 3 << 3 << true << QStringList{"drop 2 xy copy"};
    QTest::newRow("a cut from a read-only text") << lines << 2 << 5 << true << QStringList{"cut"};
    // Input method events "ime composing|commit|replacement start|length".
    QTest::newRow("a commit replacing text over a selection made backwards, then Undo")
        << lines << 11 << 4 << false << QStringList{"ime |Q|-1|3", "undo"};
    QTest::newRow("composing over a selection made backwards, then a commit")
        << lines << 11 << 4 << false << QStringList{"ime ab||0|0", "ime |XY|0|0", "undo"};
    // "ime a||0|0" composes "a" at 5; "ime c|RO|-2|2" then commits "RO" over the two characters
    // starting two before the cursor and leaves "c" composing.
    QTest::newRow("a commit with composing text left") << lines << 5 << 5 << false << QStringList{"ime a||0|0", "ime c|RO|-2|2"};
    // A start of -100 lies far before the text's start, so the replacement falls outside the text,
    // and both widgets must handle it alike.
    QTest::newRow("a commit replacing text outside the text") << lines << 5 << 5 << false << QStringList{"ime |z|-100|3"};
    QTest::newRow("an empty commit taking text out") << lines << 9 << 9 << false << QStringList{"ime ||-2|4", "undo"};
    QTest::newRow("a commit ending in a line break") << lines << 3 << 3 << false << QStringList{"ime k||0|0", "ime |x\n|0|0"};
}

// Runs one command of the table on `edit`; the clipboard as the command
// leaves it.
static QString runCommand(QPlainTextEdit &edit, const QString &command)
{
    // The clipboard is reset before every command, so the text returned shows whether the command
    // wrote to it: a cut changes it, a refused cut or any other command leaves this text.
    QGuiApplication::clipboard()->setText(QStringLiteral("on the clipboard before"));
    // section counts from 0, so field 0 is the command's name and section(' ', 1) is the rest of
    // the line, spaces and line breaks kept.
    const QString name = command.section(QLatin1Char(' '), 0, 0);
    if (name == QLatin1String("paste")) {
        QGuiApplication::clipboard()->setText(command.section(QLatin1Char(' '), 1));
        edit.paste();
    } else if (name == QLatin1String("cut")) {
        // The editor is reached through its own class, as edit.cut() through this QPlainTextEdit
        // reference would compile for it too; the bare edit takes QPlainTextEdit's cut().
        if (auto *editor = qobject_cast<QarnBasicTextEdit *>(&edit))
            editor->cutSelection();
        else
            edit.cut();
    } else if (name == QLatin1String("insert")) {
        // Through the widget's own class, as a caller that holds it calls it.
        if (auto *editor = qobject_cast<QarnBasicTextEdit *>(&edit))
            editor->insertText(command.section(QLatin1Char(' '), 1));
        else
            edit.insertPlainText(command.section(QLatin1Char(' '), 1));
    } else if (name == QLatin1String("undo")) {
        // Undo goes through the widget's own call, not a key, so it takes no shortcut.
        edit.undo();
    } else if (name == QLatin1String("type")) {
        // The whole command, prefix included, is handed to press, which reads "type " itself.
        press(&edit, command);
    } else if (name == QLatin1String("ime")) {
        // mid(4) drops "ime ", and split keeps empty fields: "ime ab||0|0" gives "ab", "", "0",
        // "0".
        const QStringList fields = command.mid(4).split(QLatin1Char('|'));
        // The composing text carries no attributes, so only the text and the commit below differ
        // between rows.
        QInputMethodEvent event(fields.at(0), {});
        // The replacement start is relative to the cursor, so -1 with length 3 starts one
        // character before it.
        event.setCommitString(fields.at(1), fields.at(2).toInt(), fields.at(3).toInt());
        // sendEvent hands the event straight to the widget, as an input method would.
        QApplication::sendEvent(&edit, &event);
    } else if (name == QLatin1String("drop")) {
        // A cursor at the drop position gives the point to drop at: the centre of its rectangle in
        // viewport coordinates.
        QTextCursor place(edit.document());
        place.setPosition(command.section(QLatin1Char(' '), 1, 1).toInt());
        const QPoint at = edit.cursorRect(place).center();
        // The fourth field chooses the action; anything but "move" is a copy.
        const Qt::DropAction action = command.section(QLatin1Char(' '), 3) == QLatin1String("move") ? Qt::MoveAction
                                                                                                    : Qt::CopyAction;
        // The data offers plain text only, as a drop from another program would.
        QMimeData data;
        data.setText(command.section(QLatin1Char(' '), 2, 2));
        // Enter, move and drop go to the viewport, where a QPlainTextEdit takes its drag events,
        // in the order a real drag sends them.
        QDragEnterEvent enter(at, action, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit.viewport(), &enter);
        QDragMoveEvent move(at, action, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit.viewport(), &move);
        QDropEvent drop(at, action, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit.viewport(), &drop);
    }
    // The clipboard as the command left it, compared between the two widgets by the caller.
    return QGuiApplication::clipboard()->text();
}

// Paste, cut, drop and Undo through the widget's own calls, on the widget
// alone: the text, the cursor, the clipboard and the undo steps as a bare
// edit has them.
void TestEditingKeys::commandsAgainstABareEdit()
{
    // Every column is read before any widget is made.
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(bool, readOnly);
    QFETCH(QStringList, commands);
    QarnBasicTextEdit edit;
    QPlainTextEdit bare;
    for (QPlainTextEdit *one : {static_cast<QPlainTextEdit *>(&edit), &bare}) {
        // A size and an exposed window give the layout that cursorRect needs for the drop point.
        one->resize(400, 300);
        one->setPlainText(text);
        QTextCursor cursor = one->textCursor();
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        one->setTextCursor(cursor);
        one->setReadOnly(readOnly);
        one->show();
        // Both widgets are shown, so the editor and the bare edit lay out the same text at the
        // same size.
        QVERIFY(QTest::qWaitForWindowExposed(one));
    }
    QStringList done;
    for (const QString &command : qAsConst(commands)) {
        // The editor goes first; runCommand resets the clipboard, so the bare edit starts from the
        // same clipboard text.
        const QString clipboard = runCommand(edit, command);
        const QString bareClipboard = runCommand(bare, command);
        done << command;
        QVERIFY2(state(edit) == state(bare), qPrintable(QStringLiteral("after %1: %2, a bare edit %3")
                                                            .arg(done.join(QStringLiteral(", ")), state(edit), state(bare))));
        // A cut or paste must leave the clipboard as the bare edit leaves it.
        QCOMPARE(clipboard, bareClipboard);
    }
    // A read-only text must come out exactly as it went in.
    if (readOnly)
        QCOMPARE(edit.toPlainText(), text);
    else
        QVERIFY(bare.document()->isUndoAvailable() || bare.toPlainText() == text);
    // The steps are undone alike; a failure inside returns only from undoAlike.
    undoAlike(edit, bare, done);
    if (QTest::currentTestFailed())
        return;
}

// Commands: "select A P", "clipboard T", "key K", "cut", "insert T", "slot cut|insertText", "menu
// NAME" for the context menu action of that object name, "undo" and "redo".
void TestEditingKeys::editsMoveMarksAsCursors_data()
{
    QTest::addColumn<QStringList>("script");
    // "one two three\nfour five": two 4-7, three 8-13, four 14-18.
    QTest::newRow("Ctrl+X of a selection made backwards, then Undo and Redo")
        << QStringList{"select 9 4", "key Ctrl+X", "undo", "redo"};
    QTest::newRow("Shift+Delete of a selection made backwards, then Undo")
        << QStringList{"select 9 4", "key Shift+Del", "undo"};
    QTest::newRow("cutSelection() of a selection made backwards, then Undo") << QStringList{"select 9 4", "cut", "undo"};
    QTest::newRow("the cut slot called by name, then Undo") << QStringList{"select 9 4", "slot cut", "undo"};
    QTest::newRow("the menu's Cut, then Undo") << QStringList{"select 16 6", "menu edit-cut", "undo", "redo"};
    QTest::newRow("the menu's Delete, then Undo") << QStringList{"select 16 6", "menu edit-delete", "undo", "redo"};
    QTest::newRow("the menu's Paste over a selection made backwards, then Undo")
        << QStringList{"select 16 6", "clipboard xy", "menu edit-paste", "undo"};
    QTest::newRow("insertText over a selection made backwards, then Undo")
        << QStringList{"select 11 5", "insert ab", "undo", "redo"};
    QTest::newRow("insertText called by name over a selection made backwards, then Undo")
        << QStringList{"select 11 5", "slot insertText", "undo"};
    QTest::newRow("Ctrl+V over a selection made backwards, then Undo")
        << QStringList{"select 11 5", "clipboard xy", "key Ctrl+V", "undo", "redo"};
    QTest::newRow("Ctrl+Z and Ctrl+Y after typing over a selection made backwards")
        << QStringList{"select 11 5", "key Q", "key Ctrl+Z", "key Ctrl+Y"};
}

// The widget alone, with no main window to send its keys to actions: a mark
// over every character, made forwards and backwards, and one over every
// pair, against text cursors made with them, after each command.
void TestEditingKeys::editsMoveMarksAsCursors()
{
    // Rows are scripts of commands run in order on one editor.
    QFETCH(QStringList, script);
    QarnBasicTextEdit edit;
    edit.resize(400, 300);
    // loadText sets the starting text.
    edit.loadText(QStringLiteral("one two three\nfour five"));
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    // The marks are underlined; the format does not enter the comparison, which reads cursors
    // only.
    QTextCharFormat format;
    format.setFontUnderline(true);
    QStringList done;
    for (const QString &command : qAsConst(script)) {
        const QString name = command.section(QLatin1Char(' '), 0, 0);
        const QString argument = command.section(QLatin1Char(' '), 1);
        // The twin cursors are made before each command, so the ones compared after it are the
        // ones that command's edits moved.
        QList<QTextCursor> twins = markEverySpan(edit, format);
        done << command;
        const QString before = edit.toPlainText();
        // A selection is set through a cursor, anchor first, then the position with KeepAnchor, so
        // "select 9 4" leaves the cursor at 4.
        if (name == QLatin1String("select")) {
            QTextCursor cursor = edit.textCursor();
            cursor.setPosition(argument.section(QLatin1Char(' '), 0, 0).toInt());
            cursor.setPosition(argument.section(QLatin1Char(' '), 1, 1).toInt(), QTextCursor::KeepAnchor);
            edit.setTextCursor(cursor);
        } else if (name == QLatin1String("clipboard")) {
            QGuiApplication::clipboard()->setText(argument);
        } else if (name == QLatin1String("key")) {
            // press parses names such as "Ctrl+X" with QKeySequence and sends them to the widget
            // alone.
            press(&edit, argument);
        } else if (name == QLatin1String("cut")) {
            edit.cutSelection();
        } else if (name == QLatin1String("insert")) {
            edit.insertText(argument);
        } else if (name == QLatin1String("slot")) {
            // invokeMethod reaches the slots by name, as a connection or script would, and returns
            // false if there is no such slot.
            if (argument == QLatin1String("cut"))
                QVERIFY(QMetaObject::invokeMethod(&edit, "cutSelection"));
            else
                QVERIFY(QMetaObject::invokeMethod(&edit, "insertText", Q_ARG(QString, QStringLiteral("ab"))));
        } else if (name == QLatin1String("menu")) {
            // The context menu is opened on the editor; the test fails here if none opens.
            QMenu *menu = openContextMenu(edit);
            QVERIFY(menu);
            // The action is found by object name, so a menu without it fails with the name in the
            // message.
            QAction *action = menu->findChild<QAction *>(argument);
            QVERIFY2(action, qPrintable(argument));
            QVERIFY(action->isEnabled());
            // trigger runs the action's connected slots before it returns, so the edit is done by
            // the next line.
            action->trigger();
            menu->close();
        } else if (name == QLatin1String("undo")) {
            edit.undo();
        } else {
            edit.redo();
        }
        // Runs posted events, so anything queued by the command is done before the marks are read.
        QCoreApplication::processEvents();
        // Every command but select and clipboard must change the text, or the row tests nothing.
        if (name != QLatin1String("select") && name != QLatin1String("clipboard"))
            QVERIFY2(edit.toPlainText() != before, qPrintable(command + QStringLiteral(" changed nothing")));
        QStringList found;
        // Each mark is written as anchor>position, so a mark's direction is compared too.
        for (const QTextEdit::ExtraSelection &mark : edit.markSelections())
            found << QStringLiteral("%1>%2").arg(mark.cursor.anchor()).arg(mark.cursor.position());
        QStringList expected;
        // A twin whose text was all removed has no selection left and drops out; the lists are
        // compared in order, so marks must come back in the twins' order.
        for (const QTextCursor &twin : qAsConst(twins)) {
            if (twin.hasSelection())
                expected << QStringLiteral("%1>%2").arg(twin.anchor()).arg(twin.position());
        }
        QVERIFY2(found == expected, qPrintable(QStringLiteral("after %1:\nfound    %2\nexpected %3")
                                                   .arg(done.join(QStringLiteral(", ")), found.join(' '), expected.join(' '))));
    }
}

namespace {

// Hands a drop to the editor itself: Qt gives none to a read-only
// view, which takes no drops, unless it became read-only while a drag was
// over it.
class DropTarget : public QarnBasicTextEdit
{
public:
    using QarnBasicTextEdit::dropEvent;
};

} // namespace

// Each row chooses whether the text is long enough to be shown in pieces.
void TestEditingKeys::readOnlyTextTakesNoDropNorPaste_data()
{
    QTest::addColumn<bool>("pieced");
    QTest::newRow("a text shown in pieces, made read-only") << true;
    QTest::newRow("a text made read-only") << false;
}

void TestEditingKeys::readOnlyTextTakesNoDropNorPaste()
{
    QFETCH(bool, pieced);
    DropTarget edit;
    edit.resize(400, 300);
    // Ten times pieceLength plus ten w's after the first line is long enough for pieces; ten w's
    // is not.
    const QString text = QStringLiteral("first line\n")
                         + QString(pieced ? QarnBasicTextEdit::pieceLength * 10 + 10 : 10, QLatin1Char('w'));
    // setDocumentText reports whether it used pieces, which must agree with the row.
    QCOMPARE(edit.setDocumentText(text), pieced);
    edit.setReadOnly(true);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    // What the view holds is kept, which for a pieced text can differ from the whole text.
    const QString shown = edit.toPlainText();
    QMimeData data;
    data.setText(QStringLiteral("dropped"));
    const QPoint at = edit.cursorRect(QTextCursor(edit.document())).center();
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The event is marked unaccepted first, so an accepted event afterwards can only come from
    // dropEvent.
    drop.setAccepted(false);
    // The editor's own drop handling is called directly through DropTarget.
    edit.dropEvent(&drop);
    QVERIFY(!drop.isAccepted());
    QCOMPARE(edit.toPlainText(), shown);
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    edit.paste();
    QCOMPARE(edit.toPlainText(), shown);
    // The whole text, joined from its pieces, must be what was set.
    QCOMPARE(edit.joinedText(), text);
    // Neither refused edit may leave an undo step.
    QVERIFY(!edit.document()->isUndoAvailable());
}

void TestEditingKeys::failedKeyTakenBack_data()
{
    QTest::addColumn<QString>("typedBefore");
    QTest::addColumn<int>("takeBack");
    // The take-back outcome is stored as an int, the type the row holds and editFailed's report is
    // turned into below.
    QTest::newRow("the first key") << QString() << int(QarnBasicTextEdit::TakeBack::Whole);
    QTest::newRow("a key after others") << QStringLiteral("HELLO") << int(QarnBasicTextEdit::TakeBack::WithKeysBefore);
}

// A key typed into a line in pieces whose edit runs out of memory is taken
// back with the step it went into. Typed on after other keys, it went into
// their step, which Qt undoes whole: the user is told those keys went too,
// and the text and its breaks are as before them, not as before the key.
void TestEditingKeys::failedKeyTakenBack()
{
    QFETCH(QString, typedBefore);
    QFETCH(int, takeBack);
    // Three pieceLengths of w's make a line long enough to be broken into pieces between head and
    // tail.
    const QString text = QStringLiteral("head\n") + QString(QarnBasicTextEdit::pieceLength * 3, QLatin1Char('w'))
                         + QStringLiteral("\ntail\n");
    QarnBasicTextEdit edit;
    QVERIFY(edit.setDocumentText(text));
    // The breaks are kept, to check that the failed key leaves them as they were.
    const QVector<int> breaks = edit.pieceBreaks();
    QVERIFY(!breaks.isEmpty());
    QTextCursor cursor(edit.document());
    // Half a piece past the first break puts the cursor inside the long line, between breaks.
    cursor.setPosition(breaks.first() + QarnBasicTextEdit::pieceLength / 2);
    edit.setTextCursor(cursor);
    QTest::keyClicks(&edit, typedBefore);
    // Every key typed before must have reached the whole text: for "HELLO" the size is the text's
    // plus five.
    QCOMPARE(edit.joinedText().size(), text.size() + typedBefore.size());

    QList<int> told;
    // Each outcome reported is recorded, so exactly one report is expected below.
    connect(&edit, &QarnBasicTextEdit::editFailed, &edit,
            [&told](QarnBasicTextEdit::TakeBack outcome) { told.append(int(outcome)); });
    bool armed = true;
    // The allocation fails as the key's block closes.
    const QMetaObject::Connection failing
        = connect(edit.document(), &QTextDocument::undoCommandAdded, &edit, [&armed] {
              // Throws once only; the flag is cleared first, so later steps, such as the "ok" keys
              // below, add their steps normally.
              if (armed) {
                  armed = false;
                  throw std::bad_alloc();
              }
          });
    // The X key's step is announced and the throw comes from inside that announcement.
    QTest::keyClick(&edit, Qt::Key_X);
    // The failing connection is dropped before the checks and the later typing.
    disconnect(failing);
    // The flag must be cleared, or the throw never happened and the test would prove nothing.
    QVERIFY(!armed);
    // Exactly one report, with the outcome of the row: Whole for a first key, WithKeysBefore when
    // keys were typed into the step before.
    QCOMPARE(told, QList<int>{takeBack});
    // The text is back to the start, so for "HELLO" those five keys went with the X.
    QVERIFY(edit.joinedText() == text);
    QCOMPARE(edit.pieceBreaks(), breaks);
    // The taken-back step leaves nothing to redo.
    QVERIFY(!edit.document()->isRedoAvailable());
    // The document goes on taking keys.
    QTest::keyClicks(&edit, QStringLiteral("ok"));
    // Two more keys from the restored text give its size plus two in both rows, since the earlier
    // keys went with the failed one.
    QCOMPARE(edit.joinedText().size(), text.size() + 2);
}

TESSORA_TEST(TestEditingKeys)
#include "tst_editingkeys.moc"
