/*
 * Turns an element's CSS declarations into the QTextCharFormat used for its text. charStyleStart
 * picks the initial format (the body's record, or else the build cursor's character format) and
 * the inherited one, which for non-inline tags can be replaced by list, list item, row group and
 * cell records. applyCharStyle starts an inline element from the cursor's format in force and any
 * other element from the inherited one, then applies each entry of charRules in table order. The
 * font-family rule also registers QFont substitutions with a fixed list of fallback families, and
 * font sizes go through boundedLength.
 */
#include "tessorahelpviewer.h"

#include "helpviewerstylesupport.h"
#include "helpviewerwalk.h"

#include <QFont>
#include <QTextFrame>
#include <QTextTable>

using namespace HelpViewerStyle;

namespace {

using CharContext = StyleContext<QTextCharFormat>;

// Weights on Qt 5's scale; "normal" is QFont::Normal, never 0, which Qt 5
// would draw as the thinnest face.
int weightOf(const QTextCharFormat &format)
{
    return format.hasProperty(QTextFormat::FontWeight) ? format.intProperty(QTextFormat::FontWeight)
                                                       : int(QFont::Normal);
}

void applyTitle(QTextCharFormat &result, const CssValue &value, const CharContext &)
{
    // QTextCharFormat has a tooltip setter of its own, unlike the block format.
    result.setToolTip(value.value.toString());
}

void applyVerticalAlign(QTextCharFormat &result, const CssValue &value, const CharContext &)
{
    if (!isText(value))
        return;
    // Lowercased, so "TOP" works too; other values such as "baseline" leave the alignment as it
    // is.
    const QString text = value.value.toString().toLower();
    if (text == QLatin1String("top"))
        result.setVerticalAlignment(QTextCharFormat::AlignTop);
    else if (text == QLatin1String("middle"))
        result.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    else if (text == QLatin1String("bottom"))
        result.setVerticalAlignment(QTextCharFormat::AlignBottom);
}

void applyColor(QTextCharFormat &result, const CssValue &value, const CharContext &context)
{
    if (isText(value)) {
        // Text that forKeyword does not resolve leaves the foreground unchanged.
        if (const QTextCharFormat *ref = context.forKeyword(value.value.toString()))
            result.setForeground(ref->foreground());
    } else if (value.kind == CssValue::Color) {
        result.setForeground(solidWithColor(result.foreground(), value.value.value<QColor>()));
    }
}

void applyBackgroundColor(QTextCharFormat &result, const CssValue &value, const CharContext &)
{
    // Unlike the block rule, a "transparent" text is not handled here and leaves the background as
    // it is.
    if (value.kind == CssValue::Color)
        result.setBackground(solidWithColor(result.background(), value.value.value<QColor>()));
}

void applyCharOpacity(QTextCharFormat &result, const CssValue &value, const CharContext &)
{
    // Placed after color and background-color in charRules, so it works on the colours just set.
    applyOpacity(result, opacityOf(value));
}

void applyLetterSpacing(QTextCharFormat &result, const CssValue &value, const CharContext &)
{
    if (!isText(value))
        return;
    const QString text = value.value.toString();
    // Only percentages and "normal" count; "normal" means 100 percent, and a length such as "2px"
    // is ignored.
    if (text.endsWith(QLatin1Char('%')))
        result.setFontLetterSpacing(boundedPercentage(text));
    else if (text == QLatin1String("normal"))
        result.setFontLetterSpacing(100);
}

void applyDecorationLine(QTextCharFormat &result, const CssValue &value, const CharContext &context)
{
    // Each single keyword sets one line and keeps the others, so "underline" on text that was
    // overlined shows both; a list like "underline overline" matches none and falls to forKeyword.
    const QString text = value.value.toString();
    if (text == QLatin1String("none")) {
        result.setProperty(QTextFormat::TextUnderlineStyle, QTextCharFormat::NoUnderline);
        result.setFontOverline(false);
        result.setFontStrikeOut(false);
    } else if (text == QLatin1String("underline")) {
        result.setProperty(QTextFormat::TextUnderlineStyle, QTextCharFormat::SingleUnderline);
    } else if (text == QLatin1String("overline")) {
        result.setFontOverline(true);
    } else if (text == QLatin1String("line-through")) {
        result.setFontStrikeOut(true);
    } else if (const QTextCharFormat *ref = context.forKeyword(text)) {
        // The reference's underline is reduced to single or none, so a wavy underline copied this
        // way becomes single.
        result.setProperty(QTextFormat::TextUnderlineStyle,
                           ref->fontUnderline() ? QTextCharFormat::SingleUnderline
                                                : QTextCharFormat::NoUnderline);
        result.setFontOverline(ref->fontOverline());
        result.setFontStrikeOut(ref->fontStrikeOut());
    }
}

// The shorthand counts only where its longhand is not given.
void applyDecoration(QTextCharFormat &result, const CssValue &value, const CharContext &context)
{
    // Keys are checked in the whole declaration set, so a longhand anywhere on the element
    // silences the shorthand.
    if (!context.declarations.contains(QStringLiteral("text-decoration-line")))
        applyDecorationLine(result, value, context);
}

void applyDecorationStyle(QTextCharFormat &result, const CssValue &value, const CharContext &context)
{
    // Qt has no double underline, so "double" draws a single one; this rule runs after the line
    // rules, so "none" here removes an underline they set.
    static const QHash<QString, QTextCharFormat::UnderlineStyle> styles = {
        {QStringLiteral("none"), QTextCharFormat::NoUnderline},
        {QStringLiteral("solid"), QTextCharFormat::SingleUnderline},
        {QStringLiteral("double"), QTextCharFormat::SingleUnderline},
        {QStringLiteral("dotted"), QTextCharFormat::DotLine},
        {QStringLiteral("dashed"), QTextCharFormat::DashUnderline},
        {QStringLiteral("wavy"), QTextCharFormat::WaveUnderline}};
    const QString text = value.value.toString();
    const auto it = styles.constFind(text);
    if (it != styles.cend())
        result.setUnderlineStyle(*it);
    else if (const QTextCharFormat *ref = context.forKeyword(text))
        result.setUnderlineStyle(
            QTextCharFormat::UnderlineStyle(ref->intProperty(QTextFormat::TextUnderlineStyle)));
}

void applyWordSpacing(QTextCharFormat &result, const CssValue &value, const CharContext &)
{
    qreal pixels = 0;
    // Only a value pixelLength can read is stored; anything else keeps the current word spacing.
    if (pixelLength(value.value.toString(), pixels))
        result.setFontWordSpacing(pixels);
}

void applyDecorationColor(QTextCharFormat &result, const CssValue &value, const CharContext &)
{
    // Colours given as text, and invalid colours, leave the underline colour unchanged.
    if (value.kind != CssValue::Color)
        return;
    const QColor color = value.value.value<QColor>();
    if (color.isValid())
        result.setUnderlineColor(color);
}

QString cleanFamily(QString family)
{
    // Quotes are removed wherever they stand, then the ends are trimmed: " 'Segoe UI' " becomes
    // "Segoe UI".
    family.remove(QLatin1Char('"'));
    family.remove(QLatin1Char('\''));
    return family.trimmed();
}

void applyFontFamily(QTextCharFormat &result, const CssValue &value, const CharContext &context)
{
    const QString text = value.value.toString();
    if (value.kind == CssValue::Text) {
        if (const QTextCharFormat *ref = context.forKeyword(text)) {
            result.setProperty(QTextFormat::FontFamily, ref->fontFamily());
            return;
        }
        QStringList families;
        // split always returns at least one entry, so constFirst below is defined even for an
        // empty text, which then sets an empty family.
        const QStringList parts = text.split(QLatin1Char(','));
        for (const QString &part : parts)
            families.append(cleanFamily(part));
        result.setFontFamily(families.constFirst());
        // Here the list handed on as substitutes still contains the primary family itself.
        TessoraHelpViewer::insertFallbackSubstitutions(families.constFirst(), families);
    } else if (value.kind == CssValue::FontFamilyList) {
        QStringList families;
        const QStringList entries = value.value.toStringList();
        for (const QString &entry : entries)
            families.append(cleanFamily(entry));
        // An empty list changes nothing.
        if (families.isEmpty())
            return;
        const QString first = families.takeFirst();
        result.setFontFamily(first);
        TessoraHelpViewer::insertFallbackSubstitutions(first, families);
    }
}

// Font sizes are bounded like lengths, a point size so that its pixels are.
// A size that comes out as 0 is not stored: Qt refuses it with a warning and
// keeps the size it had.
void setPixelSize(QTextCharFormat &format, qreal pixels)
{
    pixels = TessoraHelpViewer::boundedLength(pixels);
    if (pixels > 0)
        format.setProperty(QTextFormat::FontPixelSize, pixels);
}

void setPointSize(QTextCharFormat &format, qreal points)
{
    // The bound is applied in pixels: 12pt becomes 16 pixels, is bounded, and turns back into 12pt
    // unless the bound cut it.
    points = TessoraHelpViewer::boundedLength(points * 4 / 3) * 3 / 4;
    if (points > 0)
        format.setFontPointSize(points);
}

void applyFontSize(QTextCharFormat &result, const CssValue &value, const CharContext &context)
{
    // These keywords scale the size already in force rather than setting an absolute one; "medium"
    // keeps it.
    static const QHash<QString, qreal> factors = {
        {QStringLiteral("xx-small"), 0.4}, {QStringLiteral("x-small"), 0.6},
        {QStringLiteral("small"), 0.8},    {QStringLiteral("medium"), 1.0},
        {QStringLiteral("large"), 1.25},   {QStringLiteral("x-large"), 1.6},
        {QStringLiteral("xx-large"), 2.0}, {QStringLiteral("smaller"), 0.8},
        {QStringLiteral("larger"), 1.25}};
    const QString text = value.value.toString();
    qreal factor = 1;
    bool scaled = true;
    const auto it = factors.constFind(text);
    if (it != factors.cend())
        factor = *it;
    else if (text.endsWith(QLatin1Char('%')))
        factor = numberBefore(text, 1) / 100;
    else
        scaled = false;

    // FontPixelSize may hold a real number; intProperty() would read it as 0.
    if (scaled) {
        // A fractional pixel size is truncated before scaling: 13.5 becomes 13, and 16 with
        // "large" becomes 20.
        const int pixels = result.property(QTextFormat::FontPixelSize).toInt();
        if (pixels > 0)
            setPixelSize(result, factor * pixels);
        // Pixel and point sizes are scaled independently, so a format holding both keeps both.
        if (result.fontPointSize() > 0)
            setPointSize(result, result.fontPointSize() * factor);
    } else if (const QTextCharFormat *ref = context.forKeyword(text)) {
        // A keyword copies whichever of the two sizes the reference has, the pixel size as a whole
        // number.
        const int pixels = ref->property(QTextFormat::FontPixelSize).toInt();
        if (pixels > 0)
            result.setProperty(QTextFormat::FontPixelSize, pixels);
        if (ref->fontPointSize() > 0)
            result.setFontPointSize(ref->fontPointSize());
    } else if (text.endsWith(QLatin1String("px"))) {
        setPixelSize(result, numberBefore(text, 2));
    } else if (text.endsWith(QLatin1String("pt"))) {
        // Units other than "px" and "pt", for example "em", match no branch and leave the size
        // alone.
        setPointSize(result, numberBefore(text, 2));
    }
}

void applyFontStyle(QTextCharFormat &result, const CssValue &value, const CharContext &context)
{
    const QString text = value.value.toString();
    if (text == QLatin1String("normal"))
        result.setFontItalic(false);
    else if (text == QLatin1String("italic"))
        result.setFontItalic(true);
    else if (const QTextCharFormat *ref = context.forKeyword(text))
        result.setFontItalic(ref->fontItalic());
}

void applyFontVariant(QTextCharFormat &result, const CssValue &value, const CharContext &context)
{
    const QString text = value.value.toString();
    if (text == QLatin1String("normal"))
        result.setFontCapitalization(QFont::MixedCase);
    else if (text == QLatin1String("small-caps"))
        result.setFontCapitalization(QFont::SmallCaps);
    else if (const QTextCharFormat *ref = context.forKeyword(text))
        result.setFontCapitalization(ref->fontCapitalization());
}

void applyFontWeight(QTextCharFormat &result, const CssValue &value, const CharContext &context)
{
    // CSS numeric weights mapped onto Qt 5's scale; "700" and "bold" both give 75.
    static const QHash<QString, int> fixed = {
        {QStringLiteral("normal"), QFont::Normal}, {QStringLiteral("bold"), 75},
        {QStringLiteral("100"), 13}, {QStringLiteral("200"), 25}, {QStringLiteral("300"), 38},
        {QStringLiteral("400"), QFont::Normal}, {QStringLiteral("500"), 58},
        {QStringLiteral("600"), 63}, {QStringLiteral("700"), 75}, {QStringLiteral("800"), 88},
        {QStringLiteral("900"), 99}};
    const QString text = value.value.toString();
    const auto it = fixed.constFind(text);
    if (it != fixed.cend())
        result.setFontWeight(*it);
    else if (text == QLatin1String("bolder"))
        result.setFontWeight(qMin(weightOf(result) + 13, 99));
    else if (text == QLatin1String("lighter"))
        result.setFontWeight(qMax(weightOf(result) - 13, 1));
    else if (const QTextCharFormat *ref = context.forKeyword(text))
        result.setFontWeight(weightOf(*ref));
}

void applyTextTransform(QTextCharFormat &result, const CssValue &value, const CharContext &)
{
    static const QHash<QString, QFont::Capitalization> transforms = {
        {QStringLiteral("none"), QFont::MixedCase},
        {QStringLiteral("capitalize"), QFont::Capitalize},
        {QStringLiteral("uppercase"), QFont::AllUppercase},
        {QStringLiteral("lowercase"), QFont::AllLowercase}};
    if (!isText(value))
        return;
    // This rule follows font-variant in charRules and sets the same capitalization, so
    // text-transform wins when both are given.
    const auto it = transforms.constFind(value.value.toString().toLower());
    if (it != transforms.cend())
        result.setFontCapitalization(*it);
}

// In this order: opacity acts on the colours set before it, and a relative
// weight on the weight in force.
const PropertyRule<QTextCharFormat> charRules[] = {
    {"title", applyTitle},
    {"vertical-align", applyVerticalAlign},
    {"color", applyColor},
    {"background-color", applyBackgroundColor},
    {"opacity", applyCharOpacity},
    {"letter-spacing", applyLetterSpacing},
    {"text-decoration", applyDecoration},
    {"text-decoration-line", applyDecorationLine},
    {"text-decoration-style", applyDecorationStyle},
    {"word-spacing", applyWordSpacing},
    {"text-decoration-color", applyDecorationColor},
    {"font-family", applyFontFamily},
    {"font-size", applyFontSize},
    {"font-style", applyFontStyle},
    {"font-variant", applyFontVariant},
    {"font-weight", applyFontWeight},
    {"text-transform", applyTextTransform},
};

} // namespace

