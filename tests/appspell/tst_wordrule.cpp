/*
 * Checks that the editor marks exactly the words the hunspell command lists as misspelled, whether
 * the text is typed, pasted or run through Check Spelling. Each test opens a fresh window in init,
 * then calls useDictionaries, then putText, and closes the window in cleanup. useDictionaries
 * replaces the window's spellers and its active-dictionary list through a SpellProbe. putText
 * feeds the text in by one of the three routes. The data functions cross every text with all three
 * routes. suggestionsListedOnce builds its expected list from hunspell's pipe mode, run once for
 * each dictionary.
 */
#include "windowfixture.h"
#include "apptestsupport.h"
#include "spellprobe.h"
#include "spelltestsupport.h"
#include "systempaths.h"
#include "testbudget.h"
#include "testregistry.h"

#include "dictionarycatalogue.h"
#include "programstate.h"

#include <QClipboard>
#include <QtTest>

// The one word rule of every check (typing, Paste, Check Spelling) against
// Debian's hunspell command on the same dictionary: the marked words are
// the words it lists as misspelled, however the text came in.
class TestWordRule : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sameAsHunspell_data();
    void sameAsHunspell();
    void otherScriptsLeftUnmarked_data();
    void otherScriptsLeftUnmarked();
    void suggestionsListedOnce();

private:
    void useDictionaries(const QStringList &baseNames);
    void putText(const QString &text, const QString &how);

};

namespace {

// Maps a base name to the name used as the key in the dictionary path tables and the active list.
// "de_DE" gets its catalogue name, and any other base name, not only "en_US", gives englishName().
QString catalogueName(const QString &baseName)
{
    return baseName == QLatin1String("de_DE") ? QStringLiteral("de_DE German") : englishName();
}

} // namespace

// Links the system's en_US and de_DE dictionaries once for all tests. The two checks after it make
// sure both paths are stored under the names catalogueName returns, because useDictionaries looks
// the paths up by those names.
void TestWordRule::initTestCase()
{
    useProgramSettings();
    QVERIFY(linkSystemDictionaries({QStringLiteral("en_US"), QStringLiteral("de_DE")}));
    QVERIFY(dictionaryDicPaths.contains(englishName()));
    QVERIFY(dictionaryDicPaths.contains(catalogueName(QStringLiteral("de_DE"))));
}

void TestWordRule::init()
{
    // Every data row gets a new window, so spellers and marks from one row never carry over to the
    // next.
    QVERIFY(openWindow());
}

void TestWordRule::cleanup()
{
    closeWindow();
}

// Only these dictionaries, in this order, each with a speller of its own.
void TestWordRule::useDictionaries(const QStringList &baseNames)
{
    SpellProbe probe(*window);
    // The old spellers are deleted before the map is cleared, then the active list is emptied, so
    // only the dictionaries passed in stay in use.
    qDeleteAll(probe.spellers());
    probe.spellers().clear();
    probe.activeDictionaries().clear();
    // The order of baseNames becomes the order of the active list. suggestionsListedOnce expects
    // en_US suggestions to come before de_DE ones.
    for (const QString &base : baseNames) {
        const QString name = catalogueName(base);
        probe.activeDictionaries() << name;
        // Each speller is built from the .aff and .dic paths recorded under its catalogue name,
        // with the window passed as the third argument.
        probe.spellers().insert(name, new ZORSpeller(dictionaryAffPaths.value(name), dictionaryDicPaths.value(name),
                                                     window));
    }
}

// Puts `text` into the editor "typed", "pasted" or "checked" (set with
// real-time checking off, then Check Spelling).
void TestWordRule::putText(const QString &text, const QString &how)
{
    SpellProbe probe(*window);
    // The three route names are compared as exact strings, and any other value falls through to
    // the Check Spelling route.
    if (how == QLatin1String("typed")) {
        typeText(probe.editor(), text);
    } else if (how == QLatin1String("pasted")) {
        // Paste takes its text from the system clipboard, so the text is placed there before the
        // Paste action is triggered.
        QApplication::clipboard()->setText(text);
        probe.action("actionPaste")->trigger();
    } else {
        // Real-time checking is switched off before the text is set, so the marks can only come
        // from the explicit Check Spelling pass.
        probe.action("actionEnable_RT_Spelling")->setChecked(false);
        probe.editor()->setPlainText(text);
        probe.action("actionCheck_Spelling")->trigger();
    }
}

