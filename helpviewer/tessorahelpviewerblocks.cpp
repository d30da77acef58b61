#include "tessorahelpviewer.h"

#include "helpviewerstylesupport.h"
#include "helpviewerwalk.h"
#include "nestedlistwidths.h"
#include "tessorastylesheetparse.h"

#include <QDomElement>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>
#include <QVector>

#include <cmath>

// Paragraphs become blocks of the frame they stand in; block elements become
// one-cell tables holding their content.

using namespace HelpViewerWalk;

namespace {

// "left", "center", "right" and "justify" as a block alignment; 0 for any
// other word.
int alignmentWord(const QString &value, bool withJustify)
{
    const QString word = value.toLower();
    if (word == QLatin1String("left"))
        return Qt::AlignLeft;
    if (word == QLatin1String("center"))
        return Qt::AlignCenter;
    if (word == QLatin1String("right"))
        return Qt::AlignRight;
    if (withJustify && word == QLatin1String("justify"))
        return Qt::AlignJustify;
    return 0;
}

qreal averageCharWidth(const QTextCharFormat &format)
{
    return QFontMetricsF(format.font()).averageCharWidth();
}

bool isZeroLength(const QString &text)
{
    bool ok = false;
    const QString number = text.trimmed().remove(QRegularExpression(QStringLiteral("(px|pt|em|%)$")));
    return number.toDouble(&ok) == 0 && ok;
}

// Whether a box's declarations ask for what only a frame of its own can
// draw: borders, backgrounds, padding, a size, side margins or a float.
// Colours, fonts, direction, alignment and the spacing above and below are
// carried by the blocks themselves; a frame for them alone costs layout
// time that doubles with every level of nesting.
bool needsFrame(const QHash<QString, CssValue> &declarations)
{
    for (auto it = declarations.cbegin(); it != declarations.cend(); ++it) {
        const QString &key = it.key();
        const QString value = it->value.toString().trimmed().toLower();
        if (key == QLatin1String("border-collapse") || key == QLatin1String("border-spacing")
            || key == QLatin1String("background-repeat"))
            continue;
        if (key.startsWith(QLatin1String("border")) || key.startsWith(QLatin1String("padding")))
            return true;
        if (key.startsWith(QLatin1String("background"))) {
            if (key == QLatin1String("background-image") && value == QLatin1String("none"))
                continue;
            if (value == QLatin1String("transparent"))
                continue;
            return true;
        }
        // A box fills its container's width anyway.
        if (key == QLatin1String("width")
            && (value == QLatin1String("100%") || value == QLatin1String("auto")))
            continue;
        if (key == QLatin1String("width") || key == QLatin1String("height")
            || key == QLatin1String("float"))
            return true;
        if ((key == QLatin1String("margin-left") || key == QLatin1String("margin-right"))
            && !isZeroLength(value))
            return true;
    }
    return false;
}

// A box's frame as Qt's plain frames draw it, where one can: Qt lays out
// every table cell twice, once to measure it, so content inside N boxes
// built as tables took 2^N layouts, where plain frames take one. A plain
// frame has one padding for all four sides and is not aligned (its format
// keeps the alignment asked for, which a box as wide as its line does not
// show); a box whose padding differs by side, or that is narrower than its
// line and aligned in it, keeps its one-cell table.
bool plainFrameFormat(const QTextTableFormat &table, const QTextTableCellFormat &cellPadding,
                      QTextFrameFormat &frame)
{
    const qreal fallback = table.cellPadding();
    auto side = [&](QTextFormat::Property property) {
        return cellPadding.hasProperty(property) ? cellPadding.doubleProperty(property) : fallback;
    };
    const qreal padding = side(QTextFormat::TableCellTopPadding);
    for (const QTextFormat::Property property :
         {QTextFormat::TableCellRightPadding, QTextFormat::TableCellBottomPadding,
          QTextFormat::TableCellLeftPadding}) {
        if (side(property) != padding)
            return false;
    }
    const QTextLength width = table.width();
    const bool fullWidth = width.type() == QTextLength::PercentageLength && width.rawValue() >= 100;
    if (table.hasProperty(QTextFormat::BlockAlignment) && !fullWidth)
        return false;
    frame = table;
    for (const int property :
         {int(QTextFormat::ObjectType), int(QTextFormat::TableColumns),
          int(QTextFormat::TableColumnWidthConstraints), int(QTextFormat::TableCellSpacing),
          int(QTextFormat::TableCellPadding), int(QTextFormat::TableHeaderRowCount),
          int(QTextFormat::TableBorderCollapse)})
        frame.clearProperty(property);
    frame.setPadding(padding);
    return true;
}

// Whether a frame's content starts right of its left edge.
bool indented(const QTextFrameFormat &frame)
{
    return frame.leftMargin() + frame.border() + frame.padding() > 0;
}

// Whether a frame that holds a nested list starts right after the block.
bool startsHolder(const QTextBlock &block)
{
    QTextCursor next(block);
    next.setPosition(block.position() + block.length());
    const QTextFrame *frame = next.currentFrame();
    return NestedListWidths::isHolder(frame) && frame->firstPosition() == next.position();
}

// The first item of the frame or table cell the block stands in.
QTextFrame::iterator flowStart(const QTextBlock &block)
{
    QTextFrame *frame = QTextCursor(block).currentFrame();
    if (auto *table = qobject_cast<QTextTable *>(frame))
        return table->cellAt(block.position()).begin();
    return frame->begin();
}

// Qt draws no empty line right before a table: it keeps the larger of the
// line's top margin and the bottom margin of a line above it in its box,
// and after a table it hides the line, margins and all. A nested list in a
// frame of its own (see NestedListWidths) keeps the space it had in the
// item's cell.
void keepSpaceBeforeHolder(QTextFrame *holder)
{
    const QTextBlock before = holder->document()->findBlock(holder->firstPosition() - 1);
    QTextBlockFormat format = before.blockFormat();
    if (!before.isValid() || before.length() != 1 || format.hasProperty(QTextFormat::BackgroundBrush)
        || format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
        return;
    const QTextFrame *frameAbove = nullptr;
    QTextBlock lineAbove;
    for (QTextFrame::iterator it = flowStart(before); !it.atEnd() && it.currentBlock() != before; ++it) {
        frameAbove = it.currentFrame();
        lineAbove = it.currentBlock();
    }
    if (qobject_cast<const QTextTable *>(frameAbove)) {
        QTextFrameFormat holderFormat = holder->frameFormat();
        holderFormat.setTopMargin(format.topMargin());
        holder->setFrameFormat(holderFormat);
        return;
    }
    if (lineAbove.isValid()) {
        format.setLineHeight(0, QTextBlockFormat::FixedHeight);
    } else {
        // No margin stands between a frame or the box's start and a line.
        format.setLineHeight(format.topMargin(), QTextBlockFormat::FixedHeight);
        format.setTopMargin(0);
    }
    format.setBottomMargin(0);
    QTextCursor(before).setBlockFormat(format);
}

// Qt tells the table cell a plain frame stands in, at any depth, how wide
// the frame's content needs to be, leaving out the frame's own margins,
// border and padding: the column comes out that much too narrow and the
// box reaches over its right edge, into the next column or past the page.
// A table reports its whole width, so a box that takes room beside its
// content keeps its one-cell table inside a table.
bool narrowsItsCell(const QTextCursor &cursor, const QTextFrameFormat &frame)
{
    return cursor.currentTable() && (indented(frame) || frame.rightMargin() > 0);
}

// Qt centres or right-aligns a table in a plain frame as if the frame's
// content started at its left edge: in a box indented by a margin, a
// border or padding, a rule or a centred table would stand off centre.
// A box holding a rule or a table keeps its one-cell table there.
bool holdsAlignedTable(const QDomElement &element)
{
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString name = child.nodeName().toLower();
        if (name == QLatin1String("hr") || name == QLatin1String("table"))
            return true;
    }
    return false;
}

} // namespace

