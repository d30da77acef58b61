#include "checkqueue.h"
#include "editrun.h"
#include "markbatch.h"
#include "testregistry.h"
#include "wordcheck.h"

#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <memory>
#include <vector>

// The ranges still to be checked, set against the positions they cover:
// added, taken out and moved through edits, each range against a pair of
// text cursors that a QTextDocument moves through the same edits.
class TestCheckQueue : public QObject
{
    Q_OBJECT

private slots:
    void addJoins_data();
    void addJoins();
    void takeWithin_data();
    void takeWithin();
    void followsEdits_data();
    void followsEdits();
    void editedWordsChecked_data();
    void editedWordsChecked();
};

namespace {

using Ranges = QVector<TextRange>;

// The positions the ranges cover.
QSet<int> covered(const Ranges &ranges)
{
    QSet<int> positions;
    for (const auto &range : ranges) {
        for (int p = range.from; p <= range.to; ++p)
            positions.insert(p);
    }
    return positions;
}

// In text order, each with from <= to, none meeting or overlapping the next.
bool orderedApart(const Ranges &ranges)
{
    for (int i = 0; i < ranges.size(); ++i) {
        if (ranges.at(i).from > ranges.at(i).to)
            return false;
        if (i > 0 && ranges.at(i).from <= ranges.at(i - 1).to + 1)
            return false;
    }
    return true;
}

QString shown(const Ranges &ranges)
{
    QStringList list;
    for (const auto &range : ranges)
        list << QStringLiteral("%1-%2").arg(range.from).arg(range.to);
    return list.join(QLatin1Char(' '));
}

} // namespace

Q_DECLARE_METATYPE(Ranges)

void TestCheckQueue::addJoins_data()
{
    QTest::addColumn<Ranges>("first");
    QTest::addColumn<Ranges>("second");
    QTest::addColumn<Ranges>("expected");
    QTest::newRow("apart") << Ranges{{0, 2}} << Ranges{{5, 6}} << Ranges{{0, 2}, {5, 6}};
    QTest::newRow("meeting") << Ranges{{0, 3}} << Ranges{{3, 6}} << Ranges{{0, 6}};
    QTest::newRow("one character between") << Ranges{{0, 2}} << Ranges{{3, 6}} << Ranges{{0, 6}};
    QTest::newRow("two characters between") << Ranges{{0, 2}} << Ranges{{4, 6}} << Ranges{{0, 2}, {4, 6}};
    QTest::newRow("overlapping, added before") << Ranges{{5, 9}} << Ranges{{1, 6}} << Ranges{{1, 9}};
    QTest::newRow("inside") << Ranges{{0, 20}} << Ranges{{4, 6}} << Ranges{{0, 20}};
    QTest::newRow("backwards, as an undo gives them") << Ranges{} << Ranges{{20, 22}, {10, 12}, {0, 1}}
                                                      << Ranges{{0, 1}, {10, 12}, {20, 22}};
    QTest::newRow("out of order, bridging") << Ranges{{0, 2}, {8, 9}} << Ranges{{6, 7}, {3, 5}}
                                            << Ranges{{0, 9}};
    QTest::newRow("empty ranges") << Ranges{{4, 4}} << Ranges{{4, 4}, {6, 6}} << Ranges{{4, 4}, {6, 6}};
}

void TestCheckQueue::addJoins()
{
    QFETCH(Ranges, first);
    QFETCH(Ranges, second);
    QFETCH(Ranges, expected);
    CheckQueue queue;
    queue.add(first);
    queue.add(second);
    QCOMPARE(shown(queue.ranges()), shown(expected));
    QCOMPARE(queue.isEmpty(), expected.isEmpty());
}

void TestCheckQueue::takeWithin_data()
{
    QTest::addColumn<Ranges>("queued");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<Ranges>("taken");
    QTest::addColumn<Ranges>("left");
    const Ranges three{{0, 9}, {20, 29}, {40, 49}};
    QTest::newRow("the middle of one") << three << 23 << 25 << Ranges{{23, 25}}
                                       << Ranges{{0, 9}, {20, 22}, {26, 29}, {40, 49}};
    QTest::newRow("across two") << three << 5 << 24 << Ranges{{5, 9}, {20, 24}} << Ranges{{0, 4}, {25, 29}, {40, 49}};
    QTest::newRow("all of them") << three << 0 << 100 << three << Ranges{};
    QTest::newRow("between them") << three << 10 << 19 << Ranges{} << three;
    QTest::newRow("ends exactly") << three << 20 << 29 << Ranges{{20, 29}} << Ranges{{0, 9}, {40, 49}};
    QTest::newRow("one position") << three << 9 << 9 << Ranges{{9, 9}} << Ranges{{0, 8}, {20, 29}, {40, 49}};
    QTest::newRow("nothing asked") << three << 30 << 10 << Ranges{} << three;
}

