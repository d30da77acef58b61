#include "editrun.h"
#include "testregistry.h"

#include <QRandomGenerator>
#include <QtTest>

Q_DECLARE_METATYPE(QVector<TextChange>)

// The map of a run of edits against taking each position through the edits
// one by one.
class TestEditRun : public QObject
{
    Q_OBJECT

private slots:
    void randomRuns_data();
    void randomRuns();
    void changedRange_data();
    void changedRange();
    void charactersAndAddedText_data();
    void charactersAndAddedText();
};

namespace {

enum class Order { Forwards, Backwards, Mixed };

// A run of `count` edits in a text `length` long, each made in the text the
// ones before it left.
QVector<TextChange> randomRun(QRandomGenerator &random, int length, int count, Order order)
{
    QVector<TextChange> edits;
    int size = length;
    // Forwards: the first place the next edit may start. Backwards: the
    // last place the next edit may end.
    int bound = order == Order::Backwards ? length : 0;
    for (int k = 0; k < count; ++k) {
        int from = 0;
        int removed = 0;
        if (order == Order::Forwards) {
            if (bound > size)
                break;
            from = bound + random.bounded(qMin(4, size - bound) + 1);
            removed = random.bounded(qMin(3, size - from) + 1);
        } else if (order == Order::Backwards) {
            if (bound < 0)
                break;
            const int end = bound - random.bounded(qMin(4, bound) + 1);
            removed = random.bounded(qMin(3, end) + 1);
            from = end - removed;
        } else {
            from = random.bounded(size + 1);
            removed = random.bounded(qMin(3, size - from) + 1);
        }
        const int added = random.bounded(4);
        edits.append({from, removed, added, random.bounded(3) == 0});
        size += added - removed;
        bound = order == Order::Backwards ? from : from + added;
    }
    return edits;
}

int folded(const QVector<TextChange> &edits, int position)
{
    for (const TextChange &edit : edits)
        position = edit.moved(position);
    return position;
}

QString described(const QVector<TextChange> &edits)
{
    QStringList list;
    for (const TextChange &edit : edits)
        list << QStringLiteral("%1-%2+%3%4").arg(edit.from).arg(edit.removed).arg(edit.added).arg(edit.keepsStart ? "k" : "");
    return list.join(' ');
}

// The edits made in turn to a text `length` long of characters found
// nowhere else, each putting in characters of its own: the text they leave,
// and the text each edit put in.
QString madeOnDistinctText(const QVector<TextChange> &edits, int length, QStringList *putIn)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text += QChar(0x4E00 + i);
    ushort next = 0xAC00;
    for (const TextChange &edit : edits) {
        QString added;
        for (int i = 0; i < edit.added; ++i)
            added += QChar(next++);
        text.replace(edit.from, edit.removed, added);
        putIn->append(added);
    }
    return text;
}

// Checks the run's movedCharacters() and addedRanges() against the text
// its edits leave: where each character of the text before ends, and where
// each edit's text lies. For edits that go neither forwards nor backwards,
// the whole changed range stands for their texts.
QString charactersAndTextFound(const QVector<TextChange> &edits, int length)
{
    QStringList putIn;
    const QString after = madeOnDistinctText(edits, length, &putIn);
    const EditRun run(edits);
    QVector<int> positions;
    QVector<int> expected;
    for (int i = 0; i < length; ++i) {
        positions.append(i);
        const int at = after.indexOf(QChar(0x4E00 + i));
        if (at >= 0)
            expected.append(at);
    }
    const QVector<int> moved = run.movedCharacters(positions);
    if (moved != expected) {
        QStringList found;
        for (const int at : moved)
            found << QString::number(at);
        QStringList wanted;
        for (const int at : expected)
            wanted << QString::number(at);
        return QStringLiteral("edits %1: the characters went to %2, not %3")
            .arg(described(edits), found.join(' '), wanted.join(' '));
    }
    const QVector<TextRange> ranges = run.addedRanges();
    const bool mixed = ranges.size() == 1 && edits.size() > 1;
    if (mixed)
        return ranges.first() == TextRange{run.from(), run.addedEnd()} ? QString() : QStringLiteral("not one range");
    if (ranges.size() != edits.size())
        return QStringLiteral("edits %1: %2 ranges").arg(described(edits)).arg(ranges.size());
    for (int k = 0; k < edits.size(); ++k) {
        if (putIn.at(k).isEmpty())
            continue;
        const int at = after.indexOf(putIn.at(k));
        if (ranges.at(k) != TextRange{at, at + int(putIn.at(k).size())}) {
            return QStringLiteral("edits %1: edit %2's text lies at %3-%4, not %5-%6")
                .arg(described(edits))
                .arg(k)
                .arg(ranges.at(k).from)
                .arg(ranges.at(k).to)
                .arg(at)
                .arg(at + putIn.at(k).size());
        }
    }
    return QString();
}

} // namespace

void TestEditRun::randomRuns_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("count");
    QTest::newRow("forwards, one edit") << int(Order::Forwards) << 1;
    QTest::newRow("forwards, a few") << int(Order::Forwards) << 4;
    QTest::newRow("forwards, many") << int(Order::Forwards) << 40;
    QTest::newRow("backwards, one edit") << int(Order::Backwards) << 1;
    QTest::newRow("backwards, a few") << int(Order::Backwards) << 4;
    QTest::newRow("backwards, many") << int(Order::Backwards) << 40;
    QTest::newRow("mixed, two") << int(Order::Mixed) << 2;
    QTest::newRow("mixed, many") << int(Order::Mixed) << 40;
}

