/*
 * Builds the QTextTableFormat of a block-level box from its parsed CSS declarations and HTML
 * attributes. applyFrameStyle sets up a StyleContext whose inherited format is the enclosing
 * frame's and whose initial format is the root frame's, starts from the inherited format with
 * padding and margin cleared, runs frameRules through applyRules and then lets the bgcolor,
 * background and text attributes override the result. Most apply functions act only on value kinds
 * they recognise and otherwise leave the format as it is; applyBorderColor instead starts from the
 * root frame's border brush each time. cellPadding separately turns per-side padding into a table
 * cell format.
 */
#include "tessorahelpviewer.h"

#include "helpviewerstylesupport.h"
#include "tessorastylesheetparse.h"

#include <QPixmap>
#include <QTextFrame>
#include <QTextTable>

using namespace HelpViewerStyle;

// A rich-text frame has one border and one padding where CSS has four
// sides: of the sides declared, the last in the order top, right, bottom,
// left decides. Margins keep their four sides.

namespace {

using FrameContext = StyleContext<QTextTableFormat>;

void applyBackgroundColor(QTextTableFormat &result, const CssValue &value, const FrameContext &)
{
    // "transparent" keeps the current brush but gives it transparentBlack(); a colour value goes
    // through solidWithColor; any other text, keywords included, leaves the background unchanged.
    if (isText(value) && value.value.toString() == QLatin1String("transparent"))
        result.setBackground(withColor(result.background(), transparentBlack()));
    else if (value.kind == CssValue::Color)
        result.setBackground(solidWithColor(result.background(), value.value.value<QColor>()));
}

QBrush pictureBrush(const QUrl &url)
{
    // QUrl::toLocalFile gives an empty path for a non-file URL, so such an image yields a brush
    // built from a null pixmap.
    return QBrush(QPixmap(url.toLocalFile()));
}

void applyBackgroundImage(QTextTableFormat &result, const CssValue &value, const FrameContext &context)
{
    // "none" turns the current brush transparent, a keyword that forKeyword resolves copies that
    // format's whole background, and a URL replaces the brush, colour included, with the picture.
    if (isText(value)) {
        const QString text = value.value.toString();
        if (text == QLatin1String("none"))
            result.setBackground(withColor(result.background(), transparentBlack()));
        else if (const QTextTableFormat *ref = context.forKeyword(text))
            result.setBackground(ref->background());
    } else if (value.kind == CssValue::Url) {
        result.setBackground(pictureBrush(value.value.toUrl()));
    }
}

// Each side sets the one border a frame has, so the last side declared, in
// the order of the table, decides.
void applyBorderWidth(QTextTableFormat &result, const CssValue &value, const FrameContext &context)
{
    if (!isText(value))
        return;
    const QString text = value.value.toString();
    qreal pixels = 0;
    // Keywords that forKeyword resolves are tried before the width names; thin, medium and thick
    // give 2, 4 and 6 pixels, and any other text counts only if pixelLength accepts it.
    if (const QTextTableFormat *ref = context.forKeyword(text))
        result.setBorder(ref->border());
    else if (text == QLatin1String("thin"))
        result.setBorder(2);
    else if (text == QLatin1String("medium"))
        result.setBorder(4);
    else if (text == QLatin1String("thick"))
        result.setBorder(6);
    else if (pixelLength(text, pixels))
        result.setBorder(pixels);
}

void applyBorderColor(QTextTableFormat &result, const CssValue &value, const FrameContext &context)
{
    // Starting from the root frame's border brush, not the current one, means each border colour
    // declaration replaces the earlier brush, and a value that is neither "transparent" nor a
    // valid colour resets the border to the root frame's.
    QBrush brush = context.initial.borderBrush();
    if (isText(value) && value.value.toString() == QLatin1String("transparent")) {
        brush.setColor(transparentBlack());
    } else if (value.kind == CssValue::Color) {
        const QColor color = value.value.value<QColor>();
        if (color.isValid())
            brush.setColor(color);
    }
    result.setBorderBrush(brush);
}

void applyBorderStyle(QTextTableFormat &result, const CssValue &value, const FrameContext &context)
{
    if (!isText(value))
        return;
    const QHash<QString, QTextFrameFormat::BorderStyle> &styles = borderStyles();
    const QString text = value.value.toString();
    // The border style table is checked before keywords, and text found in neither leaves the
    // style as it was.
    if (styles.contains(text))
        result.setBorderStyle(styles.value(text));
    else if (const QTextTableFormat *ref = context.forKeyword(text))
        result.setBorderStyle(ref->borderStyle());
}

void applyColor(QTextTableFormat &result, const CssValue &value, const FrameContext &context)
{
    // Colour is resolved by the shared applyForeground against this box's inherited and root
    // formats.
    applyForeground(result, value, context.inherited, context.initial);
}

// Fills length and returns true for auto, initial, inherit, a percentage or a pixel length; for
// anything else it returns false with length untouched, and the caller keeps its current height or
// width. "auto" becomes a variable length, and text ending in "%" a percentage length whose number
// boundedPercentage works out.
bool readLength(const QString &text, QTextLength &length, const QTextLength &enclosing,
                const QTextLength &initial)
{
    qreal pixels = 0;
    if (text == QLatin1String("auto"))
        length = QTextLength(QTextLength::VariableLength, 1);
    else if (text == QLatin1String("initial"))
        length = initial;
    else if (text == QLatin1String("inherit"))
        length = enclosing;
    else if (text.endsWith(QLatin1Char('%')))
        length = QTextLength(QTextLength::PercentageLength, boundedPercentage(text));
    else if (pixelLength(text, pixels))
        length = QTextLength(QTextLength::FixedLength, pixels);
    else
        return false;
    return true;
}

// Height and width differ only in which property of the inherited and root formats "inherit" and
// "initial" read.
void applyHeight(QTextTableFormat &result, const CssValue &value, const FrameContext &context)
{
    QTextLength length;
    if (isText(value)
        && readLength(value.value.toString(), length, context.inherited.height(), context.initial.height()))
        result.setHeight(length);
}

void applyWidth(QTextTableFormat &result, const CssValue &value, const FrameContext &context)
{
    QTextLength length;
    if (isText(value)
        && readLength(value.value.toString(), length, context.inherited.width(), context.initial.width()))
        result.setWidth(length);
}

// A side's margin as the frame lays it out: its own, or the frame's margin.
qreal marginOf(const QTextFrameFormat &format, QTextFormat::Property side)
{
    switch (side) {
    case QTextFormat::FrameTopMargin:
        return format.topMargin();
    case QTextFormat::FrameRightMargin:
        return format.rightMargin();
    case QTextFormat::FrameBottomMargin:
        return format.bottomMargin();
    default:
        return format.leftMargin();
    }
}

// Frame margins keep their four sides, and take a "pt" number as pixels.
template <QTextFormat::Property side>
void applyMargin(QTextTableFormat &result, const CssValue &value, const FrameContext &context)
{
    if (!isText(value))
        return;
    // A resolved keyword copies that side's margin through marginOf. The suffix test is
    // case-sensitive and only "px" and "pt" are read, both as pixels: "12pt" gives a 12-pixel
    // margin where lengthToPixels would give 16. Other units, percentages included, are ignored.
    const QString text = value.value.toString();
    if (const QTextTableFormat *ref = context.forKeyword(text))
        result.setProperty(side, marginOf(*ref, side));
    else if (text.endsWith(QLatin1String("px")) || text.endsWith(QLatin1String("pt")))
        result.setProperty(side, TessoraHelpViewer::boundedLength(numberBefore(text, 2)));
}

// One padding for all sides: the last side declared decides.
void applyPadding(QTextTableFormat &result, const CssValue &value, const FrameContext &context)
{
    if (!isText(value))
        return;
    const QString text = value.value.toString();
    qreal pixels = 0;
    if (const QTextTableFormat *ref = context.forKeyword(text))
        result.setPadding(ref->padding());
    else if (pixelLength(text, pixels))
        result.setPadding(pixels);
}

// The template argument is the flag that "always" sets. setPageBreakPolicy replaces the whole
// policy, so declaring both page-break-before and page-break-after as "always" leaves only
// AlwaysAfter, the later row in frameRules. "auto" is tested before keywords, and values such as
// "avoid" are ignored.
template <QTextFormat::PageBreakFlag always>
void applyPageBreak(QTextTableFormat &result, const CssValue &value, const FrameContext &context)
{
    if (!isText(value))
        return;
    const QString text = value.value.toString();
    if (text == QLatin1String("auto"))
        result.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
    else if (const QTextTableFormat *ref = context.forKeyword(text))
        result.setPageBreakPolicy(ref->pageBreakPolicy());
    else if (text == QLatin1String("always"))
        result.setPageBreakPolicy(always);
}

void applyFloat(QTextTableFormat &result, const CssValue &value, const FrameContext &context)
{
    if (!isText(value))
        return;
    // Only "none", "left", "right" or a resolved keyword change the position.
    const QString text = value.value.toString();
    if (text == QLatin1String("none"))
        result.setPosition(QTextFrameFormat::InFlow);
    else if (text == QLatin1String("left"))
        result.setPosition(QTextFrameFormat::FloatLeft);
    else if (text == QLatin1String("right"))
        result.setPosition(QTextFrameFormat::FloatRight);
    else if (const QTextTableFormat *ref = context.forKeyword(text))
        result.setPosition(ref->position());
}

void applyDirection(QTextTableFormat &result, const CssValue &value, const FrameContext &context)
{
    // The value's kind is not checked here; text that is neither "ltr", "rtl" nor a resolved
    // keyword leaves the direction unchanged.
    const QString text = value.value.toString();
    if (text == QLatin1String("ltr"))
        result.setLayoutDirection(Qt::LeftToRight);
    else if (text == QLatin1String("rtl"))
        result.setLayoutDirection(Qt::RightToLeft);
    else if (const QTextTableFormat *ref = context.forKeyword(text))
        result.setLayoutDirection(ref->layoutDirection());
}

void applyFrameOpacity(QTextTableFormat &result, const CssValue &value, const FrameContext &)
{
    applyOpacity(result, opacityOf(value));
}

void applyTextAlign(QTextTableFormat &result, const CssValue &value, const FrameContext &context)
{
    // Alignment is stored as a BlockAlignment property on the frame format; "justify" and other
    // values not in this table are ignored unless forKeyword resolves them.
    static const QHash<QString, int> alignments = {{QStringLiteral("left"), int(Qt::AlignLeft)},
                                                   {QStringLiteral("center"), int(Qt::AlignHCenter)},
                                                   {QStringLiteral("right"), int(Qt::AlignRight)}};
    if (!isText(value))
        return;
    const QString text = value.value.toString();
    if (alignments.contains(text))
        result.setProperty(QTextFormat::BlockAlignment, alignments.value(text));
    else if (const QTextTableFormat *ref = context.forKeyword(text))
        result.setProperty(QTextFormat::BlockAlignment, ref->intProperty(QTextFormat::BlockAlignment));
}

// Any value kind is turned into text and stored as the frame's tooltip.
void applyTitle(QTextTableFormat &result, const CssValue &value, const FrameContext &)
{
    result.setProperty(QTextFormat::TextToolTip, value.value.toString());
}

// In this order: opacity acts on the colours set before it.
const PropertyRule<QTextTableFormat> frameRules[] = {
    {"background-color", applyBackgroundColor},
    {"background-image", applyBackgroundImage},
    {"border-top-width", applyBorderWidth},
    {"border-right-width", applyBorderWidth},
    {"border-bottom-width", applyBorderWidth},
    {"border-left-width", applyBorderWidth},
    {"border-top-color", applyBorderColor},
    {"border-right-color", applyBorderColor},
    {"border-bottom-color", applyBorderColor},
    {"border-left-color", applyBorderColor},
    {"border-top-style", applyBorderStyle},
    {"border-right-style", applyBorderStyle},
    {"border-bottom-style", applyBorderStyle},
    {"border-left-style", applyBorderStyle},
    {"color", applyColor},
    {"height", applyHeight},
    {"margin-top", applyMargin<QTextFormat::FrameTopMargin>},
    {"margin-right", applyMargin<QTextFormat::FrameRightMargin>},
    {"margin-bottom", applyMargin<QTextFormat::FrameBottomMargin>},
    {"margin-left", applyMargin<QTextFormat::FrameLeftMargin>},
    {"padding-top", applyPadding},
    {"padding-right", applyPadding},
    {"padding-bottom", applyPadding},
    {"padding-left", applyPadding},
    {"page-break-before", applyPageBreak<QTextFormat::PageBreak_AlwaysBefore>},
    {"page-break-after", applyPageBreak<QTextFormat::PageBreak_AlwaysAfter>},
    {"float", applyFloat},
    {"width", applyWidth},
    {"direction", applyDirection},
    {"opacity", applyFrameOpacity},
    {"text-align", applyTextAlign},
    {"title", applyTitle},
};

// The colours and pictures a box's HTML attributes give, over its style.
void applyAttributes(QTextTableFormat &result, const QHash<QString, QString> &attributes)
{
    // bgcolor keeps the current brush and changes only its colour; an unparsable colour leaves the
    // brush as it was.
    const auto bgcolor = attributes.constFind(QStringLiteral("bgcolor"));
    if (bgcolor != attributes.cend()) {
        QBrush brush = result.background();
        const QColor color = TessoraStyleSheetParse::parseColor(*bgcolor);
        if (color.isValid())
            brush.setColor(color);
        result.setBackground(brush);
    }
    const auto background = attributes.constFind(QStringLiteral("background"));
    // background is handled after bgcolor and replaces the brush, so a box with both shows the
    // picture and loses the bgcolor colour.
    if (background != attributes.cend())
        result.setBackground(pictureBrush(TessoraStyleSheetParse::parseUrl(*background)));
    // text sets a solid foreground brush, and only when the colour parses.
    const auto text = attributes.constFind(QStringLiteral("text"));
    if (text != attributes.cend()) {
        const QColor color = TessoraStyleSheetParse::parseColor(*text);
        if (color.isValid())
            result.setForeground(QBrush(color));
    }
}

} // namespace