void TestWordRule::sameAsHunspell_data()
{
    QTest::addColumn<QString>("dictionary");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("how");
    // The texts surround real and misspelled words with straight and typographic apostrophes,
    // quotation marks, dashes, ellipses and an underscore, so the editor must split words at the
    // same places hunspell does.
    const QList<QPair<QString, QString>> texts{
        {"en_US", "I wouldn't say xyzzy, isn't it?"},
        {"en_US", QStringLiteral("isn't don'tt \u00bfteh teh\u2014wrold")},
        {"en_US", QStringLiteral("isn\u2019t don\u2019tt can\u2019t, wrold\u2019s")},
        {"en_US", "rock'n'roll at o'clock, 'tis the dogs' teh's (wouldn't)"},
        {"en_US", QStringLiteral("\u00abteh\u00bb \u201ewrold\u201c teh\u2026 x_y")},
        {"de_DE", QStringLiteral("Die Stra\u00dfe ist groo\u00df und die Strafe wrold")},
        {"de_DE", QStringLiteral("\u201eGroo\u00df\u201c sagte er \u2014 teh\u2026 (Strasse) \u00bfQu\u00e9?")},
    };
    // Seven texts times three routes gives 21 rows. Each row is tagged with its dictionary, route
    // and text.
    for (const auto &text : texts) {
        for (const char *how : {"typed", "pasted", "checked"})
            QTest::addRow("%s %s: %s", qPrintable(text.first), how, qPrintable(text.second))
                << text.first << text.second << QString::fromLatin1(how);
    }
}

void TestWordRule::sameAsHunspell()
{
    QFETCH(QString, dictionary);
    QFETCH(QString, text);
    QFETCH(QString, how);
    useDictionaries({dictionary});
    putText(text, how);
    // The text must come back unchanged first, so a difference in the marks cannot be caused by
    // the route altering the text.
    QCOMPARE(SpellProbe(*window).editor()->toPlainText(), text);
    // Both sides are compared as ordered lists, so the order and any repeated words must match
    // hunspell's output as well.
    QCOMPARE(markedWords(*window), hunspellMisspelled(text, dictionary));
}

void TestWordRule::otherScriptsLeftUnmarked_data()
{
    QTest::addColumn<QString>("text");
    // The words of scripts neither dictionary is written in.
    QTest::addColumn<QStringList>("others");
    // Each entry in others must equal the word as hunspell lists it, because the filter below
    // compares whole strings.
    const QList<QPair<QString, QStringList>> texts{
        {QStringLiteral("Die Stra\u00dfe ist groo\u00df, the wrold \u4e2d\u6587\u5b57 and "
                        "\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8 teh \u3072\u3089\u304c\u306a "
                        "\u6f22\u5b57\u304b\u306a\u4ea4\u3058\u308a\u6587 Strasse"),
         {QStringLiteral("\u306e\u30c6\u30ad\u30b9\u30c8"), QStringLiteral("\u3072\u3089\u304c\u306a"),
          QStringLiteral("\u304b\u306a"), QStringLiteral("\u3058\u308a")}},
        {QStringLiteral("\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22\u0e44\u0e21\u0e48\u0e21\u0e35\u0e0a\u0e48\u0e2d\u0e07 "
                        "wrold \ud55c\uad6d\uc5b4 \u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac "
                        "\u0420\u0443\u0441\u0441\u043a\u0438\u0439 teh"),
         {QStringLiteral("\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22\u0e44\u0e21\u0e48\u0e21\u0e35\u0e0a\u0e48\u0e2d\u0e07"),
          QStringLiteral("\ud55c\uad6d\uc5b4"), QStringLiteral("\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac"),
          QStringLiteral("\u0420\u0443\u0441\u0441\u043a\u0438\u0439")}},
    };
    // There is no column for the route, so it goes into the row tag before the first colon, where
    // the test function reads it back.
    for (const auto &text : texts) {
        for (const char *how : {"typed", "pasted", "checked"})
            QTest::addRow("%s: %s", how, qPrintable(text.first)) << text.first << text.second;
    }
}

