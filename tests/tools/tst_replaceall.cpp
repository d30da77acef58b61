#include "../app/windowfixture.h"
#include "editingtoolsprobe.h"
#include "testregistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTextDocument>
#include <QtTest>

// Replace All: every match from the start, literal, in one undo step, with
// the user's input kept away from the document while it runs.
class TestReplaceAll : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void replacesEveryMatch_data();
    void replacesEveryMatch();
    void oneUndoStepAndCursorAfterLast();
    void replacingNothingRecordsNothing_data();
    void replacingNothingRecordsNothing();
    void progressCountsLiteralMatches_data();
    void progressCountsLiteralMatches();
    void inputBlockedWhileRunning();
    void agreesWithPythonReplace();
    void agreesWithDocumentFind_data();
    void agreesWithDocumentFind();
    void wholeWordsAgreeWithEditorFind_data();
    void wholeWordsAgreeWithEditorFind();
    void growingWrappedLines_data();
    void growingWrappedLines();
    void wrappedTextsAgreeWithPython_data();
    void wrappedTextsAgreeWithPython();
    void marksMoveWithText();

private:
    UnexpectedDialogGuard *guard = nullptr;
    QarnBasicTextEdit *editor = nullptr;
};

namespace {

// Code points that make matches overlap, touch words, change case, cross
// lines and need two UTF-16 units.
const QList<uint> alphabet = {'a', 'b', 'A', 'B', ' ', '.', '\n', 0xE9, 0xC9, 0x1F600};

QString randomText(QRandomGenerator &random, int maximum, const QList<uint> &from)
{
    QString text;
    const int length = random.bounded(maximum + 1);
    for (int i = 0; i < length; ++i) {
        const uint code = from.at(random.bounded(from.size()));
        text += QString::fromUcs4(&code, 1);
    }
    return text;
}

// A search text as the dialog's one-line field gives it.
QString randomPattern(QRandomGenerator &random, const QList<uint> &from)
{
    QList<uint> inLine = from;
    inLine.removeAll('\n');
    QString pattern;
    while (pattern.isEmpty())
        pattern = randomText(random, 3, inLine);
    return pattern;
}

// The text that the plain loop gives: the document's find, then an insert
// over the match, from the start, in one edit block.
QString replacedByFindLoop(const QString &text, const QString &find, const QString &with,
                           QTextDocument::FindFlags flags)
{
    QTextDocument document;
    document.setPlainText(text);
    QTextCursor cursor(&document);
    QTextCursor block(&document);
    block.beginEditBlock();
    for (;;) {
        cursor = document.find(find, cursor, flags);
        if (cursor.isNull())
            break;
        cursor.insertText(with);
    }
    block.endEditBlock();
    return document.toPlainText();
}

// Python's str.replace of each {text, find, with} case.
QStringList replacedByPython(const QJsonArray &cases)
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import json, sys\n"
                                 "cases = json.load(sys.stdin)\n"
                                 "json.dump([t.replace(f, w) for t, f, w in cases], sys.stdout)\n")});
    if (!python.waitForStarted())
        return {};
    python.write(QJsonDocument(cases).toJson(QJsonDocument::Compact));
    python.closeWriteChannel();
    if (!python.waitForFinished(TestBudget::milliseconds()) || python.exitCode() != 0)
        return {};
    QStringList replaced;
    for (const QJsonValue &value : QJsonDocument::fromJson(python.readAllStandardOutput()).array())
        replaced << value.toString();
    return replaced;
}

// Lines of 1 to `longest` characters, words of letters between spaces.
QString randomLines(QRandomGenerator &random, int lines, int longest)
{
    QStringList text;
    for (int i = 0; i < lines; ++i) {
        QString line;
        const int length = 1 + random.bounded(longest);
        while (line.size() < length)
            line += random.bounded(6) == 0 ? QLatin1Char(' ') : QChar(u"aeiklnorst"[random.bounded(10)]);
        text << line;
    }
    return text.join(QLatin1Char('\n'));
}

} // namespace

void TestReplaceAll::initTestCase()
{
    useProgramSettings();
}

void TestReplaceAll::init()
{
    QVERIFY(openWindow(WindowOptions().shown()));
    editor = EditingToolsProbe(*window).editor();
    guard = new UnexpectedDialogGuard;
}

void TestReplaceAll::cleanup()
{
    const QStringList unexpected = guard->seen;
    delete guard;
    closeWindow();
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(QLatin1Char('\n'))));
}

