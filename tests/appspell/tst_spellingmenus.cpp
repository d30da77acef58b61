/*
 * Tests the spelling menus that SpellingMenus builds over an editor, a SpellChecker and a
 * RealTimeSpelling. For every test, init creates these objects in that order and seeds the
 * dictionary menu with a checkable user dictionary entry and a separator before
 * createDictionaryMenu fills the rest. cleanup destroys everything in reverse order. The tests
 * call SpellingMenus methods directly, such as switchDictionary, addWordEntries, addWord and
 * editIgnoreWords, then compare menu texts, active dictionaries, word lists and marks. Dialogs
 * that the word-list commands open are answered by a ModalDriver script.
 */
#include "apptestsupport.h"
#include "markbatch.h"
#include "modaldriver.h"
#include "qarnbasictextedit.h"
#include "realtimespelling.h"
#include "spellchecker.h"
#include "spellingmenus.h"
#include "spellstate.h"
#include "spelltestsupport.h"
#include "testregistry.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The spelling menus on an editor and a spell checker, without a window:
// the dictionary menu, the spelling entries of the context menu and the
// commands that edit the word lists.
class TestSpellingMenus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void dictionaryMenuEntries();
    void storedDictionariesShown();
    void switchDictionary_data();
    void switchDictionary();
    void wordEntries_data();
    void wordEntries();
    void suggestionChosen();
    void ignoreAndAddWord_data();
    void ignoreAndAddWord();
    void editWordList_data();
    void editWordList();

private:
    void setText(const QString &text, int cursorAt);
    QStringList markedWords() const;

    std::unique_ptr<QarnBasicTextEdit> editor;
    std::unique_ptr<SpellChecker> spelling;
    std::unique_ptr<RealTimeSpelling> realTime;
    std::unique_ptr<SpellingMenus> menus;
    std::unique_ptr<QMenu> dictionaryMenu;
};

namespace {

// Turns entries into their texts, with each separator written as "-", so a whole menu layout can
// be compared with one string list.
QStringList texts(const QList<QAction *> &entries)
{
    QStringList list;
    for (const QAction *entry : entries)
        list << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
    return list;
}

// Returns the first entry whose text matches, or nullptr if none does, so callers check the result
// before using it.
QAction *entryNamed(QMenu *menu, const QString &name)
{
    for (QAction *entry : menu->actions()) {
        if (entry->text() == name)
            return entry;
    }
    return nullptr;
}

} // namespace

void TestSpellingMenus::initTestCase()
{
    useProgramSettings();
    QVERIFY(linkEnglishDictionary());
    // Registering QAction * lets QSignalSpy store the argument of suggestionChosen and lets
    // value<QAction *>() read it back.
    qRegisterMetaType<QAction *>();
}

void TestSpellingMenus::init()
{
    editor = std::make_unique<QarnBasicTextEdit>();
    spelling = std::make_unique<SpellChecker>();
    realTime = std::make_unique<RealTimeSpelling>(editor.get(), spelling.get());
    menus = std::make_unique<SpellingMenus>(editor.get(), spelling.get(), realTime.get());
    dictionaryMenu = std::make_unique<QMenu>(QStringLiteral("Select Dictionary"));
    // The user dictionary entry and its separator are added before createDictionaryMenu, so they
    // head the menu as dictionaryMenuEntries expects.
    dictionaryMenu->addAction(userDictionaryName)->setCheckable(true);
    dictionaryMenu->addSeparator();
    menus->createDictionaryMenu(dictionaryMenu.get());
    // The dictionaries start as the user dictionary and English, which is the state every
    // switchDictionary row toggles from.
    menus->showDictionaries({userDictionaryName, englishName()});
    spelling->createSpellers();
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
}

void TestSpellingMenus::cleanup()
{
    // Reverse order of creation: the menus go before the real-time spelling, spell checker and
    // editor they were given.
    dictionaryMenu.reset();
    menus.reset();
    realTime.reset();
    spelling.reset();
    editor.reset();
}

