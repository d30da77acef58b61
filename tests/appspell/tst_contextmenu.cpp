/*
 * Tests the editor's context menu on a real main window with the system en_US dictionary. Most
 * tests set the text, open the menu at a character while a ModalDriver handler reads the entries,
 * optionally picks one, and closes the menu. They then compare the entries, the cursor and the
 * word the spelling actions carry. Two tests call processWordSuggestions directly with a hand-made
 * action: one checks a replacement and its undo, one checks the "NONE" entry. initTestCase links
 * the dictionary once, and init and cleanup give each test a fresh window.
 */
#include "windowfixture.h"
#include "apptestsupport.h"
#include "spellprobe.h"
#include "spelltestsupport.h"
#include "testregistry.h"

#include <QtTest>

// The editor's context menu: the edit commands and, for a rejected word,
// its suggestions and the two word actions.
class TestContextMenu : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void entries_data();
    void entries();
    void clickPastTheEnd();
    void suggestionReplacesWord();
    void noneChangesNothing();
    void chooseFromMenu();
    void contractionReplacedWhole();

private:
    // Opens the context menu at the middle of `position`'s character and
    // returns its entries ("-" for a separator, "suggest:a,b" for the
    // suggestion submenu).
    static QStringList openMenu(SpellProbe &probe, const QPoint &point,
                                const std::function<void(QMenu *)> &choose = {});
    static QPoint pointAt(SpellProbe &probe, int position);
};

void TestContextMenu::initTestCase()
{
    useProgramSettings();
    QVERIFY(linkEnglishDictionary());
}

void TestContextMenu::init()
{
    QVERIFY(openWindow());
}

void TestContextMenu::cleanup()
{
    closeWindow();
}

QPoint TestContextMenu::pointAt(SpellProbe &probe, int position)
{
    QTextCursor cursor(probe.editor()->document());
    cursor.setPosition(position);
    // cursorRect at `position` is a thin rectangle at the left edge of that character. Two pixels
    // to its right the point lands inside the character.
    return probe.editor()->cursorRect(cursor).center() + QPoint(2, 0);
}

QStringList TestContextMenu::openMenu(SpellProbe &probe, const QPoint &point,
                                      const std::function<void(QMenu *)> &choose)
{
    QStringList entries;
    ModalDriver driver;
    // The handler gets the shown menu as a widget. It records the entries before choose() acts, so
    // the list reflects the menu as opened.
    driver.handle([&](QWidget *window) {
        auto *menu = qobject_cast<QMenu *>(window);
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                entries << QStringLiteral("-");
            else if (action->menu()) {
                QStringList suggestions;
                for (const QAction *suggestion : action->menu()->actions())
                    suggestions << suggestion->text();
                // A submenu entry becomes its title, a colon and its entries joined by commas, as
                // "title:the,ten".
                entries << action->text() + QLatin1Char(':') + suggestions.join(QLatin1Char(','));
            } else
                entries << action->text();
        }
        if (choose)
            choose(menu);
        // Closing the menu lets showContextMenu() return and the test go on.
        menu->close();
    });
    probe.showContextMenu(point);
    // "<no menu>" at the end marks a handler the driver never called.
    if (!driver.unanswered().isEmpty())
        entries << QStringLiteral("<no menu>");
    return entries;
}

