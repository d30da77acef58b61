#include "../app/windowfixture.h"
#include "editingtoolsprobe.h"
#include "modaldriver.h"
#include "testregistry.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QtTest>

namespace {

QString endQuestion(const QString &text)
{
    return QStringLiteral("<p style=\"font-size:12pt;\">The search reached the end of the document\n"
                          "without finding \"")
        + text + QStringLiteral("\". Would you like\nto continue your search from the beginning?</p>");
}

QString beginningQuestion(const QString &text)
{
    return QStringLiteral("<p style=\"font-size:12pt;\">The search reached the beginning of the "
                          "document\nwithout finding \"")
        + text + QStringLiteral("\". Would you like\nto continue your search from the end?</p>");
}

QString notFound(const QString &text)
{
    return QStringLiteral("<p style=\"font-size:12pt;\">Unable to find \"") + text
        + QStringLiteral("\".</p>");
}

} // namespace

// Find and Replace, Find Next and the dialog's Find Next, Replace and
// Replace & Find Next on the main window's document.
class TestFindReplace : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void openingFillsSearchField_data();
    void openingFillsSearchField();
    void dialogComesBackWhereLeft();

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
    void replaceAllLongerThanTextReplacesNothing();
    void messageShowsSearchTextAsTyped();

    void replaceFoundMatch();
    void replaceNeedsSearchedMatch();
    void replaceIgnoresCaseUnlessAsked_data();
    void replaceIgnoresCaseUnlessAsked();
    void replaceAndFindNext();
    void longReplacementNearTheBottom();

    void findNextBeforeSearchOpensDialog();
    void findNextRepeatsLastSearch();

private:
    QString selection() const { return editor->textCursor().selectedText(); }

    QarnBasicTextEdit *editor = nullptr;
};

void TestFindReplace::initTestCase()
{
    useProgramSettings();
}

void TestFindReplace::init()
{
    QVERIFY(openWindow(WindowOptions().shown()));
    editor = EditingToolsProbe(*window).editor();
}

void TestFindReplace::cleanup()
{
    closeWindow();
}

void TestFindReplace::openingFillsSearchField_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("expected");

    QTest::newRow("within a line") << "alpha beta\ngamma" << 6 << 10 << "beta";
    QTest::newRow("over lines, first only") << "alpha beta\ngamma" << 6 << 14 << "beta";
    QTest::newRow("from a line's end") << "alpha\ngamma" << 5 << 9 << "";
    QTest::newRow("backwards") << "alpha beta\ngamma" << 14 << 6 << "beta";
    QTest::newRow("no selection") << "alpha beta" << 3 << 3 << "";
}

void TestFindReplace::openingFillsSearchField()
{
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QString, expected);

    editor->setPlainText(text);
    EditingToolsProbe probe(*window);
    // Whatever the field held before gives way, an empty selection included.
    selectText(editor, 0, 5);
    probe.action("actionReplace")->trigger();
    selectText(editor, anchor, position);
    probe.action("actionReplace")->trigger();

    FindReplaceDialog *dialog = probe.dialog();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(child<QLineEdit>(dialog, "findLineEdit")->text(), expected);
    QCOMPARE(window->findChildren<FindReplaceDialog *>().size(), 1);
}

void TestFindReplace::dialogComesBackWhereLeft()
{
    editor->setPlainText(QStringLiteral("text"));
    EditingToolsProbe probe(*window);
    probe.action("actionReplace")->trigger();
    FindReplaceDialog *dialog = probe.dialog();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));

    dialog->move(170, 130);
    const QPoint left = dialog->pos();
    child<QPushButton>(dialog, "cancelPushButton")->click();
    dialog->move(10, 10);
    probe.action("actionReplace")->trigger();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->pos(), left);

    // Asking again while it is open leaves it where the user has put it.
    dialog->move(220, 150);
    const QPoint moved = dialog->pos();
    probe.action("actionReplace")->trigger();
    QCOMPARE(dialog->pos(), moved);
}