void TestReplaceAll::replacesEveryMatch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("with");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<QString>("expected");

    QTest::newRow("non-overlapping") << "aaaaa" << "aa" << "b" << true << false << "bba";
    QTest::newRow("full stop literal") << "abc a.c a.c" << "a.c" << "X" << true << false << "abc X X";
    QTest::newRow("brackets literal") << "f(x) f(x)" << "(x)" << "[y]" << true << false << "f[y] f[y]";
    QTest::newRow("replacement holds text") << "ab ab" << "ab" << "abab" << true << false
                                            << "abab abab";
    QTest::newRow("case ignored") << "Cat cat CAT" << "cat" << "dog" << false << false
                                  << "dog dog dog";
    QTest::newRow("case matched") << "Cat cat CAT" << "cat" << "dog" << true << false
                                  << "Cat dog CAT";
    QTest::newRow("whole words") << "cat cats scat cat." << "cat" << "dog" << true << true
                                 << "dog cats scat dog.";
    QTest::newRow("to nothing") << "a-b-c" << "-" << "" << true << false << "abc";
    QTest::newRow("over lines") << "one\ntwo one\none" << "one" << "1" << true << false
                                << "1\ntwo 1\n1";
    QTest::newRow("new lines in") << "a,b,c" << "," << "\n" << true << false << "a\nb\nc";
    // CR LF goes in as one line break: each later match is found one
    // character nearer than the replacement's length says.
    QTest::newRow("CR LF in, several matches") << "banana" << "a" << "x\r\ny" << true << false
                                               << "bx\nynx\nynx\ny";
    QTest::newRow("surrogate pairs") << QString::fromUtf8("x\xF0\x9F\x98\x80y\xF0\x9F\x98\x80")
                                     << QString::fromUtf8("\xF0\x9F\x98\x80") << "!" << true
                                     << false << "x!y!";
    QTest::newRow("no-break space as space") << QString::fromUtf8("a\xC2\xA0" "b c") << " " << "_"
                                             << true << false << "a_b_c";
}

void TestReplaceAll::replacesEveryMatch()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, with);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(QString, expected);

    editor->setPlainText(text);
    // The cursor's place and the dialog's direction play no part.
    editor->moveCursor(QTextCursor::End);
    EditingToolsProbe(*window).replaceAll(find, with, matchCase, wholeWord);
    QCOMPARE(editor->toPlainText(), expected);
}

void TestReplaceAll::oneUndoStepAndCursorAfterLast()
{
    editor->setPlainText(QStringLiteral("one two one two one"));
    editor->moveCursor(QTextCursor::End);
    EditingToolsProbe probe(*window);
    probe.documentModified() = false;
    probe.replaceAll(QStringLiteral("one"), QStringLiteral("three"), true, false);
    QCOMPARE(editor->toPlainText(), QStringLiteral("three two three two three"));
    QVERIFY(probe.documentModified());
    QCOMPARE(editor->textCursor().position(), 25);
    QVERIFY(!editor->textCursor().hasSelection());
    QVERIFY(editor->textInteractionFlags() & Qt::TextEditable);

    // One undo step.
    probe.action("actionUndo")->trigger();
    QCOMPARE(editor->toPlainText(), QStringLiteral("one two one two one"));
    QVERIFY(!editor->document()->isUndoAvailable());
}

void TestReplaceAll::replacingNothingRecordsNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replace");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("modifiedBefore");
    QTest::newRow("no match") << "one two" << "six" << "x" << true << false;
    QTest::newRow("no match, modified before") << "one two" << "six" << "x" << true << true;
    QTest::newRow("every match its replacement") << "one two one" << "one" << "one" << true << false;
    QTest::newRow("every match its replacement, whatever the case") << "one two one" << "ONE" << "one" << false
                                                                     << false;
    QTest::newRow("one match to change") << "one two One" << "ONE" << "one" << false << false;
    QTest::newRow("one match to change, modified before") << "One two one" << "ONE" << "one" << false << true;
}