void TestContextMenu::entries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("clickAt");
    QTest::addColumn<bool>("selection");
    QTest::addColumn<QString>("wordEntries");
    QTest::addColumn<int>("cursorAfter");

    // Columns: the text, the clicked character, whether "cat" (4 to 7) is selected first, the
    // spelling entries after the edit entries abbreviated and joined by "|", and the cursor
    // position after. "selection kept" clicks the rejected "teh" at 1, yet gets no spelling
    // entries and keeps the cursor at 7.
    QTest::newRow("rejected word") << "teh cat" << 1 << false << "suggest|Ignore|Add" << 1;
    QTest::newRow("no suggestions") << "qxzqxzqxz cat" << 2 << false << "Ignore|Add" << 2;
    QTest::newRow("accepted word") << "the cat" << 5 << false << "" << 5;
    // A word starting with a digit, and a contraction clicked before or after its apostrophe, get
    // no spelling entries.
    QTest::newRow("starts with a digit") << "3rd cat" << 1 << false << "" << 1;
    QTest::newRow("selection kept") << "teh cat" << 1 << true << "" << 7;
    QTest::newRow("contraction") << "isn't cat" << 1 << false << "" << 1;
    QTest::newRow("contraction, after its apostrophe") << "isn't cat" << 4 << false << "" << 4;
}

void TestContextMenu::entries()
{
    QFETCH(QString, text);
    QFETCH(int, clickAt);
    QFETCH(bool, selection);
    QFETCH(QString, wordEntries);
    QFETCH(int, cursorAfter);

    SpellProbe probe(*window);
    probe.editor()->setPlainText(text);
    if (selection) {
        QTextCursor cursor = probe.editor()->textCursor();
        cursor.setPosition(4);
        cursor.setPosition(7, QTextCursor::KeepAnchor);
        probe.editor()->setTextCursor(cursor);
    }
    const QStringList entries = openMenu(probe, pointAt(probe, clickAt));
    // The edit entries and the separator after them always come first.
    QStringList expected{"Undo", "Redo", "-", "Cut", "Copy", "Paste", "Delete", "-", "Select All", "-"};
    QCOMPARE(entries.mid(0, expected.size()), expected);
    QStringList words;
    for (const QString &entry : entries.mid(expected.size())) {
        words << (entry.startsWith(QLatin1String("suggest:")) ? QStringLiteral("suggest")
                  : entry == QLatin1String("Ignore word in document") ? QStringLiteral("Ignore")
                  : entry == QLatin1String("Add Word to User Dictionary") ? QStringLiteral("Add")
                                                                          : entry);
    }
    QCOMPARE(words.join(QLatin1Char('|')), wordEntries);
    // Without a selection, the click moves the cursor to the clicked character. With one, the
    // cursor and the selection stay.
    QCOMPARE(probe.editor()->textCursor().position(), cursorAfter);
    QCOMPARE(probe.editor()->textCursor().hasSelection(), selection);
    // Add and Ignore carry the clicked word as data: for "teh cat" it is "teh".
    if (wordEntries.contains(QLatin1String("Add"))) {
        const QString word = text.section(QLatin1Char(' '), 0, 0);
        QCOMPARE(probe.spellingMenus()->addWordAction()->data().toString(), word);
        QCOMPARE(probe.spellingMenus()->ignoreWordAction()->data().toString(), word);
    }
    // When "the" is the first suggestion, the entry reads "title:the,...", and splitting at commas
    // gives "title:the". The ":the" test covers that case.
    if (wordEntries.startsWith(QLatin1String("suggest")))
        QVERIFY(entries.at(expected.size()).split(QLatin1Char(','))
                    .contains(QLatin1String("the")) || entries.at(expected.size()).contains(QLatin1String(":the")));
}

// Below the last line the click does not move the cursor: the word at the
// cursor is the one offered.
void TestContextMenu::clickPastTheEnd()
{
    SpellProbe probe(*window);
    // At this size the point (200, 250) lies below both lines of text.
    probe.editor()->resize(400, 300);
    probe.editor()->setPlainText(QStringLiteral("teh\ncat"));
    QTextCursor cursor = probe.editor()->textCursor();
    cursor.setPosition(1);
    probe.editor()->setTextCursor(cursor);
    const QStringList entries = openMenu(probe, QPoint(200, 250));
    QCOMPARE(probe.editor()->textCursor().position(), 1);
    QCOMPARE(entries.last(), QStringLiteral("Add Word to User Dictionary"));
    QCOMPARE(probe.spellingMenus()->addWordAction()->data().toString(), QStringLiteral("teh"));
}