// The character formats an element's declarations are read against: the
// body's, and that of the innermost frame, list, item, row group or cell
// around a block element.
StyleContext<QTextCharFormat> TessoraHelpViewer::charStyleStart(QTextFrame *frame, const QString &tag) const
{
    StyleContext<QTextCharFormat> context;
    context.tag = tag;
    // Used only when the root frame has no record.
    context.initial = buildCursor.charFormat();
    const auto rootRecord = frameElementData.constFind(frameDataKey(rootFrame->frameFormat()));
    if (rootRecord != frameElementData.cend())
        context.initial = rootRecord->charFormat;
    context.inherited = context.initial;
    const auto frameRecord = frameElementData.constFind(frameDataKey(frame->frameFormat()));
    if (frameRecord != frameElementData.cend())
        context.inherited = frameRecord->charFormat;
    // Inline elements stop here with the frame's format; applyCharStyle starts them from the
    // cursor's format anyway, so inherited serves only keyword lookups.
    if (hasCategory(tag, ElementCategory::Inline))
        return context;

    const QString frameTag = frameRecord != frameElementData.cend() ? frameRecord->tagName.toLower()
                                                                    : QStringLiteral("body");
    // The list key comes from the build cursor's current frame, not from the frame passed in, and
    // is -1 when the cursor has none.
    const int listKey = buildCursor.currentFrame()
                            ? listDataKey(buildCursor.currentFrame()->frameFormat())
                            : -1;
    // Unlike the block start, the enclosing table is found from the build cursor rather than from
    // the frame's first position.
    const CellKeys keys = cellKeys(*this, HelpViewerWalk::innermostTable(buildCursor), buildCursor.position());
    if (tag == QLatin1String("li") && listData.contains(listKey))
        context.inherited = listData.value(listKey).tagData.charFormat;
    // Checked after the list record, so inside a ul or ol an item's own format overrides the
    // list's.
    if ((frameTag == QLatin1String("ul") || frameTag == QLatin1String("ol"))
        && listItemData.contains(keys.listItem))
        context.inherited = listItemData.value(keys.listItem).tagData.charFormat;
    static const QStringList tableTags = {
        QStringLiteral("thead"), QStringLiteral("tfoot"), QStringLiteral("tbody"),
        QStringLiteral("tr"),    QStringLiteral("th"),    QStringLiteral("td")};
    if (tableTags.contains(tag) && tableRowData.contains(keys.row)
        && tableRowData.value(keys.row).hasRowGroup)
        context.inherited = tableRowData.value(keys.row).rowGroupTagData.charFormat;
    // Applied last, so a cell's format overrides the list, item and row group formats.
    if (cellElementData.contains(keys.cell))
        context.inherited = cellElementData.value(keys.cell).charFormat;
    return context;
}