void TestFindReplace::findSelectsMatch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("find");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<bool>("down");
    QTest::addColumn<int>("start");

    QTest::newRow("down") << "one two one" << 1 << "one" << false << false << true << 8;
    QTest::newRow("up") << "one two one" << 8 << "one" << false << false << false << 0;
    QTest::newRow("case ignored") << "ONE one" << 0 << "one" << false << false << true << 0;
    QTest::newRow("case matched") << "ONE one" << 0 << "one" << true << false << true << 4;
    QTest::newRow("whole word") << "swords word" << 0 << "word" << false << true << true << 7;
    QTest::newRow("full stop literal") << "abc a.c" << 0 << "a.c" << false << false << true << 4;
    QTest::newRow("next line") << "x\ny\nneedle" << 0 << "needle" << true << false << true << 4;
}

void TestFindReplace::findSelectsMatch()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(QString, find);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(bool, down);
    QFETCH(int, start);

    editor->setPlainText(text);
    selectText(editor, from, from);
    EditingToolsProbe probe(*window);
    probe.findNext(find, matchCase, wholeWord, down);
    QCOMPARE(editor->textCursor().selectionStart(), start);
    QCOMPARE(editor->textCursor().selectionEnd(), start + find.length());
    QVERIFY(probe.findMatchSelected());
    QCOMPARE(probe.lastFindText(), find);
}

void TestFindReplace::wrapAround_data()
{
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("yes");

    QTest::newRow("down, Yes") << true << true;
    QTest::newRow("down, No") << true << false;
    QTest::newRow("up, Yes") << false << true;
    QTest::newRow("up, No") << false << false;
}

void TestFindReplace::wrapAround()
{
    QFETCH(bool, down);
    QFETCH(bool, yes);

    // The one match lies behind the cursor in the direction of the search.
    const QString text = QStringLiteral("aa key bb cc dd");
    editor->setPlainText(text);
    const int from = down ? 9 : 0;
    selectText(editor, from, from + 2);
    EditingToolsProbe probe(*window);

    ModalDriver driver;
    driver.clickButton(yes ? QStringLiteral("Yes") : QStringLiteral("No"));
    probe.findNext(QStringLiteral("key"), false, false, down);
    expectAnswered(driver);
    QCOMPARE(driver.seenTexts(),
             QStringList{down ? endQuestion(QStringLiteral("key"))
                              : beginningQuestion(QStringLiteral("key"))});
    if (yes) {
        QCOMPARE(editor->textCursor().selectionStart(), 3);
        QCOMPARE(selection(), QStringLiteral("key"));
        QVERIFY(probe.findMatchSelected());
    } else {
        QCOMPARE(editor->textCursor().anchor(), from);
        QCOMPARE(editor->textCursor().position(), from + 2);
    }
}

void TestFindReplace::nothingFoundAfterWrap_data()
{
    QTest::addColumn<bool>("down");
    QTest::newRow("down") << true;
    QTest::newRow("up") << false;
}

void TestFindReplace::nothingFoundAfterWrap()
{
    QFETCH(bool, down);
    editor->setPlainText(QStringLiteral("alpha beta gamma"));
    selectText(editor, 6, 6);
    EditingToolsProbe probe(*window);

    ModalDriver driver;
    driver.clickButton(QStringLiteral("Yes"));
    driver.clickButton(QStringLiteral("OK"));
    probe.findNext(QStringLiteral("delta"), false, false, down);
    expectAnswered(driver);
    const QString question = down ? endQuestion(QStringLiteral("delta"))
                                  : beginningQuestion(QStringLiteral("delta"));
    QCOMPARE(driver.seenTexts(), (QStringList{question, notFound(QStringLiteral("delta"))}));
    QVERIFY(!editor->textCursor().hasSelection());
    QCOMPARE(editor->textCursor().position(), down ? 0 : 16);
    QVERIFY(!probe.findMatchSelected());
}