// The frame formats a box's declarations are read against: that of the
// frame it stands in, and the root frame's.
StyleContext<QTextTableFormat> TessoraHelpViewer::frameStyleStart(QTextFrame *frame) const
{
    StyleContext<QTextTableFormat> context;
    context.inherited = frame->frameFormat().toTableFormat();
    // The root frame's format is what "initial" resolves to, as in readLength; frame must be
    // non-null.
    context.initial = rootFrame->frameFormat().toTableFormat();
    return context;
}

QTextTableFormat TessoraHelpViewer::applyFrameStyle(QTextFrame *frame,
                                                    QHash<QString, CssValue> declarations,
                                                    QHash<QString, QString> attributes,
                                                    QString tagName)
{
    StyleContext<QTextTableFormat> context = frameStyleStart(frame);
    // Tag names are compared in lower case, so "TABLE" and "table" are handled alike.
    context.tag = tagName.toLower();
    const QString &tag = context.tag;
    // For inline and paragraph elements, list items and captions the enclosing frame's format
    // comes back unchanged and the declarations are not applied.
    if (hasCategory(tag, ElementCategory::Inline) || hasCategory(tag, ElementCategory::Paragraph)
        || tag == QLatin1String("li") || tag == QLatin1String("caption"))
        return context.inherited;
    context.declarations = declarations;

    // A box takes over the colours and direction of the frame it stands
    // in, but none of its spacing.
    QTextTableFormat result = context.inherited;
    result.setPadding(0);
    result.setMargin(0);
    result.setBackground(context.inherited.background());
    result.setForeground(context.inherited.foreground());
    result.setLayoutDirection(context.inherited.layoutDirection());
    // Rules run before attributes, so the bgcolor, background and text attributes win over the
    // matching CSS declarations.
    applyRules(result, frameRules, context);
    applyAttributes(result, attributes);
    clearFrameDataKey(result);
    return result;
}

