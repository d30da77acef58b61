#include "apptestsupport.h"
#include "markswindow.h"
#include "spellprobe.h"
#include "spellstate.h"
#include "spelltestsupport.h"
#include "testregistry.h"

#include <QClipboard>
#include <QRandomGenerator>
#include <QtTest>

// The editor's marks against the text cursors they stand for: each mark
// must move with every command of the window exactly as a text cursor made
// for it when it was made moves, and the re-check after Undo, Redo and
// Paste must leave what a fresh check would. TestMarkRandomRuns does the
// same in random runs of commands.
class TestMarksFollowText : public QObject, private MarksWindow
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void spellingMarksAfterWalks_data();
    void spellingMarksAfterWalks();
    void caseAndReplaceAllKeepTheCheck_data();
    void caseAndReplaceAllKeepTheCheck();
    void pasteMovesMarksAsTyping_data();
    void pasteMovesMarksAsTyping();
    void stepsTakenBackLeaveAFreshCheck_data();
    void stepsTakenBackLeaveAFreshCheck();
    void wordEndBeforePunctuation_data();
    void wordEndBeforePunctuation();
    void commandsCheckTheWordsTheyChange_data();
    void commandsCheckTheWordsTheyChange();
    void apostropheEditsLeaveAFreshCheck_data();
    void apostropheEditsLeaveAFreshCheck();
    void typingAtTheEndCutsAMarkShort();
    void addedWordLeavesTheScreen();
    void redoChecksOnlyItsStep_data();
    void redoChecksOnlyItsStep();
    void cursorAfterStepsInDifferentPlaces();
    void cursorAfterAStep_data();
    void highlightBeforeTheLastWordAfterRedo();
    void cursorAfterAStep();
    void changedWordsLoseTheirHighlights_data();
    void changedWordsLoseTheirHighlights();
    void highlightsAgainstCursors_data();
    void highlightsAgainstCursors();
    void stepChecksOnlyItsWords_data();
    void stepChecksOnlyItsWords();

private:
    void runCommand(const QString &command);
};

void TestMarksFollowText::initTestCase()
{
    useProgramSettings();
    QVERIFY(linkEnglishDictionary());
}

void TestMarksFollowText::init()
{
    QVERIFY(openWindow(shownForMarks()));
}

void TestMarksFollowText::cleanup()
{
    closeWindows();
}

void TestMarksFollowText::spellingMarksAfterWalks_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed = 11; seed <= 13; ++seed)
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

// With real-time spelling on, the text freshly checked before each command,
// then Undo, Redo or Paste: after their walk every misspelling mark covers
// one whole rejected word, and no word has two.
void TestMarksFollowText::spellingMarksAfterWalks()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    const QStringList words{"the", "teh", "cat", "cta", "sat", "wrold", "on", "mat", "e", "ee"};
    const auto someWords = [&](int most) {
        QString text;
        for (int i = random.bounded(1, most + 1); i > 0; --i)
            text += words.at(random.bounded(words.size())) + (random.bounded(4) ? QStringLiteral(" ") : QStringLiteral(". "));
        return text;
    };
    editor()->setPlainText(someWords(30) + QLatin1Char('\n') + someWords(30));
    QStringList done;
    for (int step = 0; step < 40; ++step) {
        const int length = editor()->document()->characterCount() - 1;
        const int anchor = random.bounded(length + 1);
        select(anchor, random.bounded(2) ? anchor : random.bounded(length + 1));
        switch (random.bounded(5)) {
        case 0:
            done << QStringLiteral("type");
            QTest::keyClicks(editor(), someWords(2));
            break;
        case 1:
            done << QStringLiteral("Replace All");
            SpellProbe(*window).replaceAll(words.at(random.bounded(words.size())),
                                           words.at(random.bounded(words.size())), false, false);
            break;
        case 2:
            done << QStringLiteral("Backspace");
            QTest::keyClick(editor(), Qt::Key_Backspace);
            break;
        default:
            done << QStringLiteral("paste");
            QApplication::clipboard()->setText(someWords(3));
            break;
        }
        // The command that walks, over freshly checked text.
        freshCheck();
        const int walk = random.bounded(3);
        done << (walk == 0 ? QStringLiteral("Undo") : walk == 1 ? QStringLiteral("Redo") : QStringLiteral("Paste"));
        trigger(walk == 0 ? "actionUndo" : walk == 1 ? "actionRedo" : "actionPaste");
        QStringList found = SpellProbe(*window).marks();
        std::sort(found.begin(), found.end());
        const QString text = editor()->toPlainText();
        QSet<QString> seen;
        for (const QString &mark : qAsConst(found)) {
            const int start = mark.section('-', 0, 0).toInt();
            const int end = mark.section('-', 1).section(':', 0, 0).toInt();
            const QString word = text.mid(start, end - start);
            const bool whole = end > start && (start == 0 || !text.at(start - 1).isLetter())
                               && (end == text.size() || !text.at(end).isLetter());
            QVERIFY2(whole && !word.contains(' ') && !SpellProbe(*window).spellingMenus()->checkWord(word, editor()->textCursor()),
                     qPrintable(QStringLiteral("%1 \"%2\" after %3").arg(mark, word, done.join(", "))));
            QVERIFY2(!seen.contains(mark), qPrintable(mark + " twice after " + done.join(", ")));
            seen.insert(mark);
        }
    }
}