QVector<HelpViewerWalk::BorderSide> HelpViewerWalk::borderSides(const QHash<QString, CssValue> &declarations,
                                const QTextTableFormat &frame)
{
    const QHash<QString, QTextFrameFormat::BorderStyle> &styles = HelpViewerStyle::borderStyles();
    QVector<BorderSide> sides;
    for (const char *name : {"top", "right", "bottom", "left"}) {
        const QString prefix = QStringLiteral("border-") + QLatin1String(name) + QLatin1Char('-');
        const auto width = declarations.constFind(prefix + QLatin1String("width"));
        const auto style = declarations.constFind(prefix + QLatin1String("style"));
        const auto color = declarations.constFind(prefix + QLatin1String("color"));
        BorderSide side;
        if (width == declarations.cend() && style == declarations.cend()) {
            sides.append(side);
            continue;
        }
        side.width = frame.border();
        if (width != declarations.cend()) {
            const QString text = width->value.toString();
            qreal pixels = 0;
            if (text == QLatin1String("thin"))
                side.width = 2;
            else if (text == QLatin1String("medium"))
                side.width = 4;
            else if (text == QLatin1String("thick"))
                side.width = 6;
            else if (HelpViewerStyle::pixelLength(text, pixels))
                side.width = pixels;
        }
        side.style = frame.borderStyle();
        if (style != declarations.cend())
            side.style = styles.value(style->value.toString(), side.style);
        side.brush = frame.borderBrush();
        if (color != declarations.cend() && color->kind == CssValue::Color)
            side.brush = QBrush(color->value.value<QColor>());
        sides.append(side);
    }
    return sides;
}

