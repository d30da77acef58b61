/*
 * Checks checkWord's verdict on the word under a cursor, and the suggestion list it leaves behind,
 * for different mixes of active dictionaries, ignored words and user-dictionary words. Each
 * verdict row opens its own window and sets the three lists through a SpellProbe. It then selects
 * the word at a given position and calls checkWord, followed by wordSuggestions. formats checks
 * the two global character formats used for marking. previousCharacter compares
 * RealTimeSpelling::previousCharacter with what a plain Qt cursor steps back over. cleanup closes
 * whichever window a test opened.
 */
#include "windowfixture.h"
#include "apptestsupport.h"
#include "spellprobe.h"
#include "spelltestsupport.h"
#include "testregistry.h"

#include "programstate.h"

#include <QtTest>

// The word test: which words the switched-on dictionaries, the two lists and
// the "HTML5" rule accept, and the suggestions left for a rejected word.
class TestWordTest : public QObject, private WindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void verdict_data();
    void verdict();
    void formats();
    void previousCharacter_data();
    void previousCharacter();
};

void TestWordTest::initTestCase()
{
    useProgramSettings();
    // The English dictionary is linked once, so rows that name englishName() in their dictionaries
    // list have a dictionary to check with.
    QVERIFY(linkEnglishDictionary());
}

void TestWordTest::cleanup()
{
    // verdict and previousCharacter each open a window, so it is closed after every row.
    closeWindow();
}

void TestWordTest::verdict_data()
{
    QTest::addColumn<QString>("text");
    // position is a character offset into text. The word tested is the one under a cursor at that
    // offset.
    QTest::addColumn<int>("position");
    // dictionaries is assigned as the whole active list. "User Dictionary" and "HTML5" are entries
    // in that list, next to the English name.
    QTest::addColumn<QStringList>("dictionaries");
    QTest::addColumn<QStringList>("ignored");
    QTest::addColumn<QStringList>("userWords");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("suggestion");

    const QString en = englishName();
    const QString user = QStringLiteral("User Dictionary");
    const QString html = QStringLiteral("HTML5");
    const QStringList none;

    QTest::newRow("3rd") << "3rd" << 1 << QStringList{en} << none << none << true << QString();
    QTest::newRow("42") << "42" << 0 << QStringList{en} << none << none << true << QString();
    // Not for the dictionaries to judge: Hunspell rejects 9lives.
    QTest::newRow("9lives") << "9lives" << 1 << QStringList{en} << none << none << true << QString();
    // Even with no dictionary active, a word that starts with a digit is accepted, just as 9lives
    // is accepted although Hunspell rejects it.
    QTest::newRow("digit first, no dictionary") << "42" << 0 << none << none << none << true << QString();
    QTest::newRow("hello") << "hello" << 2 << QStringList{en} << none << none << true << QString();
    QTest::newRow("helo") << "helo" << 2 << QStringList{en} << none << none << false << "hello";
    // With no dictionary active, every other word is rejected, whether it is on the ignore list or
    // is plain English, and no suggestion is made.
    QTest::newRow("no dictionary, ignored word") << "teh" << 0 << none << QStringList{"teh"} << none
                                                 << false << QString();
    QTest::newRow("no dictionary, English word") << "hello" << 0 << none << none << none << false
                                                 << QString();
    // The ignore list takes effect once any dictionary is active, even one that is only "HTML5".
    QTest::newRow("ignored while any dictionary is on")
        << "zorbla" << 0 << QStringList{html} << QStringList{"zorbla"} << none << true << QString();
    // User-dictionary words count only while "User Dictionary" is in the active list. Otherwise
    // the word is rejected and any suggestions are allowed.
    QTest::newRow("user word, user dictionary off")
        << "zorbla" << 0 << QStringList{en} << none << QStringList{"zorbla"} << false << "*";
    QTest::newRow("user word, user dictionary on")
        << "zorbla" << 0 << QStringList{en, user} << none << QStringList{"zorbla"} << true << QString();
    // Both lists match case exactly, so "Zorbla" is neither ignored nor a user word.
    QTest::newRow("lists compare case") << "Zorbla" << 0 << QStringList{en, user} << QStringList{"zorbla"}
                                        << QStringList{"zorbla"} << false << "*";
    // The HTML5 rule accepts a name when the character before it is '<', '/', '>' or '&'. In
    // "</div>", position 3 lies inside "div" and the character before the word is '/'.
    QTest::newRow("div after <") << "<div>" << 2 << QStringList{html} << none << none << true << QString();
    QTest::newRow("div after </") << "</div>" << 3 << QStringList{html} << none << none << true << QString();
    QTest::newRow("p after >") << ">p" << 1 << QStringList{html} << none << none << true << QString();
    QTest::newRow("p after &") << "&p" << 1 << QStringList{html} << none << none << true << QString();
    // Element names must be lower case. In "<\ndiv" the character before "div" is the line break,
    // not '<', so the word is rejected.
    QTest::newRow("DIV after <") << "<DIV>" << 2 << QStringList{html} << none << none << false << QString();
    QTest::newRow("div at line start") << "<\ndiv" << 3 << QStringList{html} << none << none << false << QString();
    // A reference name counts only when it is closed by ';'. "amp" inside "&amp;" is accepted, but
    // it is rejected when the ';' is missing.
    QTest::newRow("amp in &amp;") << "x &amp; y" << 4 << QStringList{html} << none << none << true << QString();
    QTest::newRow("amp without ;") << "x &amp y" << 4 << QStringList{html} << none << none << false << QString();
    // Reference names are matched case-exactly: "AElig" is accepted and "Amp" is rejected.
    QTest::newRow("AElig") << "&AElig;" << 2 << QStringList{html} << none << none << true << QString();
    QTest::newRow("reference name case") << "&Amp;" << 2 << QStringList{html} << none << none << false << QString();
}

