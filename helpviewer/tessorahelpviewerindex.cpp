#include "tessorahelpviewer.h"

#include <QTextFormat>

namespace {

// One slot changed, the other five kept: read the index, set the slot, store
// the whole index back.
int setSlot(const TessoraHelpViewer &viewer, QTextFormat &format, int TessoraRTFElementDataIndex::*slot,
            int key)
{
    TessoraRTFElementDataIndex index = viewer.elementDataIndex(format);
    index.*slot = key;
    TessoraHelpViewer::storeElementDataIndex(format, index);
    return key;
}

} // namespace

// Qt hashes every variant of a custom type alike, so formats that differ
// only in their index would all share one hash in the document's format
// table, and each lookup would compare against all of them. A plain number
// drawn from the keys keeps their hashes apart.
void TessoraHelpViewer::storeElementDataIndex(QTextFormat &format,
                                              const TessoraRTFElementDataIndex &index)
{
    format.setProperty(QTextFormat::UserProperty, QVariant::fromValue(index));
    const uint keys = qHashRange(&index.frameKey, &index.cellKey + 1);
    format.setProperty(elementDataIndexHashProperty, int(keys));
}

TessoraRTFElementDataIndex TessoraHelpViewer::elementDataIndex(const QTextFormat &format) const
{
    if (!format.hasProperty(QTextFormat::UserProperty))
        return {};
    const QVariant value = format.property(QTextFormat::UserProperty);
    if (value.userType() != TessoraRTFElementDataIndex::metaTypeId())
        return {};
    return value.value<TessoraRTFElementDataIndex>();
}

int TessoraHelpViewer::frameDataKey(const QTextFormat &format) const
{
    return elementDataIndex(format).frameKey;
}

int TessoraHelpViewer::blockDataKey(const QTextFormat &format) const
{
    return elementDataIndex(format).blockKey;
}

int TessoraHelpViewer::listDataKey(const QTextFormat &format) const
{
    return elementDataIndex(format).listKey;
}

int TessoraHelpViewer::listItemDataKey(const QTextFormat &format) const
{
    return elementDataIndex(format).listItemKey;
}

int TessoraHelpViewer::tableRowDataKey(const QTextFormat &format) const
{
    return elementDataIndex(format).tableRowKey;
}

int TessoraHelpViewer::cellDataKey(const QTextFormat &format) const
{
    return elementDataIndex(format).cellKey;
}

void TessoraHelpViewer::clearFrameDataKey(QTextFormat &format) const
{
    setSlot(*this, format, &TessoraRTFElementDataIndex::frameKey, -1);
}

void TessoraHelpViewer::clearBlockDataKey(QTextFormat &format) const
{
    setSlot(*this, format, &TessoraRTFElementDataIndex::blockKey, -1);
}

int TessoraHelpViewer::newFrameDataKey(QTextFormat &format) const
{
    return setSlot(*this, format, &TessoraRTFElementDataIndex::frameKey, freeFrameDataKey());
}

int TessoraHelpViewer::newBlockDataKey(QTextFormat &format) const
{
    return setSlot(*this, format, &TessoraRTFElementDataIndex::blockKey, freeBlockDataKey());
}

int TessoraHelpViewer::newListDataKey(QTextFormat &format) const
{
    return setSlot(*this, format, &TessoraRTFElementDataIndex::listKey, freeListDataKey());
}

int TessoraHelpViewer::newListItemDataKey(QTextFormat &format) const
{
    return setSlot(*this, format, &TessoraRTFElementDataIndex::listItemKey, freeListItemDataKey());
}

int TessoraHelpViewer::newTableRowDataKey(QTextFormat &format) const
{
    return setSlot(*this, format, &TessoraRTFElementDataIndex::tableRowKey, freeTableRowDataKey());
}

int TessoraHelpViewer::newCellDataKey(QTextFormat &format) const
{
    return setSlot(*this, format, &TessoraRTFElementDataIndex::cellKey, freeCellDataKey());
}

int TessoraHelpViewer::freeFrameDataKey() const
{
    return frameElementData.freeKey();
}

int TessoraHelpViewer::freeBlockDataKey() const
{
    return blockElementData.freeKey();
}

int TessoraHelpViewer::freeListDataKey() const
{
    return listData.freeKey();
}

int TessoraHelpViewer::freeListItemDataKey() const
{
    return listItemData.freeKey();
}

int TessoraHelpViewer::freeTableRowDataKey() const
{
    return tableRowData.freeKey();
}

int TessoraHelpViewer::freeCellDataKey() const
{
    return cellElementData.freeKey();
}

void TessoraHelpViewer::mergeFormat(QTextFormat &target, const QTextFormat &source) const
{
    // Qt's own merge: the same rule (nothing across types, the source's
    // properties over the target's) without a map of every property.
    target.merge(source);
}

QString TessoraHelpViewer::frameTagName(const QTextFormat &format) const
{
    const int key = frameDataKey(format);
    const auto it = frameElementData.constFind(key);
    if (it == frameElementData.cend())
        return QString();
    return it->tagName.toLower();
}