void TestCheckQueue::takeWithin()
{
    QFETCH(Ranges, queued);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(Ranges, taken);
    QFETCH(Ranges, left);
    CheckQueue queue;
    queue.add(queued);
    QCOMPARE(queue.holdsWithin(from, to), !taken.isEmpty());
    QCOMPARE(shown(queue.takeWithin(from, to)), shown(taken));
    QCOMPARE(shown(queue.ranges()), shown(left));
}

void TestCheckQueue::followsEdits_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("editsPerRun");
    QTest::addColumn<quint32>("seed");
    // 0: forwards through the text (Replace All, typing), 1: backwards (an
    // undo of those), 2: anywhere.
    QTest::newRow("single edits") << 2 << 1 << 1u;
    QTest::newRow("runs forwards") << 0 << 12 << 2u;
    QTest::newRow("runs backwards") << 1 << 12 << 3u;
    QTest::newRow("runs anywhere") << 2 << 6 << 4u;
}

// Random edits of a document, one run of edits at a time in an edit block,
// each edit reported to a run as it is made. Each queued range is also a pair
// of text cursors at its ends, which the document moves: after every run
// the queue covers what they cover.
void TestCheckQueue::followsEdits()
{
    QFETCH(int, order);
    QFETCH(int, editsPerRun);
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    QTextDocument document(QStringLiteral("the quick brown fox jumps over the lazy dog\n").repeated(8));
    CheckQueue queue;
    std::vector<std::pair<std::unique_ptr<QTextCursor>, std::unique_ptr<QTextCursor>>> twins;
    const auto addRange = [&](int from, int to) {
        queue.add({{qMin(from, to), qMax(from, to)}});
        twins.emplace_back(std::make_unique<QTextCursor>(&document), std::make_unique<QTextCursor>(&document));
        twins.back().first->setPosition(qMin(from, to));
        twins.back().second->setPosition(qMax(from, to));
    };
    const auto twinRanges = [&] {
        Ranges ranges;
        for (const auto &twin : twins)
            ranges.append({twin.first->position(), twin.second->position()});
        return ranges;
    };
    int moves = 0;
    for (int run = 0; run < 150; ++run) {
        const int end = document.characterCount() - 1;
        if (run % 3 == 0) {
            const int from = random.bounded(end + 1);
            addRange(from, qMin(end, from + random.bounded(12)));
        }
        QVector<TextChange> edits;
        QTextCursor block(&document);
        block.beginEditBlock();
        int bound = order == 1 ? document.characterCount() - 1 : 0;
        for (int k = 0; k < editsPerRun; ++k) {
            const int size = document.characterCount() - 1;
            int from = 0;
            int removed = 0;
            if (order == 0) {
                if (bound > size)
                    break;
                from = bound + random.bounded(qMin(6, size - bound) + 1);
                removed = random.bounded(qMin(3, size - from) + 1);
            } else if (order == 1) {
                if (bound < 0)
                    break;
                const int editEnd = bound - random.bounded(qMin(6, bound) + 1);
                removed = random.bounded(qMin(3, editEnd) + 1);
                from = editEnd - removed;
            } else {
                from = random.bounded(size + 1);
                removed = random.bounded(qMin(3, size - from) + 1);
            }
            const QString added = QStringLiteral("xyz").left(random.bounded(4));
            QTextCursor edit(&document);
            edit.setPosition(from);
            edit.setPosition(from + removed, QTextCursor::KeepAnchor);
            edit.insertText(added);
            edits.append({from, removed, int(added.size())});
            bound = order == 1 ? from : from + int(added.size());
        }
        block.endEditBlock();
        const Ranges before = queue.ranges();
        const EditRun made(edits);
        queue.follow(made);
        if (queue.ranges() != before)
            ++moves;
        // As the owner of the queue does: the text the edits put in joins
        // it. A range joined from two that met may have taken in text put
        // in where they met, which is queued all the same.
        for (const auto &range : made.addedRanges())
            addRange(range.from, range.to);
        const QString context = QStringLiteral("run %1, queue %2, cursors %3").arg(run).arg(shown(queue.ranges()), shown(twinRanges()));
        QVERIFY2(orderedApart(queue.ranges()), qPrintable(context));
        QVERIFY2(covered(queue.ranges()) == covered(twinRanges()), qPrintable(context));
        // Now and then a part is checked: taken out of both.
        if (run % 7 == 6 && !queue.isEmpty()) {
            const int from = random.bounded(document.characterCount());
            const int to = from + random.bounded(30);
            const QSet<int> expectedLeft = covered(queue.ranges()).subtract(covered({{from, to}}));
            const Ranges taken = queue.takeWithin(from, to);
            QVERIFY(covered(taken) == covered(twinRanges()).intersect(covered({{from, to}})));
            QVERIFY(covered(queue.ranges()) == expectedLeft);
            // The twins that remain stand for what is left.
            twins.clear();
            for (const auto &range : queue.ranges()) {
                twins.emplace_back(std::make_unique<QTextCursor>(&document), std::make_unique<QTextCursor>(&document));
                twins.back().first->setPosition(range.from);
                twins.back().second->setPosition(range.to);
            }
        }
    }
    // The edits reached the queued ranges, not only the text around them.
    QVERIFY(moves > 10);
}

