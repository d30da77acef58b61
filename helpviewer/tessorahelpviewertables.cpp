#include "tessorahelpviewer.h"

#include "helpviewerwalk.h"
#include "tessorastylesheetparse.h"

#include <QDomElement>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <functional>

// A table element becomes the grid table of its rows and cells, inside a
// one-cell wrapper table when it has a caption or an outer box the grid
// cannot carry.

using namespace HelpViewerWalk;

namespace {

bool named(const QDomNode &node, const char *name)
{
    return node.isElement() && node.nodeName().toLower() == QLatin1String(name);
}

// The rows that the walk builds, in the order it builds them: those of
// every head, then those of every body and the rows placed in the table
// outside a row group (directly or inside another element such as a div),
// then those of every foot. Each part is a row group, built with its
// formats, or a row of its own. Rows of nested row groups are not built.
struct GridPlan
{
    // Every caption of the table, in the order written, on the side each
    // names: a second one has words of its own to show.
    QList<QDomElement> captionsAbove;
    QList<QDomElement> captionsBelow;
    QList<QDomElement> parts;
    // For each part, the content written directly in the table after it
    // and before the next part.
    QList<QList<QDomNode>> contentAfter;
    QList<QDomElement> rows;
    int columns = 0;
};

void appendRows(QList<QDomElement> &rows, const QDomElement &group)
{
    for (QDomNode child = group.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (named(child, "tr"))
            rows.append(child.toElement());
    }
}

bool isTablePart(const QDomNode &node)
{
    for (const char *name : {"caption", "thead", "tbody", "tfoot", "tr", "td", "th", "table"}) {
        if (named(node, name))
            return true;
    }
    return false;
}

// The rows inside an element that stands in the table without being part
// of its grid, in document order; nested tables keep theirs. Walked with a
// work list, so that deep nesting cannot exhaust the stack.
void appendStrayRows(QList<QDomElement> &rows, const QDomElement &element)
{
    QVector<QDomNode> pending{element.firstChild()};
    while (!pending.isEmpty()) {
        const QDomNode node = pending.takeLast();
        if (node.isNull())
            continue;
        pending.append(node.nextSibling());
        if (named(node, "tr"))
            rows.append(node.toElement());
        else if (node.isElement() && !isTablePart(node))
            pending.append(node.firstChild());
    }
}

// The side a caption-side value names: top, bottom, or unchanged.
void readSideWord(const QString &word, bool &bottom)
{
    if (word == QLatin1String("top"))
        bottom = false;
    else if (word == QLatin1String("bottom"))
        bottom = true;
}

// The caption's side: its "align" attribute, over which the page's sheet
// and then its own "style" attribute win, as CSS wins over the attributes
// of presentation.
void readCaptionSide(const QDomElement &caption, const QString &sheetSide, bool &bottom)
{
    const QHash<QString, QString> attributes = attributeTable(caption);
    const auto align = attributes.constFind(QStringLiteral("align"));
    if (align != attributes.cend())
        readSideWord(align->toLower(), bottom);
    const QString style = attributes.value(QStringLiteral("style")).toLower();
    readSideWord(sheetSide, bottom);
    const QStringList pieces = style.split(QLatin1Char(';'));
    for (const QString &piece : pieces) {
        if (piece.contains(QLatin1String("caption-side")) && piece.contains(QLatin1Char(':')))
            readSideWord(piece.section(QLatin1Char(':'), 1, 1).simplified(), bottom);
    }
}

// Cells written in a table or row group outside any row form a row of
// their own, one for each run of them, as a browser reads them.
void wrapLooseCells(QDomElement parent)
{
    QDomElement row;
    QDomNode child = parent.firstChild();
    while (!child.isNull()) {
        const QDomNode next = child.nextSibling();
        if (named(child, "td") || named(child, "th")) {
            if (row.isNull())
                row = parent.insertBefore(parent.ownerDocument().createElement(QStringLiteral("tr")),
                                          child).toElement();
            row.appendChild(child);
        } else if (named(child, "tr") || named(child, "thead") || named(child, "tbody")
                   || named(child, "tfoot") || named(child, "caption")) {
            row = QDomElement();
        }
        child = next;
    }
}

bool blankText(const QDomNode &node)
{
    return (node.isText() || node.isCDATASection()) && node.nodeValue().trimmed().isEmpty();
}

// Whether a node in a table, row group or row (one of `kept` not counted)
// shows content outside the grid: text that is not only white space, or an
// element that is no part of the grid and carries no rows for it.
bool outsideGrid(const QDomNode &node, std::initializer_list<const char *> kept)
{
    if (blankText(node) || (!node.isElement() && !node.isText() && !node.isCDATASection()))
        return false;
    for (const char *name : kept) {
        if (named(node, name))
            return false;
    }
    if (node.isElement() && named(node.parentNode(), "table")) {
        QList<QDomElement> rows;
        appendStrayRows(rows, node.toElement());
        return rows.isEmpty();
    }
    return true;
}

const std::initializer_list<const char *> tableParts = {"caption", "thead", "tbody", "tfoot", "tr"};

// What a table holds directly, outside its grid, before its first rows.
// Browsers show it before the table; so does the walk, rather than lose it.
QList<QDomNode> contentBeforeGrid(const QDomElement &table)
{
    QList<QDomNode> before;
    for (QDomNode child = table.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (named(child, "thead") || named(child, "tbody") || named(child, "tfoot") || named(child, "tr"))
            break;
        if (child.isElement() && !outsideGrid(child, tableParts) && !named(child, "caption"))
            break; // an element that carries rows
        if (outsideGrid(child, tableParts))
            before.append(child);
    }
    return before;
}

GridPlan planGrid(const QDomElement &table,
                  const std::function<QString(const QDomElement &)> &sheetCaptionSide)
{
    GridPlan plan;
    QList<QDomElement> heads;
    QList<QDomElement> middle;
    QList<QDomElement> feet;
    QList<QList<QDomNode>> headsAfter;
    QList<QList<QDomNode>> middleAfter;
    QList<QList<QDomNode>> feetAfter;
    // Content after a part belongs to the last part written: which list
    // holds it, and where.
    QList<QList<QDomNode>> *afterList = nullptr;
    int afterIndex = -1;
    for (QDomNode child = table.firstChild(); !child.isNull(); child = child.nextSibling()) {
        // Only the first head is the table's head; a later one (a head for
        // each group of rows) stays where it is written.
        const int middleBefore = middle.size();
        if (named(child, "thead") && heads.isEmpty()) {
            heads.append(child.toElement());
            headsAfter.append(QList<QDomNode>());
            afterList = &headsAfter;
            afterIndex = headsAfter.size() - 1;
        } else if (named(child, "thead")) {
            middle.append(child.toElement());
        } else if (named(child, "tfoot")) {
            feet.append(child.toElement());
            feetAfter.append(QList<QDomNode>());
            afterList = &feetAfter;
            afterIndex = feetAfter.size() - 1;
        } else if (named(child, "caption")) {
            bool bottom = false;
            readCaptionSide(child.toElement(), sheetCaptionSide(child.toElement()), bottom);
            (bottom ? plan.captionsBelow : plan.captionsAbove).append(child.toElement());
        } else if (named(child, "tbody") || named(child, "tr")) {
            middle.append(child.toElement());
        } else if (child.isElement() && !isTablePart(child)) {
            appendStrayRows(middle, child.toElement());
        }
        if (middle.size() > middleBefore) {
            while (middleAfter.size() < middle.size())
                middleAfter.append(QList<QDomNode>());
            afterList = &middleAfter;
            afterIndex = middleAfter.size() - 1;
        } else if (afterList && outsideGrid(child, tableParts)) {
            (*afterList)[afterIndex].append(child);
        }
    }
    plan.contentAfter = headsAfter + middleAfter + feetAfter;
    plan.parts = heads + middle + feet;
    for (const QDomElement &part : qAsConst(plan.parts)) {
        if (named(part, "tr"))
            plan.rows.append(part);
        else
            appendRows(plan.rows, part);
    }
    for (const QDomElement &row : qAsConst(plan.rows))
        plan.columns = qMax(plan.columns, TessoraHelpViewer::countRowCells(row));
    return plan;
}

// "align" and "valign" of row groups, rows and cells.
enum class AlignmentKind { Head, BodyOrFoot, RowOrData, HeaderCell };

int horizontalWord(const QString &word, int otherWord)
{
    if (word == QLatin1String("left"))
        return Qt::AlignLeft;
    if (word == QLatin1String("right"))
        return Qt::AlignRight;
    if (word == QLatin1String("center"))
        return Qt::AlignHCenter;
    if (word == QLatin1String("justify"))
        return Qt::AlignJustify;
    return otherWord;
}

bool verticalWord(const QString &word, int &flag, QTextCharFormat::VerticalAlignment &vertical)
{
    if (word == QLatin1String("top")) {
        flag = Qt::AlignTop;
        vertical = QTextCharFormat::AlignTop;
    } else if (word == QLatin1String("middle")) {
        flag = Qt::AlignVCenter;
        vertical = QTextCharFormat::AlignMiddle;
    } else if (word == QLatin1String("bottom")) {
        flag = Qt::AlignBottom;
        vertical = QTextCharFormat::AlignBottom;
    } else {
        return false;
    }
    return true;
}

void applyAlignment(TessoraRTFTagData &record, AlignmentKind kind)
{
    const auto &attributes = record.attributes;
    const bool hasAlign = attributes.contains(QStringLiteral("align"));
    const bool hasValign = attributes.contains(QStringLiteral("valign"));
    const QString align = attributes.value(QStringLiteral("align")).toLower();
    const QString valign = attributes.value(QStringLiteral("valign")).toLower();
    int flag = 0;
    QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;
    const bool verticalMatched = hasValign && verticalWord(valign, flag, vertical);

    switch (kind) {
    case AlignmentKind::Head: {
        int flags = (hasAlign ? horizontalWord(align, Qt::AlignHCenter) : int(Qt::AlignHCenter)) | flag;
        if (!record.declarations.contains(QStringLiteral("vertical-align")))
            flags |= Qt::AlignVCenter;
        record.blockFormat.setAlignment(Qt::Alignment(flags));
        record.charFormat.setVerticalAlignment(verticalMatched ? vertical
                                                               : QTextCharFormat::AlignMiddle);
        break;
    }
    case AlignmentKind::BodyOrFoot: {
        const int flags = (hasAlign ? horizontalWord(align, Qt::AlignLeft) : int(Qt::AlignLeft)) | flag;
        if (flags != Qt::AlignLeft)
            record.blockFormat.setAlignment(Qt::Alignment(flags));
        if (verticalMatched)
            record.charFormat.setVerticalAlignment(vertical);
        break;
    }
    case AlignmentKind::RowOrData:
    case AlignmentKind::HeaderCell: {
        const bool header = kind == AlignmentKind::HeaderCell;
        const int start = header ? int(Qt::AlignHCenter) : 0;
        const int horizontal = hasAlign ? horizontalWord(align, start) : start;
        if (hasAlign)
            record.blockFormat.setAlignment(Qt::Alignment(horizontal));
        if (hasValign) {
            record.blockFormat.setAlignment(Qt::Alignment(horizontal | flag));
            if (!verticalMatched)
                vertical = header ? QTextCharFormat::AlignMiddle : QTextCharFormat::AlignTop;
            record.charFormat.setVerticalAlignment(vertical);
        }
        break;
    }
    }
}

void applyBackgroundColor(TessoraRTFTagData &record)
{
    const auto it = record.attributes.constFind(QStringLiteral("bgcolor"));
    if (it == record.attributes.cend())
        return;
    const QBrush brush(TessoraStyleSheetParse::parseColor(it->toLower()));
    record.blockFormat.setBackground(brush);
    record.charFormat.setBackground(brush);
}

// The background a box built at the cursor stands on: that of the cell it
// is in, or else of its frame.
QBrush groundAt(const QTextCursor &cursor, QTextFrame *frame)
{
    if (const QTextTable *table = innermostTable(cursor)) {
        const QTextTableCell cell = table->cellAt(cursor);
        if (cell.isValid() && cell.format().hasProperty(QTextFormat::BackgroundBrush))
            return cell.format().background();
    }
    return frame->frameFormat().background();
}

// A CSS length of "border-spacing" in pixels; 0 for anything else.
qreal spacingLength(const QString &value)
{
    const QString text = value.trimmed();
    if (text.endsWith(QLatin1String("px")))
        return TessoraHelpViewer::boundedLength(toReal(text.chopped(2)));
    if (text.endsWith(QLatin1String("pt")))
        return TessoraHelpViewer::boundedLength(toReal(text.chopped(2)) * 4 / 3);
    return 0;
}


// The box a table stands in: the table's frame format without its border,
// cell padding and spacing, with the margins the sheet asks for above and
// below it (its sides are for centring) and the attributes "width",
// "align" and "bgcolor". The border the frame format gave, 1 for none,
// is kept apart.
struct TableBoxFormat
{
    QTextTableFormat format;
    qreal outerBorder = 0;
};

void applyTableAttributes(QTextTableFormat &format, const QHash<QString, QString> &attributes)
{
    const auto width = attributes.constFind(QStringLiteral("width"));
    if (width != attributes.cend()) {
        const QString text = width->trimmed();
        if (text.endsWith(QLatin1Char('%')))
            format.setWidth(QTextLength(QTextLength::PercentageLength,
                                        TessoraHelpViewer::boundedLength(toReal(text.chopped(1)))));
        else
            format.setWidth(
                QTextLength(QTextLength::FixedLength, TessoraHelpViewer::boundedLength(toReal(text))));
    }
    const QString align = attributes.value(QStringLiteral("align"));
    if (align == QLatin1String("left"))
        format.setPosition(QTextFrameFormat::FloatLeft);
    else if (align == QLatin1String("right"))
        format.setPosition(QTextFrameFormat::FloatRight);
    else if (align == QLatin1String("center"))
        format.setAlignment(Qt::AlignHCenter);
    if (attributes.contains(QStringLiteral("bgcolor")))
        format.setBackground(
            QBrush(TessoraStyleSheetParse::parseColor(attributes.value(QStringLiteral("bgcolor")))));
}

TableBoxFormat tableBoxFormat(const TessoraHelpViewer &viewer, const QTextFrameFormat &frame,
                              const QHash<QString, CssValue> &declarations,
                              const QHash<QString, QString> &attributes)
{
    TableBoxFormat box;
    viewer.mergeFormat(box.format, frame);
    // The frame format starts as a copy of the box the table stands in, whose
    // width and height are that box's own: a table that names none sizes
    // itself to its content, and its caption stands over it, not over the
    // whole box.
    if (!declarations.contains(QStringLiteral("width")))
        box.format.clearProperty(QTextFormat::FrameWidth);
    if (!declarations.contains(QStringLiteral("height")))
        box.format.clearProperty(QTextFormat::FrameHeight);
    box.outerBorder = box.format.border();
    box.format.setBorder(0);
    box.format.setCellPadding(0);
    box.format.setCellSpacing(0);
    box.format.setMargin(0);
    box.format.setTopMargin(frame.topMargin());
    box.format.setBottomMargin(frame.bottomMargin());
    applyAutoMargins(box.format, declarations);
    applyTableAttributes(box.format, attributes);
    return box;
}

// The grid draws one border all round and between its cells, as Qt's
// tables do; sides the sheet gives otherwise (a blue top and bottom over a
// grey frame) are drawn on the wrapper's cell around the grid, the nearest
// Qt's text tables come to one border per side. Sides like the grid's are
// left to it.
struct TableSides
{
    QVector<BorderSide> sides;
    bool own = false;
};

TableSides tableSides(const QHash<QString, CssValue> &declarations, const QTextFrameFormat &frame)
{
    TableSides result;
    result.sides = borderSides(declarations, frame.toTableFormat());
    result.own = sidesDiffer(result.sides);
    if (result.own) {
        BorderSide grid;
        grid.width = frame.border();
        grid.style = frame.borderStyle();
        grid.brush = frame.borderBrush();
        for (BorderSide &side : result.sides) {
            if (side == grid)
                side = BorderSide();
        }
    }
    return result;
}

void setWrapperSides(QTextTable *wrapper, const QVector<BorderSide> &sides)
{
    QTextTableCellFormat sided = wrapper->cellAt(0, 0).format().toTableCellFormat();
    setCellBorders(sided, sides);
    wrapper->cellAt(0, 0).setFormat(sided);
}

bool borderSpacingGiven(const QHash<QString, CssValue> &declarations)
{
    const auto spacing = declarations.constFind(QStringLiteral("border-spacing"));
    return spacing != declarations.cend() && spacing->kind == CssValue::Text;
}

// Qt lays every table cell out twice, once to measure it, so each table
// nested around a cell multiplies the work on its content. Besides a
// caption, sides of their own, a border around spaced cells and a table
// with no grid, which the caller sees to, the wrapper is built only for
// what the grid cannot carry itself: a width, a height, padding or a place
// on the page, or a background other than the one it stands on. Otherwise
// the grid stands alone and carries the table's record.
bool wrapperNeeded(const QTextTableFormat &box, const TessoraRTFTagData &record, const QBrush &ground)
{
    return box.background() != ground || record.blockFormat.background() != ground
           || box.hasProperty(QTextFormat::FrameWidth) || box.hasProperty(QTextFormat::FrameHeight)
           || box.hasProperty(QTextFormat::BlockAlignment)
           || box.position() != QTextFrameFormat::InFlow || box.padding() != 0;
}

// The grid's own format: the box's, with the table's border between the
// cells, its padding in them, and the attributes "border", "cellpadding"
// and "cellspacing". In a wrapper the grid fills it and keeps to its cell;
// alone it takes the box's margins above and below.
QTextTableFormat tableGridFormat(const TessoraHelpViewer &viewer, const QTextFrameFormat &frame,
                                 const QHash<QString, CssValue> &declarations,
                                 const QHash<QString, QString> &attributes, const QTextTableFormat &box,
                                 bool wrapped)
{
    QTextTableFormat grid = box;
    grid.setMargin(0);
    grid.setPadding(0);
    grid.setCellPadding(frame.padding());
    grid.setBorder(frame.border());
    grid.setCellSpacing(-frame.border());
    const auto collapse = declarations.constFind(QStringLiteral("border-collapse"));
    if (collapse != declarations.cend() && collapse->value.toString() == QLatin1String("separate"))
        grid.setCellSpacing(0);
    if (borderSpacingGiven(declarations)) {
        const CssValue spacing = declarations.value(QStringLiteral("border-spacing"));
        grid.setCellSpacing(spacingLength(spacing.value.toString()));
    }
    const auto border = attributes.constFind(QStringLiteral("border"));
    if (border != attributes.cend() && (border->isEmpty() || *border == QLatin1String("0"))) {
        grid.setBorder(0);
        grid.setCellSpacing(0);
    }
    if (attributes.contains(QStringLiteral("cellpadding"))) {
        const qreal padding = toReal(attributes.value(QStringLiteral("cellpadding")));
        grid.setCellPadding(TessoraHelpViewer::boundedLength(padding));
    }
    if (attributes.contains(QStringLiteral("cellspacing")))
        grid.setCellSpacing(qBound<qreal>(-100000, toReal(attributes.value(QStringLiteral("cellspacing"))),
                                          100000));
    if (wrapped)
        grid.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QTextTableFormat format = box;
    viewer.mergeFormat(format, grid);
    format.setPosition(QTextFrameFormat::InFlow);
    if (!wrapped) {
        format.setTopMargin(box.topMargin());
        format.setBottomMargin(box.bottomMargin());
    }
    return format;
}


} // namespace