void TestFindReplace::emptySearchDoesNothing_data()
{
    QTest::addColumn<bool>("replaceAll");
    QTest::newRow("find") << false;
    QTest::newRow("replace all") << true;
}

// An empty search text is ignored: no message, no progress window, nothing
// stored, moved or changed.
void TestFindReplace::emptySearchDoesNothing()
{
    QFETCH(bool, replaceAll);

    editor->setPlainText(QStringLiteral("short text"));
    selectText(editor, 2, 4);
    EditingToolsProbe probe(*window);
    probe.findNext(QStringLiteral("text"), true, false, true);
    selectText(editor, 2, 4);
    probe.documentModified() = false;
    ModalDriver driver;
    if (replaceAll)
        probe.replaceAll(QString(), QStringLiteral("x"), false, false);
    else
        probe.findNext(QString(), false, false, true);
    QCoreApplication::processEvents();
    expectAnswered(driver);
    QVERIFY(driver.seen().isEmpty());
    QCOMPARE(editor->toPlainText(), QStringLiteral("short text"));
    QCOMPARE(editor->textCursor().anchor(), 2);
    QCOMPARE(editor->textCursor().position(), 4);
    QVERIFY(!editor->document()->isUndoAvailable());
    QVERIFY(!probe.documentModified());
    QCOMPARE(probe.lastFindText(), QStringLiteral("text"));
}

void TestFindReplace::searchLongerThanTextAsksToGoOn_data()
{
    QTest::addColumn<bool>("down");
    QTest::newRow("down") << true;
    QTest::newRow("up") << false;
}

// A search text longer than the document cannot match, and still takes the
// usual way: the question at the end, then the nothing-found message.
void TestFindReplace::searchLongerThanTextAsksToGoOn()
{
    QFETCH(bool, down);
    const QString find = QStringLiteral("short text!");
    editor->setPlainText(QStringLiteral("short text"));
    selectText(editor, 2, 4);
    EditingToolsProbe probe(*window);
    ModalDriver driver;
    driver.clickButton(QStringLiteral("Yes"));
    driver.clickButton(QStringLiteral("OK"));
    probe.findNext(find, false, false, down);
    expectAnswered(driver);
    QCOMPARE(driver.seenTexts(),
             (QStringList{down ? endQuestion(find) : beginningQuestion(find), notFound(find)}));
    QCOMPARE(probe.lastFindText(), find);
    QCOMPARE(editor->toPlainText(), QStringLiteral("short text"));
    QVERIFY(!editor->textCursor().hasSelection());
    QCOMPARE(editor->textCursor().position(), down ? 0 : 10);
}

// Replace All of a text longer than the document runs as one that finds
// nothing: the progress window counts none, no message, the document does
// not count as changed.
void TestFindReplace::replaceAllLongerThanTextReplacesNothing()
{
    editor->setPlainText(QStringLiteral("short text"));
    selectText(editor, 2, 4);
    EditingToolsProbe probe(*window);
    probe.documentModified() = false;
    ModalDriver driver;
    RunObservation seen;
    observeNextRun(seen, editor, nullptr);
    probe.replaceAll(QStringLiteral("short text and more"), QStringLiteral("x"), false, false);
    expectAnswered(driver);
    QVERIFY(seen.seen);
    QCOMPARE(seen.maximum, 0);
    QVERIFY(driver.seenTexts().isEmpty());
    QCOMPARE(editor->toPlainText(), QStringLiteral("short text"));
    QVERIFY(!editor->document()->isUndoAvailable());
    QVERIFY(!probe.documentModified());
}

