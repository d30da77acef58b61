#include "longlinefiles.h"
#include "../app/windowfixture.h"
#include "editingtoolsprobe.h"
#include "ninewords.h"
#include "testregistry.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QDir>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtTest>

#include <algorithm>
#include <functional>

// Edits of a document shown in pieces: the breaks the editor put between the
// pieces of a long line are no line breaks of the file, whatever an edit, its
// Undo or its Redo does around them. Python says what the saved file must
// hold. The keys next to a break act on the characters of the line as a
// bare QPlainTextEdit holding the line whole acts, and Home, End, Up and
// Down move by the lines shown.
class TestLongLineEdits : public QObject, private WindowFixture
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
    void keysActOnTheLine_data();
    void keysActOnTheLine();
    void keysMoveByLinesShown_data();
    void keysMoveByLinesShown();
    void dropsAndInputMethods_data();
    void dropsAndInputMethods();
    void deleteFromMenuEdits();
    void undoneKeyLeavesCursor_data();
    void undoneKeyLeavesCursor();
    void typedWordsUndoneAsOne_data();
    void typedWordsUndoneAsOne();

private:
    // Opens a UTF-8 file with LF of what the python expression gives.
    bool openMade(const QString &expression);
    // What the file holds with python's str.replace of `find` by `with`
    // made in the text the expression gives, as a UTF-8 file with LF.
    QByteArray replacedByPython(const QString &expression, const QString &find, const QString &with);
    // Opens a file of a line of three pieces between two short lines and
    // gives back its text.
    QString openThreePieces();

    QString path;
};

namespace {

// Words "w000000 w000001 ..." on a 199,999-character line between two short
// lines: every piece holds as many words of eight characters, with their
// spaces, as a piece has room for.
const QString wordsText = QStringLiteral(
    "'head line\\n' + ' '.join('w%06d' % i for i in range(25000)) + '\\ntail line\\n'");
const int wordsInPiece = PieceBreaks::pieceLength / 8;

// The word numbered `number` of wordsText.
QString word(int number)
{
    return QStringLiteral("w%1").arg(number, 6, 10, QLatin1Char('0'));
}

// One line of 149,757 characters, "fox" in each sentence.
const QString foxText = QStringLiteral("('the quick brown fox jumps over the lazy dog ' * 3404)[:149757] + '\\n'");
// Lines of three pieces and more, with a "cat" ending each.
const QString catText = QStringLiteral("(('the quick brown fox jumps over the lazy dog ' * %1) + 'cat ') * 30 + '\\n'")
                            .arg(PieceBreaks::pieceLength * 3 / 45);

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
    QVERIFY(openWindow(WindowOptions().shown(true)));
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
    // The word after the first in the second piece lies in it, the first
    // starts it, and the one before ends the first piece (before the space
    // the piece ends with).
    const QString inPiece = word(wordsInPiece + 1);
    const QString starts = word(wordsInPiece);
    const QString ends = word(wordsInPiece - 1);
    QTest::newRow("Replace All in a piece, LF first") << wordsText << true << inPiece << "\nX";
    QTest::newRow("Replace All in a piece, LF last") << wordsText << true << inPiece << "X\n";
    QTest::newRow("Replace All in a piece, CR LF") << wordsText << true << inPiece << "\r\n";
    QTest::newRow("Replace All in a piece, CR") << wordsText << true << inPiece << "a\rb";
    QTest::newRow("Replace All at a piece's start") << wordsText << true << starts << "\nX";
    QTest::newRow("Replace All at a piece's end") << wordsText << true << ends << "X\n";
    QTest::newRow("Replace All across a break") << wordsText << true << ends + QLatin1Char(' ') + starts.left(6) << "\n";
    QTest::newRow("Replace in a piece") << wordsText << false << inPiece << "\nX";
    QTest::newRow("Replace at a piece's start") << wordsText << false << starts << "X\n";
    QTest::newRow("Replace All in every piece") << foxText << true << "fox" << "x\ny";
}

