/*
 * Exercises FindReplace's Find Next, Replace and Replace & Find Next on a bare editor built fresh
 * by init for each test, so the stored last search and the match-selected flag never carry from
 * one test into the next. Each test sets the text and a selection, queues any message-box answers
 * on a ModalDriver before the call that shows the box, then checks the selection, the text, the
 * undo stack, the count of replaced signals and the last search text. The three helpers build the
 * exact rich text of each message, so the texts the driver saw can be compared whole.
 */
#include "editingtoolsprobe.h"
#include "findreplace.h"
#include "modaldriver.h"
#include "qarnbasictextedit.h"
#include "realtimespelling.h"
#include "spellchecker.h"
#include "testregistry.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// The question shown when a downward search reaches the end without a match; the search text is
// put in as it is, between quotes.
QString endQuestion(const QString &text)
{
    return QStringLiteral("<p style=\"font-size:12pt;\">The search reached the end of the document\n"
                          "without finding \"")
        + text + QStringLiteral("\". Would you like\nto continue your search from the beginning?</p>");
}

// The same question for an upward search that reaches the start, offering to go on from the end.
QString beginningQuestion(const QString &text)
{
    return QStringLiteral("<p style=\"font-size:12pt;\">The search reached the beginning of the "
                          "document\nwithout finding \"")
        + text + QStringLiteral("\". Would you like\nto continue your search from the end?</p>");
}

// The message after the search has wrapped and still found nothing.
QString notFound(const QString &text)
{
    return QStringLiteral("<p style=\"font-size:12pt;\">Unable to find \"") + text
        + QStringLiteral("\".</p>");
}

} // namespace

// Find Next, Replace and Replace & Find Next on an editor of their own, and
// what they keep from one to the next: the last search and whether the
// selection is the match it found.
class TestSearchState : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void findSelectsMatch_data();
    void findSelectsMatch();
    void wrapAround_data();
    void wrapAround();
    void nothingFoundAfterWrap_data();
    void nothingFoundAfterWrap();
    void emptySearchDoesNothing_data();
    void emptySearchDoesNothing();
    void searchLongerThanTextAsksToGoOn_data();
    void searchLongerThanTextAsksToGoOn();

    void replaceFoundMatch();
    void replaceIgnoresCaseUnlessAsked_data();
    void replaceIgnoresCaseUnlessAsked();
    void replaceAndFindNext();

private:
    // The editor's selected text, used here only to check one-line matches.
    QString selection() const { return editor->textCursor().selectedText(); }

    // Created in init and deleted in cleanup, once per test function.
    QarnBasicTextEdit *editor = nullptr;
    // Built on the editor in init; tests reach the editor's search only through this.
    FindReplace *search = nullptr;
};

void TestSearchState::init()
{
    editor = new QarnBasicTextEdit;
    auto *spelling = new SpellChecker(editor);
    auto *realTime = new RealTimeSpelling(editor, spelling, editor);
    // FindReplace is given both the editor and the real-time spelling object, which is why a spell
    // checker is made here even though no test checks spelling.
    search = new FindReplace(editor, realTime, editor);
}

void TestSearchState::cleanup()
{
    // Deleting the editor is the only teardown; search is not touched again until init builds a
    // new one.
    delete editor;
    editor = nullptr;
}

void TestSearchState::findSelectsMatch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("find");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<bool>("down");
    QTest::addColumn<int>("start");

    // From position 1 the match at 0 lies behind the cursor, so searching down reaches the one at
    // 8.
    QTest::newRow("down") << "one two one" << 1 << "one" << false << false << true << 8;
    QTest::newRow("up") << "one two one" << 8 << "one" << false << false << false << 0;
    QTest::newRow("case ignored") << "ONE one" << 0 << "one" << false << false << true << 0;
    QTest::newRow("case matched") << "ONE one" << 0 << "one" << true << false << true << 4;
    // "word" inside "swords" (at 1) is turned down as part of a longer word, so the match is at 7.
    QTest::newRow("whole word") << "swords word" << 0 << "word" << false << true << true << 7;
    // Matched literally: read as a pattern, "a.c" would also match "abc" at 0.
    QTest::newRow("full stop literal") << "abc a.c" << 0 << "a.c" << false << false << true << 4;
    // Each line break counts as one position: x, break, y, break puts "needle" at 4.
    QTest::newRow("next line") << "x\ny\nneedle" << 0 << "needle" << true << false << true << 4;
}

void TestSearchState::findSelectsMatch()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(QString, find);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(bool, down);
    QFETCH(int, start);

    editor->setPlainText(text);
    // A cursor collapsed at from, so nothing is selected before the search.
    selectText(editor, from, from);
    search->findNext(find, matchCase, wholeWord, down);
    QCOMPARE(editor->textCursor().selectionStart(), start);
    QCOMPARE(editor->textCursor().selectionEnd(), start + find.length());
    QVERIFY(search->isMatchSelected());
    QCOMPARE(search->lastFindText(), find);

    // Find Next again goes on with the same search, from the match.
    selectText(editor, from, from);
    QVERIFY(search->findAgain());
    QCOMPARE(editor->textCursor().selectionStart(), start);
}