bool HelpViewerWalk::sidesDiffer(const QVector<BorderSide> &sides)
{
    return !(sides.at(0) == sides.at(1) && sides.at(1) == sides.at(2) && sides.at(2) == sides.at(3));
}

void HelpViewerWalk::setCellBorders(QTextTableCellFormat &cell, const QVector<BorderSide> &sides)
{
    cell.setTopBorder(sides.at(0).width);
    cell.setTopBorderStyle(sides.at(0).style);
    cell.setTopBorderBrush(sides.at(0).brush);
    cell.setRightBorder(sides.at(1).width);
    cell.setRightBorderStyle(sides.at(1).style);
    cell.setRightBorderBrush(sides.at(1).brush);
    cell.setBottomBorder(sides.at(2).width);
    cell.setBottomBorderStyle(sides.at(2).style);
    cell.setBottomBorderBrush(sides.at(2).brush);
    cell.setLeftBorder(sides.at(3).width);
    cell.setLeftBorderStyle(sides.at(3).style);
    cell.setLeftBorderBrush(sides.at(3).brush);
}

void TessoraHelpViewer::buildParagraph(ElementContext &context, const QList<CssRule> &rules)
{
    // The block after the paragraph names no element of its own.
    QTextBlockFormat outerBlock = buildCursor.blockFormat();
    outerBlock.clearProperty(QTextFormat::UserProperty);
    outerBlock.clearProperty(elementDataIndexHashProperty);
    // An item's first paragraph or box stands beside its marker; a list
    // keeps its own lines.
    const bool besideMarker = buildCursor.position() == flatMarkerEnd
                              && context.name != QLatin1String("ul") && context.name != QLatin1String("ol")
                              && context.name != QLatin1String("li");
    flatMarkerEnd = -1;
    if (!visibleText(buildCursor.block()).isEmpty() && !besideMarker)
        buildCursor.insertBlock();

    TessoraRTFTagData &record = context.record;
    QTextFrame *frame = frameStack.constLast();
    QTextFrameFormat frameFormat =
        applyFrameStyle(frame, context.declarations, context.attributes, context.name);
    frameFormat.setPosition(QTextFrameFormat::InFlow);
    mergeFormat(record.frameFormat, frameFormat);
    record.blockFormat = applyBlockStyle(frame, context.declarations, context.attributes, context.name);
    record.charFormat = applyCharStyle(frame, context.declarations, context.attributes, context.name);
    if (flatBoxDepth > 0)
        record.blockFormat.setLeftMargin(record.blockFormat.leftMargin() + flatIndent);

    QTextCharFormat charFormat;
    if (context.name == QLatin1String("address"))
        charFormat.setFontItalic(true);
    if (context.name == QLatin1String("p") && context.attributes.contains(QStringLiteral("align"))) {
        const int alignment = alignmentWord(context.attributes.value(QStringLiteral("align")), true);
        if (alignment)
            record.blockFormat.setAlignment(Qt::Alignment(alignment));
    }
    mergeFormat(charFormat, record.charFormat);
    // Every format carries the body font's style, so address sets its
    // italic over it unless its declarations name a style.
    if (context.name == QLatin1String("address")
        && !context.declarations.contains(QStringLiteral("font-style")))
        charFormat.setFontItalic(true);

    buildCursor.setBlockFormat(record.blockFormat);
    buildCursor.setCharFormat(charFormat);
    QTextBlockFormat registered = buildCursor.blockFormat();
    const int key = newBlockDataKey(registered);
    buildCursor.setBlockFormat(registered);
    blockElementData.insert(key, record);

    insertFlattenedMarker(context);
    if (context.reordered)
        walkNodes(context.readingOrder, rules, &charFormat);
    else
        walkChildren(context.element, rules, &charFormat);
    // White space at the paragraph's end shows nothing, whatever follows.
    spacePending = false;

    if (context.category == ElementCategory::Paragraph) {
        QTextBlockFormat last = buildCursor.blockFormat();
        if (!last.hasProperty(QTextFormat::BlockBottomMargin)) {
            last.setBottomMargin(blockTextHeight(buildCursor.block()));
            buildCursor.setBlockFormat(last);
        }
    }
    // The paragraph's block is closed: what follows it inline starts anew.
    // An empty paragraph takes no line of its own, so what follows fills it.
    if (!visibleText(buildCursor.block()).isEmpty()) {
        paragraphEnd = buildCursor.position();
        paragraphOuterBlock = outerBlock;
    }
    // The document announces the paragraph once it is built, not each of
    // the many small edits that built it.
    pauseBuildEdit();
    resumeBuildEdit();
}

