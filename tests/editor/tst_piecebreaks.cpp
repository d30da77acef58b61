#include "editrun.h"
#include "ninewords.h"
#include "piecebreaks.h"
#include "testregistry.h"

#include <QtTest>

#include <algorithm>

Q_DECLARE_METATYPE(QVector<TextChange>)

// The breaks between the pieces of long lines as a value: the text broken
// into pieces against the text it was made from, the questions asked of
// the breaks against a walk over the text as shown, and the breaks moved by
// edits against the same edits made to a string.
class TestPieceBreaks : public QObject
{
    Q_OBJECT

private slots:
    void scan_data();
    void scan();
    void breakLines_data();
    void breakLines();
    void questions_data();
    void questions();
    void lineNumbers();
    void follow_data();
    void follow();
    void cuts_data();
    void cuts();
    void madeBreaks();
};

namespace {

// The longest run of characters that no block break ends.
int longestLine(const QString &text)
{
    int longest = 0;
    int length = 0;
    for (const QChar c : text) {
        length = PieceBreaks::breaksBlock(c.unicode()) ? 0 : length + 1;
        longest = qMax(longest, length);
    }
    return longest;
}

} // namespace

void TestPieceBreaks::scan_data()
{
    QTest::addColumn<QString>("text");
    const int limit = PieceBreaks::longLineLimit;
    QTest::newRow("empty") << QString();
    QTest::newRow("short lines") << QStringLiteral("one\ntwo\n\nthree\n");
    QTest::newRow("a line at the limit") << QStringLiteral("a\n") + nineLetterWords(limit) + QStringLiteral("\nb");
    QTest::newRow("a line one past the limit") << QStringLiteral("a\n") + nineLetterWords(limit + 1) + QStringLiteral("\nb");
    QTest::newRow("the last line past the limit") << QStringLiteral("a\n") + nineLetterWords(limit + 1);
    QTest::newRow("the first line past the limit, line feeds close together")
        << nineLetterWords(limit + 3) + QStringLiteral("\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\nx");
    QTest::newRow("a long run between line feeds cut by a paragraph separator")
        << QStringLiteral("a\n") + nineLetterWords(limit - 5) + QChar(0x2029) + nineLetterWords(limit - 5) + QStringLiteral("\n");
    QTest::newRow("a long run cut by U+FDD0") << nineLetterWords(limit) + QChar(0xFDD0) + nineLetterWords(10);
    QTest::newRow("a long run after a paragraph separator, past the limit")
        << nineLetterWords(10) + QChar(0x2029) + nineLetterWords(limit + 1) + QStringLiteral("\nz");
    QTest::newRow("line feeds at every offset of eight units")
        << QStringLiteral("1\n22\n333\n4444\n55555\n666666\n7777777\n88888888\n999999999\n");
}

// One pass's line feeds and long line against counting them one by one.
void TestPieceBreaks::scan()
{
    QFETCH(QString, text);
    const PieceBreaks::Lines lines = PieceBreaks::scan(text);
    QCOMPARE(lines.lineFeeds, int(text.count(QLatin1Char('\n'))));
    QCOMPARE(lines.longLine, longestLine(text) > PieceBreaks::longLineLimit);
}

void TestPieceBreaks::breakLines_data()
{
    QTest::addColumn<QString>("text");
    const int limit = PieceBreaks::longLineLimit;
    const QString surrogates = QString::fromUcs4(U"\U0001F600").repeated(limit);
    QTest::newRow("short lines") << QStringLiteral("one\ntwo\n\nthree");
    QTest::newRow("a line of one piece") << QStringLiteral("a\n") + nineLetterWords(PieceBreaks::pieceLength) + QStringLiteral("\nb");
    QTest::newRow("a line one past a piece") << QStringLiteral("a\n") + nineLetterWords(PieceBreaks::pieceLength + 1);
    QTest::newRow("words past the limit") << QStringLiteral("a\n") + nineLetterWords(limit + 1) + QStringLiteral("\nb");
    QTest::newRow("no space at all") << QString(limit + 12345, QLatin1Char('x'));
    QTest::newRow("surrogate pairs only") << QStringLiteral("a") + surrogates;
    QTest::newRow("surrogate pairs, a pair cut at every piece's end") << surrogates;
    QTest::newRow("two long lines and an empty one")
        << nineLetterWords(limit + 7) + QStringLiteral("\n\n") + QString(limit * 2, QLatin1Char('y'));
    QTest::newRow("a long line that a paragraph separator ends")
        << nineLetterWords(limit + 7) + QChar(0x2029) + QStringLiteral("end");
    QTest::newRow("a space just before the last tenth of a piece")
        << QString(QString(PieceBreaks::pieceLength * 9 / 10 - 2, QLatin1Char('p')) + QLatin1Char(' ')).repeated(30);
}

