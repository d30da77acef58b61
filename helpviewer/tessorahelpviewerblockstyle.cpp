#include "tessorahelpviewer.h"

#include "helpviewerstylesupport.h"

#include <QTextFrame>
#include <QTextTable>

using namespace HelpViewerStyle;

namespace {

Qt::Alignment alignmentOf(const QTextBlockFormat &format)
{
    const int alignment = format.intProperty(QTextFormat::BlockAlignment);
    return alignment == 0 ? Qt::Alignment(Qt::AlignLeft) : Qt::Alignment(alignment);
}

void applyLineHeight(QTextBlockFormat &result, const QString &text, const QTextBlockFormat &parent,
                     const QTextBlockFormat &initial)
{
    if (text == QLatin1String("normal")) {
        result.setLineHeight(0, QTextBlockFormat::SingleHeight);
    } else if (text == QLatin1String("initial")) {
        result.setLineHeight(initial.lineHeight(), initial.lineHeightType());
    } else if (text == QLatin1String("inherit")) {
        result.setLineHeight(parent.lineHeight(), parent.lineHeightType());
    } else if (text.endsWith(QLatin1Char('%'))) {
        result.setLineHeight(boundedPercentage(text), QTextBlockFormat::ProportionalHeight);
    } else {
        qreal pixels = 0;
        if (pixelLength(text, pixels))
            result.setLineHeight(pixels, QTextBlockFormat::FixedHeight);
    }
}

void applyTextIndent(QTextBlockFormat &result, const QString &text, const QTextBlockFormat &parent,
                     const QTextBlockFormat &initial)
{
    if (text == QLatin1String("initial"))
        result.setTextIndent(initial.textIndent());
    if (text == QLatin1String("inherit"))
        result.setTextIndent(parent.textIndent());
    bool ok = false;
    if (text.endsWith(QLatin1String("px"))) {
        const qreal number = text.chopped(2).toDouble(&ok);
        if (ok)
            result.setTextIndent(TessoraHelpViewer::boundedLength(number));
    } else if (text.endsWith(QLatin1String("pt"))) {
        const qreal number = text.chopped(2).toDouble(&ok);
        if (ok)
            result.setTextIndent(TessoraHelpViewer::boundedLength(number * 4 / 3));
    }
}

// Block margins take a "pt" number as pixels.
void applyMargin(QTextBlockFormat &result, const QString &text, QTextFormat::Property side,
                 const QTextBlockFormat &parent, const QTextBlockFormat &initial)
{
    if (text == QLatin1String("initial"))
        result.setProperty(side, initial.doubleProperty(side));
    else if (text == QLatin1String("inherit"))
        result.setProperty(side, parent.doubleProperty(side));
    else if (text.endsWith(QLatin1String("px")) || text.endsWith(QLatin1String("pt")))
        result.setProperty(side, TessoraHelpViewer::boundedLength(numberBefore(text, 2)));
}

} // namespace

