#ifndef TESSORARTFELEMENTDATAINDEX_H
#define TESSORARTFELEMENTDATAINDEX_H

#include <QMetaType>

// The six keys that a frame, block or cell format built by the help viewer
// carries in QTextFormat::UserProperty. Each names one record in one of the
// viewer's element-data tables; -1 names none. The slot order is fixed:
// frame, block, list, list item, table row, cell.
struct TessoraRTFElementDataIndex
{
    qint32 frameKey = -1;    // frameElementData
    qint32 blockKey = -1;    // blockElementData
    qint32 listKey = -1;     // listData
    qint32 listItemKey = -1; // listItemData
    qint32 tableRowKey = -1; // tableRowData
    qint32 cellKey = -1;     // cellElementData

    // Registers the type on first use; later calls return the same id.
    static int metaTypeId();
};

Q_DECLARE_METATYPE(TessoraRTFElementDataIndex)

inline int TessoraRTFElementDataIndex::metaTypeId()
{
    return qMetaTypeId<TessoraRTFElementDataIndex>();
}

#endif // TESSORARTFELEMENTDATAINDEX_H