QTextTableCellFormat TessoraHelpViewer::applyCellPadding(QTextTable *table,
                                                         QHash<QString, CssValue> declarations,
                                                         QHash<QString, QString> attributes,
                                                         QString tagName)
{
    // Attributes and tag name play no part; a table with no parent frame takes "inherit" from the
    // root frame.
    Q_UNUSED(attributes)
    Q_UNUSED(tagName)
    return cellPadding(table->parentFrame() ? table->parentFrame() : rootFrame, declarations);
}

// The padding of a box's content by side, "inherit" taken from the frame
// the box stands in.
QTextTableCellFormat TessoraHelpViewer::cellPadding(QTextFrame *parent,
                                                    const QHash<QString, CssValue> &declarations) const
{
    // Only the four padding-side declarations are read, and each value is turned into text
    // whatever its kind.
    QTextTableCellFormat result;
    const qreal initial = rootFrame->frameFormat().padding();
    // "initial" and "inherit" take the root frame's and the enclosing frame's single padding
    // value.
    const qreal inherited = parent->frameFormat().padding();

    const struct
    {
        const char *name;
        void (QTextTableCellFormat::*set)(qreal);
    } sides[] = {{"padding-bottom", &QTextTableCellFormat::setBottomPadding},
                 {"padding-top", &QTextTableCellFormat::setTopPadding},
                 {"padding-right", &QTextTableCellFormat::setRightPadding},
                 {"padding-left", &QTextTableCellFormat::setLeftPadding}};
    // Sides run bottom, top, right, left. "initial" and "inherit" set all four sides at once, so
    // they overwrite sides handled earlier: padding-bottom 3px with padding-top inherit leaves
    // every side at the inherited padding, while padding-top inherit with padding-left 5px ends
    // with left at 5 and the rest inherited.
    for (const auto &side : sides) {
        const auto it = declarations.constFind(QLatin1String(side.name));
        if (it == declarations.cend())
            continue;
        const QString text = it->value.toString();
        qreal pixels = 0;
        if (text == QLatin1String("initial"))
            result.setPadding(initial);
        else if (text == QLatin1String("inherit"))
            result.setPadding(inherited);
        else if (pixelLength(text, pixels))
            (result.*side.set)(pixels);
    }
    return result;
}