// A search text is shown as typed, whatever markup characters it holds.
void TestFindReplace::messageShowsSearchTextAsTyped()
{
    editor->setPlainText(QStringLiteral("plain words only"));
    EditingToolsProbe probe(*window);
    ModalDriver driver;
    QString shown;
    driver.handle([&shown](QWidget *box) {
        shown = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->text();
        ModalDriver::clickButtonIn(box, QStringLiteral("No"));
    });
    probe.findNext(QStringLiteral("<b>bold</b> & co"), false, false, true);
    expectAnswered(driver);
    QCOMPARE(shown, endQuestion(QStringLiteral("&lt;b&gt;bold&lt;/b&gt; &amp; co")));
    QTextDocument rendered;
    rendered.setHtml(shown);
    QVERIFY(rendered.toPlainText().contains(QStringLiteral("\"<b>bold</b> & co\"")));
}

void TestFindReplace::replaceFoundMatch()
{
    editor->setPlainText(QStringLiteral("red green red"));
    EditingToolsProbe probe(*window);
    probe.documentModified() = false;
    probe.findNext(QStringLiteral("green"), true, false, true);
    probe.replace(QStringLiteral("green"), QStringLiteral("blue"), true, false, true);
    QCOMPARE(editor->toPlainText(), QStringLiteral("red blue red"));
    QVERIFY(probe.documentModified());
    QVERIFY(!probe.findMatchSelected());

    // Nothing is selected now, so a second Replace has nothing to take.
    probe.replace(QStringLiteral("green"), QStringLiteral("blue"), true, false, true);
    QCOMPARE(editor->toPlainText(), QStringLiteral("red blue red"));

    // One undo step.
    editor->undo();
    QCOMPARE(editor->toPlainText(), QStringLiteral("red green red"));
    QVERIFY(!editor->document()->isUndoAvailable());
}

void TestFindReplace::replaceNeedsSearchedMatch()
{
    editor->setPlainText(QStringLiteral("red green red"));
    EditingToolsProbe probe(*window);
    probe.findNext(QStringLiteral("red"), true, false, true);
    // The user's own selection, though equal to the search text: nothing
    // is replaced, and the document does not count as changed.
    selectText(editor, 10, 13);
    probe.documentModified() = false;
    probe.replace(QStringLiteral("red"), QStringLiteral("blue"), true, false, true);
    QCOMPARE(editor->toPlainText(), QStringLiteral("red green red"));
    QVERIFY(!probe.documentModified());
    QVERIFY(!editor->document()->isUndoAvailable());

    // A match found that is its replacement already is left as it is.
    selectText(editor, 0, 0);
    probe.findNext(QStringLiteral("green"), true, false, true);
    QVERIFY(probe.findMatchSelected());
    probe.replace(QStringLiteral("green"), QStringLiteral("green"), true, false, true);
    QCOMPARE(editor->toPlainText(), QStringLiteral("red green red"));
    QVERIFY(!probe.documentModified());
    QVERIFY(!editor->document()->isUndoAvailable());

    // A selection that is not the search text leaves the flag alone.
    selectText(editor, 4, 9);
    probe.documentModified() = false;
    probe.replace(QStringLiteral("red"), QStringLiteral("blue"), false, false, true);
    QVERIFY(!probe.documentModified());
}

void TestFindReplace::replaceIgnoresCaseUnlessAsked_data()
{
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<QString>("expected");
    QTest::newRow("case ignored") << false << "x blue";
    QTest::newRow("case matched") << true << "x GREEN";
}

void TestFindReplace::replaceIgnoresCaseUnlessAsked()
{
    QFETCH(bool, matchCase);
    QFETCH(QString, expected);
    editor->setPlainText(QStringLiteral("x GREEN"));
    EditingToolsProbe probe(*window);
    // Found without case, replaced with or without it.
    probe.findNext(QStringLiteral("green"), false, false, true);
    QCOMPARE(selection(), QStringLiteral("GREEN"));
    probe.replace(QStringLiteral("green"), QStringLiteral("blue"), matchCase, false, true);
    QCOMPARE(editor->toPlainText(), expected);
}

