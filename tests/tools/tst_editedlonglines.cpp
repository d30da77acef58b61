#include "longlinefiles.h"
#include "longlinewindow.h"
#include "ninewords.h"
#include "testregistry.h"

#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include <memory>

// Lines made long by the edits of the main window's commands and keys: the
// line is broken into pieces as the edit is made, before Qt lays anything
// out, and the text is then shown in pieces as a file with a line too long
// is, after a notice, with Cut and Paste off; Undo and Redo take the breaks
// back and put them in again, and the file is saved with its lines whole.
// Also Select All's offer of the text to a middle click, and the
// characters the document turns into line breaks put in by the commands.
// Each text is the file's as its lines hold it, against the same edit made
// to a string.
class TestEditedLongLines : public QObject, private LongLineWindow
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void editMakesLongLine_data();
    void editMakesLongLine();
    void cutAndPasteWhereTheyEdit_data();
    void cutAndPasteWhereTheyEdit();
    void selectAllOffers_data();
    void selectAllOffers();
    void breakCharactersAsked_data();
    void breakCharactersAsked();

private:
    // Writes `text` as a UTF-8 file with LF and opens it, answering the
    // notice when it is shown in pieces.
    void openText(const QString &text);

    QString path;
};

namespace {

const QString editNotice = QStringLiteral("An edit made a line longer than");

int longestBlock(const QTextDocument *document)
{
    int longest = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        longest = qMax(longest, block.length() - 1);
    return longest;
}

// Answers the notice that an edit showed the text in pieces, noting it.
void answerNotice(ModalDriver &driver, QStringList &seen)
{
    driver.handle([&seen](QWidget *box) {
        seen << ModalDriver::textsOf(box);
        ModalDriver::clickButtonIn(box, QStringLiteral("OK"));
    });
}

} // namespace

void TestEditedLongLines::init()
{
    showWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    path = QDir(folder->path()).filePath(QStringLiteral("lines.txt"));
}

void TestEditedLongLines::cleanup()
{
    closeWindow();
}

void TestEditedLongLines::openText(const QString &text)
{
    writeFixture(path, text.toUtf8());
    if (PieceBreaks::scan(text).longLine) {
        openInPieces(*window, path, "UTF-8");
        return;
    }
    MainWindowProbe probe(*window);
    probe.setReadCodec("UTF-8");
    probe.setWriteCodec("UTF-8");
    probe.openFile(path);
}

void TestEditedLongLines::editMakesLongLine_data()
{
    // The file's text, the command, the range it works on and the text it
    // puts in.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("with");
    const QString twoLines = QString(9000, QLatin1Char('a')) + QLatin1Char('\n') + QString(9000, QLatin1Char('b'))
                             + QLatin1Char('\n');
    QTest::newRow("a paste of 150,000 characters into a short line")
        << "short line\nsecond\n" << "paste" << 5 << 5 << QString(150000, QLatin1Char('a'));
    QTest::newRow("a paste of lines, one of them long, over a selection")
        << "short line\nsecond\n" << "paste" << 2 << 8 << QStringLiteral("one\n") + nineLetterWords(25000) + QStringLiteral("\ntwo");
    // The first and the last line put in join the text around the paste.
    QTest::newRow("a paste of lines, the first joining the line before it")
        << twoLines << "paste" << 9000 << 9000 << QString(2000, QLatin1Char('c')) + QStringLiteral("\nshort");
    QTest::newRow("a paste of lines, the last joining the line after it")
        << twoLines << "paste" << 9001 << 9001 << QStringLiteral("short\n") + QString(2000, QLatin1Char('c'));
    QTest::newRow("two lines joined by Edit > Delete") << twoLines << "delete" << 9000 << 9001 << QString();
    QTest::newRow("two lines joined by the Delete key") << twoLines << "delete key" << 9000 << 9001 << QString();
    QTest::newRow("two lines joined by Backspace") << twoLines << "backspace" << 9000 << 9001 << QString();
    QTest::newRow("a character typed past a piece")
        << nineLetterWords(10000) + QStringLiteral("\nnext\n") << "type" << 10000 << 10000 << "x";
    QTest::newRow("a character put in past a piece")
        << nineLetterWords(10000) + QStringLiteral("\nnext\n") << "insert character" << 3 << 3 << QStringLiteral("\u00e9");
    QTest::newRow("Replace All making one line of 360,000 characters")
        << QStringLiteral("x ") + QStringLiteral("long").repeated(600) + QStringLiteral("\nend\n") << "replace all"
        << 2 << 10 << QStringLiteral("long").repeated(300);
}

