/*
 * Tests the Highlight command: its dialog's form, the marks it sets and clears, and that it leaves
 * the text, undo history and cursor alone. answer() queues a zero-delay timer before the action is
 * triggered, because trigger() does not return until the modal dialog closes, and the timer is
 * what fills in and closes that dialog. The timer reports back through the answered and prefilled
 * fields, and marks() reads the editor's mark selections as (anchor, position) pairs for
 * comparison.
 */
#include "../app/windowfixture.h"
#include "editingtoolsprobe.h"
#include "highlightdialog.h"
#include "testregistry.h"

#include <QLabel>
#include <QTextBlock>
#include <QPushButton>
#include <QtTest>

// Highlight: the dialog, the marks it sets and clears, and the document it
// leaves alone.
class TestHighlight : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void form();
    void dialogStartsWithSelection_data();
    void dialogStartsWithSelection();
    void marksOverlappingOccurrences();
    void marksWhateverTheCase();
    void marksReplaceEveryEarlierMark();
    void clearRemovesEveryMark();
    void doingNothing_data();
    void doingNothing();
    void documentUntouched();
    void inputBlockedWhileRunning();
    void mainWindowActiveAfterwards();

private:
    // The ways the dialog is closed: its three buttons, Return in the text field, or the Escape
    // key.
    enum Answer { Cancel, Ok, Clear, Return, Escape };
    // Answers the next Highlight dialog with `text` and the given choice,
    // then runs `after` the next time events are processed.
    void answer(const QString &text, Answer how, const std::function<void()> &after = {});
    void runHighlight(const QString &text, Answer how = Ok);
    QList<QPair<int, int>> marks() const;

    // Set afresh in init() for each test, from the newly opened window.
    QarnBasicTextEdit *editor = nullptr;
    // The dialog's text as it came up, read before answer() overwrites it.
    QString prefilled;
    // Becomes true only when the timer finds a HighlightDialog as the active modal widget.
    bool answered = false;
};

void TestHighlight::initTestCase()
{
    useProgramSettings();
}

void TestHighlight::init()
{
    QVERIFY(openWindow(WindowOptions().shown()));
    editor = EditingToolsProbe(*window).editor();
    // Cleared so that a value from an earlier test cannot pass for this one.
    prefilled.clear();
    answered = false;
}

void TestHighlight::cleanup()
{
    closeWindow();
}

void TestHighlight::answer(const QString &text, Answer how, const std::function<void()> &after)
{
    // A zero timer fires inside the modal dialog's own event loop, once the dialog is up.
    QTimer::singleShot(0, this, [this, text, how, after] {
        auto *dialog = qobject_cast<HighlightDialog *>(QApplication::activeModalWidget());
        if (!dialog) {
            // Anything else that came up is a failure, and must not hang.
            if (QWidget *other = QApplication::activeModalWidget())
                other->close();
            // answered stays false here, so runHighlight() reports that the dialog never came up.
            return;
        }
        answered = true;
        // Read before setText() below, which replaces the starting text.
        prefilled = dialog->highlightText();
        child<QLineEdit>(dialog, "lineEdit")->setText(text);
        // Queued before the click, so `after` runs during whatever the click starts, such as the
        // highlight run with its progress window.
        if (after)
            QTimer::singleShot(0, after);
        switch (how) {
        case Cancel:
            child<QPushButton>(dialog, "pushButton_2")->click();
            break;
        case Ok:
            child<QPushButton>(dialog, "pushButton")->click();
            break;
        case Clear:
            child<QPushButton>(dialog, "pushButton_3")->click();
            break;
        case Return:
            QTest::keyClick(child<QLineEdit>(dialog, "lineEdit"), Qt::Key_Return);
            break;
        case Escape:
            QTest::keyClick(dialog, Qt::Key_Escape);
            break;
        }
    });
}

void TestHighlight::runHighlight(const QString &text, Answer how)
{
    // Reset because an earlier call in the same test may already have set it.
    answered = false;
    answer(text, how);
    EditingToolsProbe(*window).action("actionHighlight")->trigger();
    QVERIFY2(answered, "the Highlight dialog did not come up");
    // Closing the dialog must leave no modal window behind.
    QVERIFY(!QApplication::activeModalWidget());
}

QList<QPair<int, int>> TestHighlight::marks() const
{
    QList<QPair<int, int>> found;
    // Each mark becomes an (anchor, position) pair, so "aa" in "aaaa" reads {0,2},{1,3},{2,4}.
    for (const QTextEdit::ExtraSelection &mark : editor->markSelections())
        found.append({mark.cursor.anchor(), mark.cursor.position()});
    return found;
}

