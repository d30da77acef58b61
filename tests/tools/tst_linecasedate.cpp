#include "../app/windowfixture.h"
#include "editingtoolsprobe.h"
#include "modaldriver.h"
#include "testregistry.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QInputDialog>
#include <QSpinBox>
#include <QTextBlock>
#include <QtTest>

// Go To Line, To Upper Case, To Lower Case and the two Date/Time commands.
class TestLineCaseDate : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void goToLine_data();
    void goToLine();
    void goToCurrentLineKeepsSelection();
    void goToLineCancelled();
    void goToLineRange();
    void goToLineLaysOutOnlyWhatShows_data();
    void goToLineLaysOutOnlyWhatShows();

    void caseConversion_data();
    void caseConversion();
    void caseWithoutSelection();
    void caseChangingNothingRecordsNothing_data();
    void caseChangingNothingRecordsNothing();
    void caseConversionMovesMarks();
    void caseAcrossPieceEnd();

    void dateTime_data();
    void dateTime();

private:

    QarnBasicTextEdit *editor = nullptr;
};

void TestLineCaseDate::initTestCase()
{
    useProgramSettings();
}

void TestLineCaseDate::init()
{
    QVERIFY(openWindow(WindowOptions().shown()));
    editor = EditingToolsProbe(*window).editor();
}

void TestLineCaseDate::cleanup()
{
    closeWindow();
}

namespace {

const QString sevenLines = QStringLiteral("one\ntwo\nthree\nfour\nfive\nsix\nseven");

// Answers the line dialog with `line`, noting its texts and range.
ModalDriver::Handler enterLine(int line, QStringList *seen = nullptr)
{
    return [line, seen](QWidget *window) {
        auto *dialog = qobject_cast<QInputDialog *>(window);
        if (!dialog) {
            window->close();
            return;
        }
        if (seen)
            *seen << dialog->windowTitle() << dialog->labelText()
                  << QString::number(dialog->intMinimum()) << QString::number(dialog->intMaximum())
                  << QString::number(dialog->intValue());
        dialog->setIntValue(line);
        dialog->accept();
    };
}

} // namespace

void TestLineCaseDate::goToLine_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("position");

    QTest::newRow("down to 5") << 0 << 5 << 19;
    QTest::newRow("up from 5 to 4") << 21 << 4 << 14;
    QTest::newRow("first") << 21 << 1 << 0;
    QTest::newRow("last") << 2 << 7 << 28;
}

void TestLineCaseDate::goToLine()
{
    QFETCH(int, from);
    QFETCH(int, line);
    QFETCH(int, position);
    editor->setPlainText(sevenLines);
    selectText(editor, from, from + 1);
    ModalDriver driver;
    driver.handle(enterLine(line));
    EditingToolsProbe(*window).action("actionGo_To_Line")->trigger();
    expectAnswered(driver);
    QCOMPARE(editor->textCursor().blockNumber(), line - 1);
    QCOMPARE(editor->textCursor().position(), position);
    QVERIFY(!editor->textCursor().hasSelection());
}

void TestLineCaseDate::goToCurrentLineKeepsSelection()
{
    editor->setPlainText(sevenLines);
    selectText(editor, 15, 17);
    ModalDriver driver;
    driver.handle(enterLine(4));
    EditingToolsProbe(*window).action("actionGo_To_Line")->trigger();
    expectAnswered(driver);
    QCOMPARE(editor->textCursor().anchor(), 15);
    QCOMPARE(editor->textCursor().position(), 17);
}

void TestLineCaseDate::goToLineCancelled()
{
    editor->setPlainText(sevenLines);
    selectText(editor, 15, 17);
    ModalDriver driver;
    driver.clickButton(QStringLiteral("Cancel"));
    EditingToolsProbe(*window).action("actionGo_To_Line")->trigger();
    expectAnswered(driver);
    QCOMPARE(editor->textCursor().anchor(), 15);
    QCOMPARE(editor->textCursor().position(), 17);
}