void TestMarksFollowText::caseAndReplaceAllKeepTheCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("marks");
    QTest::newRow("part of a word to upper case")
        << "the recieve cat" << 4 << 7 << "upper" << "the RECieve cat" << QStringList{"4-11:m"};
    QTest::newRow("all to upper case") << QString::fromUtf8("teh stra\xC3\x9F" "e wrold") << 0 << 16 << "upper"
                                       << "TEH STRASSE WROLD" << QStringList{"0-3:m", "12-17:m", "4-11:m"};
    QTest::newRow("Replace All mends the word") << "teh cat" << 0 << 0 << "eh>he" << "the cat" << QStringList{};
    QTest::newRow("Replace All spoils the last word")
        << "teh cat dog" << 0 << 0 << "dog>dgo" << "teh cat dgo" << QStringList{"0-3:m", "8-11:m"};
}

// The check of the word at the cursor that a case change or Replace All
// runs when it moves the cursor is kept, whatever other marks there are,
// and every word the command changed is checked again.
void TestMarksFollowText::caseAndReplaceAllKeepTheCheck()
{
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QString, command);
    QFETCH(QString, after);
    QFETCH(QStringList, marks);
    editor()->setPlainText(text);
    checkSpelling();
    QVERIFY(!SpellProbe(*window).marks().isEmpty());
    select(anchor, position);
    if (command == QLatin1String("upper"))
        trigger("actionTo_Upper_Case");
    else
        SpellProbe(*window).replaceAll(command.section('>', 0, 0), command.section('>', 1), false, false);
    QCOMPARE(editor()->toPlainText(), after);
    QStringList found = SpellProbe(*window).marks();
    std::sort(found.begin(), found.end());
    QCOMPARE(found, marks);
}

void TestMarksFollowText::pasteMovesMarksAsTyping_data()
{
    QTest::addColumn<QString>("marked");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("typed");
    for (bool typed : {false, true}) {
        const QString how = typed ? QStringLiteral("typed") : QStringLiteral("pasted");
        QTest::newRow(qPrintable(how + " inside the word")) << "cat" << 3 << 3 << typed;
        QTest::newRow(qPrintable(how + " right after the word")) << "cat" << 5 << 5 << typed;
        QTest::newRow(qPrintable(how + " right before the word")) << "cat" << 2 << 2 << typed;
        QTest::newRow(qPrintable(how + " over part of the mark")) << "cat sat" << 4 << 7 << typed;
        QTest::newRow(qPrintable(how + " over the mark's end, backwards")) << "cat" << 6 << 4 << typed;
        QTest::newRow(qPrintable(how + " over the whole mark")) << "cat" << 2 << 5 << typed;
    }
}

// "a cat sat" with a highlight: pasting "XY" moves the highlight as typing
// "XY" does, and as a text cursor does; real-time spelling is off.
void TestMarksFollowText::pasteMovesMarksAsTyping()
{
    QFETCH(QString, marked);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(bool, typed);
    SpellProbe(*window).action("actionEnable_RT_Spelling")->setChecked(false);
    editor()->setPlainText(QStringLiteral("a cat sat"));
    highlight(marked);
    QList<QTextCursor> twins;
    for (const QTextEdit::ExtraSelection &mark : editor()->markSelections())
        twins << mark.cursor;
    QCOMPARE(twins.size(), 1);
    select(anchor, position);
    if (typed) {
        QTest::keyClicks(editor(), QStringLiteral("XY"));
    } else {
        QApplication::clipboard()->setText(QStringLiteral("XY"));
        trigger("actionPaste");
    }
    // A mark left covering nothing is gone, and stays gone.
    const auto twinMarks = [&twins] {
        return twins.at(0).hasSelection()
                   ? QStringList(QStringLiteral("%1>%2").arg(twins.at(0).anchor()).arg(twins.at(0).position()))
                   : QStringList();
    };
    QCOMPARE(marks(), twinMarks());
    trigger("actionUndo");
    QCOMPARE(editor()->toPlainText(), QStringLiteral("a cat sat"));
    QCOMPARE(marks(), twinMarks());
}

