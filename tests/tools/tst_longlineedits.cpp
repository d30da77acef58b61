#include "longlinefiles.h"
#include "longlinewindow.h"
#include "testregistry.h"

#include <QClipboard>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// Edits of a document shown in pieces: the breaks the editor put between the
// pieces of a long line are no line breaks of the file, whatever an edit, its
// Undo or its Redo does around them, and the keys that edit do nothing
// there. Python says what the saved file must hold.
class TestLongLineEdits : public QObject, private LongLineWindow
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void lineBreakReplacementUndone_data();
    void lineBreakReplacementUndone();
    void lineBreakReplacementThenDelete_data();
    void lineBreakReplacementThenDelete();
    void findSelectsMatchOnly_data();
    void findSelectsMatchOnly();
    void keysDoNotEdit_data();
    void keysDoNotEdit();
    void deleteFromMenuEdits();

private:
    // Opens a UTF-8 file with LF of what the python expression gives.
    bool openMade(const QString &expression);
    // What the file holds with python's str.replace of `find` by `with`
    // made in the text the expression gives, as a UTF-8 file with LF.
    QByteArray replacedByPython(const QString &expression, const QString &find, const QString &with);

    QString path;
};

namespace {

// Words "w000000 w000001 ..." on a 199,999-character line between two short
// lines: every piece holds 1,250 words, the second piece starts with
// w001250.
const QString wordsText = QStringLiteral(
    "'head line\\n' + ' '.join('w%06d' % i for i in range(25000)) + '\\ntail line\\n'");
// One line of 149,757 characters, 15 pieces, "fox" in each sentence.
const QString foxText = QStringLiteral("('the quick brown fox jumps over the lazy dog ' * 3404)[:149757] + '\\n'");

// A python string literal of `text`.
QString pythonLiteral(const QString &text)
{
    QString literal = QStringLiteral("'");
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            literal += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            literal += QStringLiteral("\\r");
        else if (c == QLatin1Char('\\') || c == QLatin1Char('\''))
            literal += QLatin1Char('\\') + c;
        else
            literal += c;
    }
    return literal + QLatin1Char('\'');
}

// The line break a replacement puts in the document, as the file is then
// written: CR LF and CR are one line break, as LF is.
QString asLines(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

void TestLongLineEdits::init()
{
    showWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    path = QDir(folder->path()).filePath(QStringLiteral("long.txt"));
}

void TestLongLineEdits::cleanup()
{
    closeWindow();
}

bool TestLongLineEdits::openMade(const QString &expression)
{
    if (!writeMadeFile(path, expression, QStringLiteral("UTF-8"), QStringLiteral("\n"), false))
        return false;
    openInPieces(*window, path, "UTF-8");
    return editor()->showsPieces();
}

QByteArray TestLongLineEdits::replacedByPython(const QString &expression, const QString &find, const QString &with)
{
    const QString expected = QDir(folder->path()).filePath(QStringLiteral("expected.txt"));
    const QString replaced =
        QLatin1Char('(') + expression + QStringLiteral(").replace(") + pythonLiteral(find) + QStringLiteral(", ") + pythonLiteral(asLines(with)) + QLatin1Char(')');
    if (!writeMadeFile(expected, replaced, QStringLiteral("UTF-8"), QStringLiteral("\n"), false))
        return QByteArray();
    return fileBytes(expected);
}

void TestLongLineEdits::lineBreakReplacementUndone_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("with");
    // w001251 lies in the second piece, w001250 starts it, w001249 ends the
    // first (before the space the piece ends with).
    QTest::newRow("Replace All in a piece, LF first") << wordsText << true << "w001251" << "\nX";
    QTest::newRow("Replace All in a piece, LF last") << wordsText << true << "w001251" << "X\n";
    QTest::newRow("Replace All in a piece, CR LF") << wordsText << true << "w001251" << "\r\n";
    QTest::newRow("Replace All in a piece, CR") << wordsText << true << "w001251" << "a\rb";
    QTest::newRow("Replace All at a piece's start") << wordsText << true << "w001250" << "\nX";
    QTest::newRow("Replace All at a piece's end") << wordsText << true << "w001249" << "X\n";
    QTest::newRow("Replace All across a break") << wordsText << true << "w001249 w00125" << "\n";
    QTest::newRow("Replace in a piece") << wordsText << false << "w001251" << "\nX";
    QTest::newRow("Replace at a piece's start") << wordsText << false << "w001250" << "X\n";
    QTest::newRow("Replace All in every piece") << foxText << true << "fox" << "x\ny";
}

// A replacement holding a line break, then Undo: the file saves as it was
// read. Before the Undo, it saves as python's str.replace has it.
void TestLongLineEdits::lineBreakReplacementUndone()
{
    QFETCH(QString, expression);
    QFETCH(bool, all);
    QFETCH(QString, find);
    QFETCH(QString, with);
    if (!openMade(expression))
        QSKIP("python3 could not make the file");
    const QByteArray read = fileBytes(path);
    const QByteArray replaced = replacedByPython(expression, find, with);
    QVERIFY(!replaced.isEmpty());
    EditingToolsProbe probe(*window);
    if (all) {
        probe.replaceAll(find, with, true, false);
    } else {
        probe.findNext(find, true, false, true);
        QVERIFY(probe.findMatchSelected());
        probe.replace(find, with, true, false, true);
    }
    saveAnswering(*window, "UTF-8", false);
    QCOMPARE(fileBytes(path).size(), replaced.size());
    QVERIFY(fileBytes(path) == replaced);
    // Ctrl+Z, as the user has it.
    focusEditor();
    QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!EditingToolsProbe(*window).action("actionUndo")->isEnabled());
    saveAnswering(*window, "UTF-8", false);
    QCOMPARE(fileBytes(path).size(), read.size());
    QVERIFY(fileBytes(path) == read);
    // Redo makes the replacement again.
    QVERIFY(probe.action("actionRedo")->isEnabled());
    probe.action("actionRedo")->trigger();
    saveAnswering(*window, "UTF-8", false);
    QCOMPARE(fileBytes(path).size(), replaced.size());
    QVERIFY(fileBytes(path) == replaced);
}

