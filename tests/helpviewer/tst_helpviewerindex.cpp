// The element-data index that ties built formats to the viewer's records.
#include "helpviewertestaccess.h"
#include "testregistry.h"

#include <QtTest>

#include <algorithm>

// Tests how the viewer gives out keys in six element-data tables (frame, block, list, list item,
// table row, cell) and keeps them in a TessoraRTFElementDataIndex stored as a format's
// UserProperty. Each new...DataKey call takes the lowest key its table does not hold and writes it
// into its own slot of that format's index, leaving the other slots alone. An unset slot reads as
// -1, and a property that is not an index reads as all -1. HelpViewerTestAccess opens the tables,
// so a test can store or remove records between allocations and check which key comes next.
class TestHelpViewerIndex : public QObject
{
    Q_OBJECT

private slots:
    void lowestFreeKey_data();
    void lowestFreeKey();
    void allocationWithoutRecordRepeats();
    void indexReading_data();
    void indexReading();
    void allocationKeepsOtherSlots();
    void mergeFormat();
    void frameTagName();
    void freeKeyAfterChanges_data();
    void freeKeyAfterChanges();
    void manyKeysInARow_data();
    void manyKeysInARow();
    void largePageBuilds_data();
    void largePageBuilds();

private:
    // The order here is frame, block, list, list item, table row, cell, and every expected list
    // below follows it.
    static QList<int> slotsOf(const TessoraRTFElementDataIndex &index)
    {
        return {index.frameKey, index.blockKey, index.listKey,
                index.listItemKey, index.tableRowKey, index.cellKey};
    }
};

void TestHelpViewerIndex::lowestFreeKey_data()
{
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty") << QList<int>{} << 0;
    QTest::newRow("0 1 2") << QList<int>{0, 1, 2} << 3;
    // The gap at 1 is lower than the first key past the end, so it wins.
    QTest::newRow("0 2") << QList<int>{0, 2} << 1;
    QTest::newRow("1 only") << QList<int>{1} << 0;
}

// Every table gives the lowest key it does not hold, in its own slot.
void TestHelpViewerIndex::lowestFreeKey()
{
    QFETCH(QList<int>, stored);
    QFETCH(int, expected);
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    // Each key goes into all six tables, so every allocator sees the same keys.
    for (int key : stored) {
        access.frameElementData().insert(key, {});
        access.blockElementData().insert(key, {});
        access.listData().insert(key, {});
        access.listItemData().insert(key, {});
        access.tableRowData().insert(key, {});
        access.cellElementData().insert(key, {});
    }
    // One format serves all six allocations, so one index ends up holding expected in every slot.
    QTextFrameFormat format;
    QCOMPARE(viewer.newFrameDataKey(format), expected);
    QCOMPARE(viewer.newBlockDataKey(format), expected);
    QCOMPARE(viewer.newListDataKey(format), expected);
    QCOMPARE(viewer.newListItemDataKey(format), expected);
    QCOMPARE(viewer.newTableRowDataKey(format), expected);
    QCOMPARE(viewer.newCellDataKey(format), expected);
    QCOMPARE(slotsOf(viewer.elementDataIndex(format)), QVector<int>(6, expected).toList());
    QCOMPARE(viewer.frameDataKey(format), expected);
    QCOMPARE(viewer.cellDataKey(format), expected);
}

void TestHelpViewerIndex::allocationWithoutRecordRepeats()
{
    TessoraHelpViewer viewer;
    QTextBlockFormat first;
    QTextBlockFormat second;
    QCOMPARE(viewer.newBlockDataKey(first), 0);
    // Asking for a key stores no record, so the table is still empty and the second format gets 0
    // again.
    QCOMPARE(viewer.newBlockDataKey(second), 0);
}

void TestHelpViewerIndex::indexReading_data()
{
    QTest::addColumn<QVariant>("userProperty"); // invalid: no property at all
    QTest::addColumn<bool>("clearBlock");
    QTest::addColumn<QList<int>>("expected");
    // Six -1s, the reading of a format with no index in its UserProperty.
    const QList<int> none = QVector<int>(6, -1).toList();
    TessoraRTFTagData code;
    code.tagName = QStringLiteral("code");
    TessoraRTFElementDataIndex index;
    index.frameKey = 4;
    index.blockKey = 7;
    QTest::newRow("never indexed") << QVariant() << false << none;
    QTest::newRow("never indexed, cleared") << QVariant() << true << none;
    // A UserProperty of another type, tag data here or an int below, reads as no index at all.
    QTest::newRow("tag data") << QVariant::fromValue(code) << false << none;
    QTest::newRow("an int") << QVariant(3) << false << none;
    QTest::newRow("indexed") << QVariant::fromValue(index) << false
                             << QList<int>{4, 7, -1, -1, -1, -1};
    // Clearing sets only blockKey to -1; frameKey 4 survives.
    QTest::newRow("indexed, block cleared") << QVariant::fromValue(index) << true
                                            << QList<int>{4, -1, -1, -1, -1, -1};
}