void TestHighlight::form()
{
    HighlightDialog dialog(QStringLiteral("start"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Select text to highlight"));
    // Size, minimum and maximum are equal, so the dialog cannot be resized.
    QCOMPARE(dialog.size(), QSize(225, 100));
    QCOMPARE(dialog.minimumSize(), QSize(225, 100));
    QCOMPARE(dialog.maximumSize(), QSize(225, 100));
    QCOMPARE(dialog.highlightText(), QStringLiteral("start"));
    QVERIFY(!child<QLabel>(&dialog, "label")->pixmap(Qt::ReturnByValue).isNull());
    QTextDocument label;
    label.setHtml(child<QLabel>(&dialog, "label_2")->text());
    QCOMPARE(label.toPlainText(), QStringLiteral("Enter highlight text:"));
    // The label's first text fragment must be underlined.
    QVERIFY(label.begin().begin().fragment().charFormat().fontUnderline());
    QCOMPARE(child<QPushButton>(&dialog, "pushButton_3")->text(), QStringLiteral("Clear"));
    QCOMPARE(child<QPushButton>(&dialog, "pushButton")->text(), QStringLiteral("Ok"));
    QCOMPARE(child<QPushButton>(&dialog, "pushButton_2")->text(), QStringLiteral("Cancel"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.size(), QSize(225, 100));
    // An empty result means no widget text is cut off once the dialog is shown.
    QCOMPARE(clippedText(&dialog), QString());
}

void TestHighlight::dialogStartsWithSelection_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("expected");
    QTest::newRow("within a line") << 4 << 9 << "brown";
    // Positions 10 to 20 span "fox", the line break and part of the next line, yet only "fox" is
    // expected: the text stops at the line break.
    QTest::newRow("over lines") << 10 << 20 << "fox";
    // An empty selection starts the dialog with empty text.
    QTest::newRow("none") << 4 << 4 << "";
}

void TestHighlight::dialogStartsWithSelection()
{
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QString, expected);
    editor->setPlainText(QStringLiteral("the brown fox\njumps over"));
    selectText(editor, anchor, position);
    runHighlight(QString(), Cancel);
    QCOMPARE(prefilled, expected);
}

void TestHighlight::marksOverlappingOccurrences()
{
    editor->setPlainText(QStringLiteral("aaaa"));
    runHighlight(QStringLiteral("aa"));
    // Every start position counts, so matches may overlap.
    QCOMPARE(marks(), (QList<QPair<int, int>>{{0, 2}, {1, 3}, {2, 4}}));
    const QTextEdit::ExtraSelection mark = editor->markSelections().first();
    QCOMPARE(mark.format.background(), QBrush(Qt::yellow, Qt::SolidPattern));
    // Yellow background is the only property the mark format sets.
    QCOMPARE(mark.format.properties().size(), 1);
}

void TestHighlight::marksWhateverTheCase()
{
    editor->setPlainText(QStringLiteral("Fox fox\nFOX fOx x"));
    runHighlight(QStringLiteral("fox"));
    // Matching ignores case; the lone "x" at 16 is too short to match.
    QCOMPARE(marks(), (QList<QPair<int, int>>{{0, 3}, {4, 7}, {8, 11}, {12, 15}}));
}

// Marks of every kind, the spell checker's too, give way to the new ones.
void TestHighlight::marksReplaceEveryEarlierMark()
{
    editor->setPlainText(QStringLiteral("one two one"));
    QTextEdit::ExtraSelection misspelling;
    misspelling.cursor = QTextCursor(editor->document());
    misspelling.cursor.setPosition(4);
    misspelling.cursor.setPosition(7, QTextCursor::KeepAnchor);
    misspelling.format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    // A spell-check underline over "two" (4 to 7), standing for a mark that the highlight did not
    // make.
    editor->setMarkSelections({misspelling});

    runHighlight(QStringLiteral("one"));
    // The spell-check mark at {4,7} is gone; only the two "one" marks remain.
    QCOMPARE(marks(), (QList<QPair<int, int>>{{0, 3}, {8, 11}}));
    runHighlight(QStringLiteral("two"));
    QCOMPARE(marks(), (QList<QPair<int, int>>{{4, 7}}));
    // A search with no match still removes the earlier marks.
    runHighlight(QStringLiteral("six"));
    QVERIFY(marks().isEmpty());
}

void TestHighlight::clearRemovesEveryMark()
{
    editor->setPlainText(QStringLiteral("one two one"));
    runHighlight(QStringLiteral("one"));
    QCOMPARE(marks().size(), 2);
    RunObservation seen;
    answered = false;
    answer(QStringLiteral("one"), Clear);
    // Records in `seen` whether a run window shows for the editor.
    observeNextRun(seen, editor, nullptr);
    EditingToolsProbe(*window).action("actionHighlight")->trigger();
    QVERIFY(answered);
    QVERIFY(marks().isEmpty());
    // Lets any queued window come up before `seen` is checked.
    QCoreApplication::processEvents();
    QVERIFY2(!seen.seen, "Clear showed a progress window");
}

void TestHighlight::doingNothing_data()
{
    QTest::addColumn<int>("how");
    QTest::addColumn<QString>("text");
    QTest::newRow("Cancel") << int(Cancel) << "two";
    QTest::newRow("Escape") << int(Escape) << "two";
    // Ok with an empty field changes nothing.
    QTest::newRow("Ok, empty") << int(Ok) << "";
    // Return counts as Ok, so here "two" replaces the marks.
    QTest::newRow("Return") << int(Return) << "two";
}

void TestHighlight::doingNothing()
{
    QFETCH(int, how);
    QFETCH(QString, text);
    editor->setPlainText(QStringLiteral("one two one"));
    runHighlight(QStringLiteral("one"));
    runHighlight(text, Answer(how));
    // Return in the field is Ok.
    const QList<QPair<int, int>> expected = how == Return ? QList<QPair<int, int>>{{4, 7}}
                                                          : QList<QPair<int, int>>{{0, 3}, {8, 11}};
    QCOMPARE(marks(), expected);
}

void TestHighlight::documentUntouched()
{
    editor->setPlainText(QStringLiteral("red green red"));
    // Leaves one undo step and the modified state set, so the checks below compare against
    // something that is not zero.
    editor->insertText(QStringLiteral("x"));
    // The selection over "red " (3 to 7) must survive the highlight unchanged.
    selectText(editor, 3, 7);
    const int undoSteps = editor->document()->availableUndoSteps();
    const bool modified = editor->document()->isModified();
    runHighlight(QStringLiteral("red"));
    QCOMPARE(marks().size(), 2);
    QCOMPARE(editor->toPlainText(), QStringLiteral("xred green red"));
    QCOMPARE(editor->document()->availableUndoSteps(), undoSteps);
    QCOMPARE(editor->document()->isModified(), modified);
    QCOMPARE(editor->textCursor().anchor(), 3);
    QCOMPARE(editor->textCursor().position(), 7);
}

void TestHighlight::inputBlockedWhileRunning()
{
    editor->setPlainText(QStringLiteral("ab ab ab"));
    EditingToolsProbe probe(*window);
    // Opens the Find/Replace dialog, which stays usable next to the editor, so the test can show
    // it is disabled during the run.
    probe.action("actionReplace")->trigger();
    FindReplaceDialog *dialog = probe.dialog();
    child<QLineEdit>(dialog, "findLineEdit")->setText(QStringLiteral("ab"));

    RunObservation seen;
    // Runs while the highlight is in progress; the typed "zz" and the Replace All click must both
    // be refused.
    answer(QStringLiteral("ab"), Ok, [&] {
        observeRun(seen, editor, dialog, [&] {
            QTest::keyClicks(editor, QStringLiteral("zz"));
            child<QPushButton>(dialog, "replaceAllPushButton")->click();
        });
    });
    probe.action("actionHighlight")->trigger();
    QVERIFY(seen.seen);
    QCOMPARE(seen.title, QStringLiteral("Highlight Progress"));
    // Three steps, one for each "ab" in "ab ab ab".
    QCOMPARE(seen.maximum, 3);
    QVERIFY(seen.applicationModal);
    QVERIFY(seen.progressStaysOnClose);
    QVERIFY(!seen.editorTakesText);
    QVERIFY(!seen.dialogEnabled);
    // The unchanged text shows that neither the typing nor Replace All got through.
    QCOMPARE(editor->toPlainText(), QStringLiteral("ab ab ab"));
    QCOMPARE(marks(), (QList<QPair<int, int>>{{0, 2}, {3, 5}, {6, 8}}));
    // Both the dialog and the editor take input again once the run ends.
    QVERIFY(dialog->isEnabled());
    QVERIFY(editor->textInteractionFlags() & Qt::TextEditable);
}

// The keyboard comes back to the main window, whose shortcuts work only
// while it is the active window.
void TestHighlight::mainWindowActiveAfterwards()
{
    editor->setPlainText(QStringLiteral("ab ab ab"));
    window->activateWindow();
    // QTRY retries, because window activation arrives through later events.
    QTRY_COMPARE(QApplication::activeWindow(), window);
    runHighlight(QStringLiteral("ab"));
    QTRY_COMPARE(QApplication::activeWindow(), window);
}

TESSORA_TEST(TestHighlight)
#include "tst_highlight.moc"