void TessoraHelpViewer::buildBlock(ElementContext &context, const QList<CssRule> &rules)
{
    // A rule holds nothing, and stays a rule at any depth.
    const bool rule = context.name == QLatin1String("hr");
    if (!boxDepthLeft() && !rule) {
        buildFlattenedBox(context, rules);
        return;
    }
    const QTextCharFormat savedChar = buildCursor.charFormat();
    const QTextBlockFormat savedBlock = buildCursor.blockFormat();

    TessoraRTFTagData &record = context.record;
    const auto &declarations = context.declarations;
    const auto &attributes = context.attributes;
    const QString &name = context.name;
    QTextFrame *frame = frameStack.constLast();
    record.frameFormat = applyFrameStyle(frame, declarations, attributes, name);
    record.blockFormat = applyBlockStyle(frame, declarations, attributes, name);
    record.charFormat = applyCharStyle(frame, declarations, attributes, name);
    // The frame format starts as a copy of the box the box stands in, a
    // bordered table's grid or a bordered box: a box that gives no border of
    // its own draws none, whether or not it needs a frame for its
    // background.
    if (!rule && !borderWidthGiven(declarations))
        record.frameFormat.setBorder(0);

    QTextTableFormat table = boxTableFormat(*this, record.frameFormat);
    applyAutoMargins(table, declarations);

    static const QHash<QString, qreal> headingFactors = {
        {QStringLiteral("h1"), 2.0}, {QStringLiteral("h2"), 1.6}, {QStringLiteral("h3"), 1.25},
        {QStringLiteral("h4"), 1.0}, {QStringLiteral("h5"), 0.8}, {QStringLiteral("h6"), 0.6}};
    const auto heading = headingFactors.constFind(name);
    if (heading != headingFactors.cend()) {
        if (!declarations.contains(QStringLiteral("font-weight")))
            record.charFormat.setFontWeight(QFont::Bold);
        const qreal size = record.charFormat.font().pointSizeF() * *heading;
        if (!declarations.contains(QStringLiteral("font-size")) && size > 0)
            record.charFormat.setFontPointSize(size);
        const QString align = attributes.value(QStringLiteral("align")).toLower();
        const int alignment = alignmentWord(align, true);
        if (alignment)
            record.blockFormat.setAlignment(Qt::Alignment(alignment));
        if (alignment && alignment != Qt::AlignJustify)
            table.setAlignment(Qt::Alignment(alignment));
    } else if (name == QLatin1String("center")) {
        table.setAlignment(Qt::AlignHCenter);
        // The box fills the line; what it centres is its content.
        if (!declarations.contains(QStringLiteral("text-align")))
            record.blockFormat.setAlignment(Qt::AlignHCenter);
    } else if (name == QLatin1String("hr")) {
        buildRuleFormats(context, table);
    } else if (name == QLatin1String("blockquote")) {
        record.charFormat.setFontItalic(true);
        table.setLeftMargin(6.0 * averageCharWidth(record.charFormat));
        table.setAlignment(Qt::AlignLeft);
        if (!declarations.contains(QStringLiteral("margin-bottom")))
            table.setBottomMargin(0);
    } else if (name == QLatin1String("div")) {
        const int alignment = alignmentWord(attributes.value(QStringLiteral("align")), true);
        if (alignment)
            record.blockFormat.setAlignment(Qt::Alignment(alignment));
    } else if (name == QLatin1String("dl") || name == QLatin1String("dt")) {
        if (declarations.contains(QStringLiteral("margin-left"))) {
            table.setAlignment(Qt::AlignLeft);
            table.setLeftMargin(0);
        }
    } else if (name == QLatin1String("dd")) {
        if (declarations.contains(QStringLiteral("margin-left")))
            table.setAlignment(Qt::AlignLeft);
        table.setLeftMargin(6.0 * averageCharWidth(record.charFormat));
    }

    // A div, heading, pre or definition list that nothing styles would only
    // repeat the box around it, and boxes are costly: rich text lays nested
    // tables out in time exponential in their depth, and every table added
    // makes the document scan all its frames again. It becomes a plain block.
    // So does one whose declarations need no frame of their own.
    static const QStringList plainWhenUnstyled = {
        QStringLiteral("div"), QStringLiteral("h1"), QStringLiteral("h2"), QStringLiteral("h3"),
        QStringLiteral("h4"),  QStringLiteral("h5"), QStringLiteral("h6"), QStringLiteral("pre"),
        QStringLiteral("dl"),  QStringLiteral("dt"), QStringLiteral("dd")};
    if (!needsFrame(declarations) && !attributes.contains(QStringLiteral("align"))
        && plainWhenUnstyled.contains(name)) {
        // A definition's indent goes to its blocks.
        if (name == QLatin1String("dd"))
            record.blockFormat.setLeftMargin(record.blockFormat.leftMargin() + table.leftMargin());
        buildPlainBox(context, rules, savedBlock, savedChar);
        return;
    }

    // A box fills the width its container gives it unless its style names
    // one; a table left to size itself shrinks to its content once a
    // sibling follows it.
    if (!table.hasProperty(QTextFormat::FrameWidth))
        table.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    const QVector<BorderSide> sides = borderSides(declarations, table);
    const bool ownSides = table.border() > 0 && sidesDiffer(sides);
    QTextFrame *box = nullptr;
    QTextFrameFormat framed;
    if (!ownSides && !rule
        && plainFrameFormat(table, cellPadding(frame, declarations), framed)
        && !(indented(framed) && holdsAlignedTable(context.element))
        && !narrowsItsCell(buildCursor, framed)) {
        box = insertBuildFrame(framed);
    } else {
        if (ownSides) {
            table.setBorder(0);
            table.setCellSpacing(0);
        }
        box = insertBuildTable(1, 1, table);
    }
    // The box paints its background; its blocks do not repeat it. Qt draws
    // an empty block that has a background, as the one it keeps before a
    // table at the start of a frame, as a line of its own.
    QTextBlockFormat inside = record.blockFormat;
    if (inside.background() == box->frameFormat().background())
        inside.clearBackground();
    buildCursor.setBlockFormat(inside);
    // The first block's character format is the cell's, in a table: the
    // cell's own properties go on after it.
    buildCursor.setBlockCharFormat(record.charFormat);
    buildCursor.setCharFormat(record.charFormat);
    if (QTextTable *boxTable = qobject_cast<QTextTable *>(box)) {
        const QTextTableCellFormat padding = applyCellPadding(boxTable, declarations, attributes, name);
        QTextTableCell cell = boxTable->cellAt(0, 0);
        QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
        mergeFormat(cellFormat, padding);
        if (ownSides)
            setCellBorders(cellFormat, sides);
        cell.setFormat(cellFormat);
    }

    QTextFrameFormat registered = box->frameFormat();
    const int key = newFrameDataKey(registered);
    box->setFrameFormat(registered);
    record.frameFormat = registered;
    frameElementData.insert(key, record);

    frameStack.append(box);
    ++boxDepth;
    walkChildren(context.element, rules);
    --boxDepth;
    frameStack.removeLast();

    // A last line of the box that holds nothing visible goes (the line
    // break at the end of a pre, for one), and the line before keeps its
    // format.
    const QTextBlock previous = buildCursor.block().previous();
    if (buildCursor.currentFrame() == box && visibleText(buildCursor.block()).isEmpty()
        && previous.isValid() && QTextCursor(previous).currentFrame() == box) {
        const QTextBlockFormat before = previous.blockFormat();
        QTextCursor join(previous);
        join.movePosition(QTextCursor::EndOfBlock);
        join.setPosition(buildCursor.block().position() + buildCursor.block().length() - 1,
                         QTextCursor::KeepAnchor);
        join.removeSelectedText();
        buildCursor.setPosition(join.position());
        buildCursor.setBlockFormat(before);
    }

    leaveFrame(box);
    buildCursor.setBlockFormat(savedBlock);
    buildCursor.setBlockCharFormat(savedChar);
}