// Taking the breaks out of the text as shown gives the text back; every
// break is a line feed inside a line longer than a piece; no piece is longer
// than pieceLength, and each ends after a space near its end where there is
// one, and never between the halves of a surrogate pair.
void TestPieceBreaks::breakLines()
{
    QFETCH(QString, text);
    PieceBreaks breaks;
    const QString shown = breaks.breakLines(text);
    const QVector<int> at = breaks.within();
    QCOMPARE(at.size(), breaks.count());
    QCOMPARE(shown.size(), text.size() + at.size());
    QString back = shown;
    for (int i = at.size() - 1; i >= 0; --i) {
        QCOMPARE(shown.at(at.at(i)), QLatin1Char('\n'));
        back.remove(at.at(i), 1);
    }
    QVERIFY(back == text);
    QCOMPARE(breaks.isEmpty(), longestLine(text) <= PieceBreaks::pieceLength);
    QVERIFY(longestLine(shown) <= PieceBreaks::pieceLength);
    const int tenth = PieceBreaks::pieceLength / 10;
    for (const int pieceBreak : at) {
        const QChar before = shown.at(pieceBreak - 1);
        QVERIFY(!before.isHighSurrogate());
        // The piece's start: after the break before it, or the line's start.
        int start = pieceBreak - 1;
        while (start > 0 && !PieceBreaks::breaksBlock(shown.at(start - 1).unicode()))
            --start;
        const bool spaceNearEnd =
            shown.midRef(start, pieceBreak - start).lastIndexOf(QLatin1Char(' ')) >= pieceBreak - start - tenth;
        if (pieceBreak - start == PieceBreaks::pieceLength || spaceNearEnd)
            QCOMPARE(before == QLatin1Char(' '), spaceNearEnd);
    }
    // Breaking again drops the breaks kept.
    QCOMPARE(breaks.breakLines(QStringLiteral("short")), QStringLiteral("short"));
    QVERIFY(breaks.isEmpty());
}

namespace {

// "head", a line of words past the limit, and "tail", as shown, and its
// breaks.
struct ShownLine
{
    ShownLine()
    {
        text = QStringLiteral("head\n") + nineLetterWords(PieceBreaks::longLineLimit + 1) + QStringLiteral("\ntail");
        shown = breaks.breakLines(text);
        at = breaks.within();
    }

    // The offset `offset` characters after break `index`; with no break
    // (-1), from the start of the text, or -1 for its end.
    int place(int index, int offset) const
    {
        return index >= 0 ? at.at(index) + offset : offset >= 0 ? offset : int(shown.size());
    }

    QString text;
    QString shown;
    PieceBreaks breaks;
    QVector<int> at;
};

} // namespace

void TestPieceBreaks::questions_data()
{
    // The range from `offset` characters after break number `fromBreak` to
    // `toOffset` after `toBreak` (-1 for the start of the text).
    QTest::addColumn<int>("fromBreak");
    QTest::addColumn<int>("fromOffset");
    QTest::addColumn<int>("toBreak");
    QTest::addColumn<int>("toOffset");
    QTest::newRow("the whole text") << -1 << 0 << -1 << -1;
    QTest::newRow("up to a break") << 0 << -20 << 0 << 0;
    QTest::newRow("up to just after a break") << 0 << -20 << 0 << 1;
    QTest::newRow("from a break") << 1 << 0 << 2 << 0;
    QTest::newRow("from just after a break") << 1 << 1 << 2 << 1;
    QTest::newRow("a break alone") << 2 << 0 << 2 << 1;
    QTest::newRow("nothing, at a break") << 2 << 0 << 2 << 0;
    QTest::newRow("across three breaks") << 3 << -7 << 5 << 7;
    QTest::newRow("within a piece") << 4 << 3 << 4 << 30;
}

// The breaks within a range, its parts between them and its text without
// them, against a walk over the text as shown, whose only line feeds in the
// long line are the breaks.
void TestPieceBreaks::questions()
{
    QFETCH(int, fromBreak);
    QFETCH(int, fromOffset);
    QFETCH(int, toBreak);
    QFETCH(int, toOffset);
    const ShownLine line;
    QVERIFY(line.at.size() > 5);
    const int from = line.place(fromBreak, fromOffset);
    const int to = line.place(toBreak, toOffset);
    QVector<int> within;
    QVector<TextRange> parts;
    QString joined;
    int partStart = from;
    for (int i = from; i < to; ++i) {
        if (line.at.contains(i)) {
            within.append(i);
            parts.append({partStart, i});
            partStart = i + 1;
        } else {
            joined += line.shown.at(i);
        }
    }
    parts.append({partStart, to});
    QCOMPARE(line.breaks.within(from, to), within);
    QCOMPARE(line.breaks.partsBetween(from, to), parts);
    QCOMPARE(line.breaks.withoutBreaks(line.shown.mid(from, to - from), from), joined);
}

