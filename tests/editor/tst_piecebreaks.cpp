#include "editrun.h"
#include "ninewords.h"
#include "piecebreaks.h"
#include "testregistry.h"

#include <QtTest>

#include <algorithm>

Q_DECLARE_METATYPE(QVector<TextChange>)
Q_DECLARE_METATYPE(QVector<PieceBreaks::Replacement>)

// The breaks between the pieces of long lines as a value: the text broken
// into pieces against the text it was made from, the questions asked of
// the breaks against a walk over the text as shown, the breaks moved by
// edits against the same edits made to a string, the edits that plan the
// pieces of edited lines again against the same replacements made to the
// text without breaks and the rules of the pieces, and what a step did to
// the breaks taken back and made again.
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
    void replan_data();
    void replan();
    void stepsGoBackAndForth_data();
    void stepsGoBackAndForth();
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
    const int limit = PieceBreaks::pieceLength;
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
    QCOMPARE(lines.longLine, longestLine(text) > PieceBreaks::pieceLength);
}

void TestPieceBreaks::breakLines_data()
{
    QTest::addColumn<QString>("text");
    // A line of many pieces.
    const int limit = PieceBreaks::pieceLength * 10;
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
        text = QStringLiteral("head\n") + nineLetterWords(PieceBreaks::pieceLength * 10 + 1) + QStringLiteral("\ntail");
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

// The breaks within a range and its text without them, against a walk over
// the text as shown, whose only line feeds in the long line are the breaks.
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
    QString joined;
    for (int i = from; i < to; ++i) {
        QCOMPARE(line.breaks.contains(i), line.at.contains(i));
        if (line.at.contains(i))
            within.append(i);
        else
            joined += line.shown.at(i);
    }
    QCOMPARE(line.breaks.within(from, to), within);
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

namespace {

// A window of one line of pieces of these lengths, each of nine-letter
// words, as shown, with its breaks.
struct Window
{
    QString shown;
    QVector<int> breaks;

    Window &piece(int length) { return piece(nineLetterWords(length)); }
    Window &piece(const QString &text)
    {
        if (!shown.isEmpty() && !PieceBreaks::breaksBlock(shown.at(shown.size() - 1).unicode())) {
            breaks.append(shown.size());
            shown += QLatin1Char('\n');
        }
        shown += text;
        return *this;
    }
    // Ends the line, as a document's text is read: with U+2029.
    Window &lineEnd()
    {
        shown += QChar::ParagraphSeparator;
        return *this;
    }
    // The offset `offset` characters after the start of piece `index`
    // (counting the pieces of every line), or -1 after the window's end.
    int at(int index, int offset) const
    {
        if (index < 0)
            return int(shown.size()) + offset;
        int start = 0;
        for (int i = 0; i < index; ++i) {
            int end = start;
            while (!PieceBreaks::breaksBlock(shown.at(end).unicode()))
                ++end;
            start = end + 1;
        }
        return start + offset;
    }
};

// `text` without the characters at `breaks`.
QString joined(QString text, const QVector<int> &breaks)
{
    for (int i = breaks.size() - 1; i >= 0; --i)
        text.remove(breaks.at(i), 1);
    return text;
}

// Where `at` of a text with `breaks` lies in the text without them.
int inJoined(const QVector<int> &breaks, int at)
{
    return at - int(std::lower_bound(breaks.cbegin(), breaks.cend(), at) - breaks.cbegin());
}

} // namespace

void TestPieceBreaks::replan_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QVector<int>>("breaks");
    QTest::addColumn<QVector<PieceBreaks::Replacement>>("replacements");
    // Whether the pieces stay as they were, but for the replaced text.
    QTest::addColumn<bool>("piecesStay");
    const int piece = PieceBreaks::pieceLength;
    const auto add = [](const char *name, const Window &window, const QVector<PieceBreaks::Replacement> &replacements,
                        bool stay = false) {
        QTest::newRow(name) << window.shown << window.breaks << replacements << stay;
    };
    Window three;
    three.piece(piece - 10).piece(piece - 10).piece(piece - 10);
    add("a character typed in a piece", three, {{three.at(1, 33), three.at(1, 33), QStringLiteral("x")}}, true);
    add("a piece narrowed", three, {{three.at(1, 33), three.at(1, 40), QString()}}, true);
    add("a space typed at a piece's end", three, {{three.at(1, piece - 10), three.at(1, piece - 10), QStringLiteral(" ")}}, true);
    // Edits that leave a break inside a word: the break goes after a space.
    add("a letter typed at a piece's end, before a word", three, {{three.at(1, piece - 10), three.at(1, piece - 10), QStringLiteral("x")}});
    add("the space before a break taken out", three, {{three.at(1, piece - 11), three.at(1, piece - 10), QString()}});
    add("the end of a piece replaced by letters", three, {{three.at(1, piece - 15), three.at(1, piece - 10), QStringLiteral("xyz")}});
    Window unspaced;
    unspaced.piece(QString(piece, QLatin1Char('a'))).piece(QString(piece - 10, QLatin1Char('b')));
    add("a letter typed at a break in a run with no space", unspaced, {{unspaced.at(1, 0), unspaced.at(1, 0), QStringLiteral("x")}}, true);
    add("a character typed at a piece's start", three, {{three.at(2, 0), three.at(2, 0), QStringLiteral("x")}}, true);
    Window full;
    full.piece(piece).piece(piece).piece(piece).piece(piece).piece(piece);
    add("a character typed into a full piece", full, {{full.at(2, 500), full.at(2, 500), QStringLiteral("x")}});
    add("a character typed at the end of a full piece", full, {{full.at(3, 0) - 1, full.at(3, 0) - 1, QStringLiteral("x")}});
    Window halves;
    halves.piece(piece).piece(piece / 2 + 100).piece(piece / 2 + 100).piece(piece);
    add("a piece made to fit with the one before", halves, {{halves.at(2, 10), halves.at(2, 310), QString()}});
    add("a piece made to fit with the one after", halves, {{halves.at(1, 10), halves.at(1, 310), QString()}});
    Window small;
    small.piece(piece).piece(QStringLiteral("abc")).piece(piece).piece(piece);
    add("a piece emptied", small, {{small.at(1, 0), small.at(1, 3), QString()}});
    add("a piece emptied with the break before it", small, {{small.at(1, 0) - 1, small.at(1, 3), QString()}});
    add("a piece emptied with the break after it", small, {{small.at(1, 0), small.at(1, 4), QString()}});
    add("a line break put in a piece", full, {{full.at(2, 700), full.at(2, 700), QStringLiteral("\n")}});
    add("a line break put in at a piece's start", full, {{full.at(2, 0), full.at(2, 0), QStringLiteral("\n")}});
    add("a line break put in at a piece's end", full, {{full.at(3, 0) - 1, full.at(3, 0) - 1, QStringLiteral("\n")}});
    add("line breaks put in at the ends of the window", full,
        {{0, 0, QStringLiteral("\n")}, {full.at(-1, 0), full.at(-1, 0), QString(QChar::ParagraphSeparator)}});
    add("a replacement across a break", full, {{full.at(2, 0) - 20, full.at(2, 0) + 20, QStringLiteral("Z")}});
    add("a replacement across every break", full, {{full.at(1, 0) - 5, full.at(4, 0) + 5, QStringLiteral("Z")}});
    add("every piece but a little taken out", full, {{10, full.at(-1, -10), QString()}});
    add("a removal ending at a break", full, {{full.at(2, 0) - 6, full.at(2, 0) - 1, QString()}});
    add("a removal from just after a break", full, {{full.at(2, 0), full.at(2, 5), QString()}});
    add("a long text put in", three, {{three.at(1, 100), three.at(1, 100), nineLetterWords(piece * 5 + 17)}});
    add("a long run with no space put in", three, {{three.at(1, 100), three.at(1, 200), QString(piece * 3, QLatin1Char('q'))}});
    add("lines put in", three,
        {{three.at(1, 100), three.at(1, 200),
          QStringLiteral("one\n") + nineLetterWords(piece * 3) + QStringLiteral("\n\ntwo") + QString(piece, QLatin1Char('w'))}});
    // As Replace All makes them: a match every 97 characters made longer,
    // and every match taken out.
    QVector<PieceBreaks::Replacement> longer;
    QVector<PieceBreaks::Replacement> shorter;
    for (int at = 5; at + 3 < full.shown.size(); at += 97) {
        longer.append({at, at + 3, QStringLiteral("longer")});
        if (at + 60 <= full.shown.size())
            shorter.append({at, at + 60, QString()});
    }
    add("replacements all along the line, longer", full, longer);
    add("replacements all along the line, shorter", full, shorter);
    Window lines;
    lines.piece(piece).piece(piece).lineEnd().piece(piece).piece(piece);
    add("two lines joined", lines, {{lines.at(1, piece - 3), lines.at(2, 3), QStringLiteral("j")}});
    add("two lines joined, both made short", lines, {{lines.at(0, 300), lines.at(3, piece - 300), QString()}});
    // Surrogate pairs: a line of them cut at every piece's end, and a break
    // that an edit left between the halves of a pair.
    const QString pairs = QString::fromUcs4(U"\U0001F600").repeated(piece * 2);
    PieceBreaks broken;
    const QString brokenPairs = broken.breakLines(pairs);
    QTest::newRow("a surrogate pair typed in a piece of pairs")
        << brokenPairs << broken.within() << QVector<PieceBreaks::Replacement>{{broken.within().at(1) + 1, broken.within().at(1) + 1, QString::fromUcs4(U"\U0001F601")}}
        << false;
    Window split;
    split.piece(QString(piece - 1, QLatin1Char('a')) + QChar(0xD83D)).piece(QChar(0xDE00) + QString(piece - 1, QLatin1Char('b')));
    add("a break between the halves of a pair", split, {});
    add("a piece too long, nothing replaced", Window().piece(piece + 500).piece(piece), {});
}