// Every position of the text before the run, through the run's map and
// through the edits one by one, in many random runs.
void TestEditRun::randomRuns()
{
    QFETCH(int, order);
    QFETCH(int, count);
    QRandomGenerator random(quint32(order * 100 + count));
    for (int round = 0; round < 300; ++round) {
        const int length = random.bounded(count * 6 + 2);
        const QVector<TextChange> edits = randomRun(random, length, count, Order(order));
        const EditRun run(edits);
        QCOMPARE(run.isEmpty(), edits.isEmpty());
        for (int position = 0; position <= length; ++position) {
            const int expected = folded(edits, position);
            QVERIFY2(run.moved(position) == expected,
                     qPrintable(QStringLiteral("%1 in %2 long, edits %3: %4, one by one %5")
                                    .arg(position)
                                    .arg(length)
                                    .arg(described(edits))
                                    .arg(run.moved(position))
                                    .arg(expected)));
        }
        const QString fault = charactersAndTextFound(edits, length);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
}

void TestEditRun::changedRange_data()
{
    QTest::addColumn<QVector<TextChange>>("edits");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("removedEnd");
    QTest::addColumn<int>("addedEnd");
    QTest::newRow("one insertion") << QVector<TextChange>{{5, 0, 3}} << 5 << 5 << 8;
    QTest::newRow("one removal") << QVector<TextChange>{{5, 4, 0}} << 5 << 9 << 5;
    QTest::newRow("replacements going forwards") << QVector<TextChange>{{2, 1, 3}, {10, 2, 0}, {20, 0, 1}} << 2 << 20
                                                 << 21;
    QTest::newRow("their undo, going backwards")
        << QVector<TextChange>{{20, 1, 0}, {10, 0, 2}, {2, 3, 1}} << 2 << 21 << 20;
    QTest::newRow("an edit inside the one before")
        << QVector<TextChange>{{4, 2, 6}, {6, 1, 0}} << 4 << 6 << 9;
    QTest::newRow("an edit before the one before")
        << QVector<TextChange>{{10, 0, 2}, {3, 1, 1}} << 3 << 10 << 12;
}

// The range a run changes, before and after it: the text outside it stays
// as it was.
void TestEditRun::changedRange()
{
    QFETCH(QVector<TextChange>, edits);
    QFETCH(int, from);
    QFETCH(int, removedEnd);
    QFETCH(int, addedEnd);
    const EditRun run(edits);
    QCOMPARE(run.from(), from);
    QCOMPARE(run.removedEnd(), removedEnd);
    QCOMPARE(run.addedEnd(), addedEnd);
    for (int position = 0; position < from; ++position)
        QCOMPARE(folded(edits, position), position);
    for (int position = removedEnd + 1; position < removedEnd + 5; ++position)
        QCOMPARE(folded(edits, position), position + addedEnd - removedEnd);
}

void TestEditRun::charactersAndAddedText_data()
{
    QTest::addColumn<QVector<TextChange>>("edits");
    QTest::addColumn<int>("length");
    // Each edit in the text the ones before it left, 20 characters at first.
    QTest::newRow("one replacement") << QVector<TextChange>{{5, 3, 2}} << 20;
    QTest::newRow("one removal") << QVector<TextChange>{{5, 3, 0}} << 20;
    QTest::newRow("forwards") << QVector<TextChange>{{2, 3, 1}, {8, 2, 0}, {12, 0, 2}} << 20;
    QTest::newRow("forwards, each where the text before it ends")
        << QVector<TextChange>{{2, 2, 3}, {5, 2, 1}, {6, 1, 2}} << 20;
    QTest::newRow("forwards, each longer") << QVector<TextChange>{{0, 1, 3}, {6, 1, 3}, {17, 1, 3}} << 20;
    QTest::newRow("backwards") << QVector<TextChange>{{12, 2, 3}, {5, 3, 0}, {1, 1, 2}} << 20;
    QTest::newRow("backwards, each ending where the one before starts")
        << QVector<TextChange>{{15, 2, 1}, {12, 3, 2}, {10, 2, 3}} << 20;
    QTest::newRow("backwards, each shorter") << QVector<TextChange>{{16, 3, 1}, {9, 3, 1}, {0, 3, 1}} << 20;
    QTest::newRow("backwards, to the end of the text") << QVector<TextChange>{{17, 3, 2}, {4, 2, 2}} << 20;
    QTest::newRow("mixed") << QVector<TextChange>{{10, 2, 1}, {3, 2, 4}, {15, 1, 0}} << 20;
    QTest::newRow("mixed, an edit inside the text of the one before")
        << QVector<TextChange>{{4, 2, 3}, {5, 1, 2}} << 20;
}

// Where the characters of the text end and where the text each edit put in
// lies, against the same edits made to a string of distinct characters.
void TestEditRun::charactersAndAddedText()
{
    QFETCH(QVector<TextChange>, edits);
    QFETCH(int, length);
    const QString fault = charactersAndTextFound(edits, length);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

TESSORA_TEST(TestEditRun)
#include "tst_editrun.moc"