// The line each block starts, 0 for a piece that goes on with the line
// before, against counting the line feeds of the text before the block.
void TestPieceBreaks::lineNumbers()
{
    const ShownLine line;
    int block = 0;
    for (int start = 0; start <= line.shown.size();) {
        const bool goesOn = line.at.contains(start - 1);
        const int inText = start - int(std::count_if(line.at.cbegin(), line.at.cend(), [start](int b) { return b < start; }));
        const int expected = goesOn ? 0 : int(line.text.leftRef(inText).count(QLatin1Char('\n'))) + 1;
        QCOMPARE(line.breaks.lineNumber(start, block), expected);
        const int next = line.shown.indexOf(QLatin1Char('\n'), start);
        if (next < 0)
            break;
        start = next + 1;
        ++block;
    }
    QCOMPARE(block, 2 + line.at.size());
}

void TestPieceBreaks::follow_data()
{
    // Edits as "break offset removed added", each in the text the ones
    // before it left: at `offset` characters after where break number
    // `break` then stands.
    QTest::addColumn<QStringList>("edits");
    QTest::newRow("text put in at a break") << QStringList{"1 0 0 3"};
    QTest::newRow("text put in just after a break") << QStringList{"1 1 0 3"};
    QTest::newRow("text put in before every break") << QStringList{"0 -1 0 2"};
    QTest::newRow("text taken out up to a break") << QStringList{"2 -4 4 0"};
    QTest::newRow("text taken out from just after a break") << QStringList{"2 1 4 0"};
    QTest::newRow("a replacement ending at a break") << QStringList{"2 -3 3 5"};
    QTest::newRow("a break taken out") << QStringList{"2 -1 3 1"};
    QTest::newRow("replacements going forwards")
        << QStringList{"0 -2 2 4", "0 1 3 1", "1 0 0 2", "3 -1 1 0"};
    QTest::newRow("their like going backwards")
        << QStringList{"3 -1 1 0", "1 0 0 2", "0 1 3 1", "0 -2 2 4"};
    QTest::newRow("edits out of order") << QStringList{"2 1 2 1", "0 0 0 7", "4 -3 3 0", "1 -10 5 5"};
}

// The breaks after edits, against the same edits made to the text as shown
// with a character of its own at each break.
void TestPieceBreaks::follow()
{
    QFETCH(QStringList, edits);
    ShownLine line;
    QString text = line.shown;
    const auto marker = [](int index) { return QChar(0xE000 + index); };
    for (int i = 0; i < line.at.size(); ++i)
        text[line.at.at(i)] = marker(i);
    QVector<TextChange> changes;
    for (const QString &edit : qAsConst(edits)) {
        const QStringList parts = edit.split(QLatin1Char(' '));
        const int at = text.indexOf(marker(parts.at(0).toInt()));
        QVERIFY2(at >= 0, qPrintable(edit));
        const TextChange change{at + parts.at(1).toInt(), parts.at(2).toInt(), parts.at(3).toInt()};
        text.replace(change.from, change.removed, QString(change.added, QLatin1Char('x')));
        changes.append(change);
    }
    QVector<int> expected;
    for (int i = 0; i < line.at.size(); ++i) {
        const int at = text.indexOf(marker(i));
        if (at >= 0)
            expected.append(at);
    }
    line.breaks.follow(EditRun(changes));
    QCOMPARE(line.breaks.within(), expected);
    QCOMPARE(line.breaks.count(), expected.size());
}