void TestCheckQueue::editedWordsChecked_data()
{
    // Each edit "from,removed,text" is made at offsets of the text the edits
    // before it in the step left.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QStringList>("checked");
    QTest::newRow("typed at a word's end") << QStringLiteral("one two three") << QStringList{"7,0,s"}
                                           << QStringList{"twos"};
    QTest::newRow("typed at the end of the text") << QStringLiteral("one two") << QStringList{"7,0,s"}
                                                  << QStringList{"twos"};
    QTest::newRow("put in before a word") << QStringLiteral("one two three") << QStringList{"4,0,x "}
                                          << QStringList{"x", "two"};
    QTest::newRow("put in after a word") << QStringLiteral("one two three") << QStringList{"3,0, x"}
                                         << QStringList{"one", "x"};
    QTest::newRow("a space taken out") << QStringLiteral("one two three") << QStringList{"3,1,"}
                                       << QStringList{"onetwo"};
    QTest::newRow("a word taken out at the end") << QStringLiteral("one two") << QStringList{"4,3,"}
                                                 << QStringList{};
    QTest::newRow("a letter taken out at the start") << QStringLiteral("xone two") << QStringList{"0,1,"}
                                                     << QStringList{"one"};
    // A Replace All: the ranges it put in have the space between them.
    QTest::newRow("two words replaced") << QStringLiteral("aa bb cc dd") << QStringList{"0,2,x", "2,2,y"}
                                        << QStringList{"x", "y"};
    QTest::newRow("two words apart replaced") << QStringLiteral("aa bb cc dd") << QStringList{"0,2,x", "5,2,y"}
                                              << QStringList{"x", "y"};
}

// The text a step put in goes into the queue as RealTimeSpelling puts it
// there, and is checked: each word next to it, and no other, is asked
// about once.
void TestCheckQueue::editedWordsChecked()
{
    QFETCH(QString, text);
    QFETCH(QStringList, edits);
    QFETCH(QStringList, checked);
    QTextDocument document(text);
    QVector<TextChange> changes;
    for (const QString &edit : qAsConst(edits)) {
        const QStringList parts = edit.split(QLatin1Char(','));
        QTextCursor cursor(&document);
        cursor.setPosition(parts.at(0).toInt());
        cursor.setPosition(parts.at(0).toInt() + parts.at(1).toInt(), QTextCursor::KeepAnchor);
        cursor.insertText(parts.at(2));
        changes.append({parts.at(0).toInt(), parts.at(1).toInt(), int(parts.at(2).size())});
    }
    CheckQueue queue;
    const EditRun run(changes);
    queue.follow(run);
    queue.add(run.addedRanges());
    QStringList asked;
    const QTextCharFormat misspelled;
    const WordCheck check(&document, {misspelled}, [&asked](const WordWalk::Stop &word) -> const QTextCharFormat * {
        asked << word.word;
        return nullptr;
    });
    MarkBatch marks;
    check.checkTouching(queue.takeWithin(0, document.characterCount()), &marks);
    QCOMPARE(asked, checked);
    QVERIFY(queue.isEmpty());
}

TESSORA_TEST(TestCheckQueue)
#include "tst_checkqueue.moc"