void TestSearchState::wrapAround_data()
{
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("yes");

    QTest::newRow("down, Yes") << true << true;
    QTest::newRow("down, No") << true << false;
    QTest::newRow("up, Yes") << false << true;
    QTest::newRow("up, No") << false << false;
}

void TestSearchState::wrapAround()
{
    QFETCH(bool, down);
    QFETCH(bool, yes);

    // The one match lies behind the cursor in the direction of the search.
    editor->setPlainText(QStringLiteral("aa key bb cc dd"));
    // Searching down from 9 or up from 0 leaves "key" (at 3) behind the cursor, so the wrap
    // question must come.
    const int from = down ? 9 : 0;
    selectText(editor, from, from + 2);

    ModalDriver driver;
    // The answer is queued before the call, since the question is modal and would hold findNext
    // until answered.
    driver.clickButton(yes ? QStringLiteral("Yes") : QStringLiteral("No"));
    search->findNext(QStringLiteral("key"), false, false, down);
    expectAnswered(driver);
    QCOMPARE(driver.seenTexts(),
             QStringList{down ? endQuestion(QStringLiteral("key")) : beginningQuestion(QStringLiteral("key"))});
    // Only a Yes wraps round and selects "key" at 3; after No the old selection stays as it was.
    QCOMPARE(search->isMatchSelected(), yes);
    if (yes) {
        QCOMPARE(editor->textCursor().selectionStart(), 3);
        QCOMPARE(selection(), QStringLiteral("key"));
    } else {
        QCOMPARE(editor->textCursor().anchor(), from);
        QCOMPARE(editor->textCursor().position(), from + 2);
    }
}

void TestSearchState::nothingFoundAfterWrap_data()
{
    QTest::addColumn<bool>("down");
    QTest::newRow("down") << true;
    QTest::newRow("up") << false;
}

void TestSearchState::nothingFoundAfterWrap()
{
    QFETCH(bool, down);
    editor->setPlainText(QStringLiteral("alpha beta gamma"));
    selectText(editor, 6, 6);

    ModalDriver driver;
    driver.clickButton(QStringLiteral("Yes"));
    // Two answers: Yes to the wrap question, then OK to the nothing-found message.
    driver.clickButton(QStringLiteral("OK"));
    search->findNext(QStringLiteral("delta"), false, false, down);
    expectAnswered(driver);
    const QString question = down ? endQuestion(QStringLiteral("delta")) : beginningQuestion(QStringLiteral("delta"));
    QCOMPARE(driver.seenTexts(), (QStringList{question, notFound(QStringLiteral("delta"))}));
    QVERIFY(!editor->textCursor().hasSelection());
    // The cursor ends collapsed where the wrapped search began: 0 going down, or 16, the text's
    // length, going up.
    QCOMPARE(editor->textCursor().position(), down ? 0 : 16);
    QVERIFY(!search->isMatchSelected());
}

void TestSearchState::emptySearchDoesNothing_data()
{
    QTest::addColumn<bool>("replaceAll");
    QTest::newRow("find") << false;
    QTest::newRow("replace all") << true;
}

// An empty search text is ignored: no message, no progress window, nothing
// stored, moved or changed.
void TestSearchState::emptySearchDoesNothing()
{
    QFETCH(bool, replaceAll);

    editor->setPlainText(QStringLiteral("short text"));
    // A real search first, so there is a stored last search and a selected match that the empty
    // search must leave alone.
    search->findNext(QStringLiteral("text"), true, false, true);
    QVERIFY(search->isMatchSelected());
    // The selection is moved off the match, so any change to it would show below.
    selectText(editor, 2, 4);
    QSignalSpy replaced(search, &FindReplace::replaced);
    ModalDriver driver;
    if (replaceAll)
        search->replaceAll(QString(), QStringLiteral("x"), false, false);
    else
        search->findNext(QString(), false, false, true);
    QCoreApplication::processEvents();
    expectAnswered(driver);
    // No message box was shown at all.
    QVERIFY(driver.seen().isEmpty());
    QCOMPARE(editor->toPlainText(), QStringLiteral("short text"));
    QCOMPARE(editor->textCursor().anchor(), 2);
    QCOMPARE(editor->textCursor().position(), 4);
    QVERIFY(!editor->document()->isUndoAvailable());
    QCOMPARE(replaced.count(), 0);
    // The empty search did not replace the stored last search.
    QCOMPARE(search->lastFindText(), QStringLiteral("text"));
}

void TestSearchState::searchLongerThanTextAsksToGoOn_data()
{
    QTest::addColumn<bool>("down");
    QTest::newRow("down") << true;
    QTest::newRow("up") << false;
}