void TestMarksFollowText::stepsTakenBackLeaveAFreshCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replace");
    QTest::newRow("words changed at their start")
        << QStringLiteral("the cuffs of teh cat sat on a wrold mat. ").repeated(40) << " c" << " zq";
    QTest::newRow("a letter doubled") << QStringLiteral("the teh speed of seen wrold here. ").repeated(40)
                                      << "e" << "ee";
    // Its Undo puts back more than it takes out: the misspellings it puts
    // back lie past the end of what the Replace All left.
    QTest::newRow("words shortened") << QStringLiteral("the cat sat on a wrold mat. ").repeated(40) << "wrold"
                                     << "wd";
    // Hits that start or end a line, whose words the check reads from the
    // line alone.
    QTest::newRow("hits at the start and the end of lines")
        << QStringLiteral("ing teh caring\ningot wrold sing\n").repeated(20) << "ing" << "ixg";
    // Two hits of one word: the second's check must not take back the
    // first's.
    QTest::newRow("two hits in one word") << QStringLiteral("singing teh ringing wrold\n").repeated(20) << "ing"
                                          << "ixg";
    // A word that ends where a hit starts, punctuation put in after it.
    QTest::newRow("a word ending where a hit starts")
        << QStringLiteral("tehx wroldx cat\nxcat sat\n").repeated(20) << "x" << ".";
    QTest::newRow("a hit joining two words") << QStringLiteral("the cat sat on teh mat\n").repeated(20) << "t s"
                                             << "ts";
    QTest::newRow("a hit parting a word") << QStringLiteral("the wrold sat on teh mat\n").repeated(20) << "ro"
                                          << "r o";
    // Its Undo fills each emptied line again.
    QTest::newRow("lines emptied") << QStringLiteral("teh wrold\nthe cat\n").repeated(20) << "teh wrold" << "";
    // In a line shown in pieces the breaks between them are paragraph
    // breaks to the words as well.
    QTest::newRow("a long line shown in pieces")
        << QStringLiteral("the wrold teh cat, ").repeated(6000) << "d t" << "d.t";
}

// Replace All, then Undo, Redo, Undo: each time the text it changed is
// checked again as it is shown, and once all of it has been shown the
// marks are those of a fresh check, the Replace All's own too.
void TestMarksFollowText::stepsTakenBackLeaveAFreshCheck()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, replace);
    editor()->setDocumentText(text);
    const QStringList original = freshCheck();
    SpellProbe(*window).replaceAll(find, replace, false, false);
    QCOMPARE(editor()->joinedText(), QString(text).replace(find, replace));
    showWholeText();
    QStringList afterReplacing = SpellProbe(*window).marks();
    std::sort(afterReplacing.begin(), afterReplacing.end());
    const QStringList replaced = freshCheck();
    QCOMPARE(afterReplacing, replaced);
    for (const char *command : {"actionUndo", "actionRedo", "actionUndo"}) {
        trigger(command);
        showWholeText();
        QStringList found = SpellProbe(*window).marks();
        std::sort(found.begin(), found.end());
        QCOMPARE(found, qstrcmp(command, "actionRedo") == 0 ? replaced : original);
    }
    QCOMPARE(editor()->joinedText(), text);
}

void TestMarksFollowText::wordEndBeforePunctuation_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Backspace") << "Backspace";
    QTest::newRow("Delete key") << "Delete key";
    QTest::newRow("Edit Delete") << "Edit Delete";
    QTest::newRow("the cursor moved there, the word ignored meanwhile") << "moved";
}

// "catx." shortened to "cat.", or the cursor moved to "catx|." once the
// word is on the ignore list: the check takes the word that ends at the
// cursor, not the full stop after it, and the screen shows its mark gone.
void TestMarksFollowText::wordEndBeforePunctuation()
{
    QFETCH(QString, how);
    editor()->setPlainText(QStringLiteral("catx. dog"));
    editor()->setCursorWidth(0);
    checkSpelling();
    QCOMPARE(SpellProbe(*window).marks(), QStringList{"0-4:m"});
    if (how == QLatin1String("moved")) {
        select(7, 7);
        QCoreApplication::processEvents();
        QCOMPARE(SpellProbe(*window).marks(), QStringList{"0-4:m"});
        // The list changes; the marks stay until their words are checked.
        SpellProbe(*window).ignoreWords() = QStringList{QStringLiteral("catx")};
        select(4, 4);
        QCOMPARE(SpellProbe(*window).marks(), QStringList());
        QCoreApplication::processEvents();
        QCOMPARE(screenFault(), QString());
        return;
    }
    if (how == QLatin1String("Backspace")) {
        select(4, 4);
        QTest::keyClick(editor(), Qt::Key_Backspace);
    } else if (how == QLatin1String("Delete key")) {
        select(3, 3);
        QTest::keyClick(editor(), Qt::Key_Delete);
    } else {
        select(3, 4);
        trigger("actionDelete");
    }
    QCOMPARE(editor()->toPlainText(), QStringLiteral("cat. dog"));
    QCOMPARE(SpellProbe(*window).marks(), QStringList());
    QCoreApplication::processEvents();
    QCOMPARE(screenFault(), QString());
}

