/*
 * Exercises SpellChecker without a window: which words it accepts under given dictionaries, ignore
 * list and user words, the suggestions it collects, the per-word verdict a WordCheck goes by, how
 * it keeps and reuses answers, and how it reads and writes the user dictionary file. initTestCase
 * writes the global catalogue maps dictionaryDicPaths and dictionaryAffPaths so English points at
 * the system's en_US pair; suggestions and caseVariantsShareAnswers add more entries, which stay
 * in the maps for the tests after them. Counting questions goes through the spellerQuestions hook,
 * which a test sets to append each word asked to a list of its own. The scratch folder holds the
 * dictionary and user files the tests write.
 */
#include "spellchecker.h"
#include "spellstate.h"
#include "spelltestsupport.h"
#include "testregistry.h"
#include "wordwalk.h"
#include "zorspeller.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

// The spell checker on its own, without a window: its dictionaries and
// their spellers, the two word lists, the word test, the verdict a check
// goes by, and the user dictionary's file.
class TestSpellChecker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wordTest_data();
    void wordTest();
    void suggestions();
    void verdictOnMarkupKeptToItsPlace_data();
    void verdictOnMarkupKeptToItsPlace();
    void oneQuestionPerWordInACheck();
    void caseVariantsShareAnswers_data();
    void caseVariantsShareAnswers();
    void answersFollowChanges_data();
    void answersFollowChanges();
    void switching();
    void listsStaySorted();
    void userDictionaryRead_data();
    void userDictionaryRead();
    void userDictionaryWritten();
    void unreadableFileKept();
    void unwritableFileReported();

private:
    // The verdicts of a check over `text`, one per word: "m" for the
    // misspelling mark, "o" for open markup, "-" for none.
    QStringList verdicts(SpellChecker &checker, const QString &text, bool openMarkup);

    // The catalogue name the English pair is entered under in initTestCase, and the name every
    // test switches on for English.
    QString english() const { return QStringLiteral("en_US English/United States"); }
    // Lives as long as the test object, so files written by one test are still there for the next;
    // each test uses its own file name.
    QTemporaryDir scratch;
};

void TestSpellChecker::initTestCase()
{
    // Every later test writes into scratch and needs the en_US pair, so the whole case stops here
    // when either is missing.
    QVERIFY(scratch.isValid());
    QVERIFY2(hasSystemDictionary(QStringLiteral("en_US")), "hunspell-en-us is not installed");
    // The catalogue as a dictionary folder holding Debian's en_US pair
    // would give it.
    dictionaryDicPaths.insert(english(), systemDictionaryFolder() + QStringLiteral("en_US.dic"));
    // Only the two maps are written: no dictionary folder is read, so the checker opens the system
    // files directly.
    dictionaryAffPaths.insert(english(), systemDictionaryFolder() + QStringLiteral("en_US.aff"));
}

QStringList TestSpellChecker::verdicts(SpellChecker &checker, const QString &text, bool openMarkup)
{
    QTextDocument document(text);
    QTextCharFormat misspelled;
    // The two formats differ, so a returned pointer can be told apart by comparing its format with
    // the misspelled one.
    misspelled.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    QTextCharFormat open;
    open.setFontWeight(QFont::Bold);
    // openMarkup decides whether the verdict is given an open-markup format or a null pointer in
    // its place.
    const WordCheck::Verdict verdict = checker.verdict(&document, misspelled, openMarkup ? &open : nullptr);
    QStringList found;
    // The walk runs over the whole document, from 0 to characterCount.
    WordWalk walk(&document, 0, document.characterCount());
    WordWalk::Stop stop;
    while (walk.next(&stop)) {
        // Stops that do not start with a letter or digit, such as "<" or "&", are skipped, so only
        // words get an entry.
        if (stop.word.isEmpty() || !stop.word.at(0).isLetterOrNumber())
            continue;
        const QTextCharFormat *format = verdict(stop);
        // Each entry is "word:x": "-" for a null format, "m" when the format equals the misspelled
        // one, "o" for any other.
        found << stop.word + QLatin1Char(':')
                     + (format == nullptr ? QLatin1Char('-') : *format == misspelled ? QLatin1Char('m') : QLatin1Char('o'));
    }
    return found;
}