void TestLongLineEdits::lineBreakReplacementThenDelete_data()
{
    QTest::addColumn<int>("firstPiece");
    QTest::addColumn<int>("lastPiece");
    QTest::newRow("across two breaks") << 3 << 5;
    QTest::newRow("across every break") << 0 << 15;
}

// After Replace All put line breaks in every piece, Edit > Delete of a
// range across piece breaks takes out the characters only; Undo and
// Redo bring the same back.
void TestLongLineEdits::lineBreakReplacementThenDelete()
{
    QFETCH(int, firstPiece);
    QFETCH(int, lastPiece);
    if (!openMade(foxText))
        QSKIP("python3 could not make the file");
    EditingToolsProbe probe(*window);
    probe.replaceAll(QStringLiteral("fox"), QStringLiteral("x\ny"), true, false);
    const QVector<int> breaks = editor()->pieceBreaks();
    QCOMPARE(breaks.size(), 14);
    // From the third character after one break to the third before another
    // (or the end), in the text as its lines hold it.
    const int from = (firstPiece == 0 ? 0 : breaks.at(firstPiece - 1) + 1 - firstPiece) + 3;
    const int to = lastPiece > breaks.size() ? editor()->joinedText().size() - 1 : breaks.at(lastPiece - 1) - (lastPiece - 1) - 3;
    const QString expression = QStringLiteral("(lambda t: t[:%1] + t[%2:])((%3).replace('fox', 'x\\ny'))").arg(from).arg(to).arg(foxText);
    const QString expectedPath = QDir(folder->path()).filePath(QStringLiteral("expected.txt"));
    QVERIFY(writeMadeFile(expectedPath, expression, QStringLiteral("UTF-8"), QStringLiteral("\n"), false));
    selectText(editor(), documentPosition(breaks, from, true), documentPosition(breaks, to, false));
    probe.action("actionDelete")->trigger();
    saveAnswering(*window, "UTF-8", false);
    QVERIFY(fileBytes(path) == fileBytes(expectedPath));
    probe.action("actionUndo")->trigger();
    probe.action("actionRedo")->trigger();
    saveAnswering(*window, "UTF-8", false);
    QVERIFY(fileBytes(path) == fileBytes(expectedPath));
}

void TestLongLineEdits::findSelectsMatchOnly_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<bool>("down");
    QTest::addColumn<QString>("selected");
    const QString pieceBreak(QChar::ParagraphSeparator);
    QTest::newRow("a piece's first word") << "w001250" << true << "w001250";
    QTest::newRow("a piece's first word, upwards") << "w001250" << false << "w001250";
    QTest::newRow("a piece's last word and space") << "w001249 " << true << "w001249 ";
    QTest::newRow("across a break") << "9 w00125" << true << QStringLiteral("9 ") + pieceBreak + QStringLiteral("w00125");
}

// Find selects the match and nothing else: not the break before a match
// that starts a piece, nor the one after a match that ends one.
void TestLongLineEdits::findSelectsMatchOnly()
{
    QFETCH(QString, find);
    QFETCH(bool, down);
    QFETCH(QString, selected);
    if (!openMade(wordsText))
        QSKIP("python3 could not make the file");
    if (!down)
        editor()->moveCursor(QTextCursor::End);
    EditingToolsProbe probe(*window);
    probe.findNext(find, true, false, down);
    QVERIFY(probe.findMatchSelected());
    QCOMPARE(editor()->textCursor().selectedText(), selected);
}

void TestLongLineEdits::keysDoNotEdit_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Delete") << int(Qt::Key_Delete) << int(Qt::NoModifier);
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << int(Qt::NoModifier);
    QTest::newRow("a letter") << int(Qt::Key_A) << int(Qt::NoModifier);
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier);
    QTest::newRow("Ctrl+Delete") << int(Qt::Key_Delete) << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+Backspace") << int(Qt::Key_Backspace) << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+K") << int(Qt::Key_K) << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+X") << int(Qt::Key_X) << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << int(Qt::ControlModifier);
    QTest::newRow("Shift+Delete") << int(Qt::Key_Delete) << int(Qt::ShiftModifier);
}

// Select All, then a key that edits elsewhere: the text stays as it was.
void TestLongLineEdits::keysDoNotEdit()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    if (!openMade(wordsText))
        QSKIP("python3 could not make the file");
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    const QString text = editor()->joinedText();
    focusEditor();
    QTest::keyClick(editor(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(editor()->textCursor().selectionEnd(), editor()->document()->characterCount() - 1);
    QTest::keyClick(editor(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(editor()->joinedText() == text);
    QVERIFY(!editor()->document()->isUndoAvailable());
}

// Edit > Delete chosen from the menu still takes the selection out.
void TestLongLineEdits::deleteFromMenuEdits()
{
    if (!openMade(wordsText))
        QSKIP("python3 could not make the file");
    focusEditor();
    QTest::keyClick(editor(), Qt::Key_A, Qt::ControlModifier);
    QAction *action = EditingToolsProbe(*window).action("actionDelete");
    QVERIFY(action->isEnabled());
    action->trigger();
    QCOMPARE(editor()->joinedText(), QString());
}

TESSORA_TEST(TestLongLineEdits)
#include "tst_longlineedits.moc"