// Replaces the text and places the cursor, then waits until real-time spelling has nothing queued
// on screen, so marks and word entries read afterwards belong to the new text.
void TestSpellingMenus::setText(const QString &text, int cursorAt)
{
    editor->setPlainText(text);
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(cursorAt);
    editor->setTextCursor(cursor);
    QTRY_VERIFY(!realTime->hasQueuedOnScreen());
}

QStringList TestSpellingMenus::markedWords() const
{
    QStringList words;
    QVector<TextMarks::Mark> marks = editor->marks().marks();
    // Sorting by anchor puts the words in text order; each word is read from its mark's anchor to
    // its position.
    std::sort(marks.begin(), marks.end(),
              [](const TextMarks::Mark &a, const TextMarks::Mark &b) { return a.anchor < b.anchor; });
    for (const TextMarks::Mark &mark : qAsConst(marks))
        words << editor->textBetween(mark.anchor, mark.position);
    return words;
}

void TestSpellingMenus::dictionaryMenuEntries()
{
    QStringList expected{userDictionaryName, QStringLiteral("-")};
    // One entry per catalogue dictionary follows, in the key order of dictionaryDicPaths, then
    // HTML5, three separators and the close entry.
    expected += dictionaryDicPaths.keys();
    expected << html5DictionaryName << "-" << "-" << "-" << "CLOSE DICTIONARIES";
    QCOMPARE(texts(dictionaryMenu->actions()), expected);
    QAction *close = dictionaryMenu->actions().constLast();
    // The close entry is found by its data "close" rather than by its text, and it cannot be
    // checked.
    QCOMPARE(close->data().toString(), QStringLiteral("close"));
    QVERIFY(!close->isCheckable());
    QVERIFY(entryNamed(dictionaryMenu.get(), html5DictionaryName)->isCheckable());
}

// Names the menu does not offer are dropped, and each is kept once.
void TestSpellingMenus::storedDictionariesShown()
{
    // Input order is HTML5, an unknown name, English, HTML5 again; the result keeps the first-seen
    // order HTML5, English, drops the unknown name and drops the second HTML5.
    menus->showDictionaries({html5DictionaryName, QStringLiteral("xx_XX Gone"), englishName(), html5DictionaryName});
    QCOMPARE(spelling->activeDictionaries(), (QStringList{html5DictionaryName, englishName()}));
    // Every checkable entry is checked exactly when its name is active.
    for (QAction *entry : dictionaryMenu->actions()) {
        if (entry->isCheckable())
            QCOMPARE(entry->isChecked(), spelling->activeDictionaries().contains(entry->text()));
    }
}

void TestSpellingMenus::switchDictionary_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("shiftHeld");
    QTest::addColumn<QStringList>("active");
    QTest::addColumn<bool>("shownAgain");
    // Each row starts from the user dictionary plus English: turning English off leaves the user
    // dictionary, HTML5 is appended at the end, and Close keeps the list, with the menu hidden
    // unless Shift is held.
    QTest::newRow("catalogue dictionary off") << englishName() << false << QStringList{userDictionaryName} << true;
    QTest::newRow("HTML5 on") << html5DictionaryName << false
                              << QStringList{userDictionaryName, englishName(), html5DictionaryName} << true;
    QTest::newRow("close") << "CLOSE DICTIONARIES" << false << QStringList{userDictionaryName, englishName()}
                           << false;
    QTest::newRow("close with Shift") << "CLOSE DICTIONARIES" << true
                                      << QStringList{userDictionaryName, englishName()} << true;
}