void TestMarksFollowText::commandsCheckTheWordsTheyChange_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("after");
    QTest::newRow("Replace All changes three words") << "the cat sat on the mat" << "replace|at|ta"
                                                     << "the cta sta on the mta";
    QTest::newRow("Replace All next to a misspelling")
        << QStringLiteral("tey groo\u00df tey groo\u00df") << QStringLiteral("replace|groo\u00df|ggroo\u00df")
        << QStringLiteral("tey ggroo\u00df tey ggroo\u00df");
    QTest::newRow("Replace All mends a word and spoils one") << "teh cat dog teh" << "replace|teh|the dgo"
                                                             << "the dgo cat dog the dgo";
    QTest::newRow("Replace All puts punctuation after a word") << "the catteh mat" << "replace|teh|) "
                                                                << "the cat)  mat";
    QTest::newRow("Replace All puts punctuation after a misspelling") << "the wroldteh mat" << "replace|teh|) "
                                                                      << "the wrold)  mat";
    QTest::newRow("To Upper Case over part of a word and two more") << "teh cat sat" << "upper|1|11"
                                                                    << "tEH CAT SAT";
    QTest::newRow("To Lower Case") << "TEH Cat WROLD" << "lower|0|13" << "teh cat wrold";
    QTest::newRow("drop at the end of a marked word") << "teh cat" << "drop|3| wrold sat"
                                                      << "teh wrold sat cat";
    QTest::newRow("drop into a word") << "the cat" << "drop|5|xx" << "the cxxat";
    QTest::newRow("Backspace over a selection made backwards") << "caxt dog" << "backspace|3|2" << "cat dog";
    QTest::newRow("Delete key over a selection made backwards") << "caxt dog" << "delete|3|2" << "cat dog";
    QTest::newRow("Cut of a selection made backwards") << "caxt dog" << "cut|3|2" << "cat dog";
    QTest::newRow("Edit Delete of a selection made backwards") << "caxt dog" << "remove|3|2" << "cat dog";
    QTest::newRow("typing right after punctuation") << "see (" << "type|5|teh " << "see (teh ";
    QTest::newRow("typing right after a dash") << "see -" << "type|5|teh wrold" << "see -teh wrold";
    QTest::newRow("Undo next to a word after a bracket") << "the (becuase cat" << "typeundo|13|x"
                                                          << "the (becuase cat";
    QTest::newRow("Backspace joins two words") << "cat tac" << "backspace|4|4" << "cattac";
    QTest::newRow("Ctrl+Backspace, then Undo") << "the wrold cat" << "wordbackundo|10|10" << "the wrold cat";
    QTest::newRow("Ctrl+Delete takes a misspelled word") << "cat dgo tac" << "wordforward|4|4" << "cat tac";
}

// Text freshly checked, then one command: every word it changed is checked
// again and no other mark changes, so the marked words are still those
// Debian's hunspell lists.
void TestMarksFollowText::commandsCheckTheWordsTheyChange()
{
    QFETCH(QString, text);
    QFETCH(QString, command);
    QFETCH(QString, after);
    editor()->setPlainText(text);
    checkSpelling();
    QCOMPARE(markedWords(*window), hunspellMisspelled(text, QStringLiteral("en_US")));
    runCommand(command);
    QCOMPARE(editor()->toPlainText(), after);
    QCOMPARE(markedWords(*window), hunspellMisspelled(after, QStringLiteral("en_US")));
}

void TestMarksFollowText::apostropheEditsLeaveAFreshCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("after");
    QTest::newRow("Backspace splits a word at an apostrophe") << "5b'wrold end" << "backspace|2|2"
                                                              << "5'wrold end";
    QTest::newRow("a digit typed after an apostrophe") << "wrold'teh end" << "type|6|5" << "wrold'5teh end";
    QTest::newRow("a digit typed before an apostrophe") << "wrold'teh end" << "type|5|5" << "wrold5'teh end";
    QTest::newRow("Delete joins at an apostrophe") << "teh'5wrold end" << "delete|4|5" << "teh'wrold end";
    QTest::newRow("Replace All splits at an apostrophe") << "5b'wrold and 5b'teh" << "replace|5b|5"
                                                         << "5'wrold and 5'teh";
    QTest::newRow("Undo joins again at an apostrophe") << "wrold'teh" << "typeundo|6|5" << "wrold'teh";
    QTest::newRow("Redo splits again at an apostrophe") << "l'\u00e9t\u00e9 wrold'teh" << "typeundoredo|12|5"
                                                        << "l'\u00e9t\u00e9 wrold'5teh";
}

// An apostrophe joins two words only between letters: an edit next to one
// can split a word in two, or join two, and the words on both sides are
// then checked again: the marks are those of a fresh Check Spelling.
void TestMarksFollowText::apostropheEditsLeaveAFreshCheck()
{
    QFETCH(QString, text);
    QFETCH(QString, command);
    QFETCH(QString, after);
    editor()->setPlainText(text);
    checkSpelling();
    runCommand(command);
    QCOMPARE(editor()->toPlainText(), after);
    QStringList found = SpellProbe(*window).marks();
    std::sort(found.begin(), found.end());
    QCOMPARE(found, freshCheck());
}