// "Replace && Find Next" replaces inside an edit block of its own; a long
// replacement that wraps below the bottom of the view must not have the
// view follow the cursor before the block closes (its layout is not yet
// current). It is one undo step, apart from the typing before it.
void TestFindReplace::longReplacementNearTheBottom()
{
    QString text;
    for (int line = 0; line < 200; ++line)
        text += QStringLiteral("line %1 some words here\n").arg(line);
    editor->setPlainText(text);
    QTextCursor cursor(editor->document()->findBlockByNumber(22));
    editor->setTextCursor(cursor);
    QTest::keyClicks(editor, QStringLiteral("typed "));
    EditingToolsProbe probe(*window);
    probe.findNext(QStringLiteral("some"), true, false, true);
    const QString replacement = QStringLiteral("dropped words ").repeated(30);
    probe.replaceFind(QStringLiteral("some"), replacement, true, false, true);
    QCOMPARE(editor->document()->findBlockByNumber(22).text(),
             QStringLiteral("typed line 22 ") + replacement + QStringLiteral(" words here"));
    editor->undo();
    QCOMPARE(editor->document()->findBlockByNumber(22).text(), QStringLiteral("typed line 22 some words here"));
}

void TestFindReplace::replaceAndFindNext()
{
    editor->setPlainText(QStringLiteral("a b a b a"));
    EditingToolsProbe probe(*window);
    probe.findNext(QStringLiteral("a"), true, false, true);
    probe.replaceFind(QStringLiteral("a"), QStringLiteral("x"), true, false, true);
    QCOMPARE(editor->toPlainText(), QStringLiteral("x b a b a"));
    QCOMPARE(editor->textCursor().selectionStart(), 4);
    QVERIFY(probe.findMatchSelected());
    probe.replaceFind(QStringLiteral("a"), QStringLiteral("x"), true, false, true);
    QCOMPARE(editor->toPlainText(), QStringLiteral("x b x b a"));
    QCOMPARE(editor->textCursor().selectionStart(), 8);

    // At the end, the last replacement is made and the question follows.
    ModalDriver driver;
    driver.clickButton(QStringLiteral("No"));
    probe.replaceFind(QStringLiteral("a"), QStringLiteral("x"), true, false, true);
    expectAnswered(driver);
    QCOMPARE(editor->toPlainText(), QStringLiteral("x b x b x"));
    // One undo step per replacement.
    const QStringList steps = {QStringLiteral("x b x b a"), QStringLiteral("x b a b a"),
                               QStringLiteral("a b a b a")};
    for (const QString &step : steps) {
        editor->undo();
        QCOMPARE(editor->toPlainText(), step);
    }
    QVERIFY(!editor->document()->isUndoAvailable());
}

void TestFindReplace::findNextBeforeSearchOpensDialog()
{
    editor->setPlainText(QStringLiteral("some text"));
    EditingToolsProbe probe(*window);
    QVERIFY(!probe.dialog());
    probe.action("actionFind_Next")->trigger();
    QVERIFY(probe.dialog());
    QVERIFY(probe.dialog()->isVisible());
}

void TestFindReplace::findNextRepeatsLastSearch()
{
    editor->setPlainText(QStringLiteral("Word word WORD word"));
    EditingToolsProbe probe(*window);
    probe.action("actionReplace")->trigger();
    FindReplaceDialog *dialog = probe.dialog();
    child<QLineEdit>(dialog, "findLineEdit")->setText(QStringLiteral("word"));
    child<QCheckBox>(dialog, "checkBox")->setChecked(true);
    child<QPushButton>(dialog, "findNextPushButton")->click();
    QCOMPARE(editor->textCursor().selectionStart(), 5);
    child<QPushButton>(dialog, "cancelPushButton")->click();
    QVERIFY(!dialog->isVisible());

    // The dialog's options change, but Find Next repeats the last search.
    child<QCheckBox>(dialog, "checkBox")->setChecked(false);
    probe.action("actionFind_Next")->trigger();
    QCOMPARE(editor->textCursor().selectionStart(), 15);
    QVERIFY(!dialog->isVisible());
}

TESSORA_TEST(TestFindReplace)
#include "tst_findreplace.moc"