QTextCharFormat TessoraHelpViewer::applyCharStyle(QTextFrame *frame,
                                                  QHash<QString, CssValue> declarations,
                                                  QHash<QString, QString> attributes,
                                                  QString tagName)
{
    Q_UNUSED(attributes)
    StyleContext<QTextCharFormat> context = charStyleStart(frame, tagName.toLower());
    context.declarations = declarations;
    // An inline element starts from the format in force where it stands.
    QTextCharFormat result =
        hasCategory(context.tag, ElementCategory::Inline) ? buildCursor.charFormat() : context.inherited;
    // The rules run in charRules order, each reading the result left by the ones before it.
    applyRules(result, charRules, context);
    return result;
}

const QStringList &TessoraHelpViewer::fontFallbackList()
{
    static const QStringList families = {
        QStringLiteral("DejaVu Sans"), QStringLiteral("Cambria"),          QStringLiteral("Segoe UI"),
        QStringLiteral("Segoe UI Symbol"), QStringLiteral("Webdings"), QStringLiteral("Wingdings")};
    return families;
}

void TessoraHelpViewer::insertFallbackSubstitutions(const QString &family, QStringList substitutes)
{
    // The case-insensitive check keeps a fallback the page already named from being listed twice;
    // substitutes is a copy, so the caller's list is untouched.
    for (const QString &fallback : fontFallbackList()) {
        if (!substitutes.contains(fallback, Qt::CaseInsensitive))
            substitutes.append(fallback);
    }
    // The substitution table is application-wide, so this affects every QFont using the family,
    // not only this format.
    QFont::insertSubstitutions(family, substitutes);
}