void TestLineCaseDate::goToLineRange()
{
    editor->setPlainText(sevenLines);
    QStringList seen;
    ModalDriver driver;
    driver.handle(enterLine(0, &seen));
    EditingToolsProbe(*window).action("actionGo_To_Line")->trigger();
    expectAnswered(driver);
    QCOMPARE(seen, (QStringList{QStringLiteral("Go To Line"), QStringLiteral("Enter Line Number:"),
                                QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("1")}));
    // 0 is not taken: the dialog keeps 1.
    QCOMPARE(editor->textCursor().blockNumber(), 0);

    // A number above the last line is not taken either.
    editor->setPlainText(QStringLiteral("only line"));
    seen.clear();
    driver.handle(enterLine(5, &seen));
    EditingToolsProbe(*window).action("actionGo_To_Line")->trigger();
    expectAnswered(driver);
    QCOMPARE(seen.at(3), QStringLiteral("1"));
    QCOMPARE(editor->textCursor().blockNumber(), 0);
}

void TestLineCaseDate::goToLineLaysOutOnlyWhatShows_data()
{
    QTest::addColumn<bool>("fromEnd");
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("selectionKept");

    QTest::newRow("down to the last line") << false << 20000 << false;
    QTest::newRow("up to the first line") << true << 1 << false;
    QTest::newRow("down to the middle") << false << 10001 << false;
    QTest::newRow("the cursor's own line at the end") << true << 20000 << true;
}

// Go To Line finds its line by number: the lines between the cursor and
// the target are not laid out on the way (stepping a cursor there lays out
// each one, which took minutes and gigabytes at the end of a large file),
// and the view shows the target centred.
void TestLineCaseDate::goToLineLaysOutOnlyWhatShows()
{
    QFETCH(bool, fromEnd);
    QFETCH(int, line);
    QFETCH(bool, selectionKept);
    const int lines = 20000;
    QStringList text;
    for (int i = 1; i <= lines; ++i)
        text << QStringLiteral("line %1 of the text").arg(i);
    editor->setPlainText(text.join(QLatin1Char('\n')));
    QTextDocument *document = editor->document();
    if (fromEnd) {
        const int end = document->characterCount() - 1;
        selectText(editor, end - 4, end);
    }
    QCoreApplication::processEvents();
    const QTextCursor before = editor->textCursor();

    ModalDriver driver;
    driver.handle(enterLine(line));
    EditingToolsProbe(*window).action("actionGo_To_Line")->trigger();
    expectAnswered(driver);
    QCoreApplication::processEvents();

    const QTextCursor cursor = editor->textCursor();
    QCOMPARE(cursor.blockNumber(), line - 1);
    if (selectionKept) {
        QCOMPARE(cursor.anchor(), before.anchor());
        QCOMPARE(cursor.position(), before.position());
    } else {
        QCOMPARE(cursor.position(), document->findBlockByNumber(line - 1).position());
        QVERIFY(!cursor.hasSelection());
    }
    // The target's line shows, about halfway down the view unless the
    // document's ends hold it up.
    const QRect shown = editor->cursorRect();
    QVERIFY(editor->viewport()->rect().contains(shown));
    if (line > 100 && line < lines - 100)
        QVERIFY2(qAbs(shown.center().y() - editor->viewport()->height() / 2) <= 2 * shown.height(),
                 qPrintable(QString::number(shown.center().y())));

    // Away from the start, the end and the target, no line was laid out.
    int laidOut = 0;
    for (int number = 200; number < lines - 200; number += 97) {
        if (qAbs(number - (line - 1)) > 200 && document->findBlockByNumber(number).layout()->lineCount() > 0)
            ++laidOut;
    }
    QCOMPARE(laidOut, 0);
}