void TessoraHelpViewer::buildTableElement(ElementContext &context, const QList<CssRule> &rules)
{
    const QString &name = context.name;
    if (name == QLatin1String("table")) {
        if (!boxDepthLeft()) {
            buildFlattenedBox(context, rules);
            return;
        }
        wrapLooseCells(context.element);
        for (QDomNode child = context.element.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (named(child, "thead") || named(child, "tbody") || named(child, "tfoot"))
                wrapLooseCells(child.toElement());
        }
        // The table's own formats are not in force yet: this content stands
        // before it.
        // Pieces from different places of the table are different words.
        const QList<QDomNode> outside = contentBeforeGrid(context.element);
        for (const QDomNode &node : outside) {
            buildNode(node, rules);
            markPendingSpace();
        }
    }
    // Row groups, rows and cells build into the grid being filled; one that
    // stands outside any grid keeps its text in plain blocks, a block for
    // each cell, as a box without a frame of its own does.
    // A caption outside a table shows its words as any block without a
    // frame does.
    const bool stray = name == QLatin1String("caption")
                           ? context.element.parentNode().nodeName().toLower() != QLatin1String("table")
                           : name != QLatin1String("table")
                                 && (!activeGrid || buildCursor.currentTable() != activeGrid);
    const QTextBlockFormat savedBlock = buildCursor.blockFormat();
    const QTextCharFormat savedChar = buildCursor.charFormat();

    TessoraRTFTagData &record = context.record;
    QTextFrame *frame = frameStack.constLast();
    record.frameFormat = applyFrameStyle(frame, context.declarations, context.attributes, name);
    record.blockFormat = applyBlockStyle(frame, context.declarations, context.attributes, name);
    record.charFormat = applyCharStyle(frame, context.declarations, context.attributes, name);

    if (stray)
        buildPlainBox(context, rules, savedBlock, savedChar);
    else if (name == QLatin1String("table"))
        buildTable(context, rules);
    else if (name == QLatin1String("caption"))
        buildCaption(context, rules);
    else if (name == QLatin1String("tr"))
        buildRow(context, rules);
    else if (name == QLatin1String("td") || name == QLatin1String("th"))
        buildCell(context, rules);
    else
        buildRowGroup(context, rules);
}