void TestPieceBreaks::cuts_data()
{
    // The text, and where the breaks may start.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    const int piece = PieceBreaks::pieceLength;
    const QString surrogates = QString::fromUcs4(U"\U0001F600").repeated(piece * 2);
    QTest::newRow("short lines") << QStringLiteral("one\ntwo\n\nthree") << 0;
    QTest::newRow("a line of one piece") << nineLetterWords(piece) << 0;
    QTest::newRow("words") << QStringLiteral("a\n") + nineLetterWords(piece * 5 + 3) + QStringLiteral("\nb") << 0;
    QTest::newRow("no space") << QString(piece * 3 + 7, QLatin1Char('x')) << 0;
    QTest::newRow("surrogate pairs") << surrogates << 0;
    QTest::newRow("lines ended every way")
        << nineLetterWords(piece + 9) + QChar(0x2029) + nineLetterWords(piece * 2) + QChar(0xFDD0) + nineLetterWords(piece + 1) + QChar(0xFDD1)
               + nineLetterWords(piece + 2) + QLatin1Char('\r') + nineLetterWords(piece + 3)
        << 0;
    // Breaks from where an edit put text in, after 9,000 characters.
    QTest::newRow("from an edit's start") << QString(9000, QLatin1Char('p')) + nineLetterWords(5000) + nineLetterWords(3000) << 9000;
    QTest::newRow("from an edit's start, no space")
        << QString(9999, QLatin1Char('p')) + QString(30000, QLatin1Char('e')) << 9999;
    QTest::newRow("from an edit's start, a surrogate pair there")
        << QString(9999, QLatin1Char('p')) + surrogates << 9999;
    QTest::newRow("lines put in, the first and last joined to the line")
        << QString(8000, QLatin1Char('p')) + nineLetterWords(7000) + QLatin1Char('\n') + nineLetterWords(25000) + QLatin1Char('\n')
               + nineLetterWords(9000) + QString(9000, QLatin1Char('s'))
        << 8000;
    // A line shown whole as the file held it, edited where an edit before
    // ended: the part before stays longer than a piece.
    QTest::newRow("a part before longer than a piece")
        << QString(25000, QLatin1Char('p')) + nineLetterWords(12000) + QString(300, QLatin1Char('s')) << 25000;
    QTest::newRow("from inside a long line") << nineLetterWords(45000) << 30000;
    QTest::newRow("from past the line") << nineLetterWords(45000) + QStringLiteral("\nshort") << 45003;
}

// The breaks come in order from `from` on, each where no line already ends
// and never between the halves of a surrogate pair past `from`; cut there,
// no line is longer than a piece but a part before `from`. With 0 for
// `from`, they are those breakLines() puts in the same text.
void TestPieceBreaks::cuts()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    const QVector<int> at = PieceBreaks::cuts(text, from);
    const auto endsLine = [&text](int i) {
        return PieceBreaks::breaksBlock(text.at(i).unicode()) || text.at(i) == QLatin1Char('\r');
    };
    for (int i = 0; i < at.size(); ++i) {
        QVERIFY(at.at(i) >= from);
        QVERIFY(at.at(i) > 0 && at.at(i) < text.size());
        QVERIFY(i == 0 || at.at(i) > at.at(i - 1));
        QVERIFY(!endsLine(at.at(i)) && !endsLine(at.at(i) - 1));
        if (at.at(i) > from)
            QVERIFY2(!text.at(at.at(i) - 1).isHighSurrogate(), qPrintable(QString::number(at.at(i))));
    }
    // The lines once broken.
    int start = 0;
    int next = 0;
    for (int i = 0; i <= text.size(); ++i) {
        const bool cut = next < at.size() && at.at(next) == i;
        if (i < text.size() && !cut && !endsLine(i))
            continue;
        if (i - start > PieceBreaks::pieceLength)
            QVERIFY2(i <= from, qPrintable(QStringLiteral("%1 to %2").arg(start).arg(i)));
        if (cut) {
            ++next;
            start = i;
        } else {
            start = i + 1;
        }
    }
    QCOMPARE(next, at.size());
    if (from == 0 && !text.contains(QLatin1Char('\r'))) {
        PieceBreaks breaks;
        breaks.breakLines(text);
        QVector<int> inText = breaks.within();
        for (int i = 0; i < inText.size(); ++i)
            inText[i] -= i;
        QCOMPARE(at, inText);
    }
}

// Breaks added since the last take follow the edits as the others do, and
// are taken once; breaks put back join the others only.
void TestPieceBreaks::madeBreaks()
{
    ShownLine line;
    QVERIFY(line.breaks.takeMade().isEmpty());
    const int first = line.at.at(0);
    const int second = line.at.at(1);
    line.breaks.add({first + 10, second + 20});
    QCOMPARE(line.breaks.count(), line.at.size() + 2);
    // Three characters in before the first added break, one taken out
    // between the two.
    line.breaks.follow(EditRun({TextChange{first + 5, 0, 3}, TextChange{second + 9, 1, 0}}));
    QCOMPARE(line.breaks.takeMade(), (QVector<int>{first + 13, second + 22}));
    QVERIFY(line.breaks.takeMade().isEmpty());
    QVERIFY(line.breaks.within().contains(first + 13));
    line.breaks.putBack({second + 40});
    QVERIFY(line.breaks.within().contains(second + 40));
    QCOMPARE(line.breaks.count(), line.at.size() + 3);
    QVERIFY(line.breaks.takeMade().isEmpty());
    line.breaks.add({second + 50});
    line.breaks.clear();
    QVERIFY(line.breaks.isEmpty());
    QVERIFY(line.breaks.takeMade().isEmpty());
}

TESSORA_TEST(TestPieceBreaks)
#include "tst_piecebreaks.moc"