void TestLineCaseDate::caseConversion_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("expected");

    QTest::newRow("upper") << "actionTo_Upper_Case" << "say hello, 42 times!" << 4 << 20
                           << "say HELLO, 42 TIMES!";
    QTest::newRow("lower") << "actionTo_Lower_Case" << "SAY Hello, 42 TIMES!" << 0 << 9
                           << "say hello, 42 TIMES!";
    QTest::newRow("upper over lines") << "actionTo_Upper_Case" << "ab\ncd\nef" << 1 << 7
                                      << "aB\nCD\nEf";
    QTest::newRow("upper, longer") << "actionTo_Upper_Case" << QString::fromUtf8("stra\xC3\x9F" "e")
                                   << 0 << 6 << "STRASSE";
    QTest::newRow("lower, non-Latin") << "actionTo_Lower_Case"
                                      << QString::fromUtf8("\xCE\x91\xCE\x92\xCE\x93 \xD0\x96")
                                      << 5 << 0
                                      << QString::fromUtf8("\xCE\xB1\xCE\xB2\xCE\xB3 \xD0\xB6");
    // ASCII between letters of other scripts, a title-case letter and a
    // letter outside the Basic Multilingual Plane: as Qt's own mapping.
    const QString mixed = QStringLiteral("Stra\u00DFe \u0130st ODOS \u039F\u0394\u039F\u03A3 x\u01C5y "
                                         "\U00010400\U00010428 Z@[`{\u00C0\u00E0\n\u00FF");
    QTest::newRow("upper, scripts mixed") << "actionTo_Upper_Case" << mixed << 0 << int(mixed.size())
                                          << mixed.toUpper();
    QTest::newRow("lower, scripts mixed") << "actionTo_Lower_Case" << mixed << 0 << int(mixed.size())
                                          << mixed.toLower();
}

void TestLineCaseDate::caseConversion()
{
    QFETCH(QString, action);
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QString, expected);

    editor->setPlainText(text);
    selectText(editor, anchor, position);
    EditingToolsProbe(*window).action(qPrintable(action))->trigger();
    QCOMPARE(editor->toPlainText(), expected);
    QVERIFY(!editor->textCursor().hasSelection());
    QCOMPARE(editor->textCursor().position(),
             qMin(anchor, position) + expected.length() - text.length() + qAbs(position - anchor));
    // One undo step, of one edit: the selection replaced, over lines too.
    QCOMPARE(editor->history().stepEdits(false), 1);
    editor->undo();
    QCOMPARE(editor->toPlainText(), text);
    QVERIFY(!editor->document()->isUndoAvailable());
}

void TestLineCaseDate::caseWithoutSelection()
{
    editor->setPlainText(QStringLiteral("Mixed Text"));
    selectText(editor, 3, 3);
    EditingToolsProbe probe(*window);
    probe.action("actionTo_Upper_Case")->trigger();
    probe.action("actionTo_Lower_Case")->trigger();
    QCOMPARE(editor->toPlainText(), QStringLiteral("Mixed Text"));
    QVERIFY(!editor->document()->isUndoAvailable());
}

void TestLineCaseDate::caseChangingNothingRecordsNothing_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("modifiedBefore");
    QTest::addColumn<bool>("changes");
    const char *lower = "actionTo_Lower_Case";
    const char *upper = "actionTo_Upper_Case";
    QTest::newRow("lower case to lower case") << lower << "say hello\nagain" << false << false;
    QTest::newRow("upper case to upper case") << upper << "SAY HELLO\nAGAIN" << false << false;
    QTest::newRow("no letters") << upper << "42 + 7 = 49!" << false << false;
    QTest::newRow("modified before") << lower << "say hello" << true << false;
    // Edited, a line this long would be broken into pieces.
    QTest::newRow("a 50,000-character line") << lower << QString(50000, QLatin1Char('w')) << false << false;
    QTest::newRow("one letter to change") << upper << "SAY HELLo" << false << true;
    QTest::newRow("one letter to change, modified before") << lower << "say hellO" << true << true;
}