// Qt keeps a block before and after every frame in the frame around it.
// Around a table it does not draw such a block when it is empty; around a
// plain frame it draws an empty line. Those lines take no room here, as
// they do around a box built as a table. Nor does the mark a table leaves
// after itself when nothing follows it in its box or cell: nested tables
// would each add an empty line below their content.
//
// Qt puts the larger of two margins between two blocks that follow one
// another, and none between a block and a frame. A box drawn as a plain
// frame (for its background, say) keeps the space its blocks would have
// had without it: the margin of the block above it, and where it has no
// border or padding, those of its first and last blocks.
void TessoraHelpViewer::hideEmptyLinesAroundFrames(QTextFrame *parent)
{
    const QTextDocument *doc = document();
    const auto hide = [](QTextBlock block, qreal bottomMargin) {
        if (!block.isValid() || !visibleText(block).isEmpty())
            return;
        QTextBlockFormat format = block.blockFormat();
        format.setLineHeight(0, QTextBlockFormat::FixedHeight);
        format.setTopMargin(0);
        format.setBottomMargin(bottomMargin);
        // A line of no height still paints its block's background, a line
        // high above its place: over the last line and the bottom border of
        // the box before it, or the first line of the box after it.
        format.clearBackground();
        QTextCursor(block).setBlockFormat(format);
    };
    // Whether the block is the last of the frame, or of its table cell.
    const auto lastInItsBox = [parent](const QTextBlock &block) {
        const int end = block.position() + block.length() - 1;
        if (auto *table = qobject_cast<QTextTable *>(parent))
            return end == table->cellAt(block.position()).lastPosition();
        return end == parent->lastPosition();
    };
    for (QTextFrame *child : parent->childFrames()) {
        hideEmptyLinesAroundFrames(child);
        const QTextBlock after = doc->findBlock(child->lastPosition() + 1);
        if (qobject_cast<QTextTable *>(child)) {
            if (after.isValid() && lastInItsBox(after))
                hide(after, 0);
            continue;
        }
        if (NestedListWidths::isHolder(child)) {
            keepSpaceBeforeHolder(child);
            // An empty line after the list takes no room, as it takes none
            // after a table; the line below keeps its distance from it.
            if (after.isValid() && lastInItsBox(after))
                hide(after, 0);
            else if (after.isValid() && after.length() == 1 && !startsHolder(after))
                hide(after, after.blockFormat().bottomMargin());
            continue;
        }
        QTextFrameFormat format = child->frameFormat();
        const bool open = format.border() == 0 && format.padding() == 0;
        const QTextBlock before = doc->findBlock(child->firstPosition() - 1);
        const qreal firstTop = open ? child->begin().currentBlock().blockFormat().topMargin() : 0;
        const qreal lastBottom = open ? doc->findBlock(child->lastPosition()).blockFormat().bottomMargin() : 0;
        qreal top = qMax(format.topMargin(), firstTop);
        if (before.isValid() && !visibleText(before).isEmpty())
            top = qMax(top, before.blockFormat().bottomMargin());
        qreal bottom = format.bottomMargin();
        if (after.isValid() && !visibleText(after).isEmpty())
            bottom = qMax(bottom, qMax(lastBottom, after.blockFormat().topMargin()));
        if (top != format.topMargin() || bottom != format.bottomMargin()) {
            format.setTopMargin(top);
            format.setBottomMargin(bottom);
            child->setFrameFormat(format);
        }
        hide(before, 0);
        hide(after, lastBottom);
    }
}

