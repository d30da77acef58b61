#include "longlinefiles.h"
#include "../app/windowfixture.h"
#include "editingtoolsprobe.h"
#include "ninewords.h"
#include "testregistry.h"
#include "queuedevents.h"

#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

#include <memory>

// Lines made long by the edits of the main window's commands and keys: the
// line is broken into pieces as the edit is made, before Qt lays anything
// out, and the text is then shown in pieces as a file with a long line is,
// without a word, and still takes every edit; Undo and Redo take the breaks
// back and put them in again, and the file is saved with its lines whole.
// Also Select All's offer of the text to a middle click, and the
// characters the document turns into line breaks put in by the commands.
// Each text is the file's as its lines hold it, against the same edit made
// to a string.
class TestEditedLongLines : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void editMakesLongLine_data();
    void editMakesLongLine();
    void cutAndPasteEverywhere_data();
    void cutAndPasteEverywhere();
    void selectAllOffers_data();
    void selectAllOffers();
    void breakCharactersAsked_data();
    void breakCharactersAsked();

private:
    // Writes `text` as a UTF-8 file with LF and opens it.
    void openText(const QString &text);

    QString path;
};

namespace {

int longestBlock(const QTextDocument *document)
{
    int longest = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        longest = qMax(longest, block.length() - 1);
    return longest;
}

} // namespace

void TestEditedLongLines::init()
{
    QVERIFY(openWindow(WindowOptions().shown(true)));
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
    probe.codecMenus()->setReadCodec("UTF-8");
    probe.codecMenus()->setWriteCodec("UTF-8");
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
    const int piece = QarnBasicTextEdit::pieceLength;
    const int most = piece * 9 / 10;
    const QString twoLines = QString(most, QLatin1Char('a')) + QLatin1Char('\n') + QString(most, QLatin1Char('b'))
                             + QLatin1Char('\n');
    QTest::newRow("a paste of 150,000 characters into a short line")
        << "short line\nsecond\n" << "paste" << 5 << 5 << QString(150000, QLatin1Char('a'));
    QTest::newRow("a paste of lines, one of them long, over a selection")
        << "short line\nsecond\n" << "paste" << 2 << 8 << QStringLiteral("one\n") + nineLetterWords(25000) + QStringLiteral("\ntwo");
    // The first and the last line put in join the text around the paste.
    QTest::newRow("a paste of lines, the first joining the line before it")
        << twoLines << "paste" << most << most << QString(piece * 2, QLatin1Char('c')) + QStringLiteral("\nshort");
    QTest::newRow("a paste of lines, the last joining the line after it")
        << twoLines << "paste" << most + 1 << most + 1
        << QStringLiteral("short\n") + QString(piece * 2, QLatin1Char('c'));
    QTest::newRow("two lines joined by Edit > Delete") << twoLines << "delete" << most << most + 1 << QString();
    QTest::newRow("two lines joined by the Delete key") << twoLines << "delete key" << most << most + 1 << QString();
    QTest::newRow("two lines joined by Backspace") << twoLines << "backspace" << most << most + 1 << QString();
    QTest::newRow("a character typed past a piece")
        << nineLetterWords(piece) + QStringLiteral("\nnext\n") << "type" << piece << piece << "x";
    QTest::newRow("a character put in past a piece")
        << nineLetterWords(piece) + QStringLiteral("\nnext\n") << "insert character" << 3 << 3 << QStringLiteral("\u00e9");
    QTest::newRow("Replace All making one line of many pieces")
        << QStringLiteral("x ") + QStringLiteral("long").repeated(piece / 8) + QStringLiteral("\nend\n") << "replace all"
        << 2 << 10 << QStringLiteral("long").repeated(300);
}

// When the document tells of the edit no line is longer than a piece: Qt
// lays out nothing longer. The text is then shown in pieces, without a
// word, and stays editable; one Undo gives the file's text back, shown
// whole; Redo breaks it again; the save writes the lines whole.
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
    ModalDriver none;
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
    QVERIFY(!editor->isReadOnly());

    probe.action("actionUndo")->trigger();
    QVERIFY(editor->joinedText() == text);
    QVERIFY(!editor->showsPieces());
    probe.action("actionRedo")->trigger();
    QVERIFY(editor->joinedText() == expected);
    QVERIFY(editor->showsPieces());
    QVERIFY(longestBlock(editor->document()) <= QarnBasicTextEdit::pieceLength);
    handleQueuedEvents();
    expectAnswered(none);

    saveAnswering(*window, "UTF-8", false);
    QVERIFY(fileBytes(path) == expected.toUtf8());
}

void TestEditedLongLines::cutAndPasteEverywhere_data()
{
    // The file's text, and text pasted at its start first (none: nothing
    // pasted).
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pasted");
    QTest::newRow("ordinary lines") << "one two\nthree\n" << QString();
    QTest::newRow("a line opened in pieces") << nineLetterWords(150000) + QStringLiteral("\nend\n") << QString();
    QTest::newRow("a line a paste made long") << "one two\nthree\n" << QString(20000, QLatin1Char('z'));
}

// Cut and Copy follow the selection and Paste is on, whether the text is
// shown in pieces or not; Cut takes the selection out, and its Undo puts it
// back.
void TestEditedLongLines::cutAndPasteEverywhere()
{
    QFETCH(QString, text);
    QFETCH(QString, pasted);
    openText(text);
    EditingToolsProbe probe(*window);
    QarnBasicTextEdit *editor = probe.editor();
    if (!pasted.isEmpty()) {
        QApplication::clipboard()->setText(pasted);
        probe.action("actionPaste")->trigger();
    }
    QCOMPARE(editor->showsPieces(), PieceBreaks::scan(text).longLine || !pasted.isEmpty());
    QVERIFY(!probe.action("actionCut")->isEnabled());
    QVERIFY(probe.action("actionPaste")->isEnabled());
    selectText(editor, 0, 3);
    QVERIFY(probe.action("actionCopy")->isEnabled());
    QVERIFY(probe.action("actionCut")->isEnabled());
    QVERIFY(probe.action("actionPaste")->isEnabled());
    const QString before = editor->joinedText();
    probe.action("actionCut")->trigger();
    QVERIFY(editor->joinedText() == before.mid(3));
    QCOMPARE(QApplication::clipboard()->text(), before.left(3));
    probe.action("actionUndo")->trigger();
    QVERIFY(editor->joinedText() == before);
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
        QVERIFY(probe.findReplace().isMatchSelected());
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