void TestSpellChecker::wordTest_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("dictionaries");
    QTest::addColumn<QStringList>("ignored");
    QTest::addColumn<QStringList>("userWords");
    QTest::addColumn<bool>("accepted");

    const QString en = english();
    const QString user = QStringLiteral("User Dictionary");
    const QString html = QStringLiteral("HTML5");
    const QStringList none;

    // Each row puts the text in a document, takes the word at `position` and asks both accepts and
    // checkWord about it.
    QTest::newRow("hello") << "hello" << 0 << QStringList{en} << none << none << true;
    QTest::newRow("helo") << "helo" << 0 << QStringList{en} << none << none << false;
    // Words that start with a digit are never the dictionaries' to judge;
    // Hunspell rejects 9lives.
    QTest::newRow("9lives") << "9lives" << 0 << QStringList{en} << none << none << true;
    QTest::newRow("digit first, no dictionary") << "42" << 0 << none << none << none << true;
    // With no dictionary on, a letter word is rejected, and the ignore list does not change that
    // (next row).
    QTest::newRow("no dictionary") << "hello" << 0 << none << none << none << false;
    QTest::newRow("no dictionary, ignored word") << "teh" << 0 << none << QStringList{"teh"} << none << false;
    // Once any dictionary is on, here HTML5, an ignored word is accepted.
    QTest::newRow("ignored") << "teh" << 0 << QStringList{html} << QStringList{"teh"} << none << true;
    // User words count only while "User Dictionary" is among the active dictionaries.
    QTest::newRow("user word, user dictionary off") << "zorbla" << 0 << QStringList{en} << none
                                                    << QStringList{"zorbla"} << false;
    QTest::newRow("user word, user dictionary on") << "zorbla" << 0 << QStringList{en, user} << none
                                                   << QStringList{"zorbla"} << true;
    // Both lists compare case: "Zorbla" matches neither the ignored nor the user word "zorbla".
    QTest::newRow("lists compare case") << "Zorbla" << 0 << QStringList{user} << QStringList{"zorbla"}
                                        << QStringList{"zorbla"} << false;
    // `position` falls inside the name: under HTML5 a lower-case tag name right after "<" or "</"
    // is accepted, while the same name alone or in capitals is rejected.
    QTest::newRow("div after <") << "<div>" << 1 << QStringList{html} << none << none << true;
    QTest::newRow("div after </") << "</div>" << 2 << QStringList{html} << none << none << true;
    QTest::newRow("div alone") << "a div" << 2 << QStringList{html} << none << none << false;
    QTest::newRow("DIV after <") << "<DIV>" << 1 << QStringList{html} << none << none << false;
    // An entity name is accepted only with "&" before it and ";" after it.
    QTest::newRow("amp in &amp;") << "&amp;" << 1 << QStringList{html} << none << none << true;
    QTest::newRow("amp without ;") << "&amp x" << 1 << QStringList{html} << none << none << false;
    // A word whose letters are of scripts none of the dictionaries is written
    // in is not theirs to judge; the user dictionary is written in those of
    // its words, "HTML5" in Latin letters.
    const QString han = QStringLiteral("\u4e2d\u6587");
    QTest::newRow("Han beside English") << han << 0 << QStringList{en} << none << none << true;
    QTest::newRow("kana beside English") << QStringLiteral("\u3072\u3089\u304c\u306a") << 0 << QStringList{en}
                                         << none << none << true;
    QTest::newRow("Thai beside English") << QStringLiteral("\u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22") << 0
                                         << QStringList{en} << none << none << true;
    QTest::newRow("Cyrillic beside English") << QStringLiteral("\u0436\u0443\u043a") << 0 << QStringList{en} << none
                                             << none << true;
    QTest::newRow("Han beside HTML5") << han << 0 << QStringList{html} << none << none << true;
    // An empty user dictionary is written in no script, so the Han word is still outside every
    // active dictionary and accepted.
    QTest::newRow("Han beside English and an empty user dictionary")
        << han << 0 << QStringList{en, user} << none << none << true;
    QTest::newRow("Han, no dictionary") << han << 0 << none << none << none << false;
    // The user dictionary holds a Han word, so Han is a script it is written in; the Han word must
    // then be in the list, and it is not.
    QTest::newRow("Han, a user dictionary of Han words") << han << 0 << QStringList{en, user} << none
                                                         << QStringList{QStringLiteral("\u5317\u4eac")} << false;
    // An empty user dictionary alone covers no script, yet the word is rejected as with no
    // dictionary at all.
    QTest::newRow("Han, an empty user dictionary alone") << han << 0 << QStringList{user} << none << none << false;
}

