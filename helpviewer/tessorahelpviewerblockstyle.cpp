/*
 * Turns an element's CSS declarations into the QTextBlockFormat of the block the builder is about
 * to create. blockStyleStart picks the formats that values are resolved against: the body's
 * recorded format as the initial one, and as the inherited one the format of whatever encloses the
 * element, each later step overriding the earlier ones. applyBlockStyle copies the inherited
 * format, runs every entry of blockRules through applyRules in table order and then clears the
 * block data key. Each rule reads one property; a text that context.forKeyword maps to a reference
 * format copies that format's value.
 */
#include "tessorahelpviewer.h"

#include "helpviewerstylesupport.h"
#include "helpviewerwalk.h"

#include <QTextFrame>
#include <QTextTable>

using namespace HelpViewerStyle;

namespace {

using BlockContext = StyleContext<QTextBlockFormat>;

// An absent BlockAlignment property reads as 0 and is reported as Qt::AlignLeft; any stored value,
// vertical bits included, passes through unchanged.
Qt::Alignment alignmentOf(const QTextBlockFormat &format)
{
    const int alignment = format.intProperty(QTextFormat::BlockAlignment);
    return alignment == 0 ? Qt::Alignment(Qt::AlignLeft) : Qt::Alignment(alignment);
}

void applyTitle(QTextBlockFormat &result, const CssValue &value, const BlockContext &)
{
    // QTextBlockFormat has no setToolTip, so the title goes in through the raw TextToolTip
    // property.
    result.setProperty(QTextFormat::TextToolTip, value.value.toString());
}

void applyBackgroundColor(QTextBlockFormat &result, const CssValue &value, const BlockContext &)
{
    // Any other value, such as a colour given as text other than "transparent", leaves the
    // background as inherited.
    if (value.kind == CssValue::Color)
        result.setBackground(solidWithColor(result.background(), value.value.value<QColor>()));
    else if (isText(value) && value.value.toString() == QLatin1String("transparent"))
        result.setBackground(withColor(result.background(), transparentBlack()));
}

void applyLineHeight(QTextBlockFormat &result, const CssValue &value, const BlockContext &context)
{
    if (!isText(value))
        return;
    const QString text = value.value.toString();
    if (text == QLatin1String("normal")) {
        // "normal" stores single height with a value of 0, dropping any fixed or proportional
        // height that was inherited.
        result.setLineHeight(0, QTextBlockFormat::SingleHeight);
    } else if (const QTextBlockFormat *ref = context.forKeyword(text)) {
        // A keyword copies both the value and its type from the reference format, so a fixed
        // height stays fixed.
        result.setLineHeight(ref->lineHeight(), ref->lineHeightType());
    } else if (text.endsWith(QLatin1Char('%'))) {
        result.setLineHeight(boundedPercentage(text), QTextBlockFormat::ProportionalHeight);
    } else {
        // Any other text is kept only if pixelLength can read it; otherwise the inherited line
        // height stands.
        qreal pixels = 0;
        if (pixelLength(text, pixels))
            result.setLineHeight(pixels, QTextBlockFormat::FixedHeight);
    }
}

void applyTextIndent(QTextBlockFormat &result, const CssValue &value, const BlockContext &context)
{
    if (!isText(value))
        return;
    const QString text = value.value.toString();
    // There is no early return, so the text is still checked for a "px" or "pt" ending afterwards.
    if (const QTextBlockFormat *ref = context.forKeyword(text))
        result.setTextIndent(ref->textIndent());
    bool ok = false;
    if (text.endsWith(QLatin1String("px"))) {
        const qreal number = text.chopped(2).toDouble(&ok);
        if (ok)
            result.setTextIndent(TessoraHelpViewer::boundedLength(number));
    } else if (text.endsWith(QLatin1String("pt"))) {
        // Points become pixels at 4/3 before bounding: "12pt" gives an indent of 16.
        const qreal number = text.chopped(2).toDouble(&ok);
        if (ok)
            result.setTextIndent(TessoraHelpViewer::boundedLength(number * 4 / 3));
    }
}

void applyTextAlign(QTextBlockFormat &result, const CssValue &value, const BlockContext &context)
{
    static const QHash<QString, Qt::Alignment> alignments = {
        {QStringLiteral("left"), Qt::AlignLeft},
        {QStringLiteral("center"), Qt::AlignHCenter},
        {QStringLiteral("right"), Qt::AlignRight},
        {QStringLiteral("justify"), Qt::AlignJustify}};
    if (!isText(value))
        return;
    const QString text = value.value.toString();
    if (alignments.contains(text))
        result.setAlignment(alignments.value(text));
    else if (const QTextBlockFormat *ref = context.forKeyword(text))
        result.setAlignment(alignmentOf(*ref));
}

// "none" asks for no justification, so justified text falls back to the
// left; the other values leave the alignment as it is.
void applyTextJustify(QTextBlockFormat &result, const CssValue &value, const BlockContext &)
{
    // Only an alignment exactly equal to AlignJustify matches; one combined with vertical flags is
    // left alone.
    if (value.value.toString() == QLatin1String("none")
        && result.intProperty(QTextFormat::BlockAlignment) == int(Qt::AlignJustify))
        result.setAlignment(Qt::AlignLeft);
}

// Lines that may not wrap belong to the element that asks for them; the
// view's own wrapping serves every other block of the page.
void applyWhiteSpace(QTextBlockFormat &result, const CssValue &value, const BlockContext &context)
{
    const QString text = value.value.toString();
    if (text == QLatin1String("normal") || text == QLatin1String("pre-line")
        || text == QLatin1String("pre-wrap"))
        result.setNonBreakableLines(false);
    else if (text == QLatin1String("nowrap") || text == QLatin1String("pre"))
        result.setNonBreakableLines(true);
    else if (text == QLatin1String("initial"))
        result.setNonBreakableLines(context.initial.nonBreakableLines());
}

void applyColor(QTextBlockFormat &result, const CssValue &value, const BlockContext &context)
{
    // The inherited and initial formats are passed along so that keyword values can resolve
    // against them.
    applyForeground(result, value, context.inherited, context.initial);
}

void applyBlockOpacity(QTextBlockFormat &result, const CssValue &value, const BlockContext &)
{
    // Runs after color and background-color in blockRules, so it acts on the colours those rules
    // have just set.
    applyOpacity(result, opacityOf(value));
}

void applyVerticalAlign(QTextBlockFormat &result, const CssValue &value, const BlockContext &)
{
    if (!isText(value))
        return;
    // Starts from the current horizontal alignment and ORs in one vertical flag: "center" then
    // "middle" gives AlignHCenter | AlignVCenter.
    Qt::Alignment alignment = alignmentOf(result);
    const QString text = value.value.toString();
    if (text == QLatin1String("top"))
        alignment |= Qt::AlignTop;
    else if (text == QLatin1String("middle"))
        alignment |= Qt::AlignVCenter;
    else if (text == QLatin1String("bottom"))
        alignment |= Qt::AlignBottom;
    // Written even for an unknown value, so an unset alignment becomes an explicit AlignLeft.
    result.setAlignment(alignment);
}

// Block margins belong to paragraphs and list items, and take a "pt"
// number as pixels.
template <QTextFormat::Property side>
void applyMargin(QTextBlockFormat &result, const CssValue &value, const BlockContext &context)
{
    // Any other element returns here with its margins untouched.
    if (!isText(value)
        || !(hasCategory(context.tag, ElementCategory::Paragraph) || context.tag == QLatin1String("li")))
        return;
    const QString text = value.value.toString();
    if (const QTextBlockFormat *ref = context.forKeyword(text))
        result.setProperty(side, ref->doubleProperty(side));
    else if (text.endsWith(QLatin1String("px")) || text.endsWith(QLatin1String("pt")))
        result.setProperty(side, TessoraHelpViewer::boundedLength(numberBefore(text, 2)));
}

// In this order: text-justify and vertical-align read the alignment set
// before them, opacity the colours.
const PropertyRule<QTextBlockFormat> blockRules[] = {
    {"title", applyTitle},
    {"background-color", applyBackgroundColor},
    {"line-height", applyLineHeight},
    {"text-indent", applyTextIndent},
    {"text-align", applyTextAlign},
    {"text-justify", applyTextJustify},
    {"white-space", applyWhiteSpace},
    {"color", applyColor},
    {"opacity", applyBlockOpacity},
    {"vertical-align", applyVerticalAlign},
    {"margin-top", applyMargin<QTextFormat::BlockTopMargin>},
    {"margin-right", applyMargin<QTextFormat::BlockRightMargin>},
    {"margin-bottom", applyMargin<QTextFormat::BlockBottomMargin>},
    {"margin-left", applyMargin<QTextFormat::BlockLeftMargin>},
};

} // namespace