// Replace All changes the text as QString::replace() does (the matches
// found first, literal). One that changes no character, with matches or
// none, records no undo step and leaves the document's modified state as it
// was; one that changes any records one step and leaves it modified. The
// progress window counts the matches all the same, and the cursor ends at
// the start, or after the last match.
void TestReplaceAll::replacingNothingRecordsNothing()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, replace);
    QFETCH(bool, matchCase);
    QFETCH(bool, modifiedBefore);
    editor->setPlainText(text);
    editor->moveCursor(QTextCursor::End);
    EditingToolsProbe probe(*window);
    if (modifiedBefore) {
        QTest::keyClicks(editor, QStringLiteral("x"));
        QTest::keyClick(editor, Qt::Key_Backspace);
    }
    QCOMPARE(probe.documentModified(), modifiedBefore);
    const int steps = editor->document()->availableUndoSteps();
    const Qt::CaseSensitivity sensitivity = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QString expected = QString(text).replace(find, replace, sensitivity);
    const bool changes = expected != text;
    RunObservation seen;
    observeNextRun(seen, editor, nullptr);
    probe.replaceAll(find, replace, matchCase, false);
    QVERIFY(seen.seen);
    QCOMPARE(seen.maximum, text.count(find, sensitivity));
    QCOMPARE(editor->toPlainText(), expected);
    QCOMPARE(editor->document()->availableUndoSteps() > steps, changes);
    QCOMPARE(probe.documentModified(), modifiedBefore || changes);
    QCOMPARE(editor->document()->isModified(), modifiedBefore || changes);
    const int lastMatch = text.lastIndexOf(find, -1, sensitivity);
    QCOMPARE(editor->textCursor().position(), lastMatch < 0 ? 0 : lastMatch + replace.size());
}

void TestReplaceAll::progressCountsLiteralMatches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<int>("count");

    QTest::newRow("full stop") << "abc a.c axc" << "a.c" << true << false << 1;
    QTest::newRow("invalid expression") << "f(x f(x" << "f(" << true << false << 2;
    QTest::newRow("backtracking expression") << QString(40, QLatin1Char('a')) + QStringLiteral("b")
                                             << "(a*)*c" << true << false << 0;
    QTest::newRow("case ignored") << "Ab aB ab" << "ab" << false << false << 3;
    QTest::newRow("whole words") << "ab abc ab" << "ab" << false << true << 2;
}

void TestReplaceAll::progressCountsLiteralMatches()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(int, count);

    editor->setPlainText(text);
    RunObservation seen;
    observeNextRun(seen, editor, nullptr);
    EditingToolsProbe(*window).replaceAll(find, QStringLiteral("#"), matchCase, wholeWord);
    QVERIFY(seen.seen);
    QCOMPARE(seen.title, QStringLiteral("Replace Text Progress"));
    QCOMPARE(seen.maximum, count);
    QCOMPARE(editor->toPlainText().count(QLatin1Char('#')), count);
}

void TestReplaceAll::inputBlockedWhileRunning()
{
    editor->setPlainText(QStringLiteral("abc abc abc"));
    EditingToolsProbe probe(*window);
    probe.action("actionReplace")->trigger();
    FindReplaceDialog *dialog = probe.dialog();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    child<QLineEdit>(dialog, "findLineEdit")->setText(QStringLiteral("abc"));
    child<QLineEdit>(dialog, "replaceLineEdit")->setText(QStringLiteral("x"));
    QTRY_COMPARE(QApplication::activeWindow(), dialog);

    RunObservation seen;
    observeNextRun(seen, editor, dialog, [&] {
        // What a user could do while the window shows: type into the
        // editor, click in it, start another Replace All.
        QTest::keyClicks(editor, QStringLiteral("zz"));
        QTest::mouseClick(editor->viewport(), Qt::LeftButton, {}, QPoint(3, 3));
        child<QPushButton>(dialog, "replaceAllPushButton")->click();
        probe.replaceAll(QStringLiteral("x"), QStringLiteral("yyy"), true, false);
    });
    child<QPushButton>(dialog, "replaceAllPushButton")->click();

    QVERIFY(seen.seen);
    QVERIFY(seen.applicationModal);
    QVERIFY(seen.progressStaysOnClose);
    QVERIFY(!seen.editorTakesText);
    QVERIFY(!seen.dialogEnabled);
    QCOMPARE(editor->toPlainText(), QStringLiteral("x x x"));
    QCOMPARE(editor->textCursor().position(), 5);

    // Afterwards everything takes input again, and the dialog has the
    // keyboard back.
    QVERIFY(dialog->isEnabled());
    QTRY_COMPARE(QApplication::activeWindow(), dialog);
    QVERIFY(editor->textInteractionFlags() & Qt::TextEditable);
    QVERIFY(!QApplication::activeModalWidget());
    editor->undo();
    QCOMPARE(editor->toPlainText(), QStringLiteral("abc abc abc"));
    QVERIFY(!editor->document()->isUndoAvailable());
}