void TestSpellChecker::wordTest()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(QStringList, dictionaries);
    QFETCH(QStringList, ignored);
    QFETCH(QStringList, userWords);
    QFETCH(bool, accepted);

    SpellChecker checker;
    checker.setActiveDictionaries(dictionaries);
    // setActiveDictionaries makes no spellers; createSpellers builds them for the names set, as a
    // start from the settings does.
    checker.createSpellers();
    checker.setIgnoreWords(ignored);
    checker.setUserWords(userWords);
    QTextDocument document(text);
    const WordWalk::Stop word = WordWalk::at(&document, position);
    // The neighbours come from a function that reads the document around the word's bounds when
    // called.
    const auto neighbours = [&document, &word] {
        return SpellChecker::textNeighbours(&document, word.wordStart, word.wordEnd);
    };
    QCOMPARE(checker.accepts(word.word, neighbours), accepted);
    // The list starts non-empty, so an accepted word shows that checkWord emptied it instead of
    // leaving it as it was.
    QStringList suggestions{QStringLiteral("left over")};
    // checkWord must give the same answer as accepts for every row.
    QCOMPARE(checker.checkWord(word.word, neighbours, &suggestions), accepted);
    if (accepted)
        QVERIFY(suggestions.isEmpty());
}

// Each speller that rejects a word adds its suggestions, each once.
void TestSpellChecker::suggestions()
{
    // "second" points at the same en_US pair, so both spellers reject "helo" with the same
    // suggestions; these entries stay in the global maps for later tests.
    dictionaryDicPaths.insert(QStringLiteral("second"), systemDictionaryFolder() + QStringLiteral("en_US.dic"));
    dictionaryAffPaths.insert(QStringLiteral("second"), systemDictionaryFolder() + QStringLiteral("en_US.aff"));
    SpellChecker checker;
    QVERIFY(checker.switchOn(english()));
    QVERIFY(checker.switchOn(QStringLiteral("second")));
    QStringList suggestions;
    QVERIFY(!checker.checkWord(QStringLiteral("helo"), {}, &suggestions));
    QVERIFY(suggestions.contains(QStringLiteral("hello")));
    // Equal to one speller's list, order included, so no suggestion appears twice although both
    // spellers offered it.
    QCOMPARE(suggestions, checker.speller(english())->suggest(QStringLiteral("helo")));
}

void TestSpellChecker::verdictOnMarkupKeptToItsPlace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    // The first "div" sits in a tag and gets no mark; the lone "div" after it must still be
    // marked, so the answer found in the tag is not reused at the second place.
    QTest::newRow("div after <div>") << "<div> div" << QStringList{"div:-", "div:m"};
    QTest::newRow("amp after &amp;") << "&amp; amp" << QStringList{"amp:-", "amp:m"};
    QTest::newRow("p after </p>") << "</p> p" << QStringList{"p:-", "p:m"};
    // "<div" is never closed, so the name gets the open-markup format; "x" is marked, since HTML5
    // alone accepts no plain word; "p" sits in a closed tag.
    QTest::newRow("open tag") << "<div x <p>" << QStringList{"div:o", "x:m", "p:-"};
}

// The "HTML5" rule decides by the characters around the name: its answer
// holds for that place only, in a check of many words.
void TestSpellChecker::verdictOnMarkupKeptToItsPlace()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    SpellChecker checker;
    QVERIFY(checker.switchOn(QStringLiteral("HTML5")));
    QCOMPARE(verdicts(checker, text, true), found);
}