// The content of a box without its frame: blocks of their own with the
// element's formats; what follows starts a new block with the formats in
// force before the element, as after a frame.
void TessoraHelpViewer::buildPlainBox(ElementContext &context, const QList<CssRule> &rules,
                                      const QTextBlockFormat &savedBlock,
                                      const QTextCharFormat &savedChar)
{
    const TessoraRTFTagData &record = context.record;
    if (!visibleText(buildCursor.block()).isEmpty())
        buildCursor.insertBlock();
    // What the frame would have carried that blocks can: the direction and
    // the page break.
    QTextBlockFormat blockFormat = record.blockFormat;
    if (record.frameFormat.hasProperty(QTextFormat::LayoutDirection))
        blockFormat.setLayoutDirection(record.frameFormat.layoutDirection());
    if (record.frameFormat.hasProperty(QTextFormat::PageBreakPolicy))
        blockFormat.setPageBreakPolicy(record.frameFormat.pageBreakPolicy());
    buildCursor.setBlockFormat(blockFormat);
    buildCursor.setBlockCharFormat(record.charFormat);
    buildCursor.setCharFormat(record.charFormat);
    QTextBlockFormat registered = buildCursor.blockFormat();
    const int key = newBlockDataKey(registered);
    buildCursor.setBlockFormat(registered);
    blockElementData.insert(key, record);
    const int first = buildCursor.block().position();

    walkChildren(context.element, rules);

    // The spacing above and below the box goes to its first and last block.
    const auto &declarations = context.declarations;
    if (declarations.contains(QStringLiteral("margin-top"))) {
        QTextCursor top(document());
        top.setPosition(first);
        QTextBlockFormat format = top.blockFormat();
        format.setTopMargin(qMax(format.topMargin(), record.frameFormat.topMargin()));
        top.setBlockFormat(format);
    }
    if (declarations.contains(QStringLiteral("margin-bottom"))) {
        QTextBlockFormat format = buildCursor.blockFormat();
        format.setBottomMargin(qMax(format.bottomMargin(), record.frameFormat.bottomMargin()));
        buildCursor.setBlockFormat(format);
    }

    // What follows starts a block of its own when it is inline content; a
    // box, list or table follows the box's last block directly, with no
    // empty line between them.
    if (!visibleText(buildCursor.block()).isEmpty()) {
        paragraphEnd = buildCursor.position();
        paragraphOuterBlock = savedBlock;
        paragraphOuterBlock.clearProperty(QTextFormat::UserProperty);
        paragraphOuterBlock.clearProperty(elementDataIndexHashProperty);
    } else {
        buildCursor.setBlockFormat(savedBlock);
        buildCursor.setBlockCharFormat(savedChar);
    }
    buildCursor.setCharFormat(savedChar);
}

