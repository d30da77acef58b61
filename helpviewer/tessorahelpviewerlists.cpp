#include "tessorahelpviewer.h"

#include "csstables.h"
#include "helpviewerwalk.h"
#include "nestedlistwidths.h"
#include "tessorartfutils.h"

#include <QDomElement>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>

// Lists are drawn as tables of two columns, one row per item: the marker
// right-aligned in the first cell, the item's content in the second.
// Ordered lists count their items themselves; nested lists change their
// marker style with the nesting level.

using namespace HelpViewerWalk;

namespace {

const QString disc(QChar(0x25CF));
const QString square(QChar(0x25A0));
const QString circle(QChar(0x25CB));

const QStringList &unorderedTypes()
{
    static const QStringList types = {QStringLiteral("none"), QStringLiteral("disc"),
                                      QStringLiteral("circle"), QStringLiteral("square")};
    return types;
}

const QStringList &orderedTypes()
{
    static const QStringList types = {
        QStringLiteral("decimal"),     QStringLiteral("lower-alpha"), QStringLiteral("lower-latin"),
        QStringLiteral("upper-alpha"), QStringLiteral("upper-latin"), QStringLiteral("lower-roman"),
        QStringLiteral("upper-roman")};
    return types;
}

QString unorderedMarker(const QString &type)
{
    if (type == QLatin1String("none"))
        return QStringLiteral(" ");
    if (type == QLatin1String("square"))
        return square;
    if (type == QLatin1String("circle"))
        return circle;
    return disc;
}

bool isItem(const QDomNode &node)
{
    return node.isElement() && node.nodeName().toLower() == QLatin1String("li");
}

// Whether a child of a list that is no item shows anything: text that is
// not only white space, or an element.
bool showsContent(const QDomNode &node)
{
    if (node.isElement())
        return true;
    return (node.isText() || node.isCDATASection() || node.isEntityReference())
           && !node.nodeValue().trimmed().isEmpty();
}

// The list's rows: one for each item, and one for each run of content
// that stands between the items, so that none of it is lost.
QVector<QVector<QDomNode>> listRows(const QDomElement &list)
{
    QVector<QVector<QDomNode>> rows;
    bool inRun = false;
    for (QDomNode child = list.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (isItem(child)) {
            rows.append(QVector<QDomNode>{child});
            inRun = false;
        } else if (showsContent(child) || inRun) {
            if (!inRun)
                rows.append(QVector<QDomNode>());
            rows.last().append(child);
            inRun = true;
        }
    }
    return rows;
}

// The number a "counter-reset" text gives; false for a keyword or another
// kind of value.
bool counterReset(const QHash<QString, CssValue> &declarations, int &number)
{
    const auto it = declarations.constFind(QStringLiteral("counter-reset"));
    if (it == declarations.cend() || it->kind != CssValue::Text)
        return false;
    const QString text = it->value.toString().trimmed();
    if (CssTables::propertyValuePatterns().value(QStringLiteral("counter-reset")).contains(text))
        return false;
    number = toInt(text);
    return true;
}

// The type an element asks for: its list-style-type, then its type attribute.
QString requestedType(const TessoraRTFTagData &record)
{
    QString type;
    const auto declared = record.declarations.constFind(QStringLiteral("list-style-type"));
    if (declared != record.declarations.cend())
        type = declared->value.toString().toLower();
    const auto attribute = record.attributes.constFind(QStringLiteral("type"));
    if (attribute != record.attributes.cend())
        type = *attribute;
    return type;
}

} // namespace

