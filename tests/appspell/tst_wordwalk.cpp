/*
 * Compares WordWalk, driven through next(), stop by stop against a QTextCursor that walks the same
 * range with NextWord. describe turns the stops from both walks into strings, so a mismatch shows
 * the stop position, the StartOfWord and EndOfWord positions around it, and the WordUnderCursor
 * selection with its text. sameAsCursor runs fixed texts over the whole document. randomTexts
 * draws 50 texts from a fixed seed, each with a random range. selectionRange pins down the first
 * and last stop of one range.
 */
#include "testregistry.h"

#include "wordwalk.h"

#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

// The word walk against the text cursor's own word moves, which it stands in
// for: the same stops, the same words, on every kind of text.
class TestWordWalk : public QObject
{
    Q_OBJECT

private slots:
    void sameAsCursor_data();
    void sameAsCursor();
    void randomTexts();
    void selectionRange();

private:
    static QStringList cursorStops(QTextDocument *document, int from, int last);
    static QStringList walkStops(QTextDocument *document, int from, int last);
};

namespace {

// Formats a stop like "4 [4,7] 4-7 'two'": the position, the start and end of the word around it
// in brackets, then the selected range and its text.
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

// The walk as the cursor makes it: from the start of the word at `from`, by
// NextWord, to the end of the document or past `last`.
QStringList TestWordWalk::cursorStops(QTextDocument *document, int from, int last)
{
    QStringList stops;
    QTextCursor scan(document);
    scan.setPosition(from);
    // The walk first snaps back to the start of the word at from. For example, from 5 inside "two"
    // starts at 4.
    scan.movePosition(QTextCursor::StartOfWord);
    // A stop at the document's end is never recorded, so an empty text gives no stops. The loop is
    // also capped at 100000 stops.
    while (!scan.atEnd() && stops.size() < 100000) {
        QTextCursor start = scan;
        start.movePosition(QTextCursor::StartOfWord);
        QTextCursor end = scan;
        end.movePosition(QTextCursor::EndOfWord);
        QTextCursor word = scan;
        word.select(QTextCursor::WordUnderCursor);
        stops << describe(scan.position(), start.position(), end.position(), word.selectionStart(),
                          word.selectionEnd(), word.selectedText());
        // The walk ends when NextWord cannot move, reaches the end, or lands past last. A stop
        // exactly at last is still recorded on the next pass.
        if (!scan.movePosition(QTextCursor::NextWord) || scan.atEnd() || scan.position() > last)
            break;
    }
    return stops;
}

QStringList TestWordWalk::walkStops(QTextDocument *document, int from, int last)
{
    QStringList stops;
    // WordWalk receives the same document, from and last. next fills stop and returns false when
    // the walk is over.
    WordWalk walk(document, from, last);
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
    // characterCount includes the final paragraph separator, so it is one past the last position.
    // Using it as last means no stop is cut off.
    const int count = document.characterCount();
    QCOMPARE(walkStops(&document, 0, count), cursorStops(&document, 0, count));
}

// Texts drawn from letters, separators, spaces and line breaks.
void TestWordWalk::randomTexts()
{
    const QString alphabet = QStringLiteral("abcXYZé1 \t\n.,'-<>&;/\"\u00a0");
    // The fixed seed 17 makes every run draw the same texts, so a failing round can be reproduced.
    QRandomGenerator random(17);
    for (int round = 0; round < 50; ++round) {
        QString text;
        // Lengths run from 0 to 199, so an empty text can come up.
        const int length = random.bounded(200);
        for (int i = 0; i < length; ++i)
            text += alphabet.at(random.bounded(alphabet.size()));
        QTextDocument document(text);
        const int count = document.characterCount();
        // count is at least 1 even for an empty document, so bounded(count) is valid. last can lie
        // up to count beyond from, which is past the document's end.
        const int from = random.bounded(count);
        const int last = from + random.bounded(count);
        QCOMPARE(walkStops(&document, from, last), cursorStops(&document, from, last));
    }
}

void TestWordWalk::selectionRange()
{
    QTextDocument document(QStringLiteral("one two three four five"));
    // From inside "two" to inside "four": the last stop starts at or before
    // the end of the range.
    const QStringList stops = walkStops(&document, 5, 15);
    QCOMPARE(stops, cursorStops(&document, 5, 15));
    // Stops fall at 4 ("two"), 8 ("three") and 14 ("four"). The next NextWord lands at 19, which
    // is past 15, so the walk stops there.
    QCOMPARE(stops.size(), 3);
    QVERIFY(stops.first().startsWith(QLatin1String("4 ")));
    QVERIFY(stops.last().startsWith(QLatin1String("14 ")));
}

TESSORA_TEST(TestWordWalk)
#include "tst_wordwalk.moc"