void TessoraHelpViewer::buildTable(ElementContext &context, const QList<CssRule> &rules)
{
    const QTextCharFormat savedChar = buildCursor.charFormat();
    const QTextBlockFormat savedBlock = buildCursor.blockFormat();
    TessoraRTFTagData &record = context.record;
    // The frame format starts as a copy of the box the table stands in,
    // whose border is that box's own: the table draws a border only when
    // it is given one.
    if (!borderWidthGiven(context.declarations))
        record.frameFormat.setBorder(0);
    const GridPlan plan = planGrid(context.element, [this, &rules](const QDomElement &caption) {
        return sheetCaptionSide(caption, rules);
    });
    const bool hasGrid = !plan.rows.isEmpty() && plan.columns > 0;
    const bool captionAbove = !plan.captionsAbove.isEmpty();
    const bool captioned = captionAbove || !plan.captionsBelow.isEmpty();
    const TableBoxFormat box =
        tableBoxFormat(*this, record.frameFormat, context.declarations, context.attributes);
    QTextTableFormat wrapperFormat = box.format;
    const TableSides sides = tableSides(context.declarations, record.frameFormat);
    const bool spacingGiven = borderSpacingGiven(context.declarations);
    // A table is one level of boxes, with its wrapper or without.
    ++boxDepth;
    QTextTable *wrapper = nullptr;
    if (!hasGrid || captioned || sides.own || spacingGiven
        || wrapperNeeded(wrapperFormat, record, groundAt(buildCursor, frameStack.constLast()))) {
        // Qt lays a table that stands in another table's cell out at the
        // cell's full width, whatever width its own format asks; it keeps
        // the width of its columns. The grid has columns of its own.
        if (innermostTable(buildCursor) && wrapperFormat.width().type() != QTextLength::VariableLength)
            wrapperFormat.setColumnWidthConstraints({wrapperFormat.width()});
        wrapper = openTableWrapper(record, wrapperFormat, !captionAbove,
                                   hasGrid && captioned);
        wrapperFormat.clearProperty(QTextFormat::TableColumnWidthConstraints);
    }

    QTextTable *const outerGrid = activeGrid;
    activeGrid = nullptr;
    if (captionAbove || !hasGrid) {
        pauseBuildEdit();
        resumeBuildEdit();
    }
    if (captionAbove)
        buildCaptions(plan.captionsAbove, rules);

    QTextTableFormat gridFormat = tableGridFormat(*this, record.frameFormat, context.declarations,
                                                  context.attributes, wrapperFormat, wrapper != nullptr);
    if (spacingGiven) {
        QTextTableFormat bordered = wrapper->format();
        bordered.setBorder(box.outerBorder);
        wrapper->setFormat(bordered);
    }
    const int gridKey = newFrameDataKey(gridFormat);
    frameElementData.insert(gridKey, record);
    // A table without rows or cells has no grid, and nothing is built
    // against one: its row groups and what stands after them keep their
    // words in plain blocks.
    if (hasGrid) {
        buildTableGrid(plan.parts, plan.contentAfter, plan.rows.size(), plan.columns, gridFormat,
                       rules);
    } else {
        for (int i = 0; i < plan.parts.size(); ++i) {
            buildNode(plan.parts.at(i), rules);
            for (const QDomNode &node : plan.contentAfter.value(i)) {
                markPendingSpace();
                buildNode(node, rules);
            }
        }
    }

    buildCaptions(plan.captionsBelow, rules);
    activeGrid = outerGrid;
    if (wrapper) {
        frameStack.removeLast();
        // Set last: the first block of a cell carries the cell's format, and
        // the caption's block format would have taken the sides off.
        if (sides.own)
            setWrapperSides(wrapper, sides.sides);
        leaveFrame(wrapper);
    }
    --boxDepth;
    buildCursor.setBlockCharFormat(savedChar);
    buildCursor.setBlockFormat(savedBlock);
    buildCursor.insertText(QString(zeroWidthSpace));
}