// The block formats an element's declarations are read against: the body's,
// and that of the innermost element around it that recorded one, the later
// steps overriding the earlier ones.
StyleContext<QTextBlockFormat> TessoraHelpViewer::blockStyleStart(QTextFrame *frame,
                                                                  const QString &tag) const
{
    StyleContext<QTextBlockFormat> context;
    context.tag = tag;
    // Without a record for the root frame, initial stays a default QTextBlockFormat and so does
    // the starting inherited format.
    const auto rootRecord = frameElementData.constFind(frameDataKey(rootFrame->frameFormat()));
    if (rootRecord != frameElementData.cend())
        context.initial = rootRecord->blockFormat;

    QTextBlockFormat &parent = context.inherited;
    // parent is a reference to context.inherited, so each assignment below overwrites it and the
    // last matching record wins: frame, then table cursor, cell, row group, row and list item.
    parent = context.initial;
    const auto frameRecord = frameElementData.constFind(frameDataKey(frame->frameFormat()));
    if (frameRecord != frameElementData.cend())
        parent = frameRecord->blockFormat;
    // A frame with no record is treated as the body.
    const QString frameTag = frameRecord != frameElementData.cend() ? frameRecord->tagName.toLower()
                                                                    : QStringLiteral("body");
    if (hasCategory(frameTag, ElementCategory::Table))
        parent = buildCursor.blockFormat();

    // The enclosing table is looked up from the frame's first position, while the cell, row and
    // list item keys come from the build cursor's position.
    QTextCursor frameStart(frame->document());
    frameStart.setPosition(frame->firstPosition());
    const CellKeys keys = cellKeys(*this, HelpViewerWalk::innermostTable(frameStart), buildCursor.position());
    if (cellElementData.contains(keys.cell))
        parent = cellElementData.value(keys.cell).blockFormat;
    const auto row = tableRowData.constFind(keys.row);
    if (row != tableRowData.cend()) {
        // A row group format applies only to thead, tfoot and tbody tags, and only when the row
        // recorded one.
        if ((tag == QLatin1String("thead") || tag == QLatin1String("tfoot")
             || tag == QLatin1String("tbody"))
            && row->hasRowGroup)
            parent = row->rowGroupTagData.blockFormat;
        // Checked after the row group, so a tr takes the row's own format.
        if (tag == QLatin1String("tr"))
            parent = row->rowTagData.blockFormat;
    }
    // Applied last, so a list item's format overrides any cell or row format found above.
    if (listItemData.contains(keys.listItem))
        parent = listItemData.value(keys.listItem).tagData.blockFormat;
    return context;
}

QTextBlockFormat TessoraHelpViewer::applyBlockStyle(QTextFrame *frame,
                                                    QHash<QString, CssValue> declarations,
                                                    QHash<QString, QString> attributes,
                                                    QString tagName)
{
    Q_UNUSED(attributes)
    StyleContext<QTextBlockFormat> context = blockStyleStart(frame, tagName.toLower());
    context.declarations = declarations;
    // Properties that no declaration names keep the inherited values.
    QTextBlockFormat result = context.inherited;
    applyRules(result, blockRules, context);
    // Cleared after every rule has run, since the result began as a copy of an inherited format.
    clearBlockDataKey(result);
    return result;
}