void TessoraHelpViewer::buildList(ElementContext &context, const QList<CssRule> &rules)
{
    if (!boxDepthLeft()) {
        buildFlattenedBox(context, rules);
        return;
    }
    const QTextCharFormat savedChar = buildCursor.charFormat();
    TessoraRTFTagData &record = context.record;
    QTextFrame *frame = frameStack.constLast();
    record.frameFormat = applyFrameStyle(frame, context.declarations, context.attributes, context.name);
    record.blockFormat = applyBlockStyle(frame, context.declarations, context.attributes, context.name);
    record.charFormat = applyCharStyle(frame, context.declarations, context.attributes, context.name);

    QTextTableFormat tableFormat;
    tableFormat.setBorder(0);
    tableFormat.setCellPadding(0);
    tableFormat.setCellSpacing(0);
    mergeFormat(tableFormat, record.frameFormat);
    // The frame format starts as a copy of the box or table the list stands
    // in; the width, border and cell spacing of that box are none of the
    // list's own. With them, items stood far from their markers (Qt gave the
    // marker column half the room the items left), and a list in a bordered
    // box drew a border round every item.
    if (!context.declarations.contains(QStringLiteral("width")))
        tableFormat.clearProperty(QTextFormat::FrameWidth);
    if (!borderWidthGiven(context.declarations))
        tableFormat.setBorder(0);
    tableFormat.clearProperty(QTextFormat::TableColumnWidthConstraints);
    tableFormat.setCellPadding(0);
    tableFormat.setCellSpacing(0);
    const QVector<QVector<QDomNode>> rows = listRows(context.element);
    if (rows.isEmpty()) {
        // An empty list still stands between what comes before and after.
        buildParagraph(context, rules);
        return;
    }

    // A list directly in an item's content cell is one level deeper.
    int level = 0;
    QTextTable *around = innermostTable(buildCursor);
    if (around && isListTable(around))
        level = listData.value(listDataKey(around->format())).markerStyle + 1;

    TessoraRTFListData list;
    list.listTag = context.name;
    list.markerStyle = level;
    if (context.name == QLatin1String("ul")) {
        static const QStringList byLevel = {QStringLiteral("disc"), QStringLiteral("square"),
                                            QStringLiteral("circle")};
        QString type = byLevel.at(level % 3);
        // A type that is no bullet falls back to the level's own.
        const QString requested = requestedType(record).toLower();
        if (unorderedTypes().contains(requested))
            type = requested;
        list.listStyleType = type;
        list.marker = unorderedMarker(type);
        if (type == QLatin1String("disc"))
            list.markerStyle = 0;
        else if (type == QLatin1String("square"))
            list.markerStyle = 1;
        else if (type == QLatin1String("circle"))
            list.markerStyle = 2;
    } else {
        static const QStringList byLevel = {QStringLiteral("decimal"), QStringLiteral("upper-alpha"),
                                            QStringLiteral("lower-alpha"), QStringLiteral("upper-roman"),
                                            QStringLiteral("lower-roman")};
        QString type = byLevel.at(level % 5);
        const auto declared = context.declarations.constFind(QStringLiteral("list-style-type"));
        if (declared != context.declarations.cend()) {
            // "none" numbers nothing; a type that is no numbering falls
            // back to the level's own.
            const QString requested = declared->value.toString().toLower();
            if (orderedTypes().contains(requested) || requested == QLatin1String("none"))
                type = requested;
        }
        static const QHash<QString, QPair<QString, int>> typeAttributes = {
            {QStringLiteral("1"), {QStringLiteral("decimal"), 0}},
            {QStringLiteral("a"), {QStringLiteral("lower-alpha"), 1}},
            {QStringLiteral("A"), {QStringLiteral("upper-alpha"), 2}},
            {QStringLiteral("I"), {QStringLiteral("upper-roman"), 3}},
            {QStringLiteral("i"), {QStringLiteral("lower-roman"), 4}}};
        const auto typed = typeAttributes.constFind(context.attributes.value(QStringLiteral("type")));
        if (context.attributes.contains(QStringLiteral("type")) && typed != typeAttributes.cend()) {
            type = typed->first;
            list.markerStyle = typed->second;
        }
        int start = 1;
        int reset = 0;
        if (counterReset(context.declarations, reset) && reset > 0)
            start = reset;
        const auto startAttribute = context.attributes.constFind(QStringLiteral("start"));
        if (startAttribute != context.attributes.cend()) {
            const int value = toInt(*startAttribute);
            start = value > 0 ? value : 1;
        }
        list.listStyleType = type;
        list.marker = TessoraRTFUtils::listMarker(start, type);
    }
    list.tagData = record;

    QTextFrame *holder = placeListInItem(tableFormat);
    QTextTable *table = insertBuildTable(rows.size(), 2, tableFormat);
    QTextTableFormat registered = table->format();
    const int frameKey = newFrameDataKey(registered);
    const int listKey = newListDataKey(registered);
    table->setFormat(registered);
    record.frameFormat = registered;
    list.tagData = record;
    frameElementData.insert(frameKey, record);
    listData.insert(listKey, list);

    frameStack.append(table);
    ++boxDepth;
    for (const QVector<QDomNode> &row : rows) {
        buildCursor.setBlockFormat(record.blockFormat);
        buildCursor.setBlockCharFormat(record.charFormat);
        if (isItem(row.constFirst()))
            buildNode(row.constFirst(), rules);
        else
            buildUnmarkedListRow(table, row, record, rules);
    }
    --boxDepth;
    frameStack.removeLast();
    // Whatever its items did, what follows the list comes after it.
    leaveFrame(holder ? holder : table);
    buildCursor.setCharFormat(savedChar);
}