// A replacement holding a line break, then Undo: the file saves as it was
// read. Before the Undo, it saves as python's str.replace has it, and the
// text is shown in pieces only if one of python's lines is longer than a
// piece (a line made short keeps no break).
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
        QVERIFY(probe.findReplace().isMatchSelected());
        probe.replace(find, with, true, false, true);
    }
    saveAnswering(*window, "UTF-8", false);
    QCOMPARE(fileBytes(path).size(), replaced.size());
    QVERIFY(fileBytes(path) == replaced);
    const QList<QByteArray> lines = replaced.split('\n');
    const bool longLine = std::any_of(lines.cbegin(), lines.cend(), [](const QByteArray &line) {
        return QString::fromUtf8(line).size() > PieceBreaks::pieceLength;
    });
    QCOMPARE(editor()->showsPieces(), longLine);
    // Ctrl+Z, as the user has it.
    focusEditor();
    QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!EditingToolsProbe(*window).action("actionUndo")->isEnabled());
    QVERIFY(editor()->showsPieces());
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
    // From the piece after this break (0 for the text's start) to the one
    // before this one (0 for the text's end).
    QTest::addColumn<int>("firstPiece");
    QTest::addColumn<int>("lastPiece");
    QTest::newRow("across two breaks") << 3 << 5;
    QTest::newRow("across every break") << 0 << 0;
}

// After Replace All put line breaks among the pieces, Edit > Delete of a
// range across piece breaks takes out the characters only; Undo and
// Redo bring the same back.
void TestLongLineEdits::lineBreakReplacementThenDelete()
{
    QFETCH(int, firstPiece);
    QFETCH(int, lastPiece);
    if (!openMade(catText))
        QSKIP("python3 could not make the file");
    EditingToolsProbe probe(*window);
    probe.replaceAll(QStringLiteral("cat"), QStringLiteral("x\ny"), true, false);
    const QVector<int> breaks = editor()->pieceBreaks();
    QVERIFY(breaks.size() >= 30);
    // From the third character after one break to the third before another
    // (or the end), in the text as its lines hold it.
    const int from = (firstPiece == 0 ? 0 : breaks.at(firstPiece - 1) + 1 - firstPiece) + 3;
    const int to = lastPiece == 0 ? editor()->joinedText().size() - 1 : breaks.at(lastPiece - 1) - (lastPiece - 1) - 3;
    const QString expression = QStringLiteral("(lambda t: t[:%1] + t[%2:])((%3).replace('cat', 'x\\ny'))").arg(from).arg(to).arg(catText);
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
    const QString first = word(wordsInPiece);
    const QString last = word(wordsInPiece - 1);
    QTest::newRow("a piece's first word") << first << true << first;
    QTest::newRow("a piece's first word, upwards") << first << false << first;
    QTest::newRow("a piece's last word and space") << last + QLatin1Char(' ') << true << last + QLatin1Char(' ');
    QTest::newRow("across a break") << last.right(1) + QLatin1Char(' ') + first.left(6) << true
                                    << last.right(1) + QLatin1Char(' ') + pieceBreak + first.left(6);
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
    QVERIFY(probe.findReplace().isMatchSelected());
    QCOMPARE(editor()->textCursor().selectedText(), selected);
}

// A line of three pieces of nine-letter words between two short lines, each
// piece ending with a space, opened, the keys given to the editor.
QString TestLongLineEdits::openThreePieces()
{
    const QString text = QStringLiteral("head\n") + nineLetterWords(PieceBreaks::pieceLength * 3) + QStringLiteral("\ntail\n");
    writeFixture(path, text.toUtf8());
    openInPieces(*window, path, "UTF-8");
    focusEditor();
    return text;
}

void TestLongLineEdits::keysActOnTheLine_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // Where the cursor stands: at the start of the second piece, at the end
    // of the first, or over the whole text.
    QTest::addColumn<QString>("place");
    const struct
    {
        const char *name;
        int key;
        int modifiers;
    } keys[] = {
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier},
        {"Delete", Qt::Key_Delete, Qt::NoModifier},
        {"a letter", Qt::Key_X, Qt::NoModifier},
        {"Return", Qt::Key_Return, Qt::NoModifier},
        {"Tab", Qt::Key_Tab, Qt::NoModifier},
        {"Ctrl+Backspace", Qt::Key_Backspace, Qt::ControlModifier},
        {"Ctrl+Delete", Qt::Key_Delete, Qt::ControlModifier},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
        {"Left", Qt::Key_Left, Qt::NoModifier},
        {"Right", Qt::Key_Right, Qt::NoModifier},
        {"Shift+Left", Qt::Key_Left, Qt::ShiftModifier},
        {"Shift+Right", Qt::Key_Right, Qt::ShiftModifier},
        {"Ctrl+Left", Qt::Key_Left, Qt::ControlModifier},
        {"Ctrl+Right", Qt::Key_Right, Qt::ControlModifier},
        {"Ctrl+Shift+Right", Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier},
    };
    for (const char *place : {"at a piece's start", "at a piece's end"}) {
        for (const auto &key : keys)
            QTest::addRow("%s, %s", key.name, place) << key.key << key.modifiers << QString::fromLatin1(place);
    }
    for (const auto &key : keys) {
        if (key.key != Qt::Key_Left && key.key != Qt::Key_Right)
            QTest::addRow("%s, after Select All", key.name) << key.key << key.modifiers << QStringLiteral("all");
    }
    QTest::newRow("Ctrl+X, after Select All") << int(Qt::Key_X) << int(Qt::ControlModifier) << QStringLiteral("all");
}