// When the document tells of the edit no line is longer than a piece: Qt
// lays out nothing longer. The text is then shown in pieces and read-only,
// after the notice; one Undo gives the file's text back, shown whole and
// editable again; Redo breaks it again, with the notice; the save writes
// the lines whole.
void TestEditedLongLines::editMakesLongLine()
{
    QFETCH(QString, text);
    QFETCH(QString, command);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, with);
    openText(text);
    QarnBasicTextEdit *editor = this->editor();
    QVERIFY(!editor->showsPieces());
    QVERIFY(!editor->isReadOnly());
    EditingToolsProbe probe(*window);
    QString expected = text;
    if (command == QLatin1String("replace all"))
        expected.replace(text.mid(from, to - from), with);
    else
        expected.replace(from, to - from, with);

    int longestAtChange = 0;
    const QMetaObject::Connection watch =
        connect(editor->document(), &QTextDocument::contentsChange, this,
                [&] { longestAtChange = qMax(longestAtChange, longestBlock(editor->document())); });
    QStringList seen;
    ModalDriver notice;
    answerNotice(notice, seen);
    selectText(editor, from, to);
    if (command == QLatin1String("paste")) {
        QApplication::clipboard()->setText(with);
        probe.action("actionPaste")->trigger();
    } else if (command == QLatin1String("delete")) {
        probe.action("actionDelete")->trigger();
    } else if (command == QLatin1String("replace all")) {
        probe.replaceAll(text.mid(from, to - from), with, true, false);
    } else if (command == QLatin1String("insert character")) {
        QVERIFY(QMetaObject::invokeMethod(window, "insertCodePoint", Q_ARG(int, int(with.at(0).unicode()))));
    } else {
        focusEditor();
        selectText(editor, command == QLatin1String("backspace") ? to : from, command == QLatin1String("backspace") ? to : from);
        if (command == QLatin1String("type"))
            QTest::keyClicks(editor, with);
        else
            QTest::keyClick(editor, command == QLatin1String("backspace") ? Qt::Key_Backspace : Qt::Key_Delete);
    }
    disconnect(watch);
    QVERIFY2(longestAtChange <= QarnBasicTextEdit::pieceLength, qPrintable(QString::number(longestAtChange)));
    QVERIFY(longestBlock(editor->document()) <= QarnBasicTextEdit::pieceLength);
    QVERIFY(editor->joinedText() == expected);
    QVERIFY(editor->showsPieces());
    QVERIFY(editor->isReadOnly());
    QTRY_VERIFY(notice.unanswered().isEmpty());
    QVERIFY2(seen.join(QString()).contains(editNotice), qPrintable(seen.join(QLatin1Char('|'))));

    probe.action("actionUndo")->trigger();
    QVERIFY(editor->joinedText() == text);
    QVERIFY(!editor->showsPieces());
    QVERIFY(!editor->isReadOnly());
    answerNotice(notice, seen);
    probe.action("actionRedo")->trigger();
    QVERIFY(editor->joinedText() == expected);
    QVERIFY(editor->showsPieces());
    QVERIFY(longestBlock(editor->document()) <= QarnBasicTextEdit::pieceLength);
    QTRY_VERIFY(notice.unanswered().isEmpty());
    expectAnswered(notice);

    saveAnswering(*window, "UTF-8", false);
    QVERIFY(fileBytes(path) == expected.toUtf8());
}

void TestEditedLongLines::cutAndPasteWhereTheyEdit_data()
{
    // The file's text, and text pasted at its start first (none: nothing
    // pasted).
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pasted");
    QTest::newRow("ordinary lines") << "one two\nthree\n" << QString();
    QTest::newRow("a line opened in pieces") << nineLetterWords(150000) + QStringLiteral("\nend\n") << QString();
    QTest::newRow("a line a paste made long") << "one two\nthree\n" << QString(20000, QLatin1Char('z'));
}

// Cut and Paste are on where they can edit, off in a text shown in pieces,
// which is read-only, and on again once its Undo shows it whole; Copy
// follows the selection everywhere.
void TestEditedLongLines::cutAndPasteWhereTheyEdit()
{
    QFETCH(QString, text);
    QFETCH(QString, pasted);
    openText(text);
    EditingToolsProbe probe(*window);
    QarnBasicTextEdit *editor = probe.editor();
    QStringList seen;
    ModalDriver notice;
    if (!pasted.isEmpty()) {
        answerNotice(notice, seen);
        QApplication::clipboard()->setText(pasted);
        probe.action("actionPaste")->trigger();
        QTRY_VERIFY(notice.unanswered().isEmpty());
    }
    const bool inPieces = editor->showsPieces();
    QCOMPARE(inPieces, PieceBreaks::scan(text).longLine || !pasted.isEmpty());
    QVERIFY(!probe.action("actionCut")->isEnabled());
    QCOMPARE(probe.action("actionPaste")->isEnabled(), !inPieces);
    selectText(editor, 0, 3);
    QVERIFY(probe.action("actionCopy")->isEnabled());
    QCOMPARE(probe.action("actionCut")->isEnabled(), !inPieces);
    QCOMPARE(probe.action("actionPaste")->isEnabled(), !inPieces);
    // Triggered all the same, Cut takes nothing out there.
    const QString before = editor->joinedText();
    probe.action("actionCut")->trigger();
    QCOMPARE(editor->joinedText() == before, inPieces);
    if (!pasted.isEmpty()) {
        probe.action("actionUndo")->trigger();
        QVERIFY(editor->joinedText() == text);
        selectText(editor, 0, 3);
        QVERIFY(probe.action("actionCut")->isEnabled());
        QVERIFY(probe.action("actionPaste")->isEnabled());
    }
    expectAnswered(notice);
}