// Each table entered into the frame tree costs a scan of the whole
// document. Until the grid goes in, nothing looks the wrapper up in the
// tree, so the grid's insertion enters both with one scan; a caption above
// the grid, or no grid, takes its own.
QTextTable *TessoraHelpViewer::openTableWrapper(TessoraRTFTagData &record, QTextTableFormat &format,
                                                bool bareOpening, bool captioned)
{
    const int wrapperKey = newFrameDataKey(format);
    frameElementData.insert(wrapperKey, record);
    // A caption stands outside the table's box: the grid paints the
    // table's background, and the wrapper around grid and caption none.
    QTextTableFormat own = format;
    if (captioned)
        own.clearBackground();
    QTextTable *wrapper = buildCursor.insertTable(1, 1, own);
    frameStack.append(wrapper);
    // Above the grid the cell opens with an empty line; with nothing to
    // paint it takes no room, where a background would leave a band between
    // the table's top border and its first row. Captions, which take their
    // block formats from it, show no background of the table's either.
    QTextBlockFormat opening = record.blockFormat;
    if (bareOpening)
        opening.clearProperty(QTextFormat::PageBreakPolicy);
    if (bareOpening || captioned)
        opening.clearBackground();
    QTextCharFormat openingChars = record.charFormat;
    if (captioned)
        openingChars.clearBackground();
    buildCursor.setBlockFormat(opening);
    buildCursor.setBlockCharFormat(openingChars);

    // The cell's format takes the character format's background as its own.
    QTextTableCell cell = wrapper->cellAt(0, 0);
    QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
    mergeCharProperties(*this, cellFormat, openingChars);
    const int cellKey = newCellDataKey(cellFormat);
    cellElementData.insert(cellKey, record);
    cell.setFormat(cellFormat);
    return wrapper;
}

