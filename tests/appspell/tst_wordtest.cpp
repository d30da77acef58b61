#include "apptestsupport.h"
#include "spellprobe.h"
#include "spelltestsupport.h"
#include "testregistry.h"

#include "programstate.h"

#include <QtTest>

// The word test: which words the switched-on dictionaries, the two lists and
// the "HTML5" rule accept, and the suggestions left for a rejected word.
class TestWordTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void verdict_data();
    void verdict();
    void formats();
    void previousCharacter();
};

void TestWordTest::initTestCase()
{
    useProgramSettings();
    QVERIFY(linkEnglishDictionary());
}

// Each window saves its dictionaries when it closes; each test starts afresh.
void TestWordTest::init()
{
    useProgramSettings();
}

void TestWordTest::verdict_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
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
    QTest::newRow("hello") << "hello" << 2 << QStringList{en} << none << none << true << QString();
    QTest::newRow("helo") << "helo" << 2 << QStringList{en} << none << none << false << "hello";
    QTest::newRow("no dictionary, ignored word") << "teh" << 0 << none << QStringList{"teh"} << none
                                                 << false << QString();
    QTest::newRow("no dictionary, English word") << "hello" << 0 << none << none << none << false
                                                 << QString();
    QTest::newRow("ignored while any dictionary is on")
        << "zorbla" << 0 << QStringList{html} << QStringList{"zorbla"} << none << true << QString();
    QTest::newRow("user word, user dictionary off")
        << "zorbla" << 0 << QStringList{en} << none << QStringList{"zorbla"} << false << "*";
    QTest::newRow("user word, user dictionary on")
        << "zorbla" << 0 << QStringList{en, user} << none << QStringList{"zorbla"} << true << QString();
    QTest::newRow("lists compare case") << "Zorbla" << 0 << QStringList{en, user} << QStringList{"zorbla"}
                                        << QStringList{"zorbla"} << false << "*";
    QTest::newRow("div after <") << "<div>" << 2 << QStringList{html} << none << none << true << QString();
    QTest::newRow("div after </") << "</div>" << 3 << QStringList{html} << none << none << true << QString();
    QTest::newRow("p after >") << ">p" << 1 << QStringList{html} << none << none << true << QString();
    QTest::newRow("p after &") << "&p" << 1 << QStringList{html} << none << none << true << QString();
    QTest::newRow("DIV after <") << "<DIV>" << 2 << QStringList{html} << none << none << false << QString();
    QTest::newRow("div at line start") << "<\ndiv" << 3 << QStringList{html} << none << none << false << QString();
    QTest::newRow("amp in &amp;") << "x &amp; y" << 4 << QStringList{html} << none << none << true << QString();
    QTest::newRow("amp without ;") << "x &amp y" << 4 << QStringList{html} << none << none << false << QString();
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

    MainWindow window;
    SpellProbe probe(window);
    QTRY_VERIFY(probe.settingsLoaded());
    probe.activeDictionaries() = dictionaries;
    probe.ignoreWords() = ignored;
    probe.userDictionaryWords() = userWords;
    probe.editor()->setPlainText(text);
    QTextCursor cursor(probe.editor()->document());
    cursor.setPosition(position);
    QTextCursor word = cursor;
    word.select(QTextCursor::WordUnderCursor);

    QCOMPARE(probe.checkWord(word.selectedText(), cursor), accepted);
    // A null suggestion: there must be none; "*": any.
    if (suggestion == QLatin1String("*"))
        return;
    if (accepted || suggestion.isEmpty()) {
        QVERIFY2(probe.wordSuggestions().isEmpty(), qPrintable(probe.wordSuggestions().join(',')));
    } else {
        QVERIFY(probe.wordSuggestions().contains(suggestion));
        QVERIFY(probe.wordSuggestions().size() <= 15);
    }
}

void TestWordTest::formats()
{
    QCOMPARE(misspelledFormat.underlineStyle(), QTextCharFormat::SpellCheckUnderline);
    QCOMPARE(misspelledFormat.underlineColor(), QColor(Qt::red));
    QVERIFY(!misspelledFormat.hasProperty(QTextFormat::BackgroundBrush));
    QVERIFY(!misspelledFormat.hasProperty(QTextFormat::ForegroundBrush));
    QCOMPARE(currentWordFormat.background(), QBrush(QColor(0xff, 0xc0, 0xc0)));
    QCOMPARE(currentWordFormat.foreground(), QBrush(Qt::black));
    QCOMPARE(currentWordFormat.properties().size(), 2);
}

void TestWordTest::previousCharacter()
{
    MainWindow window;
    SpellProbe probe(window);
    probe.editor()->setPlainText(QStringLiteral("ab\ncd"));
    QTextCursor cursor(probe.editor()->document());
    QVERIFY(probe.previousCharacter(cursor).isNull());
    cursor.setPosition(2);
    QCOMPARE(probe.previousCharacter(cursor), QStringLiteral("b"));
    cursor.setPosition(3);
    QCOMPARE(probe.previousCharacter(cursor), QString(QChar::ParagraphSeparator));
}

TESSORA_TEST(TestWordTest)
#include "tst_wordtest.moc"