// One command of the tables above, as "name|at|to|text" or "name|text|with".
void TestMarksFollowText::runCommand(const QString &command)
{
    const QStringList parts = command.split(QLatin1Char('|'));
    const QString what = parts.at(0);
    if (what == QLatin1String("replace")) {
        SpellProbe(*window).replaceAll(parts.at(1), parts.at(2), false, false);
    } else if (what == QLatin1String("drop")) {
        drop(parts.at(1).toInt(), parts.at(2));
    } else {
        const bool typing = what.startsWith(QLatin1String("type"));
        select(parts.at(1).toInt(), typing ? parts.at(1).toInt() : parts.at(2).toInt());
        if (what == QLatin1String("upper"))
            trigger("actionTo_Upper_Case");
        else if (what == QLatin1String("lower"))
            trigger("actionTo_Lower_Case");
        else if (what == QLatin1String("backspace"))
            QTest::keyClick(editor(), Qt::Key_Backspace);
        else if (what == QLatin1String("delete"))
            QTest::keyClick(editor(), Qt::Key_Delete);
        else if (what == QLatin1String("cut"))
            trigger("actionCut");
        else if (what == QLatin1String("remove"))
            trigger("actionDelete");
        else if (typing)
            typeText(editor(), parts.at(2));
        else if (what.startsWith(QLatin1String("wordback")))
            QTest::keySequence(editor(), QKeySequence(QKeySequence::DeleteStartOfWord));
        else if (what == QLatin1String("wordforward"))
            QTest::keySequence(editor(), QKeySequence(QKeySequence::DeleteEndOfWord));
        if (what.endsWith(QLatin1String("undo")) || what.endsWith(QLatin1String("undoredo")))
            trigger("actionUndo");
        if (what.endsWith(QLatin1String("redo")))
            trigger("actionRedo");
    }
}

// Typing at the very end of the text, with a mark running from before the
// last word into it: the mark ends before the word's last character.
void TestMarksFollowText::typingAtTheEndCutsAMarkShort()
{
    editor()->setPlainText(QStringLiteral("abc hous"));
    showWholeText();
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(editor()->document());
    mark.cursor.setPosition(2);
    mark.cursor.setPosition(8, QTextCursor::KeepAnchor);
    mark.format.setBackground(Qt::yellow);
    editor()->setMarkSelections({mark});
    select(8, 8);
    QTest::keyClicks(editor(), QStringLiteral("e"));
    QCOMPARE(editor()->toPlainText(), QStringLiteral("abc house"));
    QCOMPARE(SpellProbe(*window).marks(), QStringList{"2-8:x"});
}

namespace {

// The red pixels the view draws on the line of the text from `from` to
// `to`, across it.
int redUnder(QarnBasicTextEdit *editor, int from, int to)
{
    QTextCursor cursor(editor->document());
    cursor.setPosition(from);
    const QRect start = editor->cursorRect(cursor);
    cursor.setPosition(to);
    const QRect end = editor->cursorRect(cursor);
    const QImage drawn = editor->viewport()->grab().toImage();
    int red = 0;
    for (int y = start.top(); y <= start.bottom() + 2 && y < drawn.height(); ++y) {
        for (int x = start.left(); x < end.left(); ++x) {
            const QRgb pixel = drawn.pixel(x, y);
            red += qRed(pixel) > 200 && qGreen(pixel) < 160 && qBlue(pixel) < 160;
        }
    }
    return red;
}

} // namespace

// Add Word on a marked word in view: the mark leaves the editor's list and
// what the view draws.
void TestMarksFollowText::addedWordLeavesTheScreen()
{
    editor()->setPlainText(QStringLiteral("a zqxword here zqyword"));
    checkSpelling();
    QCOMPARE(SpellProbe(*window).marks(), (QStringList{"2-9:m", "15-22:m"}));
    QCoreApplication::processEvents();
    QVERIFY(redUnder(editor(), 2, 9) > 0);
    QVERIFY(redUnder(editor(), 15, 22) > 0);
    select(4, 4);
    QAction *add = SpellProbe(*window).spellingMenus()->addWordAction();
    add->setData(QStringLiteral("zqxword"));
    add->trigger();
    QCOMPARE(SpellProbe(*window).marks(), QStringList{"15-22:m"});
    QCoreApplication::processEvents();
    QCOMPARE(redUnder(editor(), 2, 9), 0);
    QVERIFY(redUnder(editor(), 15, 22) > 0);
}

void TestMarksFollowText::redoChecksOnlyItsStep_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("undos");
    // "the big cat sat on teh mat\nby a dog": the steps type at the given
    // places, in order; the highlight is on "cat" and "sat", which no step
    // touches, nor the check of the words next to the cursor.
    QTest::newRow("the only step") << QStringList{"35: wrold"} << 1;
    QTest::newRow("the second of two") << QStringList{"0:an ", "35: teh"} << 1;
    QTest::newRow("the first of two") << QStringList{"0:an ", "35: teh"} << 2;
    QTest::newRow("a step after the highlight, one before") << QStringList{"35: teh", "0:an "} << 2;
}