// The grid of rows and columns, its rows built part by part: a row group
// with its rows, or a row of its own, which the table announces.
void TessoraHelpViewer::buildTableGrid(const QList<QDomElement> &parts,
                                       const QList<QList<QDomNode>> &contentAfter, int rows,
                                       int columns, const QTextTableFormat &format,
                                       const QList<CssRule> &rules)
{
    QTextTable *table = insertBuildTable(rows, columns, format);
    frameStack.append(table);
    activeGrid = table;
    for (int i = 0; i < parts.size(); ++i) {
        const QDomElement &part = parts.at(i);
        if (!named(part, "tr")) {
            buildNode(part, rules);
        } else if (buildCursor.currentTable() == table) {
            QTextTableCellFormat rowFormat;
            const int rowKey = newTableRowDataKey(rowFormat);
            handCellFormat(table->cellAt(buildCursor), cellOnly(rowFormat));
            tableRowData.insert(rowKey, TessoraRTFTableRowData());
            buildNode(part, rules);
            settleCellFormat(table);
        }
        buildBesideCells(table, contentAfter.value(i), rules);
    }
    activeGrid = nullptr;
    frameStack.removeLast();
    leaveFrame(table);
}

// The children of a table too deep for frames, in the order its grid would
// show them: what stands before its rows, a caption placed above, the
// table's head with what follows it, the rest as written, every foot with
// what follows it, and a caption placed below. Nothing is left out: what the
// grid would not hold keeps its words among the plain blocks.
QList<QDomNode> TessoraHelpViewer::flattenedTableOrder(const QDomElement &table,
                                                       const QList<CssRule> &rules) const
{
    QList<QDomNode> before;
    QList<QDomNode> captionsAbove;
    QList<QDomNode> captionsBelow;
    QList<QDomNode> head;
    QList<QDomNode> middle;
    QList<QDomNode> feet;
    // Where what stands outside the grid goes: after the part before it.
    QList<QDomNode> *current = &before;
    for (QDomNode child = table.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (named(child, "caption")) {
            bool bottom = false;
            readCaptionSide(child.toElement(), sheetCaptionSide(child.toElement(), rules), bottom);
            (bottom ? captionsBelow : captionsAbove).append(child);
            continue;
        }
        if (named(child, "thead") && head.isEmpty())
            current = &head;
        else if (named(child, "tfoot"))
            current = &feet;
        else if (named(child, "thead") || named(child, "tbody") || named(child, "tr")
                 || named(child, "td") || named(child, "th")
                 || (child.isElement() && !outsideGrid(child, tableParts)))
            current = &middle;
        current->append(child);
    }
    return before + captionsAbove + head + middle + feet + captionsBelow;
}