void TestWordTest::verdict()
{
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(QStringList, dictionaries);
    QFETCH(QStringList, ignored);
    QFETCH(QStringList, userWords);
    QFETCH(bool, accepted);
    QFETCH(QString, suggestion);

    QVERIFY(openWindow());
    SpellProbe probe(*window);
    // The three lists are replaced through the probe's references before any text is set.
    probe.activeDictionaries() = dictionaries;
    probe.ignoreWords() = ignored;
    probe.userDictionaryWords() = userWords;
    probe.editor()->setPlainText(text);
    QTextCursor cursor(probe.editor()->document());
    cursor.setPosition(position);
    QTextCursor word = cursor;
    // word is a copy of cursor that selects the word under it. cursor itself stays unselected at
    // position and is passed to checkWord as the context.
    word.select(QTextCursor::WordUnderCursor);

    QCOMPARE(probe.spellingMenus()->checkWord(word.selectedText(), cursor), accepted);
    // A null suggestion: there must be none; "*": any.
    if (suggestion == QLatin1String("*"))
        return;
    // An accepted word, or a row with a null suggestion, must leave the list empty. The joined
    // list is printed if it is not empty.
    if (accepted || suggestion.isEmpty()) {
        QVERIFY2(probe.spellingMenus()->wordSuggestions().isEmpty(), qPrintable(probe.spellingMenus()->wordSuggestions().join(',')));
    } else {
        QVERIFY(probe.spellingMenus()->wordSuggestions().contains(suggestion));
        // For a rejected word the expected suggestion must be offered, and the list holds at most
        // 15 entries.
        QVERIFY(probe.spellingMenus()->wordSuggestions().size() <= 15);
    }
}

void TestWordTest::formats()
{
    // A misspelled word gets only a red spell-check underline. Its background and foreground are
    // left unset, so the text keeps its own colours.
    QCOMPARE(misspelledFormat.underlineStyle(), QTextCharFormat::SpellCheckUnderline);
    QCOMPARE(misspelledFormat.underlineColor(), QColor(Qt::red));
    QVERIFY(!misspelledFormat.hasProperty(QTextFormat::BackgroundBrush));
    QVERIFY(!misspelledFormat.hasProperty(QTextFormat::ForegroundBrush));
    // The current word gets exactly two properties, the given background and a black foreground,
    // so nothing else about the text changes.
    QCOMPARE(currentWordFormat.background(), QBrush(QColor(0xff, 0xc0, 0xc0)));
    QCOMPARE(currentWordFormat.foreground(), QBrush(Qt::black));
    QCOMPARE(currentWordFormat.properties().size(), 2);
}

void TestWordTest::previousCharacter_data()
{
    // anchor and position build the selection, which is empty when they are equal. Positions count
    // UTF-16 units.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::newRow("start of the document") << "ab\ncd" << 0 << 0;
    QTest::newRow("after a letter") << "ab\ncd" << 2 << 2;
    QTest::newRow("start of a line") << "ab\ncd" << 3 << 3;
    QTest::newRow("end of the document") << "ab\ncd" << 5 << 5;
    // Position 3 in "a" + pair + "b" lies right after the two units of the pair. The expected text
    // is whatever Qt's one-character step back takes there.
    QTest::newRow("after a surrogate pair") << QString::fromUtf8("a\xF0\x9D\x90\x80" "b") << 3 << 3;
    // Position 4 lies after "e" and its two combining marks. The twin cursor decides whether the
    // step back takes the marks along with the letter.
    QTest::newRow("after combining marks") << QString::fromUtf8("xe\xCC\x81\xCC\xA3 y") << 4 << 4;
    // The character before the cursor, not the start of its selection.
    QTest::newRow("everything selected") << "one two\nthree" << 0 << 13;
    // With the anchor at 13 and the cursor at 5, the character before position 5 in "one two" is
    // "t", not anything near the anchor.
    QTest::newRow("selected backwards") << "one two\nthree" << 13 << 5;
}

// The character before the cursor is what a cursor without a selection
// steps back over.
void TestWordTest::previousCharacter()
{
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, position);
    // Only the editor's text counts: the settings are not waited for.
    QVERIFY(openWindow(WindowOptions().settingsPending()));
    SpellProbe probe(*window);
    probe.editor()->setPlainText(text);
    QTextCursor cursor(probe.editor()->document());
    cursor.setPosition(anchor);
    // Setting the anchor first and then moving with KeepAnchor allows selections in either
    // direction.
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    // twin is a cursor with no selection, placed at position. One PreviousCharacter step with
    // KeepAnchor selects exactly the character it steps over.
    QTextCursor twin(probe.editor()->document());
    twin.setPosition(position);
    QString expected;
    // At position 0 the move fails and expected stays a null QString.
    if (twin.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor))
        expected = twin.selectedText();
    QCOMPARE(RealTimeSpelling::previousCharacter(cursor), expected);
    // The result is null exactly at the document start. At the start of a line, the twin still
    // steps back over the block break, so the result is not null there.
    QCOMPARE(RealTimeSpelling::previousCharacter(cursor).isNull(), position == 0);
}

TESSORA_TEST(TestWordTest)
#include "tst_wordtest.moc"