// Undo and Redo re-check the words their step changed, and no other: the
// highlights of the words between the cursor's earlier places and the step
// stay, and the spelling marks are those of a fresh check.
void TestMarksFollowText::redoChecksOnlyItsStep()
{
    QFETCH(QStringList, steps);
    QFETCH(int, undos);
    editor()->setPlainText(QStringLiteral("the big cat sat on teh mat\nby a dog"));
    for (const QString &step : qAsConst(steps)) {
        const int at = step.section(':', 0, 0).toInt();
        select(at, at);
        QTest::keyClicks(editor(), step.section(':', 1));
        // Each step its own undo command.
        select(0, 0);
    }
    const QString text = editor()->toPlainText();
    select(0, 0);
    checkSpelling();
    QTextCharFormat yellow;
    yellow.setBackground(Qt::yellow);
    for (const QString &word : {QStringLiteral("cat"), QStringLiteral("sat")}) {
        const int at = text.indexOf(word);
        editor()->marks().append(at, at + word.size(), yellow);
    }
    editor()->showMarks();
    const QStringList highlights = SpellProbe(*window).marks().filter(QStringLiteral(":x"));
    QCOMPARE(highlights.size(), 2);
    for (int i = 0; i < undos; ++i)
        trigger("actionUndo");
    QVERIFY(editor()->toPlainText() != text);
    for (int i = 0; i < undos; ++i)
        trigger("actionRedo");
    QCOMPARE(editor()->toPlainText(), text);
    QStringList found = SpellProbe(*window).marks();
    QCOMPARE(found.filter(QStringLiteral(":x")), highlights);
    found = found.filter(QStringLiteral(":m"));
    std::sort(found.begin(), found.end());
    QCOMPARE(found, freshCheck());
}

// Three steps at places far apart, each undone and then redone. "new " is
// typed before a word: its Undo leaves the cursor at the start of that word,
// its Redo at the start of that word again, after "new ".
void TestMarksFollowText::cursorAfterStepsInDifferentPlaces()
{
    SpellProbe(*window).action("actionEnable_RT_Spelling")->setChecked(false);
    editor()->setPlainText(QStringLiteral("alpha beta gamma delta epsilon zeta eta theta"));
    // Word starts in the text each step is typed into: theta, beta, and
    // epsilon once beta has moved it on.
    const QVector<int> places{40, 6, 27};
    for (int at : places) {
        select(at, at);
        QTest::keyClicks(editor(), QStringLiteral("new "));
        select(0, 0);
    }
    for (int k = places.size() - 1; k >= 0; --k) {
        trigger("actionUndo");
        QVERIFY2(editor()->textCursor().position() == places.at(k),
                 qPrintable(QStringLiteral("Undo of step %1: cursor at %2").arg(k).arg(editor()->textCursor().position())));
    }
    for (int k = 0; k < places.size(); ++k) {
        trigger("actionRedo");
        QVERIFY2(editor()->textCursor().position() == places.at(k) + 4,
                 qPrintable(QStringLiteral("Redo of step %1: cursor at %2").arg(k).arg(editor()->textCursor().position())));
    }
}

void TestMarksFollowText::cursorAfterAStep_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<int>("cursor");
    // "alpha beta gamma": beta 6-10, gamma 11-16. The cursor ends at the
    // start of the last word between where it stood once the step was made
    // and where the Undo or Redo leaves it.
    QTest::newRow("Redo of typing that ends inside a word")
        << "alpha beta gamma" << QStringList{"select 6 6", "type new x", "select 0 0", "undo", "redo"} << 10;
    QTest::newRow("Redo of typing that ends inside a word, the cursor elsewhere")
        << "alpha beta gamma" << QStringList{"select 6 6", "type new x", "undo", "select 16 16", "redo"} << 10;
    QTest::newRow("Undo of typing that began inside a word")
        << "alpha beta gamma" << QStringList{"select 8 8", "type x gam", "select 0 0", "undo"} << 8;

}

void TestMarksFollowText::cursorAfterAStep()
{
    QFETCH(QString, text);
    QFETCH(QStringList, script);
    QFETCH(int, cursor);
    SpellProbe(*window).action("actionEnable_RT_Spelling")->setChecked(false);
    editor()->setPlainText(text);
    for (const QString &command : qAsConst(script)) {
        const QStringList parts = command.split(QLatin1Char(' '));
        if (parts.at(0) == QLatin1String("select"))
            select(parts.at(1).toInt(), parts.at(2).toInt());
        else if (parts.at(0) == QLatin1String("type"))
            typeText(editor(), command.mid(5));
        else
            trigger(parts.at(0) == QLatin1String("undo") ? "actionUndo" : "actionRedo");
    }
    QCOMPARE(editor()->textCursor().position(), cursor);
    QVERIFY(!editor()->textCursor().hasSelection());
}