// A case change that changes no character leaves the undo stack, the
// modified state and the selection as they were, and the line whole; one
// that changes a character records one undo step, as a bare QPlainTextEdit
// replacing the selection by its text in the new case does.
void TestLineCaseDate::caseChangingNothingRecordsNothing()
{
    QFETCH(QString, action);
    QFETCH(QString, text);
    QFETCH(bool, modifiedBefore);
    QFETCH(bool, changes);
    UnexpectedDialogGuard guard;
    editor->setPlainText(text);
    QPlainTextEdit bare;
    bare.setPlainText(text);
    if (modifiedBefore) {
        selectText(editor, 0, 0);
        QTest::keyClicks(editor, QStringLiteral("x"));
        QTest::keyClick(editor, Qt::Key_Backspace);
        QVERIFY(editor->document()->isModified());
        bare.document()->setModified(true);
    }
    EditingToolsProbe probe(*window);
    const bool windowModified = probe.documentModified();
    QCOMPARE(windowModified, modifiedBefore);
    const int steps = editor->document()->availableUndoSteps();
    const int bareSteps = bare.document()->availableUndoSteps();
    selectText(editor, 0, text.size());
    probe.action(qPrintable(action))->trigger();
    const bool toUpper = action == QLatin1String("actionTo_Upper_Case");
    QTextCursor all(bare.document());
    all.select(QTextCursor::Document);
    const QString changed = toUpper ? all.selectedText().toUpper() : all.selectedText().toLower();
    QCOMPARE(changed != all.selectedText(), changes);
    if (changes)
        all.insertText(changed);
    QCOMPARE(editor->toPlainText(), bare.toPlainText());
    QCOMPARE(editor->document()->availableUndoSteps() - steps, bare.document()->availableUndoSteps() - bareSteps);
    QCOMPARE(editor->document()->isModified(), bare.document()->isModified());
    QCOMPARE(probe.documentModified(), bare.document()->isModified());
    QVERIFY(!editor->showsPieces());
    QCOMPARE(editor->textCursor().hasSelection(), !changes);
    QCOMPARE(guard.seen, QStringList());
}

// A line longer than a piece is shown in pieces; a case change over a piece end
// must not write a line break where the pieces meet.
void TestLineCaseDate::caseAcrossPieceEnd()
{
    const int pieceLength = QarnBasicTextEdit::pieceLength;
    const QString text(QarnBasicTextEdit::pieceLength * 10 + 10, QLatin1Char('w'));
    QVERIFY(editor->setDocumentText(text));
    QCOMPARE(editor->document()->findBlock(pieceLength + 1).position(), pieceLength + 1);
    // Five characters on each side of the first piece end.
    selectText(editor, pieceLength - 5, pieceLength + 1 + 5);
    EditingToolsProbe(*window).action("actionTo_Upper_Case")->trigger();
    QString expected = text;
    expected.replace(pieceLength - 5, 10, QString(10, QLatin1Char('W')));
    QVERIFY(editor->joinedText() == expected);
    QVERIFY(!editor->textCursor().hasSelection());
    QCOMPARE(editor->textCursor().position(), pieceLength + 1 + 5);
    editor->undo();
    QVERIFY(editor->joinedText() == text);
}

void TestLineCaseDate::dateTime_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("typedBefore");
    QTest::newRow("Edit menu") << "actionDate_Time" << false;
    QTest::newRow("Insert menu") << "actionInsert_Date_Time" << false;
    // The date is an undo step of its own, not part of the typing before.
    QTest::newRow("right after typing") << "actionDate_Time" << true;
}