// A check of many words asks the speller once about each word, however
// often it comes.
void TestSpellChecker::oneQuestionPerWordInACheck()
{
    SpellChecker checker;
    QVERIFY(checker.switchOn(english()));
    QStringList asked;
    // Counts every word handed to a speller while the test runs.
    checker.spellerQuestions = [&asked](const QString &word) { asked << word; };
    // Verdicts come for all seven words, repeats included.
    QCOMPARE(verdicts(checker, QStringLiteral("teh cat teh 9lives cat wrold teh"), false),
             (QStringList{"teh:m", "cat:-", "teh:m", "9lives:-", "cat:-", "wrold:m", "teh:m"}));
    // "9lives" is never asked, since digit-first words need no speller, and "teh" is asked once
    // although it comes three times.
    QCOMPARE(asked, (QStringList{"teh", "cat", "wrold"}));
}

void TestSpellChecker::caseVariantsShareAnswers_data()
{
    QTest::addColumn<QString>("dictionary");
    QTest::addColumn<QStringList>("ignored");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("asked");
    const QString en = english();
    const QStringList none;
    // "HELLO" and "Hello" are answered from the accepted "hello"; "HeLLo", neither all capitals
    // nor a capital initial, is asked for itself.
    QTest::newRow("accepted in lower case") << en << none << QStringList{"hello", "HELLO", "Hello", "HeLLo"}
                                            << QStringList{"hello", "HeLLo"};
    // "HELLO" comes before any answer on "hello" and so is asked; "Hello" then takes the answer of
    // "hello".
    QTest::newRow("capitals first") << en << none << QStringList{"HELLO", "hello", "Hello"}
                                    << QStringList{"HELLO", "hello"};
    // A rejected lower-case form answers for nothing, so each case form is asked itself.
    QTest::newRow("rejected in lower case") << en << none << QStringList{"teh", "TEH", "Teh"}
                                            << QStringList{"teh", "TEH", "Teh"};
    // "paris" is rejected, so "Paris" and "PARIS" must each be asked, and the fresh checker's
    // answer shows whether they are accepted.
    QTest::newRow("a name") << en << none << QStringList{"paris", "Paris", "PARIS"}
                            << QStringList{"paris", "Paris", "PARIS"};
    // "DON'T" takes the answer of the accepted "don't".
    QTest::newRow("an apostrophe") << en << none << QStringList{"don't", "DON'T"} << QStringList{"don't"};
    // The ignore list takes words as they are.
    QTest::newRow("ignored in lower case") << en << QStringList{"teh"} << QStringList{"teh", "TEH"}
                                           << QStringList{"TEH"};
    // A Kelvin sign is no capital k, though k is its lower case.
    QTest::newRow("a capital that is another letter") << en << none << QStringList{"kilo", "\u212Ailo"}
                                                      << QStringList{"kilo", "\u212Ailo"};
    // A word marked to keep its case is accepted in it alone.
    QTest::newRow("kept in its case") << QStringLiteral("keepcase") << none
                                      << QStringList{"nasa", "NASA", "hello", "HELLO"}
                                      << QStringList{"nasa", "NASA", "hello", "HELLO"};
}

// Each word's answer is that of a checker that keeps none, asking the
// dictionary afresh; the dictionary is asked about a word in capitals or
// with a capital initial only when its lower-case form does not answer for
// it: the dictionary accepted that form and takes case as Hunspell does.
void TestSpellChecker::caseVariantsShareAnswers()
{
    QFETCH(QString, dictionary);
    QFETCH(QStringList, ignored);
    QFETCH(QStringList, words);
    QFETCH(QStringList, asked);
    // The affix file makes K the KEEPCASE flag and the .dic gives it to "nasa", which Hunspell
    // then accepts only in the case listed; these entries also stay in the global maps.
    if (dictionary == QLatin1String("keepcase")) {
        const QString aff = scratch.filePath(QStringLiteral("keepcase.aff"));
        const QString dic = scratch.filePath(QStringLiteral("keepcase.dic"));
        QVERIFY(writeFile(aff, "SET UTF-8\nKEEPCASE K\n"));
        QVERIFY(writeFile(dic, "2\nhello\nnasa/K\n"));
        dictionaryAffPaths.insert(dictionary, aff);
        dictionaryDicPaths.insert(dictionary, dic);
    }
    SpellChecker checker;
    QVERIFY(checker.switchOn(dictionary));
    checker.setIgnoreWords(ignored);
    QStringList questions;
    checker.spellerQuestions = [&questions](const QString &word) { questions << word; };
    // A fresh checker for every word keeps no answers, so any sharing between case forms must
    // leave every result as a lone question would; only the shared checker's questions are
    // recorded.
    for (const QString &word : qAsConst(words)) {
        SpellChecker fresh;
        QVERIFY(fresh.switchOn(dictionary));
        fresh.setIgnoreWords(ignored);
        QVERIFY2(checker.accepts(word, {}) == fresh.accepts(word, {}), qPrintable(word));
    }
    QCOMPARE(questions, asked);
}