// Case-sensitive Replace All without whole words is Python's str.replace.
void TestReplaceAll::agreesWithPythonReplace()
{
    QRandomGenerator random(18);
    QJsonArray cases;
    for (int i = 0; i < 300; ++i) {
        QString find = randomPattern(random, alphabet);
        // A text shorter than the search text is turned away before any
        // replacing; the messages have their own test.
        QString text;
        while (text.size() < find.size())
            text = randomText(random, 40, alphabet);
        // Half the patterns come out of the text, so that they match.
        if (i % 2 && text.size() > 3) {
            const int at = random.bounded(text.size() - 2);
            const QString piece = text.mid(at, 1 + random.bounded(3));
            if (!piece.contains(QLatin1Char('\n')) && !piece.at(0).isLowSurrogate()
                && !piece.back().isHighSurrogate())
                find = piece;
        }
        QString with = randomText(random, 3, alphabet);
        if (i % 5 == 0)
            with = find + with;
        cases.append(QJsonArray{text, find, with});
    }

    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import json, sys\n"
                                 "cases = json.load(sys.stdin)\n"
                                 "json.dump([t.replace(f, w) for t, f, w in cases], sys.stdout)\n")});
    QVERIFY2(python.waitForStarted(), "python3 is needed for this test");
    python.write(QJsonDocument(cases).toJson(QJsonDocument::Compact));
    python.closeWriteChannel();
    QVERIFY(python.waitForFinished(TestBudget::milliseconds()));
    QCOMPARE(python.exitCode(), 0);
    const QJsonArray expected = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    QCOMPARE(expected.size(), cases.size());

    EditingToolsProbe probe(*window);
    for (int i = 0; i < cases.size(); ++i) {
        const QJsonArray row = cases.at(i).toArray();
        const QString text = row.at(0).toString();
        editor->setPlainText(text);
        probe.replaceAll(row.at(1).toString(), row.at(2).toString(), true, false);
        const QString message = QStringLiteral("case %1: %2").arg(i).arg(
            QString::fromUtf8(QJsonDocument(row).toJson(QJsonDocument::Compact)));
        QVERIFY2(editor->toPlainText() == expected.at(i).toString(), qPrintable(message));
        if (editor->document()->isUndoAvailable()) {
            editor->undo();
            QVERIFY2(editor->toPlainText() == text, qPrintable(message));
        }
    }
}

void TestReplaceAll::agreesWithDocumentFind_data()
{
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::newRow("case ignored") << false << false;
    QTest::newRow("whole words") << true << true;
    QTest::newRow("whole words, case ignored") << false << true;
}