void TestHelpViewerIndex::indexReading()
{
    QFETCH(QVariant, userProperty);
    QFETCH(bool, clearBlock);
    QFETCH(QList<int>, expected);
    TessoraHelpViewer viewer;
    QTextCharFormat format;
    // Rows with an invalid variant leave the property absent instead of setting an empty one.
    if (userProperty.isValid())
        format.setProperty(QTextFormat::UserProperty, userProperty);
    if (clearBlock) {
        viewer.clearBlockDataKey(format);
        // The cleared format now carries an index of its own.
        QCOMPARE(format.property(QTextFormat::UserProperty).userType(),
                 qMetaTypeId<TessoraRTFElementDataIndex>());
    }
    QCOMPARE(slotsOf(viewer.elementDataIndex(format)), expected);
}

void TestHelpViewerIndex::allocationKeepsOtherSlots()
{
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    // Only the cell table holds 0, so the list item and table row slots get 0 while the cell slot
    // gets 1.
    access.cellElementData().insert(0, {});
    QTextTableCellFormat cell;
    QCOMPARE(viewer.newListItemDataKey(cell), 0);
    QCOMPARE(viewer.newTableRowDataKey(cell), 0);
    QCOMPARE(viewer.newCellDataKey(cell), 1);
    QCOMPARE(slotsOf(viewer.elementDataIndex(cell)), (QList<int>{-1, -1, -1, 0, 0, 1}));
    // The frame slot was already -1; clearing it leaves the three other keys as they were.
    viewer.clearFrameDataKey(cell);
    QCOMPARE(slotsOf(viewer.elementDataIndex(cell)), (QList<int>{-1, -1, -1, 0, 0, 1}));
}

void TestHelpViewerIndex::mergeFormat()
{
    TessoraHelpViewer viewer;
    QTextFrameFormat frame;
    frame.setBorder(3);
    viewer.newFrameDataKey(frame);
    const QTextFrameFormat before = frame;

    QTextBlockFormat block;
    block.setTextIndent(5);
    viewer.newBlockDataKey(block);
    // A block format merged into this frame format leaves it equal to before, its index included.
    viewer.mergeFormat(frame, block);
    QCOMPARE(frame, before);

    QTextFrameFormat source;
    source.setPadding(4);
    TessoraRTFElementDataIndex index;
    index.frameKey = 9;
    source.setProperty(QTextFormat::UserProperty, QVariant::fromValue(index));
    // The frame keeps border 3, takes padding 4, and takes frameKey 9 from the source's index.
    viewer.mergeFormat(frame, source);
    QCOMPARE(frame.border(), 3.0);
    QCOMPARE(frame.padding(), 4.0);
    QCOMPARE(viewer.frameDataKey(frame), 9);
}

void TestHelpViewerIndex::frameTagName()
{
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    QTextFrameFormat format;
    QCOMPARE(viewer.frameTagName(format), QString());
    const int key = viewer.newFrameDataKey(format);
    // A key with no record behind it still gives an empty name.
    QCOMPARE(viewer.frameTagName(format), QString());
    TessoraRTFTagData record;
    record.tagName = QStringLiteral("TABLE");
    access.frameElementData().insert(key, record);
    // The stored tag name comes back in lower case.
    QCOMPARE(viewer.frameTagName(format), QStringLiteral("table"));
}

// Each step of a script changes the frame table: "n" asks for a new key and
// stores a record under it, "sK" stores under K, "iK" stores under K
// through the subscript, "rK" removes K, "tK" takes K out and "c" empties the
// table. The keys that the "n" steps got are compared.
void TestHelpViewerIndex::freeKeyAfterChanges_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QList<int>>("keys");
    QTest::newRow("in a row") << "n n n n" << QList<int>{0, 1, 2, 3};
    QTest::newRow("emptied starts at 0") << "n n n c n n" << QList<int>{0, 1, 2, 0, 1};
    QTest::newRow("removed below is reused") << "n n n r1 n n" << QList<int>{0, 1, 2, 1, 3};
    QTest::newRow("taken below is reused") << "n n t0 n n" << QList<int>{0, 1, 0, 2};
    QTest::newRow("removing an absent key") << "n r7 n" << QList<int>{0, 1};
    // s1 and s2 take 1 and 2; the first n gets 0 and stores it, so the next n skips to 3.
    QTest::newRow("stored ahead is skipped") << "s1 s2 n n" << QList<int>{0, 3};
    QTest::newRow("stored at the free key") << "n s1 n" << QList<int>{0, 2};
    QTest::newRow("subscript stores") << "n i1 n" << QList<int>{0, 2};
    QTest::newRow("emptied, then stored") << "n n n c s0 s1 n" << QList<int>{0, 1, 2, 2};
    // After clearing, s1 holds 1, so n gets 0, stores it, and the next n passes 1 to get 2.
    QTest::newRow("emptied, then a gap") << "n n n c s1 n n" << QList<int>{0, 1, 2, 0, 2};
    // The key -1 is stored but counts for nothing, so the first n still gets 0.
    QTest::newRow("negative keys are not keys") << "s-1 n" << QList<int>{0};
}

