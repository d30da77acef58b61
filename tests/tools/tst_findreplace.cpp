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

    void replaceAllLongerThanTextReplacesNothing();
    void messageShowsSearchTextAsTyped();

    void replaceNeedsSearchedMatch();
    void longReplacementNearTheBottom();

    void findNextBeforeSearchOpensDialog();
    void findNextRepeatsLastSearch();

private:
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
    QVERIFY(probe.findReplace().isMatchSelected());
    probe.replace(QStringLiteral("green"), QStringLiteral("green"), true, false, true);
    QCOMPARE(editor->toPlainText(), QStringLiteral("red green red"));
    QVERIFY(!probe.documentModified());
    QVERIFY(!editor->document()->isUndoAvailable());

    // A selection that is not the search text leaves the flag alone.
    selectText(editor, 4, 9);
    probe.documentModified() = false;
    probe.replace(QStringLiteral("red"), QStringLiteral("blue"), false, false, true);
    QVERIFY(!probe.documentModified());

    // The match found, replaced: the document counts as changed.
    selectText(editor, 0, 0);
    probe.findNext(QStringLiteral("red"), true, false, true);
    probe.replace(QStringLiteral("red"), QStringLiteral("blue"), true, false, true);
    QCOMPARE(editor->toPlainText(), QStringLiteral("blue green red"));
    QVERIFY(probe.documentModified());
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