// With case ignored or whole words, the document's own find, one match
// after another, is the measure. Whole-word patterns are letters only: a
// pattern that begins or ends in a non-letter can make two matches touch, and
// the document's loop then judges the second by the first's replacement.
void TestReplaceAll::agreesWithDocumentFind()
{
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QRandomGenerator random(wholeWord ? 1801 : 1802);
    const QList<uint> letters = {'a', 'b', 'A', 'B', 0xE9, 0xC9};
    EditingToolsProbe probe(*window);
    QTextDocument::FindFlags flags;
    if (matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (wholeWord)
        flags |= QTextDocument::FindWholeWords;
    for (int i = 0; i < 200; ++i) {
        const QString find = randomPattern(random, wholeWord ? letters : alphabet);
        QString text;
        while (text.size() < find.size())
            text = randomText(random, 30, alphabet);
        const QString with = randomText(random, 3, alphabet);
        editor->setPlainText(text);
        probe.replaceAll(find, with, matchCase, wholeWord);
        const QString message = QStringLiteral("case %1: \"%2\" / \"%3\" / \"%4\"")
                                    .arg(i)
                                    .arg(text, find, with);
        QVERIFY2(editor->toPlainText() == replacedByFindLoop(text, find, with, flags),
                 qPrintable(message));
    }
}

// Highlights and misspelling marks end where the document's own cursors
// would have moved them, had they stayed in the editor through the run.
void TestReplaceAll::marksMoveWithText()
{
    QRandomGenerator random(1803);
    EditingToolsProbe probe(*window);
    QTextCharFormat yellow;
    yellow.setBackground(Qt::yellow);
    // The real-time check of the word the cursor ends at changes its marks,
    // which no text cursor does.
    probe.action("actionEnable_RT_Spelling")->setChecked(false);
    for (int i = 0; i < 300; ++i) {
        const QString find = randomPattern(random, alphabet);
        QString text;
        while (text.size() < find.size())
            text = randomText(random, 30, alphabet);
        const QString with = randomText(random, 3, alphabet);
        editor->setPlainText(text);

        QTextDocument twin;
        twin.setPlainText(text);
        QList<QTextEdit::ExtraSelection> marks;
        QList<QTextCursor> twinMarks;
        for (int m = 0; m < 4; ++m) {
            int anchor = random.bounded(text.size() + 1);
            int position = random.bounded(text.size() + 1);
            // Not between the halves of a surrogate pair.
            if (anchor < text.size() && text.at(anchor).isLowSurrogate())
                --anchor;
            if (position < text.size() && text.at(position).isLowSurrogate())
                --position;
            QTextEdit::ExtraSelection mark;
            mark.cursor = QTextCursor(editor->document());
            mark.cursor.setPosition(anchor);
            mark.cursor.setPosition(position, QTextCursor::KeepAnchor);
            mark.format = yellow;
            marks.append(mark);
            QTextCursor twinMark(&twin);
            twinMark.setPosition(anchor);
            twinMark.setPosition(position, QTextCursor::KeepAnchor);
            twinMarks.append(twinMark);
        }
        editor->setMarkSelections(marks);
        marks.clear();

        probe.replaceAll(find, with, true, false);
        QTextCursor cursor(&twin);
        QTextCursor block(&twin);
        block.beginEditBlock();
        for (;;) {
            cursor = twin.find(find, cursor, QTextDocument::FindCaseSensitively);
            if (cursor.isNull())
                break;
            cursor.insertText(with);
        }
        block.endEditBlock();

        QList<QPair<int, int>> expected;
        // A mark left covering nothing is not kept.
        for (const QTextCursor &twinMark : qAsConst(twinMarks)) {
            if (twinMark.hasSelection())
                expected.append({twinMark.anchor(), twinMark.position()});
        }
        QList<QPair<int, int>> found;
        for (const QTextEdit::ExtraSelection &mark : editor->markSelections()) {
            found.append({mark.cursor.anchor(), mark.cursor.position()});
            QCOMPARE(mark.format, QTextFormat(yellow));
        }
        const QString message = QStringLiteral("case %1: \"%2\" / \"%3\" / \"%4\"")
                                    .arg(i)
                                    .arg(text, find, with);
        QVERIFY2(editor->toPlainText() == twin.toPlainText(), qPrintable(message));
        QVERIFY2(found == expected, qPrintable(message));
    }
}

void TestReplaceAll::wholeWordsAgreeWithEditorFind_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<int>("seed");

    // A candidate turned down for the letter after it, with the next
    // candidate right at its end or inside it.
    QTest::newRow("next at the end") << "a-a- x" << "a-" << 0;
    QTest::newRow("next inside") << "a-a-a b" << "-a-" << 0;
    QTest::newRow("letter before") << "xa- a-" << "a-" << 0;
    QTest::newRow("stops and words") << "b.b.b b. .b" << ".b" << 0;
    QTest::newRow("digits") << "1-1-1 -1" << "-1" << 0;
    // Random texts and search texts that begin or end in a non-letter.
    QTest::newRow("random, hyphens") << "a-b -" << "" << 3301;
    QTest::newRow("random, stops and digits") << "ab. 1" << "" << 3302;
}

// Replace All with whole words replaces what the editor's own find selects,
// one match after another from the start, in the text as it was.
void TestReplaceAll::wholeWordsAgreeWithEditorFind()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(int, seed);
    QList<QPair<QString, QString>> cases;
    if (seed == 0) {
        cases.append({text, find});
    } else {
        QList<uint> characters;
        for (QChar c : text)
            characters << c.unicode();
        QRandomGenerator random(seed);
        for (int i = 0; i < 300; ++i) {
            QString pattern;
            while (pattern.isEmpty()
                   || (pattern.at(0).isLetterOrNumber() && pattern.back().isLetterOrNumber()))
                pattern = randomPattern(random, characters);
            cases.append({randomText(random, 30, characters), pattern});
        }
    }
    EditingToolsProbe probe(*window);
    for (const auto &one : qAsConst(cases)) {
        editor->setPlainText(one.first);
        editor->moveCursor(QTextCursor::Start);
        QVector<int> starts;
        while (editor->find(one.second, QTextDocument::FindCaseSensitively
                                            | QTextDocument::FindWholeWords))
            starts.prepend(editor->textCursor().selectionStart());
        QString expected = one.first;
        for (int start : qAsConst(starts))
            expected.replace(start, one.second.size(), QStringLiteral("#"));

        probe.replaceAll(one.second, QStringLiteral("#"), true, true);
        const QString message = QStringLiteral("\"%1\" / \"%2\"").arg(one.first, one.second);
        QVERIFY2(editor->toPlainText() == expected, qPrintable(message));
    }
}