void TestHelpViewerIndex::freeKeyAfterChanges()
{
    QFETCH(QString, script);
    QFETCH(QList<int>, keys);
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    auto &table = access.frameElementData();
    QList<int> got;
    for (const QString &step : script.split(QLatin1Char(' '))) {
        // The number after the letter; for "n" and "c" it is 0 and unused, and "s-1" gives -1.
        const int key = step.mid(1).toInt();
        switch (step.at(0).toLatin1()) {
        case 'n': {
            QTextFrameFormat format;
            got << viewer.newFrameDataKey(format);
            // The new key is stored at once, so the next "n" has to move past it.
            table.insert(got.last(), {});
            break;
        }
        case 's': table.insert(key, {}); break;
        // The subscript creates the entry as it writes the tag name, so it counts as stored.
        case 'i': table[key].tagName = QStringLiteral("div"); break;
        case 'r': table.remove(key); break;
        case 't': table.take(key); break;
        case 'c': table.clear(); break;
        default: QFAIL(qPrintable(step));
        }
    }
    QCOMPARE(got, keys);
}

void TestHelpViewerIndex::manyKeysInARow_data()
{
    QTest::addColumn<int>("slot");
    const char *names[] = {"frame", "block", "list", "list item", "table row", "cell"};
    for (int slot = 0; slot < 6; ++slot)
        QTest::newRow(names[slot]) << slot;
}

// A page asks for a key for every frame, block, row and cell it makes, each
// stored before the next is asked for. Probing from 0 for each made a page
// cost the square of its size: 300,000 keys took minutes, past the test's
// time limit.
void TestHelpViewerIndex::manyKeysInARow()
{
    QFETCH(int, slot);
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    // With each key stored before the next request, the key due is the count of keys stored so
    // far.
    for (int expected = 0; expected < 300000; ++expected) {
        int key = -1;
        switch (slot) {
        // The free...DataKey calls take no format; they only name the lowest free key, and the
        // insert in the same line stores it.
        case 0: access.frameElementData().insert(key = viewer.freeFrameDataKey(), {}); break;
        case 1: access.blockElementData().insert(key = viewer.freeBlockDataKey(), {}); break;
        case 2: access.listData().insert(key = viewer.freeListDataKey(), {}); break;
        case 3: access.listItemData().insert(key = viewer.freeListItemDataKey(), {}); break;
        case 4: access.tableRowData().insert(key = viewer.freeTableRowDataKey(), {}); break;
        default: access.cellElementData().insert(key = viewer.freeCellDataKey(), {}); break;
        }
        // Fails on the first wrong key with both values, rather than running a check on every one
        // of 300,000 turns.
        if (key != expected)
            QFAIL(qPrintable(QStringLiteral("key %1 where %2 was due").arg(key).arg(expected)));
    }
}

void TestHelpViewerIndex::largePageBuilds_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("last");
    QString paragraphs;
    // Each paragraph becomes a block, so the block table should reach 5,000 keys.
    for (int i = 0; i < 5000; ++i)
        paragraphs += QStringLiteral("<p>paragraph %1</p>").arg(i);
    QString rows;
    for (int i = 0; i < 1000; ++i)
        rows += QStringLiteral("<tr><td>row %1</td><td>x</td></tr>").arg(i);
    QTest::newRow("5,000 paragraphs") << paragraphs << QStringLiteral("paragraph 4999");
    QTest::newRow("1,000 table rows") << QStringLiteral("<table>") + rows + QStringLiteral("</table>")
                                      << QStringLiteral("row 999");
}

// A large page builds, and each table's keys run from 0 without a gap.
void TestHelpViewerIndex::largePageBuilds()
{
    QFETCH(QString, body);
    QFETCH(QString, last);
    TessoraHelpViewer viewer;
    HelpViewerTestAccess access(viewer);
    viewer.setHtmlPage(QStringLiteral("<html><body>") + body + QStringLiteral("</body></html>"));
    // Finding the last paragraph or row shows the page was built through to its end.
    QVERIFY(!viewer.document()->find(last).isNull());
    // The keys of each table still run 0, 1, 2 ... without a gap.
    for (const QList<int> &keys : {access.blockElementData().keys(), access.cellElementData().keys(),
                                   access.tableRowData().keys()}) {
        // A table the page never uses has no keys; the paragraph page, for one, makes no cells or
        // rows.
        if (keys.isEmpty())
            continue;
        // Keys in a table are distinct, so a minimum of 0 and a maximum of size - 1 leave no room
        // for a gap: three keys must be 0, 1 and 2.
        const auto range = std::minmax_element(keys.cbegin(), keys.cend());
        QCOMPARE(*range.first, 0);
        QCOMPARE(*range.second, keys.size() - 1);
    }
}

TESSORA_TEST(TestHelpViewerIndex)
#include "tst_helpviewerindex.moc"