// The captions of a table, each on lines of its own.
void TessoraHelpViewer::buildCaptions(const QList<QDomElement> &captions, const QList<CssRule> &rules)
{
    for (const QDomElement &caption : captions) {
        if (!visibleText(buildCursor.block()).isEmpty())
            buildCursor.insertBlock();
        buildNode(caption, rules);
    }
}

// The caption-side that the page's sheet gives a caption, lower-cased;
// empty when it gives none.
QString TessoraHelpViewer::sheetCaptionSide(const QDomElement &caption,
                                            const QList<CssRule> &rules) const
{
    if (rules.isEmpty())
        return QString();
    const QHash<QString, CssValue> declarations = matchStyleRules(caption, rules, attributeTable(caption));
    const auto side = declarations.constFind(QStringLiteral("caption-side"));
    return side == declarations.cend() ? QString() : side->value.toString().trimmed().toLower();
}

void TessoraHelpViewer::buildCaption(ElementContext &context, const QList<CssRule> &rules)
{
    TessoraRTFTagData &record = context.record;
    if (!context.declarations.contains(QStringLiteral("text-align")))
        record.blockFormat.setAlignment(Qt::AlignHCenter);
    // A caption stands outside the table's box: the formats it starts from
    // are the table's, whose background is not the caption's.
    const auto ownBackground = std::find_if(context.declarations.keyBegin(), context.declarations.keyEnd(),
                                            [](const QString &property) {
                                                return property.startsWith(QLatin1String("background"));
                                            });
    if (ownBackground == context.declarations.keyEnd()) {
        record.blockFormat.clearBackground();
        record.charFormat.clearBackground();
    }
    buildCursor.setCharFormat(record.charFormat);
    buildCursor.setBlockFormat(record.blockFormat);
    buildCursor.setBlockCharFormat(record.charFormat);
    QTextBlockFormat registered = buildCursor.blockFormat();
    const int key = newBlockDataKey(registered);
    blockElementData.insert(key, record);
    buildCursor.setBlockFormat(registered);
    walkChildren(context.element, rules);
}

// Content written in a table, row group or row outside its cells shows in
// the order written: at the end of the cell before it in reading order, or
// above the grid when no cell comes before it; a space keeps it from the
// words around.
void TessoraHelpViewer::buildBesideCells(QTextTable *grid, const QList<QDomNode> &nodes,
                                         const QList<CssRule> &rules)
{
    if (nodes.isEmpty())
        return;
    int row = grid->rows() - 1;
    int column = grid->columns() - 1;
    if (buildCursor.currentTable() == grid) {
        const QTextTableCell next = grid->cellAt(buildCursor);
        row = next.row();
        column = next.column() - 1;
        if (column < 0) {
            --row;
            column = grid->columns() - 1;
        }
    }
    const QTextCursor resume = buildCursor;
    if (row >= 0) {
        buildCursor = grid->cellAt(row, column).lastCursorPosition();
    } else {
        buildCursor = QTextCursor(document());
        buildCursor.setPosition(grid->firstPosition() - 1);
    }
    buildCursor.setCharFormat(resume.charFormat());
    QTextTable *const outerGrid = activeGrid;
    activeGrid = nullptr;
    for (const QDomNode &node : nodes) {
        markPendingSpace();
        buildNode(node, rules);
    }
    activeGrid = outerGrid;
    spacePending = false;
    buildCursor = resume;
}