// The edits go forwards; made in the window, they leave the text the
// replacements make in the text without breaks, with the breaks said; the
// pieces of its lines keep their rules: none empty, longer than a piece or
// starting inside a surrogate pair, no two next to each other that fit in
// one, so no break in a line that fits in one; and a break both of whose
// pieces the replacements left alone stays.
void TestPieceBreaks::replan()
{
    QFETCH(QString, shown);
    QFETCH(QVector<int>, breaks);
    QFETCH(QVector<PieceBreaks::Replacement>, replacements);
    QFETCH(bool, piecesStay);
    const PieceBreaks::Replan plan = PieceBreaks::replan(shown, breaks, replacements);

    QString edited = shown;
    int editsEnd = 0;
    for (const PieceBreaks::Edit &edit : plan.edits) {
        QVERIFY2(edit.from >= editsEnd, qPrintable(QString::number(edit.from)));
        QVERIFY(edit.removed > 0 || !edit.text.isEmpty());
        edited.replace(edit.from, edit.removed, edit.text);
        editsEnd = edit.from + int(edit.text.size());
    }
    QCOMPARE(edited.size(), plan.length);
    QString expected = joined(shown, breaks);
    for (int i = replacements.size() - 1; i >= 0; --i) {
        const int from = inJoined(breaks, replacements.at(i).from);
        expected.replace(from, inJoined(breaks, replacements.at(i).to) - from, replacements.at(i).text);
    }
    QVERIFY(joined(edited, plan.breaks) == expected);

    const int piece = PieceBreaks::pieceLength;
    QVector<int> pieceLengths;
    int start = 0;
    int next = 0;
    for (int i = 0; i <= edited.size(); ++i) {
        const bool atBreak = next < plan.breaks.size() && plan.breaks.at(next) == i;
        if (atBreak) {
            QCOMPARE(edited.at(i), QLatin1Char('\n'));
            QVERIFY2(!(edited.at(i - 1).isHighSurrogate() && edited.at(i + 1).isLowSurrogate()), qPrintable(QString::number(i)));
            ++next;
        } else if (i < edited.size() && !PieceBreaks::breaksBlock(edited.at(i).unicode())) {
            continue;
        }
        pieceLengths.append(i - start);
        start = i + 1;
        if (atBreak)
            continue;
        // A line's end: its pieces.
        for (int p = 0; p < pieceLengths.size(); ++p) {
            QVERIFY(pieceLengths.at(p) <= piece);
            if (pieceLengths.size() > 1)
                QVERIFY2(pieceLengths.at(p) > 0, qPrintable(QString::number(i)));
            if (p > 0)
                QVERIFY2(pieceLengths.at(p - 1) + pieceLengths.at(p) > piece, qPrintable(QString::number(i)));
        }
        pieceLengths.clear();
    }
    QCOMPARE(next, plan.breaks.size());

    // A break next to a replacement's text, or put in by the plan, stands
    // after a space where the piece before it has one near its end.
    QVector<int> touched;
    for (const PieceBreaks::Edit &edit : plan.edits) {
        if (edit.replacement < 0)
            touched << edit.from;
        else
            touched << edit.from - 1 << edit.from + int(edit.text.size());
    }
    for (const int at : qAsConst(touched)) {
        if (!plan.breaks.contains(at) || !PieceBreaks::cutsWord(edited.at(at - 1), edited.at(at + 1)))
            continue;
        const int nearEnd = at - piece / 10;
        QVERIFY2(!edited.midRef(nearEnd, at - nearEnd).contains(QLatin1Char(' ')), qPrintable(QString::number(at)));
    }

    // Where the breaks stand in the text without them, before and after.
    QVector<int> afterAt;
    for (int i = 0; i < plan.breaks.size(); ++i)
        afterAt.append(plan.breaks.at(i) - i);
    int growth = 0;
    int r = 0;
    for (int i = 0; i < breaks.size(); ++i) {
        const int before = i > 0 ? breaks.at(i - 1) : 0;
        const int after = i + 1 < breaks.size() ? breaks.at(i + 1) : int(shown.size());
        for (; r < replacements.size() && replacements.at(r).to <= breaks.at(i); ++r)
            growth += replacements.at(r).text.size() - inJoined(breaks, replacements.at(r).to) + inJoined(breaks, replacements.at(r).from);
        const bool touched = std::any_of(replacements.cbegin(), replacements.cend(),
                                         [&](const PieceBreaks::Replacement &replacement) {
                                             return replacement.to >= before && replacement.from <= after;
                                         });
        if (!touched && !replacements.isEmpty()) {
            QVERIFY2(afterAt.contains(breaks.at(i) - i + growth), qPrintable(QString::number(breaks.at(i))));
        }
    }
    if (piecesStay) {
        QCOMPARE(plan.breaks.size(), breaks.size());
        QCOMPARE(plan.edits.size(), replacements.size());
    }
}