void TestSpellChecker::answersFollowChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("after");
    QTest::newRow("a word ignored") << "ignore word" << "teh" << false << true;
    QTest::newRow("the ignore list set") << "set ignore list" << "teh" << false << true;
    QTest::newRow("a word added to the user dictionary") << "add user word" << "teh" << false << true;
    QTest::newRow("the user dictionary set") << "set user words" << "teh" << false << true;
    QTest::newRow("the user dictionary emptied") << "empty user words" << "zorbla" << true << false;
    QTest::newRow("the user dictionary read") << "read user dictionary" << "zorbla" << false << true;
    QTest::newRow("a dictionary switched off") << "switch off" << "hello" << true << false;
    QTest::newRow("a dictionary switched on") << "switch on" << "hello" << false << true;
    QTest::newRow("the dictionaries set") << "set dictionaries" << "hello" << true << false;
    QTest::newRow("the spellers made") << "make spellers" << "hello" << false << true;
}

// The answer on a word is kept: asked again, the dictionaries are not asked.
// Whatever the answer rests on changes, the word is asked again and answered
// as a checker set up afresh as this one now is answers it.
void TestSpellChecker::answersFollowChanges()
{
    QFETCH(QString, change);
    QFETCH(QString, word);
    QFETCH(bool, before);
    QFETCH(bool, after);
    const QString user = QStringLiteral("User Dictionary");
    SpellChecker checker;
    // For "switch on" the checker starts with the user dictionary alone, so "hello" is rejected
    // until English is switched on.
    if (change == QLatin1String("switch on")) {
        QVERIFY(checker.switchOn(user));
    } else {
        // Otherwise the user dictionary and English are on; for "make spellers" their spellers are
        // left unbuilt, so "hello" is rejected before the change.
        checker.setActiveDictionaries({user, english()});
        // The names taken from the settings get their spellers later.
        if (change != QLatin1String("make spellers"))
            checker.createSpellers();
    }
    // For "empty user words" the word starts as a user word, so it is accepted before and rejected
    // after the list is emptied.
    if (change == QLatin1String("empty user words"))
        checker.setUserWords({word});
    QStringList asked;
    checker.spellerQuestions = [&asked](const QString &question) { asked << question; };
    // The first call may ask the speller; the second must be answered from what was kept, adding
    // no question.
    QCOMPARE(checker.accepts(word, {}), before);
    const int questions = asked.size();
    QCOMPARE(checker.accepts(word, {}), before);
    QCOMPARE(asked.size(), questions);

    const QString path = scratch.filePath(QStringLiteral("answers.dic"));
    if (change == QLatin1String("ignore word"))
        QVERIFY(checker.ignoreWord(word));
    else if (change == QLatin1String("set ignore list"))
        checker.setIgnoreWords({word});
    else if (change == QLatin1String("add user word"))
        QVERIFY(checker.addUserWord(word));
    else if (change == QLatin1String("set user words"))
        checker.setUserWords({word});
    else if (change == QLatin1String("empty user words"))
        checker.setUserWords({});
    else if (change == QLatin1String("read user dictionary") && writeFile(path, word.toUtf8() + '\n'))
        QCOMPARE(checker.loadUserDictionary(path), QString());
    else if (change == QLatin1String("switch off"))
        QVERIFY(checker.switchOff(english()));
    else if (change == QLatin1String("switch on"))
        QVERIFY(checker.switchOn(english()));
    else if (change == QLatin1String("set dictionaries"))
        checker.setActiveDictionaries({user});
    else if (change == QLatin1String("make spellers"))
        checker.createSpellers();
    // The kept answer must give way to the change.
    QCOMPARE(checker.accepts(word, {}), after);

    // A checker built from the changed one's dictionaries and lists must agree, so the new answer
    // rests on the checker's present state.
    SpellChecker fresh;
    fresh.setActiveDictionaries(checker.activeDictionaries());
    fresh.createSpellers();
    fresh.setIgnoreWords(checker.ignoreWords());
    fresh.setUserWords(checker.userWords());
    QCOMPARE(fresh.accepts(word, {}), after);
}