bool TessoraHelpViewer::isListTable(const QTextTable *table) const
{
    const QTextTableFormat format = table->format();
    const QString tag = frameTagName(format);
    return (tag == QLatin1String("ul") || tag == QLatin1String("ol")) && listData.contains(listDataKey(format));
}

// A list in another list's item is given its width for the page's width
// (see NestedListWidths), where the lists around it can be: directly in the
// item it stands in a frame of its own, which Qt lays out once, not once in
// each layout of every list around it; in a plain box in the item, where Qt
// lays it out once all the same, it is given the width it asks of the box.
// Returns the frame the list goes in, if any.
QTextFrame *TessoraHelpViewer::placeListInItem(QTextTableFormat &format)
{
    if (!holdNestedLists)
        return nullptr;
    QTextFrame *frame = buildCursor.currentFrame();
    QTextFrame *inCell = frame;
    while (frame && !qobject_cast<QTextTable *>(frame)) {
        if (frame->frameFormat().position() != QTextFrameFormat::InFlow || NestedListWidths::isHolder(frame))
            return nullptr;
        inCell = frame;
        frame = frame->parentFrame();
    }
    auto *list = qobject_cast<QTextTable *>(frame);
    if (!list || !isListTable(list) || !NestedListWidths::givesNestedWidths(list))
        return nullptr;
    if (list->cellAt(inCell == list ? buildCursor.position() : inCell->firstPosition()).column() != 1)
        return nullptr;
    if (!NestedListWidths::isFitted(list)) {
        QTextTableFormat listFormat = list->format();
        NestedListWidths::markFitted(listFormat);
        list->setFormat(listFormat);
    }
    if (inCell != list) {
        NestedListWidths::markFitted(format, format.width());
        return nullptr;
    }
    NestedListWidths::markFitted(format, QTextLength(QTextLength::PercentageLength, 100));
    QTextFrame *holder = insertBuildFrame(NestedListWidths::holderFormat());
    // The empty line Qt keeps before a table takes no room.
    buildCursor.setBlockFormat(QTextBlockFormat());
    return holder;
}