// Real-time spelling on, the cursor left at the end of the text by a Redo:
// the check of the last word shortens a mark that runs into it, and leaves
// one that ends where the word starts as it is, as the text cursor made for
// it before the Undo.
void TestMarksFollowText::highlightBeforeTheLastWordAfterRedo()
{
    editor()->setPlainText(QStringLiteral("tehs and wrolds."));
    checkSpelling();
    select(16, 8);
    typeText(editor(), QStringLiteral("y"));
    QCOMPARE(editor()->toPlainText(), QStringLiteral("tehs andy"));
    select(4, 5);
    highlight(QStringLiteral(" "));
    QTextCursor twin(editor()->document());
    twin.setPosition(4);
    twin.setPosition(5, QTextCursor::KeepAnchor);
    for (const char *command : {"actionUndo", "actionRedo"}) {
        trigger(command);
        QCOMPARE(SpellProbe(*window).marks().filter(QStringLiteral(":x")),
                 QStringList(QStringLiteral("%1-%2:x").arg(twin.anchor()).arg(twin.position())));
    }
    QCOMPARE(editor()->toPlainText(), QStringLiteral("tehs andy"));
    QCOMPARE(editor()->textCursor().position(), 9);
}

void TestMarksFollowText::changedWordsLoseTheirHighlights_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Undo") << "actionUndo";
    QTest::newRow("Redo") << "actionRedo";
}

// A word an Undo or a Redo changed is checked again as a fresh check would
// check it: a highlight that starts inside it goes with its old marks, one
// on a word past the range it changed stays. "the cat sat by a cab and
// the mat", Replace All "c" by "k", then "at" highlighted before the
// command.
void TestMarksFollowText::changedWordsLoseTheirHighlights()
{
    QFETCH(QString, command);
    const QString before = QStringLiteral("the cat sat by a cab and the mat");
    const QString after = QStringLiteral("the kat sat by a kab and the mat");
    editor()->setPlainText(before);
    SpellProbe(*window).replaceAll(QStringLiteral("c"), QStringLiteral("k"), false, false);
    QCOMPARE(editor()->toPlainText(), after);
    if (command == QLatin1String("actionRedo"))
        trigger("actionUndo");
    highlight(QStringLiteral("at"));
    QCOMPARE(SpellProbe(*window).marks().filter(QStringLiteral(":x")),
             (QStringList{"5-7:x", "9-11:x", "30-32:x"}));
    trigger(command.toLatin1().constData());
    QCOMPARE(editor()->toPlainText(), command == QLatin1String("actionUndo") ? before : after);
    const QStringList found = SpellProbe(*window).marks();
    QVERIFY2(!found.contains(QStringLiteral("5-7:x")) && found.contains(QStringLiteral("30-32:x")),
             qPrintable(found.join(' ')));
}

void TestMarksFollowText::highlightsAgainstCursors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("highlighted");
    QTest::addColumn<QStringList>("script");
    QTest::newRow("Ctrl+Backspace, then Undo")
        << "alpha beta gamma delta" << "beta gamma" << QStringList{"select 10 10", "key DeleteStartOfWord", "undo"};
    QTest::newRow("Ctrl+Delete, then Undo")
        << "alpha beta gamma delta" << "alpha beta" << QStringList{"select 6 6", "key DeleteEndOfWord", "undo"};
    QTest::newRow("delete to the line's end, then Undo and Redo")
        << "alpha beta\ngamma" << "beta" << QStringList{"select 7 7", "key DeleteEndOfLine", "undo", "redo"};
    QTest::newRow("typing over a selection up to the end, made backwards, then Undo and Redo")
        << "tehs and wrolds." << " " << QStringList{"select 16 8", "type y", "highlight", "undo", "redo"};
    QTest::newRow("typing at the end of a mark, then Undo and Redo")
        << "ab cd" << "ab" << QStringList{"select 2 2", "type x", "undo", "redo"};
    QTest::newRow("Return and Tab over selections, then Undo and Redo")
        << "alpha beta gamma" << "a" << QStringList{"select 9 4", "key Return", "select 12 14", "key Tab", "undo", "undo", "redo", "redo"};
    // A highlight on every boundary between touching matches, where a
    // replacement starts right where the text of the one before ends.
    QTest::newRow("Replace All of touching matches, each shorter, then Undo and Redo")
        << "aaaaaa" << "a" << QStringList{"replaceall aa b", "undo", "redo", "undo"};
    QTest::newRow("Replace All of touching matches, each longer, then Undo and Redo")
        << "aaa" << "a" << QStringList{"replaceall a xyz", "undo", "redo", "undo"};
    QTest::newRow("Replace All of touching matches on two lines, then Undo and Redo")
        << "baaab\naaaa" << "a" << QStringList{"replaceall aa c", "undo", "redo"};
}

