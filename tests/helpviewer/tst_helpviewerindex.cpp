// The element-data index that ties built formats to the viewer's records.
#include "helpviewertestaccess.h"
#include "testregistry.h"

#include <QtTest>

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

private:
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
    for (int key : stored) {
        access.frameElementData().insert(key, {});
        access.blockElementData().insert(key, {});
        access.listData().insert(key, {});
        access.listItemData().insert(key, {});
        access.tableRowData().insert(key, {});
        access.cellElementData().insert(key, {});
    }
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
    QCOMPARE(viewer.newBlockDataKey(second), 0);
}

void TestHelpViewerIndex::indexReading_data()
{
    QTest::addColumn<QVariant>("userProperty"); // invalid: no property at all
    QTest::addColumn<bool>("clearBlock");
    QTest::addColumn<QList<int>>("expected");
    const QList<int> none = QVector<int>(6, -1).toList();
    TessoraRTFTagData code;
    code.tagName = QStringLiteral("code");
    TessoraRTFElementDataIndex index;
    index.frameKey = 4;
    index.blockKey = 7;
    QTest::newRow("never indexed") << QVariant() << false << none;
    QTest::newRow("never indexed, cleared") << QVariant() << true << none;
    QTest::newRow("tag data") << QVariant::fromValue(code) << false << none;
    QTest::newRow("an int") << QVariant(3) << false << none;
    QTest::newRow("indexed") << QVariant::fromValue(index) << false
                             << QList<int>{4, 7, -1, -1, -1, -1};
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
    access.cellElementData().insert(0, {});
    QTextTableCellFormat cell;
    QCOMPARE(viewer.newListItemDataKey(cell), 0);
    QCOMPARE(viewer.newTableRowDataKey(cell), 0);
    QCOMPARE(viewer.newCellDataKey(cell), 1);
    QCOMPARE(slotsOf(viewer.elementDataIndex(cell)), (QList<int>{-1, -1, -1, 0, 0, 1}));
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
    viewer.mergeFormat(frame, block);
    QCOMPARE(frame, before);

    QTextFrameFormat source;
    source.setPadding(4);
    TessoraRTFElementDataIndex index;
    index.frameKey = 9;
    source.setProperty(QTextFormat::UserProperty, QVariant::fromValue(index));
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
    QCOMPARE(viewer.frameTagName(format), QString());
    TessoraRTFTagData record;
    record.tagName = QStringLiteral("TABLE");
    access.frameElementData().insert(key, record);
    QCOMPARE(viewer.frameTagName(format), QStringLiteral("table"));
}

TESSORA_TEST(TestHelpViewerIndex)
#include "tst_helpviewerindex.moc"