void TestEditedLongLines::selectAllOffers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("key");
    const QString ordinary = QStringLiteral("one\u00a0two\nthree\u2028four\n");
    const QString inPieces = nineLetterWords(150000) + QStringLiteral("\nend\n");
    QTest::newRow("ordinary lines, the key") << ordinary << true;
    QTest::newRow("ordinary lines, Edit > Select All") << ordinary << false;
    QTest::newRow("a line shown in pieces, the key") << inPieces << true;
    QTest::newRow("a line shown in pieces, Edit > Select All") << inPieces << false;
}

// The key and the menu entry select the whole text and offer it to be
// pasted by a middle click, as the file holds it, once for each press.
void TestEditedLongLines::selectAllOffers()
{
    QFETCH(QString, text);
    QFETCH(bool, key);
    openText(text);
    QarnBasicTextEdit *editor = this->editor();
    QStringList offered;
    editor->setMiddleClickOfferTaker([&offered](QMimeData *offer) {
        const std::unique_ptr<QMimeData> taken(offer);
        QCOMPARE(taken->formats(), QStringList{QStringLiteral("text/plain")});
        offered << taken->text();
    });
    focusEditor();
    for (int press = 1; press <= 2; ++press) {
        selectText(editor, 1, 1);
        if (key)
            QTest::keySequence(editor, QKeySequence::SelectAll);
        else
            EditingToolsProbe(*window).action("actionSelect_All")->trigger();
        QCOMPARE(editor->textCursor().selectionStart(), 0);
        QCOMPARE(editor->textCursor().selectionEnd(), editor->document()->characterCount() - 1);
        QCOMPARE(offered.size(), press);
        QVERIFY(offered.last() == text);
    }
}

void TestEditedLongLines::breakCharactersAsked_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("character");
    QTest::addColumn<bool>("putIn");
    for (const char *command : {"Replace All", "Replace", "Paste", "Insert character"}) {
        for (const int character : {0x2029, 0xFDD0, 0xFDD1}) {
            for (const bool putIn : {true, false}) {
                QTest::addRow("%s, U+%X, %s", command, character, putIn ? "put in" : "cancelled")
                    << QString::fromLatin1(command) << character << putIn;
            }
        }
    }
}

// A command about to put in a character that the document turns into a line
// break names it and asks first, as the open does: put in, the character is a
// line break, saved as one; cancelled, nothing changes.
void TestEditedLongLines::breakCharactersAsked()
{
    QFETCH(QString, command);
    QFETCH(int, character);
    QFETCH(bool, putIn);
    const QString text = QStringLiteral("abc X def\n");
    openText(text);
    EditingToolsProbe probe(*window);
    QarnBasicTextEdit *editor = probe.editor();
    const QString with = QString(QChar(ushort(character)));
    QStringList seen;
    ModalDriver question;
    question.handle([&seen, putIn](QWidget *box) {
        seen << ModalDriver::textsOf(box);
        ModalDriver::clickButtonIn(box, putIn ? QStringLiteral("Put In") : QStringLiteral("Cancel"));
    });
    selectText(editor, 4, 5);
    if (command == QLatin1String("Replace All")) {
        probe.replaceAll(QStringLiteral("X"), with, true, false);
    } else if (command == QLatin1String("Replace")) {
        selectText(editor, 0, 0);
        probe.findNext(QStringLiteral("X"), true, false, true);
        QVERIFY(probe.findMatchSelected());
        probe.replace(QStringLiteral("X"), with, true, false, true);
    } else if (command == QLatin1String("Paste")) {
        QApplication::clipboard()->setText(with);
        probe.action("actionPaste")->trigger();
    } else {
        QVERIFY(QMetaObject::invokeMethod(window, "insertCodePoint", Q_ARG(int, character)));
    }
    expectAnswered(question);
    QCOMPARE(seen.size(), 1);
    const QString named = QStringLiteral("The text to be put in holds the character U+")
                          + QString::number(character, 16).toUpper();
    QVERIFY2(seen.at(0).contains(named), qPrintable(seen.at(0)));
    if (!putIn) {
        QCOMPARE(editor->joinedText(), text);
        QVERIFY(!editor->document()->isUndoAvailable());
        return;
    }
    const QString expected = QStringLiteral("abc \n def\n");
    QCOMPARE(editor->joinedText(), expected);
    saveAnswering(*window, "UTF-8", false);
    QCOMPARE(fileBytes(path), expected.toUtf8());
}

TESSORA_TEST(TestEditedLongLines)
#include "tst_editedlonglines.moc"