// As the menu runs it: the entry's check state toggled, then the entry
// triggered.
void TestSpellingMenus::switchDictionary()
{
    QFETCH(QString, name);
    QFETCH(bool, shiftHeld);
    QFETCH(QStringList, active);
    QFETCH(bool, shownAgain);
    QAction *entry = entryNamed(dictionaryMenu.get(), name);
    QVERIFY(entry);
    // The close entry is not checkable, so only dictionary entries get toggled here.
    if (entry->isCheckable())
        entry->setChecked(!entry->isChecked());
    menus->switchDictionary(entry, shiftHeld);
    QCOMPARE(spelling->activeDictionaries(), active);
    // The English speller exists exactly when English is active after the switch.
    QCOMPARE(spelling->spellerNames().contains(englishName()), active.contains(englishName()));
    QCOMPARE(dictionaryMenu->isVisible(), shownAgain);
    // An entry has no icon exactly when it is checkable and unchecked.
    QCOMPARE(entry->icon().isNull(), entry->isCheckable() && !entry->isChecked());
    dictionaryMenu->hide();
}

void TestSpellingMenus::wordEntries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("entries");
    // Offset 6 lies inside "wrold" (4 to 9); the "selection" row covers the whole word from 4 to 9
    // and still expects no spelling entries.
    QTest::newRow("misspelled word") << "the wrold" << 6 << 6
                                     << QStringList{"suggest", "Ignore word in document", "Add Word to User Dictionary"};
    QTest::newRow("no suggestion") << "the qqqqqqqqzx" << 6 << 6
                                   << QStringList{"Ignore word in document", "Add Word to User Dictionary"};
    QTest::newRow("accepted word") << "the world" << 6 << 6 << QStringList();
    QTest::newRow("selection") << "the wrold" << 4 << 9 << QStringList();
}

void TestSpellingMenus::wordEntries()
{
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QStringList, entries);
    setText(text, anchor);
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
    QMenu menu;
    menus->addWordEntries(&menu);
    QCOMPARE(texts(menu.actions()), entries);
    if (entries.isEmpty())
        return;
    // text.mid(4) skips "the ", giving the word under the cursor, for example "wrold".
    QCOMPARE(menus->ignoreWordAction()->data().toString(), text.mid(4));
    QCOMPARE(menus->addWordAction()->data().toString(), text.mid(4));
    // The submenu holds the word test's suggestions.
    QStringList suggested = texts(menus->suggestionMenu()->actions());
    // The submenu lists exactly what wordSuggestions returns.
    QCOMPARE(suggested, menus->wordSuggestions());
    if (!suggested.isEmpty())
        QVERIFY(suggested.contains(QStringLiteral("world")));
}

void TestSpellingMenus::suggestionChosen()
{
    // Offset 2 is inside "wrold", so the suggestion submenu is filled for it.
    setText(QStringLiteral("wrold"), 2);
    QMenu menu;
    menus->addWordEntries(&menu);
    QSignalSpy chosen(menus.get(), &SpellingMenus::suggestionChosen);
    QAction *world = entryNamed(menus->suggestionMenu(), QStringLiteral("world"));
    QVERIFY(world);
    world->trigger();
    QCOMPARE(chosen.size(), 1);
    // The signal carries the chosen action, and its data holds the suggestion text.
    QCOMPARE(chosen.at(0).at(0).value<QAction *>()->data().toString(), QStringLiteral("world"));
    // The text is not changed here.
    QCOMPARE(editor->toPlainText(), QStringLiteral("wrold"));
}

void TestSpellingMenus::ignoreAndAddWord_data()
{
    QTest::addColumn<bool>("add");
    QTest::newRow("ignore") << false;
    QTest::newRow("add") << true;
}