// The key in the document shown in pieces does to the line what it does to
// the same line held whole by a bare QPlainTextEdit: the same text, the
// cursor and its anchor at the same places of the line (but after a paste,
// which the window leaves at the start of the pasted text); the pieces keep
// their rules. An edit's Undo gives the document back as it was, breaks
// and all.
void TestLongLineEdits::keysActOnTheLine()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, place);
    const QString text = openThreePieces();
    QarnBasicTextEdit *editor = this->editor();
    const QString shown = editor->toPlainText();
    const int pieceBreak = editor->pieceBreaks().value(0, -1);
    QVERIFY(pieceBreak > 0);
    QApplication::clipboard()->setText(QStringLiteral("pasted\ntext"));

    QPlainTextEdit bare;
    bare.setPlainText(text);
    const int at = joinedPosition(*editor, pieceBreak);
    QTextCursor bareCursor = bare.textCursor();
    bareCursor.setPosition(at);
    bare.setTextCursor(bareCursor);
    if (place == QLatin1String("all")) {
        QTest::keySequence(editor, QKeySequence::SelectAll);
        bare.selectAll();
    } else {
        selectText(editor, pieceBreak + (place == QLatin1String("at a piece's start") ? 1 : 0),
                   pieceBreak + (place == QLatin1String("at a piece's start") ? 1 : 0));
    }
    const QTextCursor bareBefore = bare.textCursor();
    QTest::keyClick(&bare, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTest::keyClick(editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The key did something to the bare editor: it is bound here.
    QVERIFY(bare.toPlainText() != text || bare.textCursor() != bareBefore);

    QVERIFY(editor->joinedText() == bare.toPlainText());
    const QString outOfRule = piecesOutOfRule(*editor);
    QVERIFY2(outOfRule.isEmpty(), qPrintable(outOfRule));
    if (key != Qt::Key_V) {
        const QTextCursor cursor = editor->textCursor();
        QCOMPARE(joinedPosition(*editor, cursor.position()), bare.textCursor().position());
        QCOMPARE(joinedPosition(*editor, cursor.anchor()), bare.textCursor().anchor());
    }
    if (bare.toPlainText() != text) {
        EditingToolsProbe(*window).action("actionUndo")->trigger();
        QVERIFY(editor->toPlainText() == shown);
        QVERIFY(editor->pieceBreaks().contains(pieceBreak));
    }
}

namespace {

// The number of the line shown that holds `position`, counted over the
// whole text from 0, and in `x` where the cursor stands across it.
int shownLineAt(const QPlainTextEdit &editor, int position, qreal *x)
{
    const QTextDocument *document = editor.document();
    const QTextBlock block = document->findBlock(position);
    int lines = 0;
    for (QTextBlock before = document->begin(); before != block; before = before.next()) {
        // Asked for its size, the layout lays the block out.
        document->documentLayout()->blockBoundingRect(before);
        lines += before.layout()->lineCount();
    }
    document->documentLayout()->blockBoundingRect(block);
    const QTextLine line = block.layout()->lineForTextPosition(position - block.position());
    *x = line.cursorToX(position - block.position());
    return lines + line.lineNumber();
}

} // namespace

void TestLongLineEdits::keysMoveByLinesShown_data()
{
    QTest::addColumn<int>("key");
    // Where the cursor stands: `offset` characters into the second piece,
    // or before its end for a negative offset.
    QTest::addColumn<int>("offset");
    QTest::newRow("Up from a piece's first line") << int(Qt::Key_Up) << 3;
    QTest::newRow("Down from a piece's last line") << int(Qt::Key_Down) << -3;
    QTest::newRow("Home on a piece's first line") << int(Qt::Key_Home) << 5;
    QTest::newRow("End on a piece's last line") << int(Qt::Key_End) << -5;
    QTest::newRow("Up to the line before") << int(Qt::Key_Up) << -3;
    QTest::newRow("Down to the line after") << int(Qt::Key_Down) << 3;
}

// The pieces are shown as the lines of a line that wraps are: Up and Down
// go to the line shown above or below, across the end of a piece as within
// it, keeping the cursor's place across the line; Home and End go to the
// start and the end of the line shown, which at a piece's first or last
// line are the piece's start or end.
void TestLongLineEdits::keysMoveByLinesShown()
{
    QFETCH(int, key);
    QFETCH(int, offset);
    openThreePieces();
    QarnBasicTextEdit *editor = this->editor();
    const QTextBlock piece = editor->document()->findBlockByNumber(2);
    QVERIFY(editor->pieceBreaks().contains(piece.position() - 1));
    const int start = offset >= 0 ? piece.position() + offset : piece.position() + piece.length() - 1 + offset;
    selectText(editor, start, start);
    editor->ensureCursorVisible();
    qreal beforeX = 0;
    const int before = shownLineAt(*editor, start, &beforeX);
    QTest::keyClick(editor, Qt::Key(key));
    const int at = editor->textCursor().position();
    qreal afterX = 0;
    const int after = shownLineAt(*editor, at, &afterX);
    const QTextLine shownLine = piece.layout()->lineForTextPosition(start - piece.position());
    QVERIFY(shownLine.isValid());
    // From the piece's first line, or to it from the line above.
    if (key == Qt::Key_Home) {
        QCOMPARE(shownLine.lineNumber(), 0);
        QCOMPARE(at, piece.position());
    } else if (key == Qt::Key_End) {
        QCOMPARE(shownLine.lineNumber(), piece.layout()->lineCount() - 1);
        QCOMPARE(at, piece.position() + piece.length() - 1);
    } else {
        QCOMPARE(after - before, key == Qt::Key_Up ? -1 : 1);
        QVERIFY2(qAbs(afterX - beforeX) <= editor->fontMetrics().horizontalAdvance(QLatin1Char('W')),
                 qPrintable(QStringLiteral("%1 to %2").arg(beforeX).arg(afterX)));
        const bool leavesPiece = (key == Qt::Key_Up) == (shownLine.lineNumber() == 0);
        QCOMPARE(editor->document()->findBlock(at) != piece, leavesPiece);
    }
}

void TestLongLineEdits::dropsAndInputMethods_data()
{
    // A drop, or an input method's commit, of `text` where the cursor
    // stands `offset` characters after the first break between pieces (or
    // before it), replacing `replaced` characters of the document from
    // `replaceFrom` characters after the cursor.
    QTest::addColumn<bool>("drop");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("replaceFrom");
    QTest::addColumn<int>("replaced");
    const QString longText = nineLetterWords(PieceBreaks::pieceLength * 3);
    QTest::newRow("a drop at a piece's end") << true << 0 << "dropped " << 0 << 0;
    QTest::newRow("a drop at a piece's start") << true << 1 << "dropped " << 0 << 0;
    QTest::newRow("a drop of pieces") << true << 1 << longText << 0 << 0;
    QTest::newRow("a commit at a piece's end") << false << 0 << "committed" << 0 << 0;
    QTest::newRow("a commit of pieces at a piece's start") << false << 1 << longText << 0 << 0;
    QTest::newRow("a commit replacing text across a break") << false << 1 << "Z" << -3 << 6;
    QTest::newRow("a commit replacing the end of a piece") << false << 0 << "Z" << -5 << 5;
}

// Text dropped or committed by an input method next to a break between
// pieces goes into the line as into a line shown whole; the pieces keep
// their rules, and one Undo gives the document back as it was, breaks and
// all.
void TestLongLineEdits::dropsAndInputMethods()
{
    QFETCH(bool, drop);
    QFETCH(int, offset);
    QFETCH(QString, text);
    QFETCH(int, replaceFrom);
    QFETCH(int, replaced);
    openThreePieces();
    QarnBasicTextEdit *editor = this->editor();
    const QString shown = editor->toPlainText();
    const int at = editor->pieceBreaks().value(0) + offset;
    QString expected = editor->joinedText();
    const int from = joinedPosition(*editor, at + replaceFrom);
    expected.replace(from, joinedPosition(*editor, at + replaceFrom + replaced) - from, text);
    selectText(editor, at, at);
    editor->ensureCursorVisible();
    if (drop) {
        QTextCursor place(editor->document());
        place.setPosition(at);
        const QPoint point = editor->cursorRect(place).center();
        QCOMPARE(editor->cursorForPosition(point).position(), at);
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor->viewport(), &enter);
        QDropEvent dropped(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor->viewport(), &dropped);
    } else {
        QInputMethodEvent commit;
        commit.setCommitString(text, replaceFrom, replaced);
        QApplication::sendEvent(editor, &commit);
    }
    QVERIFY(editor->joinedText() == expected);
    const QString outOfRule = piecesOutOfRule(*editor);
    QVERIFY2(outOfRule.isEmpty(), qPrintable(outOfRule));
    EditingToolsProbe(*window).action("actionUndo")->trigger();
    QVERIFY(editor->toPlainText() == shown);
    QVERIFY(!editor->document()->isUndoAvailable());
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

void TestLongLineEdits::undoneKeyLeavesCursor_data()
{
    QTest::addColumn<int>("key");
    // Where the key goes, from the end of the first piece.
    QTest::addColumn<int>("offset");
    const int piece = PieceBreaks::pieceLength;
    QTest::newRow("a letter at a full piece's start") << int(Qt::Key_X) << -piece + 1;
    QTest::newRow("a letter in the middle of a full piece") << int(Qt::Key_X) << -piece / 2;
    QTest::newRow("a letter just before a piece's end") << int(Qt::Key_X) << -1;
    QTest::newRow("a letter at the start of the next piece") << int(Qt::Key_X) << 1;
    QTest::newRow("Return in the middle of a full piece") << int(Qt::Key_Return) << -piece / 2;
}

// Every piece is full: the key calls for the pieces to be planned again.
// Its Undo leaves the cursor where the key went, as in a line not in
// pieces (within the word there), not a piece further on, with the view
// following it.
void TestLongLineEdits::undoneKeyLeavesCursor()
{
    QFETCH(int, key);
    QFETCH(int, offset);
    const QString text = openThreePieces();
    QarnBasicTextEdit *editor = this->editor();
    const QVector<int> breaks = editor->pieceBreaks();
    QVERIFY(!breaks.isEmpty());
    const int at = breaks.first() + offset;
    const int joinedAt = joinedPosition(*editor, at);
    selectText(editor, at, at);
    QTest::keyClick(editor, Qt::Key(key));
    QVERIFY(editor->joinedText() != text);
    QVERIFY(editor->pieceBreaks() != breaks);
    EditingToolsProbe(*window).action("actionUndo")->trigger();
    QVERIFY(editor->joinedText() == text);
    QCOMPARE(editor->pieceBreaks(), breaks);
    const int cursor = joinedPosition(*editor, editor->textCursor().position());
    QVERIFY2(qAbs(cursor - joinedAt) < 10, qPrintable(QStringLiteral("%1, not %2").arg(cursor).arg(joinedAt)));
}

namespace {

// Types `keys` into `widget`: a backspace character stands for the Backspace
// key, DEL for the Delete key.
void typeKeys(QWidget *widget, const QString &keys)
{
    for (const QChar c : keys) {
        if (c == QLatin1Char('\b'))
            QTest::keyClick(widget, Qt::Key_Backspace);
        else if (c == QChar(0x7f))
            QTest::keyClick(widget, Qt::Key_Delete);
        else
            QTest::keyClicks(widget, QString(c));
    }
}

// The text after each of the undos that take `text` back to `original`,
// `undo` making one; at most 200 of them.
QStringList undoneTexts(const QString &original, const std::function<void()> &undo,
                        const std::function<QString()> &text, const std::function<bool()> &undoable)
{
    QStringList undone;
    while (text() != original && undoable() && undone.size() < 200) {
        undo();
        undone.append(text());
    }
    return undone;
}

} // namespace

void TestLongLineEdits::typedWordsUndoneAsOne_data()
{
    // The long line's length, where the keys go: `offset` from the first
    // break, or after the last one; and the keys.
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("lastPiece");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("keys");
    const int piece = PieceBreaks::pieceLength;
    const QString words = QStringLiteral("HELLO again, some words typed into a line shown in pieces ").repeated(3);
    const QString corrected = QStringLiteral("HELP\b\bLLO WOLD\b\bRLD");
    // Three full pieces: every key moves a break. 2,500 characters: the
    // last piece has room, and the keys in it move none.
    QTest::newRow("words, at a full piece's start") << piece * 3 << false << -piece + 1 << words;
    QTest::newRow("words, in the middle of a full piece") << piece * 3 << false << -piece / 2 << words;
    QTest::newRow("words, just before a piece's end") << piece * 3 << false << -1 << words;
    QTest::newRow("words, at the start of the next piece") << piece * 3 << false << 1 << words;
    QTest::newRow("words, no break moving") << piece * 5 / 2 << true << 100 << QStringLiteral("HELLO WORLD");
    QTest::newRow("Backspace-corrected, breaks moving") << piece * 3 << false << -piece / 2 << corrected;
    QTest::newRow("Backspace-corrected, no break moving") << piece * 5 / 2 << true << 100 << corrected;
    QTest::newRow("Backspace held across a break, then typing") << piece * 3 << false << 2 << QStringLiteral("\b\b\b\bHI");
    QTest::newRow("Delete held, then typing") << piece * 3 << false << -piece / 2 << QStringLiteral("\x7f\x7f\x7fHELLO");
}

// Keys typed into a line in pieces plan the pieces again time after time;
// they take as many Undos as in a bare QPlainTextEdit holding the line
// whole, each leaving the same text, the last one the breaks as they were;
// Redo makes them again with the pieces by the rules.
void TestLongLineEdits::typedWordsUndoneAsOne()
{
    QFETCH(int, length);
    QFETCH(bool, lastPiece);
    QFETCH(int, offset);
    QFETCH(QString, keys);
    const QString text = QStringLiteral("head\n") + nineLetterWords(length) + QStringLiteral("\ntail\n");
    writeFixture(path, text.toUtf8());
    openInPieces(*window, path, "UTF-8");
    focusEditor();
    QarnBasicTextEdit *editor = this->editor();
    const QVector<int> breaks = editor->pieceBreaks();
    QVERIFY(!breaks.isEmpty());
    const int at = (lastPiece ? breaks.last() + 1 : breaks.first()) + offset;
    const int joinedAt = joinedPosition(*editor, at);

    QPlainTextEdit bare;
    bare.setPlainText(text);
    QTextCursor bareCursor = bare.textCursor();
    bareCursor.setPosition(joinedAt);
    bare.setTextCursor(bareCursor);
    typeKeys(&bare, keys);
    const QString typed = bare.toPlainText();
    QVERIFY(typed != text);
    const QStringList bareUndone = undoneTexts(
        text, [&bare] { bare.undo(); }, [&bare] { return bare.toPlainText(); },
        [&bare] { return bare.document()->isUndoAvailable(); });
    QVERIFY(!bareUndone.isEmpty() && bareUndone.constLast() == text);

    selectText(editor, at, at);
    typeKeys(editor, keys);
    QVERIFY(editor->joinedText() == typed);
    if (!lastPiece)
        QVERIFY(editor->pieceBreaks() != breaks);
    EditingToolsProbe probe(*window);
    QAction *undo = probe.action("actionUndo");
    const QStringList undone = undoneTexts(
        text, [undo] { undo->trigger(); }, [editor] { return editor->joinedText(); },
        [undo] { return undo->isEnabled(); });
    QCOMPARE(undone.size(), bareUndone.size());
    for (int i = 0; i < undone.size(); ++i)
        QVERIFY2(undone.at(i) == bareUndone.at(i), qPrintable(QStringLiteral("after Undo %1").arg(i + 1)));
    QCOMPARE(editor->pieceBreaks(), breaks);
    QAction *redo = probe.action("actionRedo");
    for (int i = 0; i < undone.size() && redo->isEnabled(); ++i)
        redo->trigger();
    QVERIFY(editor->joinedText() == typed);
    const QString outOfRule = piecesOutOfRule(*editor);
    QVERIFY2(outOfRule.isEmpty(), qPrintable(outOfRule));
}

TESSORA_TEST(TestLongLineEdits)
#include "tst_longlineedits.moc"
