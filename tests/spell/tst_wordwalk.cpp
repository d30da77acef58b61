#include "testregistry.h"

#include "wordwalk.h"

#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

// The word walk against the text cursor's own word moves, which it stands in
// for: the same stops, the same words, on every kind of text. Where the
// spelling word rule differs from the cursor's (an apostrophe between two
// letters belongs to the word; any other punctuation or symbol separates
// words), the cursor walks a copy of the text in which such an apostrophe
// is a letter and such a character a full stop, and the words are read
// from the text itself.
class TestWordWalk : public QObject
{
    Q_OBJECT

private slots:
    void sameAsCursor_data();
    void sameAsCursor();
    void randomTexts();
    void selectionRange();
    void piecesGivenUpOnAChange_data();
    void piecesGivenUpOnAChange();

private:
    static QStringList cursorStops(const QString &text, int from, int last);
    // With a `pieceLength`, the walk reads the text in pieces of about that
    // many characters.
    static QStringList walkStops(QTextDocument *document, int from, int last, int pieceLength = 0);
};

namespace {

// Whether the code point before or after `i` is a letter.
bool letterBefore(const QString &text, int i)
{
    if (i >= 2 && text.at(i - 1).isLowSurrogate() && text.at(i - 2).isHighSurrogate())
        return QChar::isLetter(QChar::surrogateToUcs4(text.at(i - 2), text.at(i - 1)));
    return i >= 1 && text.at(i - 1).isLetter();
}

bool letterAfter(const QString &text, int i)
{
    if (i + 2 < text.size() && text.at(i + 1).isHighSurrogate() && text.at(i + 2).isLowSurrogate())
        return QChar::isLetter(QChar::surrogateToUcs4(text.at(i + 1), text.at(i + 2)));
    return i + 1 < text.size() && text.at(i + 1).isLetter();
}

// The text as the cursor must see it to find the words of the rule; code
// points outside the BMP are taken inPieces.
QString asCursorSees(const QString &text)
{
    QString seen = text;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if ((c == QLatin1Char('\'') || c == QChar(0x2019)) && letterBefore(text, i) && letterAfter(text, i)) {
            seen[i] = QLatin1Char('q');
            continue;
        }
        uint point = c.unicode();
        int units = 1;
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            point = QChar::surrogateToUcs4(c, text.at(i + 1));
            units = 2;
        }
        if (QChar::isPunct(point) || QChar::isSymbol(point)) {
            for (int k = 0; k < units; ++k)
                seen[i + k] = QLatin1Char('.');
        }
        i += units - 1;
    }
    return seen;
}

QString describe(int position, int aroundStart, int aroundEnd, int start, int end, const QString &word)
{
    return QStringLiteral("%1 [%2,%3] %4-%5 '%6'")
        .arg(position)
        .arg(aroundStart)
        .arg(aroundEnd)
        .arg(start)
        .arg(end)
        .arg(word);
}

} // namespace

// The walk as the cursor makes it on the text as it must see it: from the
// start of the word at `from`, by NextWord, to the end of the document or
// past `last`.
QStringList TestWordWalk::cursorStops(const QString &text, int from, int last)
{
    QTextDocument seen(asCursorSees(text));
    QStringList stops;
    QTextCursor scan(&seen);
    scan.setPosition(from);
    scan.movePosition(QTextCursor::StartOfWord);
    while (!scan.atEnd() && stops.size() < 100000) {
        QTextCursor start = scan;
        start.movePosition(QTextCursor::StartOfWord);
        QTextCursor end = scan;
        end.movePosition(QTextCursor::EndOfWord);
        QTextCursor word = scan;
        word.select(QTextCursor::WordUnderCursor);
        const QString plain = QString(text).replace(QLatin1Char('\n'), QChar::ParagraphSeparator);
        stops << describe(scan.position(), start.position(), end.position(), word.selectionStart(),
                          word.selectionEnd(), plain.mid(word.selectionStart(), word.selectionEnd() - word.selectionStart()));
        if (!scan.movePosition(QTextCursor::NextWord) || scan.atEnd() || scan.position() > last)
            break;
    }
    return stops;
}

QStringList TestWordWalk::walkStops(QTextDocument *document, int from, int last, int pieceLength)
{
    QStringList stops;
    WordWalk walk(document, from, last);
    if (pieceLength > 0)
        walk.readInPieces(pieceLength);
    WordWalk::Stop stop;
    while (walk.next(&stop)) {
        stops << describe(stop.position, stop.wordStartAround, stop.wordEndAround, stop.wordStart,
                          stop.wordEnd, stop.word);
    }
    return stops;
}