void TestPieceBreaks::stepsGoBackAndForth_data()
{
    // Edits of a second change that goes into the first one's step, as
    // typing more into it does.
    QTest::addColumn<QVector<TextChange>>("edits");
    QTest::newRow("nothing more") << QVector<TextChange>{};
    QTest::newRow("typing inside the first change") << QVector<TextChange>{{193, 0, 1}};
    QTest::newRow("typing after it") << QVector<TextChange>{{250, 0, 3}};
    QTest::newRow("typing before it") << QVector<TextChange>{{50, 0, 2}};
    QTest::newRow("a break taken out after it") << QVector<TextChange>{{280, 10, 0}};
    QTest::newRow("a break taken out before it") << QVector<TextChange>{{95, 10, 0}};
}

// A change that takes a break out and puts one in elsewhere, then one that
// goes into its step: the step's undo gives the breaks before the first
// back, its redo those after the second.
void TestPieceBreaks::stepsGoBackAndForth()
{
    QFETCH(QVector<TextChange>, edits);
    PieceBreaks line;
    line.replace(0, 0, 600, {100, 200, 300, 400, 500});
    const QVector<int> before = line.within();
    // Twenty characters with the break at 200 replaced by four, and a break
    // put in among them, as a replan would.
    line.startStep();
    const EditRun first({TextChange{190, 20, 4}});
    line.follow(first);
    line.replace(190, 194, 194, {192});
    const PieceBreaks::Step firstStep = line.madeStep(first);
    line.startStep();
    const EditRun second(edits);
    line.follow(second);
    const QVector<int> after = line.within();
    const PieceBreaks::Step step = line.madeStep(second, &firstStep);
    line.undo(step);
    QCOMPARE(line.within(), before);
    line.redo(step);
    QCOMPARE(line.within(), after);
}

TESSORA_TEST(TestPieceBreaks)
#include "tst_piecebreaks.moc"