void TestReplaceAll::growingWrappedLines_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("narrow") << 420;
    QTest::newRow("default") << 800;
    QTest::newRow("wide") << 1000;
    QTest::newRow("wider") << 1300;
}

// Ten lines that wrap, each made longer: the last replaced line needs
// another wrapped line, and the editor must not ask where the cursor shows
// before the lines are laid out again.
void TestReplaceAll::growingWrappedLines()
{
    QFETCH(int, width);
    window->resize(width, 500);
    QCoreApplication::processEvents();
    const QString line = QStringLiteral("The quick brown fox jumps over the lazy dog, then "
                                        "the eager hedgehog sleeps beneath the evergreen "
                                        "trees where seven geese rest every evening!!");
    QCOMPARE(line.size(), 142);
    QStringList lines;
    for (int i = 0; i < 10; ++i)
        lines << line;
    const QString text = lines.join(QLatin1Char('\n'));
    editor->setPlainText(text);
    editor->moveCursor(QTextCursor::End);
    QCoreApplication::processEvents();

    MainWindowProbe probe(*window);
    EditingToolsProbe(*window).replaceAll(QStringLiteral("e"), QStringLiteral("ee"), true, false);
    QCoreApplication::processEvents();
    const QString expected = QString(text).replace(QLatin1Char('e'), QStringLiteral("ee"));
    QVERIFY(editor->toPlainText() == expected);
    // The cursor ends after the last replacement, and the undo step knows
    // it there.
    const int end = expected.lastIndexOf(QStringLiteral("ee")) + 2;
    QCOMPARE(editor->textCursor().position(), end);
    QCOMPARE(probe.undoCursorPositions().value(probe.undoIndex()), end);
    editor->undo();
    QVERIFY(editor->toPlainText() == text);
}

void TestReplaceAll::wrappedTextsAgreeWithPython_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("seed");
    QTest::newRow("narrow") << 420 << 3401;
    QTest::newRow("default") << 800 << 3402;
    QTest::newRow("wide") << 1200 << 3403;
}

// Random texts of short and long lines, replacements longer and shorter
// than the search text, in windows of several widths; Python's str.replace
// gives the text each must end with.
void TestReplaceAll::wrappedTextsAgreeWithPython()
{
    QFETCH(int, width);
    QFETCH(int, seed);
    window->resize(width, 500);
    QCoreApplication::processEvents();
    QRandomGenerator random(seed);
    QJsonArray cases;
    for (int i = 0; i < 40; ++i) {
        const QString text = randomLines(random, 1 + random.bounded(12), i % 2 ? 400 : 60);
        QString find;
        while (find.isEmpty() || find.contains(QLatin1Char('\n')))
            find = text.mid(random.bounded(qMax(1, text.size())), 1 + random.bounded(3));
        QString with = find.repeated(1 + random.bounded(4));
        if (i % 3 == 0)
            with = with.left(random.bounded(find.size() + 1));
        cases.append(QJsonArray{text, find, with});
    }
    const QStringList expected = replacedByPython(cases);
    QVERIFY2(expected.size() == cases.size(), "python3 is needed for this test");

    EditingToolsProbe probe(*window);
    for (int i = 0; i < cases.size(); ++i) {
        const QJsonArray row = cases.at(i).toArray();
        editor->setPlainText(row.at(0).toString());
        editor->moveCursor(QTextCursor::End);
        QCoreApplication::processEvents();
        probe.replaceAll(row.at(1).toString(), row.at(2).toString(), true, false);
        QCoreApplication::processEvents();
        const QString message = QStringLiteral("case %1: %2").arg(i).arg(
            QString::fromUtf8(QJsonDocument(row).toJson(QJsonDocument::Compact)));
        QVERIFY2(editor->toPlainText() == expected.at(i), qPrintable(message));
    }
}

TESSORA_TEST(TestReplaceAll)
#include "tst_replaceall.moc"