QTextBlockFormat TessoraHelpViewer::applyBlockStyle(QTextFrame *frame,
                                                    QHash<QString, CssValue> declarations,
                                                    QHash<QString, QString> attributes,
                                                    QString tagName)
{
    Q_UNUSED(attributes)
    const QString tag = tagName.toLower();

    QTextBlockFormat initial;
    const auto rootRecord = frameElementData.constFind(frameDataKey(rootFrame->frameFormat()));
    if (rootRecord != frameElementData.cend())
        initial = rootRecord->blockFormat;

    // The parent: the innermost enclosing element that recorded a block
    // format, the later steps overriding the earlier ones.
    QTextBlockFormat parent = initial;
    const auto frameRecord = frameElementData.constFind(frameDataKey(frame->frameFormat()));
    if (frameRecord != frameElementData.cend())
        parent = frameRecord->blockFormat;
    const QString frameTag = frameRecord != frameElementData.cend() ? frameRecord->tagName.toLower()
                                                                    : QStringLiteral("body");
    if (hasCategory(frameTag, ElementCategory::Table))
        parent = buildCursor.blockFormat();

    QTextCursor frameStart(frame->document());
    frameStart.setPosition(frame->firstPosition());
    const CellKeys keys = cellKeys(*this, frameStart.currentTable(), buildCursor.position());
    if (cellElementData.contains(keys.cell))
        parent = cellElementData.value(keys.cell).blockFormat;
    const auto row = tableRowData.constFind(keys.row);
    if (row != tableRowData.cend()) {
        if ((tag == QLatin1String("thead") || tag == QLatin1String("tfoot")
             || tag == QLatin1String("tbody"))
            && row->hasRowGroup)
            parent = row->rowGroupTagData.blockFormat;
        if (tag == QLatin1String("tr"))
            parent = row->rowTagData.blockFormat;
    }
    if (listItemData.contains(keys.listItem))
        parent = listItemData.value(keys.listItem).tagData.blockFormat;

    QTextBlockFormat result = parent;
    CssValue value;

    if (declared(declarations, "title", value))
        result.setProperty(QTextFormat::TextToolTip, value.value.toString());
    if (declared(declarations, "background-color", value)) {
        if (value.kind == CssValue::Color)
            result.setBackground(solidWithColor(result.background(), value.value.value<QColor>()));
        else if (isText(value) && value.value.toString() == QLatin1String("transparent"))
            result.setBackground(withColor(result.background(), transparentBlack()));
    }
    if (declared(declarations, "line-height", value) && isText(value))
        applyLineHeight(result, value.value.toString(), parent, initial);
    if (declared(declarations, "text-indent", value) && isText(value))
        applyTextIndent(result, value.value.toString(), parent, initial);
    if (declared(declarations, "text-align", value) && isText(value)) {
        static const QHash<QString, Qt::Alignment> alignments = {
            {QStringLiteral("left"), Qt::AlignLeft},
            {QStringLiteral("center"), Qt::AlignHCenter},
            {QStringLiteral("right"), Qt::AlignRight},
            {QStringLiteral("justify"), Qt::AlignJustify}};
        const QString text = value.value.toString();
        if (alignments.contains(text))
            result.setAlignment(alignments.value(text));
        else if (text == QLatin1String("inherit"))
            result.setAlignment(alignmentOf(parent));
        else if (text == QLatin1String("initial"))
            result.setAlignment(alignmentOf(initial));
    }
    // text-justify "none" asks for no justification, so justified text falls
    // back to the left; the other values leave the alignment as it is.
    if (declared(declarations, "text-justify", value) && value.value.toString() == QLatin1String("none")
        && result.intProperty(QTextFormat::BlockAlignment) == int(Qt::AlignJustify))
        result.setAlignment(Qt::AlignLeft);
    // Lines that may not wrap belong to the element that asks for them;
    // the view's own wrapping serves every other block of the page.
    if (declared(declarations, "white-space", value)) {
        const QString text = value.value.toString();
        if (text == QLatin1String("normal") || text == QLatin1String("pre-line")
            || text == QLatin1String("pre-wrap"))
            result.setNonBreakableLines(false);
        else if (text == QLatin1String("nowrap") || text == QLatin1String("pre"))
            result.setNonBreakableLines(true);
        else if (text == QLatin1String("initial"))
            result.setNonBreakableLines(initial.nonBreakableLines());
    }
    if (declared(declarations, "color", value))
        applyForeground(result, value, parent, initial);
    if (declared(declarations, "opacity", value))
        applyOpacity(result, opacityOf(value));
    if (declared(declarations, "vertical-align", value) && isText(value)) {
        Qt::Alignment alignment = alignmentOf(result);
        const QString text = value.value.toString();
        if (text == QLatin1String("top"))
            alignment |= Qt::AlignTop;
        else if (text == QLatin1String("middle"))
            alignment |= Qt::AlignVCenter;
        else if (text == QLatin1String("bottom"))
            alignment |= Qt::AlignBottom;
        result.setAlignment(alignment);
    }
    if (hasCategory(tag, ElementCategory::Paragraph) || tag == QLatin1String("li")) {
        const struct
        {
            const char *name;
            QTextFormat::Property side;
        } margins[] = {{"margin-top", QTextFormat::BlockTopMargin},
                       {"margin-right", QTextFormat::BlockRightMargin},
                       {"margin-bottom", QTextFormat::BlockBottomMargin},
                       {"margin-left", QTextFormat::BlockLeftMargin}};
        for (const auto &margin : margins) {
            if (declared(declarations, margin.name, value) && isText(value))
                applyMargin(result, value.value.toString(), margin.side, parent, initial);
        }
    }
    clearBlockDataKey(result);
    return result;
}