// Highlights against text cursors made for them by Highlight, after each
// command of a script. Real-time spelling is off: its check of the word at
// the cursor takes a highlight that starts in the word.
void TestMarksFollowText::highlightsAgainstCursors()
{
    QFETCH(QString, text);
    QFETCH(QString, highlighted);
    QFETCH(QStringList, script);
    SpellProbe(*window).action("actionEnable_RT_Spelling")->setChecked(false);
    editor()->setPlainText(text);
    QList<QTextCursor> twins;
    const auto highlightNow = [&] {
        highlight(highlighted);
        twins.clear();
        for (const QTextEdit::ExtraSelection &mark : editor()->markSelections()) {
            if (mark.format != misspelledFormat)
                twins << mark.cursor;
        }
    };
    highlightNow();
    QStringList done;
    for (const QString &command : qAsConst(script)) {
        done << command;
        const QStringList parts = command.split(QLatin1Char(' '));
        if (parts.at(0) == QLatin1String("select")) {
            select(parts.at(1).toInt(), parts.at(2).toInt());
        } else if (parts.at(0) == QLatin1String("type")) {
            typeText(editor(), parts.at(1));
        } else if (parts.at(0) == QLatin1String("key")) {
            if (parts.at(1) == QLatin1String("Return"))
                QTest::keyClick(editor(), Qt::Key_Return);
            else if (parts.at(1) == QLatin1String("Tab"))
                QTest::keyClick(editor(), Qt::Key_Tab);
            else if (parts.at(1) == QLatin1String("DeleteStartOfWord"))
                QTest::keySequence(editor(), QKeySequence(QKeySequence::DeleteStartOfWord));
            else if (parts.at(1) == QLatin1String("DeleteEndOfWord"))
                QTest::keySequence(editor(), QKeySequence(QKeySequence::DeleteEndOfWord));
            else
                QTest::keySequence(editor(), QKeySequence(QKeySequence::DeleteEndOfLine));
        } else if (parts.at(0) == QLatin1String("highlight")) {
            highlightNow();
        } else if (parts.at(0) == QLatin1String("replaceall")) {
            SpellProbe(*window).replaceAll(parts.at(1), parts.at(2), false, false);
        } else {
            trigger(parts.at(0) == QLatin1String("undo") ? "actionUndo" : "actionRedo");
        }
        QCoreApplication::processEvents();
        QStringList expected;
        for (const QTextCursor &twin : qAsConst(twins)) {
            if (twin.hasSelection())
                expected << QStringLiteral("%1>%2").arg(twin.anchor()).arg(twin.position());
        }
        QStringList found;
        for (const QTextEdit::ExtraSelection &mark : editor()->markSelections()) {
            if (mark.format != misspelledFormat)
                found << QStringLiteral("%1>%2").arg(mark.cursor.anchor()).arg(mark.cursor.position());
        }
        QVERIFY2(found == expected, qPrintable(QStringLiteral("after %1: found %2, expected %3")
                                                   .arg(done.join(QStringLiteral(", ")), found.join(' '),
                                                        expected.join(' '))));
    }
}

void TestMarksFollowText::stepChecksOnlyItsWords_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Undo") << "actionUndo";
    QTest::newRow("Redo") << "actionRedo";
}

// "wrold teh xyz abc ..., teh xyz wrold": a Replace All of "xyz " changes two
// places far apart. Its Undo and its Redo check the words next to what they
// change, and the word where they leave the cursor: not the misspelled,
// unmarked words between the two places, nor those next to where Qt
// puts the cursor on the way.
void TestMarksFollowText::stepChecksOnlyItsWords()
{
    QFETCH(QString, command);
    const QString filler = QStringLiteral("the cat sat on the mat, ").repeated(4);
    const QString text = QStringLiteral("wrold teh xyz abc ") + filler + QStringLiteral("cta ") + filler
                         + QStringLiteral("sat xyz ment");
    editor()->setPlainText(text);
    SpellProbe(*window).replaceAll(QStringLiteral("xyz "), QStringLiteral("q "), false, false);
    if (command == QLatin1String("actionRedo"))
        trigger("actionUndo");
    editor()->setMarkSelections({});
    // Inside the first "cat", whose check marks nothing.
    const int inCat = text.indexOf(QStringLiteral("cat")) + 1;
    select(inCat, inCat);
    trigger(command.toLatin1().constData());
    QCOMPARE(editor()->toPlainText().contains(QStringLiteral("xyz")), command == QLatin1String("actionUndo"));
    // The words next to the two places were checked; no misspelled word
    // elsewhere, though "wrold", "teh" and "cta" are.
    for (const QString &word : markedWords(*window)) {
        QVERIFY2(word != QLatin1String("wrold") && word != QLatin1String("teh") && word != QLatin1String("cta"),
                 qPrintable(markedWords(*window).join(' ')));
    }
}

TESSORA_TEST(TestMarksFollowText)
#include "tst_marksfollowtext.moc"