void TessoraHelpViewer::buildRowGroup(ElementContext &context, const QList<CssRule> &rules)
{
    TessoraRTFTagData &record = context.record;
    applyAlignment(record, context.name == QLatin1String("thead") ? AlignmentKind::Head
                                                                  : AlignmentKind::BodyOrFoot);
    buildCursor.setCharFormat(record.charFormat);
    buildCursor.setBlockFormat(record.blockFormat);
    buildCursor.setBlockCharFormat(record.charFormat);

    TessoraRTFTableRowData rowTemplate;
    rowTemplate.rowGroupTagData = record;
    rowTemplate.hasRowGroup = true;
    QTextTable *grid = activeGrid;
    for (QDomNode child = context.element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (outsideGrid(child, {"tr"}))
            buildBesideCells(grid, {child}, rules);
        if (!named(child, "tr") || buildCursor.currentTable() != grid)
            continue;
        QTextTableCellFormat rowFormat;
        mergeCharProperties(*this, rowFormat, record.charFormat);
        const int key = newTableRowDataKey(rowFormat);
        handCellFormat(grid->cellAt(buildCursor), cellOnly(rowFormat));
        tableRowData.insert(key, rowTemplate);
        buildNode(child, rules);
        settleCellFormat(grid);
    }
}

void TessoraHelpViewer::buildRow(ElementContext &context, const QList<CssRule> &rules)
{
    QTextTable *grid = activeGrid;
    const QTextTableCell first = grid->cellAt(buildCursor);
    if (!first.isValid() || first.column() != 0)
        return;
    const int row = first.row();
    QTextTableCellFormat rowFormat = takeCellFormat(grid, first);
    int key = tableRowDataKey(rowFormat);

    TessoraRTFTableRowData rowRecord = tableRowData.value(key);
    TessoraRTFTagData &record = context.record;
    if (rowRecord.hasRowGroup) {
        QTextBlockFormat block = rowRecord.rowGroupTagData.blockFormat;
        mergeFormat(block, record.blockFormat);
        record.blockFormat = block;
        QTextCharFormat chars = rowRecord.rowGroupTagData.charFormat;
        mergeFormat(chars, record.charFormat);
        record.charFormat = chars;
    }
    applyAlignment(record, AlignmentKind::RowOrData);
    applyBackgroundColor(record);
    rowRecord.rowTagData = record;
    if (key == -1) {
        rowRecord.hasRowGroup = false;
        key = newTableRowDataKey(rowFormat);
    }
    mergeCharProperties(*this, rowFormat, record.charFormat);
    const QTextCharFormat rowCellFormat = cellOnly(rowFormat);
    // The record keeps the row's whole format without the keys that name
    // the row, so that rows alike share one.
    rowRecord.rowTagData.charFormat = rowFormat;
    rowRecord.rowTagData.charFormat.clearProperty(QTextFormat::UserProperty);
    rowRecord.rowTagData.charFormat.clearProperty(elementDataIndexHashProperty);
    shareTableFormats(rowRecord.rowTagData);
    tableRowData.insert(key, rowRecord);

    int cells = 0;
    for (QDomNode child = context.element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (outsideGrid(child, {"td", "th"}))
            buildBesideCells(grid, {child}, rules);
        if ((!named(child, "td") && !named(child, "th")) || cells >= grid->columns())
            continue;
        handCellFormat(grid->cellAt(row, cells), rowCellFormat);
        buildCursor = grid->cellAt(row, cells).firstCursorPosition();
        buildNode(child, rules);
        settleCellFormat(grid);
        ++cells;
    }
    if (cells == 0)
        grid->cellAt(row, 0).setFormat(rowCellFormat);

    // Filler cells carry the row's formats and a record of their own.
    for (int column = cells; column < grid->columns(); ++column) {
        QTextTableCell cell = grid->cellAt(row, column);
        QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
        mergeCharProperties(*this, cellFormat, rowRecord.rowTagData.charFormat);
        const int cellKey = newCellDataKey(cellFormat);
        TessoraRTFElementDataIndex index = elementDataIndex(cellFormat);
        index.tableRowKey = key;
        storeElementDataIndex(cellFormat, index);
        TessoraRTFTagData filler;
        filler.tagName = rowRecord.hasRowGroup
                                 && rowRecord.rowGroupTagData.tagName.toLower() == QLatin1String("th")
                             ? QStringLiteral("th")
                             : QStringLiteral("td");
        filler.styleSheetDeclarations = record.styleSheetDeclarations;
        filler.frameFormat = record.frameFormat;
        filler.blockFormat = record.blockFormat;
        filler.charFormat = rowRecord.rowTagData.charFormat;
        cellElementData.insert(cellKey, filler);
        cell.setFormat(cellOnly(cellFormat));
        QTextCursor firstBlock = cell.firstCursorPosition();
        firstBlock.setBlockFormat(record.blockFormat);
    }

    // On to the next row's first cell, or past the grid after the last row.
    // The first block's character format of a cell is the cell's format, so
    // the row's format goes only to the block after the grid: on the next
    // row's first cell it would hand this row's keys to the next row.
    buildCursor = grid->cellAt(row, grid->columns() - 1).lastCursorPosition();
    buildCursor.movePosition(QTextCursor::Right);
    if (buildCursor.currentTable() != grid)
        buildCursor.setBlockCharFormat(rowFormat);
}

// The rows and cells of a big table have equal formats, and each record
// would keep copies of its own: a record shares the formats of the last
// record of its element when they are equal.
void TessoraHelpViewer::shareTableFormats(TessoraRTFTagData &record)
{
    TessoraRTFTagData &last = lastTableRecords[record.tagName];
    if (record.frameFormat == last.frameFormat)
        record.frameFormat = last.frameFormat;
    else
        last.frameFormat = record.frameFormat;
    if (record.blockFormat == last.blockFormat)
        record.blockFormat = last.blockFormat;
    else
        last.blockFormat = record.blockFormat;
    if (record.charFormat == last.charFormat)
        record.charFormat = last.charFormat;
    else
        last.charFormat = record.charFormat;
}

// A grid, row group or row hands the format its next row or cell starts
// from to the element built there, rather than setting it on the cell for
// that element to read back: every format a cell is given stays in the
// document's format table until the page goes, and a big table would keep
// one more for each of its rows and cells.
void TessoraHelpViewer::handCellFormat(const QTextTableCell &cell, const QTextCharFormat &format)
{
    handedCellPosition = cell.firstPosition();
    handedCellFormat = format;
}