void TestContextMenu::suggestionReplacesWord()
{
    SpellProbe probe(*window);
    probe.editor()->setPlainText(QStringLiteral("a teh cat"));
    // With the undo stack cleared, the single undo below must restore the whole word, and then no
    // undo step is left.
    probe.editor()->document()->clearUndoRedoStacks();
    QTextCursor cursor = probe.editor()->textCursor();
    cursor.setPosition(4);
    probe.editor()->setTextCursor(cursor);
    // The action's data is the replacement. The cursor at 4 lies inside "teh", which spans 2 to 5.
    QAction suggestion(QStringLiteral("the"));
    suggestion.setData(QStringLiteral("the"));
    probe.processWordSuggestions(&suggestion);
    QCOMPARE(probe.editor()->toPlainText(), QStringLiteral("a the cat"));
    probe.editor()->document()->undo();
    QCOMPARE(probe.editor()->toPlainText(), QStringLiteral("a teh cat"));
    QVERIFY(!probe.editor()->document()->isUndoAvailable());
}

void TestContextMenu::noneChangesNothing()
{
    SpellProbe probe(*window);
    probe.editor()->setPlainText(QStringLiteral("teh"));
    // An action whose data is "NONE" leaves both the text and the modified flag as they were.
    QAction none(QStringLiteral("NONE"));
    none.setData(QStringLiteral("NONE"));
    probe.processWordSuggestions(&none);
    QCOMPARE(probe.editor()->toPlainText(), QStringLiteral("teh"));
    QVERIFY(!probe.editor()->document()->isModified());
}

void TestContextMenu::chooseFromMenu()
{
    SpellProbe probe(*window);
    probe.editor()->setPlainText(QStringLiteral("teh cat"));
    // Emitting the submenu's triggered signal stands in for a click on "the". The replaced word
    // then carries no mark.
    openMenu(probe, pointAt(probe, 1), [](QMenu *menu) {
        for (QAction *action : menu->actions()) {
            if (QMenu *suggestions = action->menu()) {
                for (QAction *suggestion : suggestions->actions()) {
                    if (suggestion->text() == QLatin1String("the"))
                        emit suggestions->triggered(suggestion);
                }
            }
        }
    });
    QCOMPARE(probe.editor()->toPlainText(), QStringLiteral("the cat"));
    QCOMPARE(probe.marks(), QStringList());
}

// A misspelled contraction is offered and replaced whole, apostrophe and
// all, wherever in it the click lands.
void TestContextMenu::contractionReplacedWhole()
{
    SpellProbe probe(*window);
    probe.editor()->setPlainText(QStringLiteral("I don'tt know"));
    QStringList offered;
    // Position 7 is the last "t" of "don'tt", which spans 2 to 8. The click lands after the
    // apostrophe at 5.
    openMenu(probe, pointAt(probe, 7), [&offered](QMenu *menu) {
        for (QAction *action : menu->actions()) {
            if (QMenu *suggestions = action->menu()) {
                for (QAction *suggestion : suggestions->actions())
                    offered << suggestion->text();
                for (QAction *suggestion : suggestions->actions()) {
                    if (suggestion->text() == QLatin1String("don't"))
                        emit suggestions->triggered(suggestion);
                }
            }
        }
    });
    QVERIFY2(offered.contains(QStringLiteral("don't")), qPrintable(offered.join(", ")));
    // The word the actions carry includes the apostrophe, so the whole contraction is replaced.
    QCOMPARE(probe.spellingMenus()->addWordAction()->data().toString(), QStringLiteral("don'tt"));
    QCOMPARE(probe.editor()->toPlainText(), QStringLiteral("I don't know"));
    QCOMPARE(probe.marks(), QStringList());
}

TESSORA_TEST(TestContextMenu)
#include "tst_contextmenu.moc"
