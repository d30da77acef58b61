#include "markbatch.h"
#include "testregistry.h"

#include <QRandomGenerator>
#include <QtTest>

// The changes of a walk made at once against the same changes made one by
// one.
class TestMarkBatch : public QObject
{
    Q_OBJECT

private slots:
    void sameAsOneByOne();
    void touchingSameAsOneByOne();
    void stepsSameAsOneByOne_data();
    void stepsSameAsOneByOne();
    void joined_data();
    void joined();
};

namespace {

QStringList described(const QVector<TextMarks::Mark> &marks)
{
    QStringList list;
    for (const TextMarks::Mark &mark : marks) {
        list << QStringLiteral("%1>%2%3")
                    .arg(mark.anchor)
                    .arg(mark.position)
                    .arg(mark.format.fontUnderline() ? QString() : QStringLiteral("*"));
    }
    return list;
}

// A hundred marks of two formats over the first 2,000 characters, some made
// backwards, some empty, in no order.
TextMarks randomMarks(QRandomGenerator &random, const QTextCharFormat &one, const QTextCharFormat &other)
{
    TextMarks marks;
    for (int i = 0; i < 100; ++i) {
        const int start = random.bounded(1990);
        const int end = start + random.bounded(0, 10);
        marks.append(random.bounded(2) ? start : end, random.bounded(2) ? end : start,
                     random.bounded(3) ? one : other);
    }
    return marks;
}

} // namespace

// Marks in and out of text order, a walk that clears ranges in text order
// (some touching the one before, some inside a mark added just before) and
// adds marks as it goes.
void TestMarkBatch::sameAsOneByOne()
{
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    const QTextCharFormat plain;
    QRandomGenerator random(11);
    for (int round = 0; round < 50; ++round) {
        TextMarks batched = randomMarks(random, underline, plain);
        TextMarks oneByOne;
        oneByOne.setMarks(batched.marks());

        MarkBatch batch;
        int at = random.bounded(200);
        while (at < 1990) {
            const int to = at + random.bounded(8);
            batch.clear(at, to);
            oneByOne.removeStartingWithin(at, to);
            if (random.bounded(3) == 0) {
                const int end = qMin(1999, at + random.bounded(1, 6));
                const QTextCharFormat &format = random.bounded(2) ? underline : plain;
                batch.add(at, end, format);
                oneByOne.append(at, end, format);
            }
            at += random.bounded(0, 12);
        }
        batch.applyTo(batched);
        QCOMPARE(described(batched.marks()), described(oneByOne.marks()));
    }
}

// Marks of two formats cleared where they touch ranges that overlap,
// adjoin or lie apart, in any order, as a walk over many edits clears them.
void TestMarkBatch::touchingSameAsOneByOne()
{
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    const QTextCharFormat plain;
    QRandomGenerator random(23);
    for (int round = 0; round < 50; ++round) {
        TextMarks batched = randomMarks(random, underline, plain);
        TextMarks oneByOne;
        oneByOne.setMarks(batched.marks());

        MarkBatch batch;
        for (int i = random.bounded(40); i > 0; --i) {
            const int from = random.bounded(1990);
            const int to = from + random.bounded(0, 12);
            const QTextCharFormat &format = random.bounded(2) ? underline : plain;
            batch.clearTouching(from, to, format);
            oneByOne.removeTouching(from, to, format);
        }
        batch.applyTo(batched);
        QCOMPARE(described(batched.marks()), described(oneByOne.marks()));
    }
}

void TestMarkBatch::stepsSameAsOneByOne_data()
{
    // "a start end" adds a mark, "c from to" clears the marks that start
    // from `from` up to before `to`; over no marks before.
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("added in order, one cleared") << QStringList{"a 2 4", "a 10 12", "c 10 12"};
    QTest::newRow("added out of order, the later one cleared") << QStringList{"a 10 12", "a 2 4", "c 2 4"};
    QTest::newRow("added out of order, one before the cleared one")
        << QStringList{"a 2 4", "a 0 1", "c 2 4"};
    QTest::newRow("out of order, then in order again, the first cleared")
        << QStringList{"a 5 7", "a 1 2", "a 3 4", "a 8 9", "c 5 7"};
    QTest::newRow("cleared, then added where it was cleared")
        << QStringList{"a 2 4", "c 0 6", "a 3 5", "a 1 2", "c 3 4"};
}

// Short walks of additions and clearings, in and out of the order of the
// text, against the same made one by one.
void TestMarkBatch::stepsSameAsOneByOne()
{
    QFETCH(QStringList, steps);
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    TextMarks batched;
    TextMarks oneByOne;
    MarkBatch batch;
    for (const QString &step : qAsConst(steps)) {
        const QStringList parts = step.split(QLatin1Char(' '));
        const int from = parts.at(1).toInt();
        const int to = parts.at(2).toInt();
        if (parts.at(0) == QLatin1String("a")) {
            batch.add(from, to, underline);
            oneByOne.append(from, to, underline);
        } else {
            batch.clear(from, to);
            oneByOne.removeStartingWithin(from, to);
        }
    }
    batch.applyTo(batched);
    QCOMPARE(described(batched.marks()), described(oneByOne.marks()));
}

using Ranges = QVector<TextRange>;

void TestMarkBatch::joined_data()
{
    QTest::addColumn<Ranges>("ranges");
    QTest::addColumn<Ranges>("expected");

    QTest::newRow("apart") << Ranges{{8, 10}, {0, 4}} << Ranges{{0, 4}, {8, 10}};
    QTest::newRow("meeting stay apart") << Ranges{{0, 4}, {4, 7}} << Ranges{{0, 4}, {4, 7}};
    QTest::newRow("overlapping by one character") << Ranges{{0, 5}, {4, 7}} << Ranges{{0, 7}};
    QTest::newRow("overlapping") << Ranges{{3, 10}, {0, 6}} << Ranges{{0, 10}};
    QTest::newRow("one holding a later one") << Ranges{{0, 11}, {2, 6}} << Ranges{{0, 11}};
    QTest::newRow("one holding two, then one beyond")
        << Ranges{{20, 22}, {0, 11}, {2, 6}, {6, 9}} << Ranges{{0, 11}, {20, 22}};
    QTest::newRow("the same twice") << Ranges{{2, 6}, {2, 6}} << Ranges{{2, 6}};
    // The ranges of an Undo, which come backwards.
    QTest::newRow("backwards, apart") << Ranges{{20, 22}, {8, 10}, {4, 7}, {0, 4}}
                                   << Ranges{{0, 4}, {4, 7}, {8, 10}, {20, 22}};
    QTest::newRow("backwards, overlapping") << Ranges{{20, 22}, {8, 13}, {4, 10}, {0, 4}}
                                         << Ranges{{0, 4}, {4, 13}, {20, 22}};
    // The words at the cursor after those of the edits.
    QTest::newRow("in order, then two before them")
        << Ranges{{4, 7}, {8, 10}, {20, 22}, {30, 33}, {0, 3}, {9, 11}}
        << Ranges{{0, 3}, {4, 7}, {8, 11}, {20, 22}, {30, 33}};
}

// The ranges a walk clears, joined: each position is covered as by the
// ranges given.
void TestMarkBatch::joined()
{
    QFETCH(Ranges, ranges);
    QFETCH(Ranges, expected);
    QCOMPARE(MarkBatch::joined(ranges), expected);
}

TESSORA_TEST(TestMarkBatch)
#include "tst_markbatch.moc"