// The format the cell has, or would have if the format handed to it had
// been set on it.
QTextTableCellFormat TessoraHelpViewer::takeCellFormat(const QTextTable *grid, const QTextTableCell &cell)
{
    if (handedCellPosition < 0 || handedCellPosition != cell.firstPosition())
        return cell.format().toTableCellFormat();
    QTextTableCellFormat format = handedCellFormat.toTableCellFormat();
    format.setObjectType(QTextFormat::TableCellObject);
    format.setObjectIndex(grid->objectIndex());
    handedCellPosition = -1;
    handedCellFormat = QTextCharFormat();
    return format;
}

TessoraRTFElementDataIndex TessoraHelpViewer::cellDataIndex(const QTextTable *table,
                                                         const QTextTableCell &cell) const
{
    if (handedCellPosition >= 0 && handedCellPosition == cell.firstPosition())
        return elementDataIndex(handedCellFormat);
    // The keys are read from the character format of the cell's first
    // block, which is the cell's format: QTextTableCell::format() copies
    // the whole format to mark its type.
    const QTextBlock first = table->document()->findBlock(cell.firstPosition());
    return elementDataIndex(first.charFormat());
}

// A format handed to an element that did not take it (one built
// otherwise, or not at all) goes on its cell, as if set beforehand.
void TessoraHelpViewer::settleCellFormat(QTextTable *grid)
{
    if (handedCellPosition < 0)
        return;
    QTextTableCell cell = grid->cellAt(handedCellPosition);
    if (cell.isValid() && cell.firstPosition() == handedCellPosition)
        cell.setFormat(handedCellFormat);
    handedCellPosition = -1;
    handedCellFormat = QTextCharFormat();
}

void TessoraHelpViewer::buildCell(ElementContext &context, const QList<CssRule> &rules)
{
    QTextTable *grid = activeGrid;
    QTextTableCell cell = grid->cellAt(buildCursor);
    if (!cell.isValid())
        return;
    const int row = cell.row();
    const int column = cell.column();
    QTextTableCellFormat cellFormat = takeCellFormat(grid, cell);
    const int rowKey = tableRowDataKey(cellFormat);

    TessoraRTFTagData &record = context.record;
    const auto rowRecord = tableRowData.constFind(rowKey);
    if (rowRecord != tableRowData.cend()) {
        QTextBlockFormat block = rowRecord->rowTagData.blockFormat;
        mergeFormat(block, record.blockFormat);
        record.blockFormat = block;
        QTextCharFormat chars = rowRecord->rowTagData.charFormat;
        mergeFormat(chars, record.charFormat);
        record.charFormat = chars;
    }
    applyAlignment(record, context.name == QLatin1String("th") ? AlignmentKind::HeaderCell
                                                               : AlignmentKind::RowOrData);
    applyBackgroundColor(record);
    buildCursor.setBlockFormat(record.blockFormat);
    // The text of the cell takes the cell's character format without the
    // cell's keys. Text inherits the format at the cell's start, the
    // cell's own with its keys: every cell's text would be a format of its
    // own, which the document keeps until the page goes.
    QTextCharFormat textFormat = record.charFormat;
    textFormat.clearProperty(elementDataIndexHashProperty);
    if (textFormat.property(QTextFormat::UserProperty).userType() == TessoraRTFElementDataIndex::metaTypeId())
        textFormat.clearProperty(QTextFormat::UserProperty);
    textFormat.clearProperty(QTextFormat::ObjectType);

    // The first block's character format of a cell is the cell's format:
    // it is set once, with the cell's keys, rather than once for the
    // characters and once more for the keys.
    cell = grid->cellAt(row, column);
    mergeCharProperties(*this, cellFormat, record.charFormat);
    // The cell's own padding from the sheet or its style, over the grid's.
    mergeFormat(cellFormat, applyCellPadding(grid, context.declarations, context.attributes, context.name));
    // A key the format already holds is the enclosing cell's, handed down
    // with the format the nested table started from: each cell takes one
    // of its own.
    const int cellKey = newCellDataKey(cellFormat);
    // The row's key stays with the cell, whatever the merged format held.
    TessoraRTFElementDataIndex index = elementDataIndex(cellFormat);
    index.tableRowKey = rowKey;
    storeElementDataIndex(cellFormat, index);
    cell.setFormat(cellOnly(cellFormat));
    // The record keeps the whole format, without the keys that name the
    // record itself, so that cells alike share it, and so that what a cell
    // holds inherits its characters, not its keys.
    cellFormat.clearProperty(QTextFormat::UserProperty);
    cellFormat.clearProperty(elementDataIndexHashProperty);
    record.charFormat = cellFormat;
    shareTableFormats(record);
    cellElementData.insert(cellKey, record);
    buildCursor.setCharFormat(textFormat);

    // Content builds against no grid until a table of its own opens one.
    activeGrid = nullptr;
    for (QDomNode child = context.element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        QTextCursor firstBlock = grid->cellAt(row, column).firstCursorPosition();
        const QTextBlockFormat kept = firstBlock.blockFormat();
        buildNode(child, rules);
        firstBlock = grid->cellAt(row, column).firstCursorPosition();
        // The cell's spacing stays, but a paragraph there keeps its lines
        // unwrapped when it asks to.
        QTextBlockFormat restored = kept;
        restored.setNonBreakableLines(firstBlock.blockFormat().nonBreakableLines());
        firstBlock.setBlockFormat(restored);
    }
    activeGrid = grid;

    buildCursor = grid->cellAt(row, column).lastCursorPosition();
    buildCursor.movePosition(QTextCursor::Right);
}