// Content written between a list's items shows in a row of its own,
// without a marker; the item after it counts on from the item before.
void TessoraHelpViewer::buildUnmarkedListRow(QTextTable *table, const QVector<QDomNode> &nodes,
                                             const TessoraRTFTagData &list, const QList<CssRule> &rules)
{
    const int row = table->cellAt(buildCursor).row();
    if (row > 0)
        table->cellAt(row, 0).setFormat(table->cellAt(row - 1, 0).format());
    buildCursor = table->cellAt(row, 1).firstCursorPosition();
    buildCursor.setBlockFormat(list.blockFormat);
    buildCursor.setBlockCharFormat(list.charFormat);
    buildCursor.setCharFormat(list.charFormat);
    for (const QDomNode &node : nodes)
        buildNode(node, rules);
    spacePending = false;
    buildCursor = table->cellAt(row, 1).lastCursorPosition();
    buildCursor.movePosition(QTextCursor::Right);
}

void TessoraHelpViewer::buildListItem(ElementContext &context, const QList<CssRule> &rules)
{
    TessoraRTFTagData &record = context.record;
    QTextFrame *frame = frameStack.constLast();
    record.frameFormat = applyFrameStyle(frame, context.declarations, context.attributes, context.name);
    record.blockFormat = applyBlockStyle(frame, context.declarations, context.attributes, context.name);
    record.charFormat = applyCharStyle(frame, context.declarations, context.attributes, context.name);

    // An item counts only in the marker cell of its own list's table; one
    // anywhere else keeps its text, without a marker, in a block of its own.
    const auto stray = [&] { buildParagraph(context, rules); };
    QTextTable *table = innermostTable(buildCursor);
    if (!table || table != frame)
        return stray();
    // A box inside an item inherits the list's format, list key included;
    // only the list's own table names it as its frame.
    const QTextTableFormat listFormat = table->format();
    const QString listTag = frameTagName(listFormat);
    if (listTag != QLatin1String("ul") && listTag != QLatin1String("ol"))
        return stray();
    const auto list = listData.constFind(listDataKey(listFormat));
    if (list == listData.cend() || table->columns() != 2)
        return stray();
    const QTextTableCell markerCell = table->cellAt(buildCursor);
    if (!markerCell.isValid() || markerCell.column() != 0)
        return stray();
    const int row = markerCell.row();
    buildCursor.setBlockFormat(record.blockFormat);
    buildCursor.setBlockCharFormat(record.charFormat);

    // The first item starts from the list; every later one from the item
    // before it, which a row of content between them hands on.
    TessoraRTFListItemData item;
    const auto previous = row == 0 ? listItemData.cend()
                                   : listItemData.constFind(listItemDataKey(table->cellAt(row - 1, 0).format()));
    const bool first = previous == listItemData.cend();
    if (first) {
        item.listStyleType = list->listStyleType;
        item.marker = list->marker;
    } else {
        item = *previous;
    }
    item.tagData = record;

    const bool unordered = list->listTag == QLatin1String("ul");
    if (unordered) {
        if (!unorderedTypes().contains(item.listStyleType)) {
            item.listStyleType = QStringLiteral("disc");
            item.marker = disc;
        }
        const QString requested = requestedType(record);
        if (requested != item.listStyleType && unorderedTypes().contains(requested)) {
            item.listStyleType = requested;
            item.marker = unorderedMarker(requested);
        }
    } else if (item.listStyleType == QLatin1String("none")) {
        // Items without markers keep their text.
        item.marker.clear();
    } else {
        if (!orderedTypes().contains(item.listStyleType)) {
            item.listStyleType = QStringLiteral("decimal");
            item.marker = TessoraRTFUtils::listMarker(row == 0 ? 1 : row, item.listStyleType);
        }
        if (!first) {
            const int number = TessoraRTFUtils::listMarkerValue(item.marker, item.listStyleType);
            item.marker = TessoraRTFUtils::listMarker(number < INT_MAX ? number + 1 : number,
                                                      item.listStyleType);
        }
        const QString typeInForce = item.listStyleType;
        const QString requested = requestedType(record);
        if (requested != item.listStyleType && orderedTypes().contains(requested))
            item.listStyleType = requested;
        int number = TessoraRTFUtils::listMarkerValue(item.marker, typeInForce);
        int reset = 0;
        if (counterReset(context.declarations, reset))
            number = reset;
        const auto value = context.attributes.constFind(QStringLiteral("value"));
        if (value != context.attributes.cend())
            number = toInt(*value);
        item.marker = TessoraRTFUtils::listMarker(number, item.listStyleType);
    }

    // The marker cell.
    QTextBlockFormat markerBlock = record.blockFormat;
    QTextBlockFormat alignment;
    alignment.setAlignment(Qt::AlignRight | Qt::AlignTop);
    // The marker stays one line, as wide as it is: a list squeezed by wide
    // content narrows its marker column to the marker's widest word, and
    // the marker broke apart or ran under its item's text.
    alignment.setNonBreakableLines(true);
    if (unordered)
        alignment.setTopMargin(0);
    mergeFormat(markerBlock, alignment);
    buildCursor.setBlockFormat(markerBlock);
    QTextCharFormat markerFormat = list->tagData.charFormat;
    const auto listRecord = frameElementData.constFind(frameDataKey(listFormat));
    if (listRecord != frameElementData.cend())
        markerFormat = listRecord->charFormat;
    markerFormat.setVerticalAlignment(QTextCharFormat::AlignTop);
    markerFormat.setFontWeight(QFont::Bold);
    buildCursor.setBlockCharFormat(markerFormat);
    buildCursor.setCharFormat(markerFormat);
    if (unordered) {
        QTextTableCell cell = table->cellAt(row, 0);
        QTextCharFormat cellFormat = cell.format();
        mergeCharProperties(*this, cellFormat, markerFormat);
        cell.setFormat(cellFormat);
        QTextBlockFormat background = buildCursor.blockFormat();
        const QTextBlockFormat listBlock = listRecord != frameElementData.cend()
                                               ? listRecord->blockFormat
                                               : list->tagData.blockFormat;
        if (listBlock.hasProperty(QTextFormat::BackgroundBrush))
            background.setBackground(listBlock.background());
        else
            background.clearBackground();
        buildCursor.setBlockFormat(background);
    }
    const QBrush visible = markerFormat.foreground();
    QTextCharFormat hidden = markerFormat;
    hidden.setForeground(QBrush(QColor(0, 0, 0, 0)));
    buildCursor.insertText(QStringLiteral("   "), hidden);
    // The bare number, letters or numeral ("1", "a", "iv"): the next item
    // counts on from the marker as drawn.
    buildCursor.insertText(item.marker, markerFormat);
    buildCursor.insertText(QStringLiteral(" "), hidden);
    buildCursor.setCharFormat(markerFormat);
    buildCursor.movePosition(QTextCursor::EndOfBlock);
    buildCursor.movePosition(QTextCursor::Right);

    // The content cell.
    buildCursor.setBlockFormat(record.blockFormat);
    buildCursor.setBlockCharFormat(record.charFormat);
    buildCursor.setCharFormat(record.charFormat);

    QTextTableCellFormat rowFormat = table->cellAt(row, 0).format().toTableCellFormat();
    rowFormat.setBottomPadding(record.blockFormat.bottomMargin());
    const int key = newListItemDataKey(rowFormat);
    // Without the characters' font, as a grid's cells: Qt's layout copies a
    // cell's format each time it asks for the cell's padding, spans or
    // alignment, and a list lays each row out twice. The text carries its
    // own format, the records the whole one.
    const QTextCharFormat cellFormat = cellOnly(rowFormat);
    table->cellAt(row, 0).setFormat(cellFormat);
    table->cellAt(row, 1).setFormat(cellFormat);
    listItemData.insert(key, item);

    walkChildren(context.element, rules);

    // On to the next row's marker cell, or out of the list after the last.
    buildCursor = table->cellAt(row, 1).lastCursorPosition();
    buildCursor.movePosition(QTextCursor::Right);
}