void TestWordWalk::sameAsCursor_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("one word") << "word";
    QTest::newRow("leading spaces") << "   lead";
    QTest::newRow("trailing spaces") << "trail   ";
    QTest::newRow("punctuation") << "a, b. c!? (d) [e] {f}";
    QTest::newRow("apostrophe") << "don't stop";
    QTest::newRow("apostrophes") << QStringLiteral("isn't don\u2019tt 'tis dogs' 'x' rock'n'roll 80's");
    QTest::newRow("other punctuation") << QStringLiteral("\u00bfteh teh\u2014wrold \u00abx\u00bb a_b \u201eq\u201c \u6771\u4eac\u3002");
    QTest::newRow("empty lines") << "x\n\n  y\n";
    QTest::newRow("line ends after word") << "end\nnext word\n";
    QTest::newRow("line ends after punctuation") << "end.\n-- next";
    QTest::newRow("tabs") << "tab\tsep\t\tx";
    QTest::newRow("accents") << QStringLiteral("é café cafe\u0301 naïve");
    QTest::newRow("outside the BMP") << QStringLiteral("a\U0001F600b c \U0001D400x");
    QTest::newRow("markup") << "<div class=\"x\">&amp;</div> &copy <p";
    QTest::newRow("separators only") << "--- ... ,,, ;;";
    QTest::newRow("no-break space") << QStringLiteral("a\u00a0b c\u2003d");
    QTest::newRow("digits") << "3rd 42 x1 1x";
    QTest::newRow("only a line break") << "\n";
}

void TestWordWalk::sameAsCursor()
{
    QFETCH(QString, text);
    QTextDocument document(text);
    const int count = document.characterCount();
    const QStringList expected = cursorStops(text, 0, count);
    QCOMPARE(walkStops(&document, 0, count), expected);
    // Pieces that end inside a paragraph, and pieces of many.
    QCOMPARE(walkStops(&document, 0, count, 1), expected);
    QCOMPARE(walkStops(&document, 0, count, 12), expected);
}

// Texts drawn from letters, separators, spaces and line breaks.
void TestWordWalk::randomTexts()
{
    QStringList alphabet;
    for (const QChar c : QStringLiteral("abcXYZé1 \t\n.,'-<>&;/\"\u00a0\u2019\u2014\u00bf_"))
        alphabet << QString(c);
    alphabet << QStringLiteral("\U0001F600") << QStringLiteral("\U0001D400");
    QRandomGenerator random(17);
    for (int round = 0; round < 50; ++round) {
        QString text;
        const int length = random.bounded(200);
        for (int i = 0; i < length; ++i)
            text += alphabet.at(random.bounded(alphabet.size()));
        QTextDocument document(text);
        const int count = document.characterCount();
        const int from = random.bounded(count);
        const int last = from + random.bounded(count);
        const QStringList expected = cursorStops(text, from, last);
        QCOMPARE(walkStops(&document, from, last), expected);
        QCOMPARE(walkStops(&document, from, last, 1), expected);
        QCOMPARE(walkStops(&document, from, last, 12), expected);
    }
}

void TestWordWalk::selectionRange()
{
    QTextDocument document(QStringLiteral("one two three four five"));
    // From inside "two" to inside "four": the last stop starts at or before
    // the end of the range.
    const QStringList stops = walkStops(&document, 5, 15);
    QCOMPARE(stops, cursorStops(document.toPlainText(), 5, 15));
    QCOMPARE(walkStops(&document, 5, 15, 4), stops);
    QCOMPARE(stops.size(), 3);
    QVERIFY(stops.first().startsWith(QLatin1String("4 ")));
    QVERIFY(stops.last().startsWith(QLatin1String("14 ")));
}

void TestWordWalk::piecesGivenUpOnAChange_data()
{
    QTest::addColumn<int>("at");
    QTest::addColumn<QString>("inserted");
    // A word of the changed text that the walk meets.
    QTest::addColumn<QString>("met");
    QTest::newRow("words put in further on") << 30 << "zq yq\nxq " << "sezq";
    QTest::newRow("a line break put in where the walk is") << 9 << "\n" << "hree";
    QTest::newRow("words put in before the walk") << 0 << "early words\n" << "eight";
}

// A document changed while a walk that reads its text in pieces goes on
// (Check Spelling lets events through): from the paragraph after the one it is
// in, the walk reads what the document now holds, as a walk that reads each
// paragraph from the document does.
void TestWordWalk::piecesGivenUpOnAChange()
{
    QFETCH(int, at);
    QFETCH(QString, inserted);
    QFETCH(QString, met);
    QTextDocument document(QStringLiteral("one two\nthree four\nfive six seven\neight nine\nten"));
    WordWalk inPieces(&document, 0, document.characterCount());
    inPieces.readInPieces(7);
    WordWalk paragraphs(&document, 0, document.characterCount());
    QStringList read;
    QStringList expected;
    WordWalk::Stop stop;
    for (int i = 0; i < 3; ++i) {
        QVERIFY(inPieces.next(&stop));
        read << stop.word;
        QVERIFY(paragraphs.next(&stop));
        expected << stop.word;
    }
    QTextCursor cursor(&document);
    cursor.setPosition(at);
    cursor.insertText(inserted);
    while (inPieces.next(&stop))
        read << describe(stop.position, stop.wordStartAround, stop.wordEndAround, stop.wordStart, stop.wordEnd, stop.word);
    while (paragraphs.next(&stop))
        expected << describe(stop.position, stop.wordStartAround, stop.wordEndAround, stop.wordStart, stop.wordEnd,
                             stop.word);
    QCOMPARE(read, expected);
    QVERIFY2(read.filter(QStringLiteral(" '%1'").arg(met)).size() == 1, qPrintable(read.join('|')));
}

TESSORA_TEST(TestWordWalk)
#include "tst_wordwalk.moc"