// With en_US and de_DE on, the marked words are those both reject, as
// hunspell lists them, less those of the scripts neither is written in:
// Han, kana, Thai, Hangul, Greek, Cyrillic.
void TestWordRule::otherScriptsLeftUnmarked()
{
    QFETCH(QString, text);
    QFETCH(QStringList, others);
    // section takes everything before the first ':'. For example, the tag "checked: Die Stra..."
    // gives "checked". This works because no route name contains a colon.
    const QString how = QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(':'), 0, 0);
    // Both dictionaries are on, with en_US first. A word counts as wrong only when every active
    // dictionary rejects it.
    useDictionaries({QStringLiteral("en_US"), QStringLiteral("de_DE")});
    putText(text, how);
    QCOMPARE(SpellProbe(*window).editor()->toPlainText(), text);
    const QStringList german = hunspellMisspelled(text, QStringLiteral("de_DE"));
    QStringList expected;
    // The expected list keeps hunspell's en_US order. A word is kept only if de_DE also lists it
    // and it is not one of the other-script words.
    for (const QString &word : hunspellMisspelled(text, QStringLiteral("en_US"))) {
        if (german.contains(word) && !others.contains(word))
            expected << word;
    }
    QCOMPARE(markedWords(*window), expected);
    // This stops the test passing when hunspell lists nothing and the editor marks nothing.
    QVERIFY(expected.contains(QStringLiteral("wrold")) && expected.contains(QStringLiteral("teh")));
}

// A word both dictionaries reject, with a suggestion both make: the list
// holds the suggestions of hunspell's pipe mode for each dictionary in turn,
// each once.
void TestWordRule::suggestionsListedOnce()
{
    // Both dictionaries are active, with en_US first, so the suggestion list is built in that
    // order.
    useDictionaries({QStringLiteral("en_US"), QStringLiteral("de_DE")});
    SpellProbe probe(*window);
    probe.editor()->setPlainText(QStringLiteral("Strafw"));
    // Strafw must be rejected first. Only after that check is wordSuggestions read, at the end of
    // the test.
    QVERIFY(!probe.spellingMenus()->checkWord(QStringLiteral("Strafw"), probe.editor()->textCursor()));
    QStringList expected;
    for (const QString &base : {QStringLiteral("en_US"), QStringLiteral("de_DE")}) {
        QProcess hunspell;
        // -a runs hunspell's pipe mode, -i declares the input as UTF-8, and -d names the
        // dictionary file for this base name.
        hunspell.start(QStringLiteral("hunspell"), {QStringLiteral("-a"), QStringLiteral("-i"), QStringLiteral("UTF-8"),
                                                    QStringLiteral("-d"), SystemPaths::hunspellDictionary(base)});
        QVERIFY(hunspell.waitForStarted(TestBudget::milliseconds()));
        // Closing the write channel ends hunspell's input, so it exits and waitForFinished can
        // return within the budget.
        hunspell.write("Strafw\n");
        hunspell.closeWriteChannel();
        QVERIFY(hunspell.waitForFinished(TestBudget::milliseconds()));
        // Pipe mode prints a banner line first, so the answer for the single word is the line at
        // index 1.
        const QString answer = QString::fromUtf8(hunspell.readAllStandardOutput()).section(QLatin1Char('\n'), 1, 1);
        // An answer that starts with "& Strafw " means the word was rejected with suggestions. Any
        // other line fails the test, and that line is shown.
        QVERIFY2(answer.startsWith(QLatin1String("& Strafw ")), qPrintable(answer));
        // The suggestions follow the ": " and are split on ", ". A suggestion the second
        // dictionary repeats is skipped, so it appears once, where the first dictionary put it.
        for (const QString &suggestion : answer.section(QStringLiteral(": "), 1).split(QStringLiteral(", "))) {
            if (!expected.contains(suggestion))
                expected << suggestion;
        }
    }
    // Strafe must be in the list, which proves the de_DE answer actually contributed suggestions.
    QVERIFY2(expected.contains(QStringLiteral("Strafe")), qPrintable(expected.join(", ")));
    // The spelling menus must hold the merged list exactly, in the same order and without
    // duplicates.
    QCOMPARE(probe.spellingMenus()->wordSuggestions(), expected);
}

TESSORA_TEST(TestWordRule)
#include "tst_wordrule.moc"