void TessoraHelpViewer::buildRuleFormats(ElementContext &context, QTextTableFormat &table)
{
    TessoraRTFTagData &record = context.record;
    const auto &declarations = context.declarations;
    const auto &attributes = context.attributes;
    if (!declarations.contains(QStringLiteral("margin-left"))
        && !declarations.contains(QStringLiteral("margin-right"))
        && !declarations.contains(QStringLiteral("text-align")))
        table.setAlignment(Qt::AlignHCenter);
    if (!declarations.contains(QStringLiteral("width")))
        table.setWidth(QTextLength(QTextLength::PercentageLength, 80.0));
    if (!declarations.contains(QStringLiteral("background-color"))) {
        const QBrush grey(TessoraStyleSheetParse::parseColor(QStringLiteral("#cccccc")));
        table.setBackground(grey);
        record.blockFormat.setBackground(grey);
        record.charFormat.setBackground(grey);
    }
    const QTextLength height = declarations.contains(QStringLiteral("height"))
                                   ? table.height()
                                   : QTextLength(QTextLength::FixedLength, 1.0);
    table.setHeight(height);

    const QString align = attributes.value(QStringLiteral("align")).toLower();
    if (align == QLatin1String("left"))
        table.setAlignment(Qt::AlignLeft);
    else if (align == QLatin1String("center"))
        table.setAlignment(Qt::AlignHCenter);
    else if (align == QLatin1String("right"))
        table.setAlignment(Qt::AlignRight);

    const auto width = attributes.constFind(QStringLiteral("width"));
    if (width != attributes.cend()) {
        QString text = width->trimmed();
        bool ok = false;
        if (text.endsWith(QLatin1Char('%'))) {
            text.chop(1);
            const qreal percent = text.toDouble(&ok);
            if (ok && std::isfinite(percent))
                table.setWidth(QTextLength(QTextLength::PercentageLength, qBound(1.0, percent, 100.0)));
        } else {
            const qreal pixels = text.toDouble(&ok);
            if (ok && std::isfinite(pixels))
                table.setWidth(QTextLength(QTextLength::FixedLength,
                                           qMax<qreal>(1.0, boundedLength(pixels))));
        }
    }

    bool sized = false;
    const auto size = attributes.constFind(QStringLiteral("size"));
    if (size != attributes.cend()) {
        const qreal value = size->trimmed().toDouble(&sized);
        sized = sized && std::isfinite(value);
        if (sized)
            record.charFormat.setFontPointSize(qMax<qreal>(1.0, qMin<qreal>(value, 1000.0)) * 4 / 3);
    }
    if (!sized && height.type() == QTextLength::FixedLength && height.rawValue() > 0)
        record.charFormat.setFontPointSize(qMin<qreal>(height.rawValue(), 1000.0) * 4 / 3);

    table.setTopMargin(0);
    table.setBottomMargin(0);
    table.setPadding(0);
    // Among the plain blocks of boxes too deep for frames, the rule keeps
    // their indent.
    if (flatBoxDepth > 0)
        table.setLeftMargin(table.leftMargin() + flatIndent);
    // The rule's format starts from that of the box it stands in, whose
    // padding is its cell padding; kept, it would thicken the rule by twice
    // its amount.
    table.setCellPadding(0);
    record.blockFormat.setTopMargin(0);
    record.blockFormat.setBottomMargin(0);

    // Qt lays a table that stands in another table's cell out at the cell's
    // full width, whatever width its own format asks; it keeps the width of
    // its columns, and aligns a table narrower than the cell.
    if (innermostTable(buildCursor))
        table.setColumnWidthConstraints({table.width()});
}