void TestLineCaseDate::dateTime()
{
    QFETCH(QString, action);
    QFETCH(bool, typedBefore);
    editor->setPlainText(QStringLiteral("at: [old]"));
    selectText(editor, 5, 8);
    if (typedBefore)
        QTest::keyClicks(editor, QStringLiteral("new "));
    const QString old = typedBefore ? QStringLiteral("new ") : QString();
    const QString before = QDateTime::currentDateTime().toString(Qt::TextDate);
    EditingToolsProbe(*window).action(qPrintable(action))->trigger();
    const QString after = QDateTime::currentDateTime().toString(Qt::TextDate);
    const QString text = editor->toPlainText();
    QVERIFY2(text == QStringLiteral("at: [") + old + before + QStringLiteral("]")
                 || text == QStringLiteral("at: [") + old + after + QStringLiteral("]"),
             qPrintable(text));
    editor->undo();
    QCOMPARE(editor->toPlainText(), QStringLiteral("at: [") + (typedBefore ? old : QStringLiteral("old")) + ']');
    QCOMPARE(editor->document()->isUndoAvailable(), typedBefore);
}

// The marks stay on their text as text cursors would under the same edit,
// one replacement of the selection, the length of its text changing with
// it; a mark whose text was changed whole goes.
void TestLineCaseDate::caseConversionMovesMarks()
{
    QRandomGenerator random(4711);
    const QString letters = QString::fromUtf8("ab\xC3\x9F" "C \n");
    QTextCharFormat yellow;
    yellow.setBackground(Qt::yellow);
    // The real-time check would take the marks of the word the cursor ends
    // at, which no text cursor does.
    EditingToolsProbe(*window).action("actionEnable_RT_Spelling")->setChecked(false);
    for (int round = 0; round < 200; ++round) {
        QString text;
        for (int i = 0; i < 30; ++i)
            text += letters.at(random.bounded(letters.size()));
        const int anchor = random.bounded(text.size() + 1);
        const int position = random.bounded(text.size() + 1);
        editor->setPlainText(text);
        QTextDocument twin;
        twin.setPlainText(text);
        QList<QTextEdit::ExtraSelection> marks;
        QList<QTextCursor> twinMarks;
        for (int m = 0; m < 6; ++m) {
            const int from = random.bounded(text.size() + 1);
            const int to = random.bounded(text.size() + 1);
            QTextEdit::ExtraSelection mark;
            mark.cursor = QTextCursor(editor->document());
            mark.cursor.setPosition(from);
            mark.cursor.setPosition(to, QTextCursor::KeepAnchor);
            mark.format = yellow;
            marks << mark;
            QTextCursor twinMark(&twin);
            twinMark.setPosition(from);
            twinMark.setPosition(to, QTextCursor::KeepAnchor);
            twinMarks << twinMark;
        }
        editor->setMarkSelections(marks);
        marks.clear();
        selectText(editor, anchor, position);
        EditingToolsProbe(*window).action("actionTo_Upper_Case")->trigger();

        // The same edit on the twin: the selection replaced by its text in
        // upper case, unless that is its text already.
        QTextCursor cursor(&twin);
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        if (cursor.selectedText().toUpper() != cursor.selectedText())
            cursor.insertText(cursor.selectedText().toUpper());
        QCOMPARE(editor->toPlainText(), twin.toPlainText());
        QStringList expected;
        // A mark left covering nothing is not kept.
        for (const QTextCursor &twinMark : qAsConst(twinMarks)) {
            if (twinMark.hasSelection())
                expected << QStringLiteral("%1>%2").arg(twinMark.anchor()).arg(twinMark.position());
        }
        QStringList found;
        for (const QTextEdit::ExtraSelection &mark : editor->markSelections()) {
            QCOMPARE(mark.format, QTextFormat(yellow));
            found << QStringLiteral("%1>%2").arg(mark.cursor.anchor()).arg(mark.cursor.position());
        }
        QVERIFY2(found == expected, qPrintable(QStringLiteral("round %1 (%5-%6): %2 / %3 vs %4")
                                                   .arg(round)
                                                   .arg(QString(text).replace('\n', '/'), found.join(' '),
                                                        expected.join(' '))
                                                   .arg(anchor)
                                                   .arg(position)));
    }
}

TESSORA_TEST(TestLineCaseDate)
#include "tst_linecasedate.moc"