// The word joins its list once; only its occurrence at the cursor loses
// its mark, the others keep theirs until they are checked again.
void TestSpellingMenus::ignoreAndAddWord()
{
    QFETCH(bool, add);
    // Offset 12 is inside the second "wrold" (10 to 15), so afterwards only that occurrence loses
    // its mark and the words read "wrold", "teh".
    setText(QStringLiteral("wrold teh wrold"), 12);
    QCOMPARE(markedWords(), (QStringList{"wrold", "teh", "wrold"}));
    QAction *entry = add ? menus->addWordAction() : menus->ignoreWordAction();
    // The data has spaces around the word, yet the list must end up holding "wrold" alone.
    entry->setData(QStringLiteral(" wrold "));
    // ignoreWord returns nothing, so the lambda reports true for it in order to share the QVERIFY
    // with addWord.
    const auto run = [&] {
        if (add)
            return menus->addWord();
        menus->ignoreWord();
        return true;
    };
    QVERIFY(run());
    QCOMPARE(add ? spelling->userWords() : spelling->ignoreWords(), QStringList{"wrold"});
    QCOMPARE(markedWords(), (QStringList{"wrold", "teh"}));
    // Once more: the list has it already.
    if (add)
        QVERIFY(!menus->addWord());
    QCOMPARE(add ? spelling->userWords() : spelling->ignoreWords(), QStringList{"wrold"});
}

void TestSpellingMenus::editWordList_data()
{
    QTest::addColumn<bool>("user");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("realTimeOn");
    QTest::addColumn<QStringList>("marked");
    // "teh" leaves the list and "wrold" enters it.
    QTest::newRow("ignore list") << false << "OK" << true << QStringList{"teh", "teh"};
    QTest::newRow("user dictionary") << true << "OK" << true << QStringList{"teh", "teh"};
    QTest::newRow("cancelled") << true << "CANCEL" << true << QStringList{"wrold", "wrold"};
    QTest::newRow("real-time off") << false << "OK" << false << QStringList{"wrold", "wrold"};
}

void TestSpellingMenus::editWordList()
{
    QFETCH(bool, user);
    QFETCH(QString, answer);
    QFETCH(bool, realTimeOn);
    QFETCH(QStringList, marked);
    if (user)
        spelling->setUserWords({QStringLiteral("teh")});
    else
        spelling->setIgnoreWords({QStringLiteral("teh")});
    // The text has 23 characters, and characterCount adds the final paragraph separator, hence the
    // 24 given to checkWalk below.
    setText(QStringLiteral("teh wrold and teh wrold"), 0);
    // "teh" is in the list at first, so only the two "wrold" are marked.
    QCOMPARE(markedWords(), (QStringList{"wrold", "wrold"}));
    if (!realTimeOn) {
        realTime->setOn(false);
        // What Check Spelling marked stays as it is.
        MarkBatch marks;
        spelling->wordCheck(editor->document()).checkWalk(0, 24, &marks, editor->marks(), [](int) {});
        marks.applyTo(editor->marks());
    }

    ModalDriver driver;
    // The script selects the only row ("teh"), removes it, types and adds "wrold", and then
    // presses the button for the row's answer.
    driver.handle([&](QWidget *dialog) {
        dialog->findChild<QListWidget *>()->setCurrentRow(0);
        ModalDriver::clickButtonIn(dialog, QStringLiteral("REMOVE"));
        dialog->findChild<QLineEdit *>()->setText(QStringLiteral("wrold"));
        ModalDriver::clickButtonIn(dialog, QStringLiteral("ADD"));
        ModalDriver::clickButtonIn(dialog, answer);
    });
    const bool accepted = user ? menus->editUserWords() : menus->editIgnoreWords();
    // Fails if any dialog the script expected was left unanswered.
    QVERIFY(driver.unanswered().isEmpty());
    QCOMPARE(accepted, answer == QLatin1String("OK"));
    const QStringList list = user ? spelling->userWords() : spelling->ignoreWords();
    QCOMPARE(list, accepted ? QStringList{"wrold"} : QStringList{"teh"});
    // QTRY because marks are renewed through queued checking rather than at once.
    QTRY_COMPARE(markedWords(), marked);
}

TESSORA_TEST(TestSpellingMenus)
#include "tst_spellingmenus.moc"