void TestSpellChecker::switching()
{
    SpellChecker checker;
    QVERIFY(checker.switchOn(QStringLiteral("User Dictionary")));
    QVERIFY(checker.switchOn(english()));
    // Switching on a dictionary that is already on returns false.
    QVERIFY(!checker.switchOn(english()));
    QVERIFY(checker.switchOn(QStringLiteral("HTML5")));
    // Active dictionaries keep the order they were switched on in.
    QCOMPARE(checker.activeDictionaries(), (QStringList{"User Dictionary", english(), "HTML5"}));
    // Of these three, only English gets a speller.
    QCOMPARE(checker.spellerNames(), QStringList{english()});
    QVERIFY(checker.speller(english())->isCorrect(QStringLiteral("hello")));

    // A QPointer turns null once its object is deleted, so switching English off must delete its
    // speller.
    QPointer<ZORSpeller> speller = checker.speller(english());
    QVERIFY(checker.switchOff(english()));
    QVERIFY(speller.isNull());
    // Switching off a dictionary that is off returns false.
    QVERIFY(!checker.switchOff(english()));
    QVERIFY(checker.switchOff(QStringLiteral("HTML5")));
    QCOMPARE(checker.activeDictionaries(), QStringList{"User Dictionary"});
    QVERIFY(checker.spellerNames().isEmpty());

    // Names taken from the settings get their spellers once asked for.
    checker.setActiveDictionaries({english(), QStringLiteral("HTML5")});
    // Setting names makes no spellers until createSpellers is called.
    QVERIFY(checker.spellerNames().isEmpty());
    checker.createSpellers();
    QCOMPARE(checker.spellerNames(), QStringList{english()});
    // A second createSpellers adds no second speller for English.
    checker.createSpellers();
    QCOMPARE(checker.spellerNames(), QStringList{english()});
}

void TestSpellChecker::listsStaySorted()
{
    SpellChecker checker;
    // The user words are stored sorted by code unit, capitals first, so "Zebra" comes before "a".
    checker.setUserWords({QStringLiteral("b"), QStringLiteral("a")});
    QVERIFY(checker.addUserWord(QStringLiteral("Zebra")));
    // Adding a word already in the list returns false.
    QVERIFY(!checker.addUserWord(QStringLiteral("a")));
    QCOMPARE(checker.userWords(), (QStringList{"Zebra", "a", "b"}));
    QVERIFY(checker.ignoreWord(QStringLiteral("teh")));
    // The ignore list compares case, so "Teh" is a new entry beside "teh".
    QVERIFY(checker.ignoreWord(QStringLiteral("Teh")));
    QVERIFY(!checker.ignoreWord(QStringLiteral("teh")));
    QCOMPARE(checker.ignoreWords(), (QStringList{"Teh", "teh"}));
}

void TestSpellChecker::userDictionaryRead_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("line feeds") << QByteArray("river\nRiver\n") << QStringList{"river", "River"};
    // The CR before each LF is not kept in the word.
    QTest::newRow("CR LF") << QByteArray("river\r\nRiver\r\n") << QStringList{"river", "River"};
    QTest::newRow("no final line feed") << QByteArray("river\nzebra") << QStringList{"river", "zebra"};
    QTest::newRow("UTF-8") << QByteArray("\xc3\xbc" "ber\n") << QStringList{QString::fromUtf8("\xc3\xbc" "ber")};
    // Empty lines are skipped, not the end: the file is written back whole.
    QTest::newRow("an empty line") << QByteArray("one\n\ntwo\n") << QStringList{"one", "two"};
    // An empty file gives an empty list and still counts as readable.
    QTest::newRow("empty") << QByteArray() << QStringList();
}