// A search text longer than the document cannot match, and still takes the
// usual way: the question at the end, then the nothing-found message.
void TestSearchState::searchLongerThanTextAsksToGoOn()
{
    QFETCH(bool, down);
    // Eleven characters against a ten-character document.
    const QString find = QStringLiteral("short text!");
    editor->setPlainText(QStringLiteral("short text"));
    selectText(editor, 2, 4);
    ModalDriver driver;
    driver.clickButton(QStringLiteral("Yes"));
    driver.clickButton(QStringLiteral("OK"));
    search->findNext(find, false, false, down);
    expectAnswered(driver);
    QCOMPARE(driver.seenTexts(), (QStringList{down ? endQuestion(find) : beginningQuestion(find), notFound(find)}));
    QCOMPARE(search->lastFindText(), find);
    QCOMPARE(editor->toPlainText(), QStringLiteral("short text"));
    QVERIFY(!editor->textCursor().hasSelection());
    // As after any failed wrap, the cursor ends at the start going down or at the end (10) going
    // up.
    QCOMPARE(editor->textCursor().position(), down ? 0 : 10);
}

void TestSearchState::replaceFoundMatch()
{
    editor->setPlainText(QStringLiteral("red green red"));
    QSignalSpy replaced(search, &FindReplace::replaced);
    search->findNext(QStringLiteral("green"), true, false, true);
    QVERIFY(search->replaceMatch(QStringLiteral("green"), QStringLiteral("blue"), true));
    QCOMPARE(editor->toPlainText(), QStringLiteral("red blue red"));
    QCOMPARE(replaced.count(), 1);
    // A replacement clears the match-selected flag, which is why the second replaceMatch below has
    // nothing to take.
    QVERIFY(!search->isMatchSelected());

    // Nothing is selected now, so a second Replace has nothing to take.
    search->replaceMatch(QStringLiteral("green"), QStringLiteral("blue"), true);
    QCOMPARE(editor->toPlainText(), QStringLiteral("red blue red"));
    QCOMPARE(replaced.count(), 1);

    // A match found that is its replacement already is left as it is.
    search->findNext(QStringLiteral("blue"), true, false, false);
    QVERIFY(search->isMatchSelected());
    search->replaceMatch(QStringLiteral("blue"), QStringLiteral("blue"), true);
    // No signal for an unchanged match, and no undo step either: the single undo below returns to
    // the first text.
    QCOMPARE(replaced.count(), 1);

    // One undo step.
    editor->undo();
    QCOMPARE(editor->toPlainText(), QStringLiteral("red green red"));
    QVERIFY(!editor->document()->isUndoAvailable());
}

void TestSearchState::replaceIgnoresCaseUnlessAsked_data()
{
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QString>("expected");
    QTest::newRow("case ignored") << false << "x blue";
    QTest::newRow("case matched") << true << "x GREEN";
}

void TestSearchState::replaceIgnoresCaseUnlessAsked()
{
    QFETCH(bool, matchCase);
    QFETCH(QString, expected);
    editor->setPlainText(QStringLiteral("x GREEN"));
    // Found without case, replaced with or without it.
    search->findNext(QStringLiteral("green"), false, false, true);
    QCOMPARE(selection(), QStringLiteral("GREEN"));
    // With matchCase set, the selected "GREEN" does not equal "green" and stays; without it, it is
    // replaced.
    search->replaceMatch(QStringLiteral("green"), QStringLiteral("blue"), matchCase);
    QCOMPARE(editor->toPlainText(), expected);
}

void TestSearchState::replaceAndFindNext()
{
    editor->setPlainText(QStringLiteral("a b a b a"));
    search->findNext(QStringLiteral("a"), true, false, true);
    // Replaces the selected "a" at 0, then searches on down and selects the next one, at 4.
    search->replaceAndFindNext(QStringLiteral("a"), QStringLiteral("x"), true, false, true);
    QCOMPARE(editor->toPlainText(), QStringLiteral("x b a b a"));
    QCOMPARE(editor->textCursor().selectionStart(), 4);
    QVERIFY(search->isMatchSelected());
    search->replaceAndFindNext(QStringLiteral("a"), QStringLiteral("x"), true, false, true);
    QCOMPARE(editor->toPlainText(), QStringLiteral("x b x b a"));
    // The second call replaced at 4 and moved on to the last "a", at 8.
    QCOMPARE(editor->textCursor().selectionStart(), 8);

    // At the end, the last replacement is made and the question follows.
    ModalDriver driver;
    driver.clickButton(QStringLiteral("No"));
    // The last "a" is replaced, no further match lies below, so the end question comes and is
    // answered No.
    search->replaceAndFindNext(QStringLiteral("a"), QStringLiteral("x"), true, false, true);
    expectAnswered(driver);
    QCOMPARE(editor->toPlainText(), QStringLiteral("x b x b x"));
    // One undo step per replacement.
    const QStringList steps = {QStringLiteral("x b x b a"), QStringLiteral("x b a b a"), QStringLiteral("a b a b a")};
    // Each call made its own undo step: three undos walk back through the texts in reverse order.
    for (const QString &step : steps) {
        editor->undo();
        QCOMPARE(editor->toPlainText(), step);
    }
    QVERIFY(!editor->document()->isUndoAvailable());
}

TESSORA_TEST(TestSearchState)

#include "tst_searchstate.moc"