void TestSpellChecker::userDictionaryRead()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, words);
    const QString path = scratch.filePath(QStringLiteral("read.dic"));
    QVERIFY(writeFile(path, file));
    SpellChecker checker;
    // The ignore list is set first so the last check can show that loading a user dictionary
    // empties it.
    checker.setIgnoreWords({QStringLiteral("gone")});
    // Loading returns an empty string when it succeeds.
    QCOMPARE(checker.loadUserDictionary(path), QString());
    QCOMPARE(checker.userWords(), words);
    QVERIFY(!checker.userDictionaryUnreadable());
    QVERIFY(checker.ignoreWords().isEmpty());
}

void TestSpellChecker::userDictionaryWritten()
{
    // Only the folder is made; the file itself does not exist until loading.
    const QString path = scratch.filePath(QStringLiteral("new/userDict.dic"));
    QVERIFY(QDir().mkpath(scratch.filePath(QStringLiteral("new"))));
    SpellChecker checker;
    // A missing file is made, empty.
    QCOMPARE(checker.loadUserDictionary(path), QString());
    QVERIFY(QFile::exists(path));
    QVERIFY(checker.userWords().isEmpty());

    QVERIFY(checker.addUserWord(QStringLiteral("river")));
    QVERIFY(checker.addUserWord(QString::fromUtf8("\xc3\xbc" "ber")));
    QVERIFY(checker.addUserWord(QStringLiteral("Zebra")));
    // The save goes to the path last loaded, and an empty string means success.
    QCOMPARE(checker.saveUserDictionary(), QString());
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // One word per line, each ending in a line feed, in sorted code-unit order and in UTF-8.
    QCOMPARE(written.readAll(), QByteArray("Zebra\nriver\n\xc3\xbc" "ber\n"));
    written.close();

    SpellChecker again;
    // A second checker reads back exactly the list that was saved.
    QCOMPARE(again.loadUserDictionary(path), QString());
    QCOMPARE(again.userWords(), checker.userWords());
    again.setUserWords({});
    QCOMPARE(again.saveUserDictionary(), QString());
    // An empty list is saved as an empty file, not left as the old one.
    QCOMPARE(QFileInfo(path).size(), 0);
}

// A file that is there but not UTF-8 may hold words the list lacks: it is
// never written over, and saying so is the save's answer.
void TestSpellChecker::unreadableFileKept()
{
    const QString path = scratch.filePath(QStringLiteral("latin1.dic"));
    const QByteArray bytes("caf\xe9\nriver\n");
    QVERIFY(writeFile(path, bytes));
    SpellChecker checker;
    // Loading gives no error text, yet marks the file as unreadable.
    QCOMPARE(checker.loadUserDictionary(path), QString());
    QVERIFY(checker.userDictionaryUnreadable());
    QVERIFY(checker.addUserWord(QStringLiteral("zebra")));
    // The save answers with a message instead of an empty string, and the file's bytes are left
    // exactly as written.
    QVERIFY(!checker.saveUserDictionary().isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
}

void TestSpellChecker::unwritableFileReported()
{
    const QString folder = scratch.filePath(QStringLiteral("gone"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/userDict.dic");
    SpellChecker checker;
    // Loading makes the file inside the folder; removing the folder afterwards makes the later
    // save unable to open it.
    QCOMPARE(checker.loadUserDictionary(path), QString());
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(checker.addUserWord(QStringLiteral("river")));
    // The save returns this exact message.
    QCOMPARE(checker.saveUserDictionary(), QStringLiteral("Unable to open your User Dictionary."));
    // The word stays accepted.
    checker.setActiveDictionaries({QStringLiteral("User Dictionary")});
    // With the user dictionary alone active, "river" is accepted from the list in memory although
    // it was never written.
    QVERIFY(checker.accepts(QStringLiteral("river"), {}));
}

TESSORA_TEST(TestSpellChecker)
#include "tst_spellchecker.moc"
