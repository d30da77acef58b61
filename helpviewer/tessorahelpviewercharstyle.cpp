#include "tessorahelpviewer.h"

#include "helpviewerstylesupport.h"

#include <QFont>
#include <QTextFrame>
#include <QTextTable>

using namespace HelpViewerStyle;

namespace {

// The references of "inherit" and "initial" for one element.
struct CharReferences
{
    QTextCharFormat inherited;
    QTextCharFormat initial;

    const QTextCharFormat *forKeyword(const QString &text) const
    {
        if (text == QLatin1String("inherit"))
            return &inherited;
        if (text == QLatin1String("initial"))
            return &initial;
        return nullptr;
    }
};

// Weights on Qt 5's scale; "normal" is QFont::Normal, never 0, which Qt 5
// would draw as the thinnest face.
int weightOf(const QTextCharFormat &format)
{
    return format.hasProperty(QTextFormat::FontWeight) ? format.intProperty(QTextFormat::FontWeight)
                                                       : int(QFont::Normal);
}

void applyFontWeight(QTextCharFormat &result, const QString &text, const CharReferences &refs)
{
    static const QHash<QString, int> fixed = {
        {QStringLiteral("normal"), QFont::Normal}, {QStringLiteral("bold"), 75},
        {QStringLiteral("100"), 13}, {QStringLiteral("200"), 25}, {QStringLiteral("300"), 38},
        {QStringLiteral("400"), QFont::Normal}, {QStringLiteral("500"), 58},
        {QStringLiteral("600"), 63}, {QStringLiteral("700"), 75}, {QStringLiteral("800"), 88},
        {QStringLiteral("900"), 99}};
    const auto it = fixed.constFind(text);
    if (it != fixed.cend())
        result.setFontWeight(*it);
    else if (text == QLatin1String("bolder"))
        result.setFontWeight(qMin(weightOf(result) + 13, 99));
    else if (text == QLatin1String("lighter"))
        result.setFontWeight(qMax(weightOf(result) - 13, 1));
    else if (const QTextCharFormat *ref = refs.forKeyword(text))
        result.setFontWeight(weightOf(*ref));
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
    points = TessoraHelpViewer::boundedLength(points * 4 / 3) * 3 / 4;
    if (points > 0)
        format.setFontPointSize(points);
}

void applyFontSize(QTextCharFormat &result, const QString &text, const CharReferences &refs)
{
    static const QHash<QString, qreal> factors = {
        {QStringLiteral("xx-small"), 0.4}, {QStringLiteral("x-small"), 0.6},
        {QStringLiteral("small"), 0.8},    {QStringLiteral("medium"), 1.0},
        {QStringLiteral("large"), 1.25},   {QStringLiteral("x-large"), 1.6},
        {QStringLiteral("xx-large"), 2.0}, {QStringLiteral("smaller"), 0.8},
        {QStringLiteral("larger"), 1.25}};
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
        const int pixels = result.property(QTextFormat::FontPixelSize).toInt();
        if (pixels > 0)
            setPixelSize(result, factor * pixels);
        if (result.fontPointSize() > 0)
            setPointSize(result, result.fontPointSize() * factor);
    } else if (const QTextCharFormat *ref = refs.forKeyword(text)) {
        const int pixels = ref->property(QTextFormat::FontPixelSize).toInt();
        if (pixels > 0)
            result.setProperty(QTextFormat::FontPixelSize, pixels);
        if (ref->fontPointSize() > 0)
            result.setFontPointSize(ref->fontPointSize());
    } else if (text.endsWith(QLatin1String("px"))) {
        setPixelSize(result, numberBefore(text, 2));
    } else if (text.endsWith(QLatin1String("pt"))) {
        setPointSize(result, numberBefore(text, 2));
    }
}

QString cleanFamily(QString family)
{
    family.remove(QLatin1Char('"'));
    family.remove(QLatin1Char('\''));
    return family.trimmed();
}

void applyFontFamily(QTextCharFormat &result, const CssValue &value, const CharReferences &refs)
{
    const QString text = value.value.toString();
    if (value.kind == CssValue::Text) {
        if (const QTextCharFormat *ref = refs.forKeyword(text)) {
            result.setProperty(QTextFormat::FontFamily, ref->fontFamily());
            return;
        }
        QStringList families;
        const QStringList parts = text.split(QLatin1Char(','));
        for (const QString &part : parts)
            families.append(cleanFamily(part));
        result.setFontFamily(families.constFirst());
        TessoraHelpViewer::insertFallbackSubstitutions(families.constFirst(), families);
    } else if (value.kind == CssValue::FontFamilyList) {
        QStringList families;
        const QStringList entries = value.value.toStringList();
        for (const QString &entry : entries)
            families.append(cleanFamily(entry));
        if (families.isEmpty())
            return;
        const QString first = families.takeFirst();
        result.setFontFamily(first);
        TessoraHelpViewer::insertFallbackSubstitutions(first, families);
    }
}

void applyDecorationLine(QTextCharFormat &result, const QString &text, const CharReferences &refs)
{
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
    } else if (const QTextCharFormat *ref = refs.forKeyword(text)) {
        result.setProperty(QTextFormat::TextUnderlineStyle,
                           ref->fontUnderline() ? QTextCharFormat::SingleUnderline
                                                : QTextCharFormat::NoUnderline);
        result.setFontOverline(ref->fontOverline());
        result.setFontStrikeOut(ref->fontStrikeOut());
    }
}

void applyDecorationStyle(QTextCharFormat &result, const QString &text, const CharReferences &refs)
{
    static const QHash<QString, QTextCharFormat::UnderlineStyle> styles = {
        {QStringLiteral("none"), QTextCharFormat::NoUnderline},
        {QStringLiteral("solid"), QTextCharFormat::SingleUnderline},
        {QStringLiteral("double"), QTextCharFormat::SingleUnderline},
        {QStringLiteral("dotted"), QTextCharFormat::DotLine},
        {QStringLiteral("dashed"), QTextCharFormat::DashUnderline},
        {QStringLiteral("wavy"), QTextCharFormat::WaveUnderline}};
    const auto it = styles.constFind(text);
    if (it != styles.cend())
        result.setUnderlineStyle(*it);
    else if (const QTextCharFormat *ref = refs.forKeyword(text))
        result.setUnderlineStyle(
            QTextCharFormat::UnderlineStyle(ref->intProperty(QTextFormat::TextUnderlineStyle)));
}

void applyCapitalization(QTextCharFormat &result, const QString &text,
                         const QHash<QString, QFont::Capitalization> &keywords,
                         const CharReferences *refs)
{
    const auto it = keywords.constFind(text);
    if (it != keywords.cend()) {
        result.setFontCapitalization(*it);
        return;
    }
    if (refs) {
        if (const QTextCharFormat *ref = refs->forKeyword(text))
            result.setFontCapitalization(ref->fontCapitalization());
    }
}

} // namespace

QTextCharFormat TessoraHelpViewer::applyCharStyle(QTextFrame *frame,
                                                  QHash<QString, CssValue> declarations,
                                                  QHash<QString, QString> attributes,
                                                  QString tagName)
{
    Q_UNUSED(attributes)
    const QString tag = tagName.toLower();
    const QTextCharFormat cursorFormat = buildCursor.charFormat();
    QTextCharFormat result = cursorFormat;

    // Where the element stands: its frame, list, list item, row and cell.
    const int frameKey = frameDataKey(frame->frameFormat());
    const int listKey = buildCursor.currentFrame()
                            ? listDataKey(buildCursor.currentFrame()->frameFormat())
                            : -1;
    const CellKeys keys = cellKeys(*this, buildCursor.currentTable(), buildCursor.position());

    QString frameTag = QStringLiteral("body");
    const auto frameRecord = frameElementData.constFind(frameKey);
    if (frameRecord != frameElementData.cend())
        frameTag = frameRecord->tagName.toLower();

    CharReferences refs;
    refs.initial = cursorFormat;
    const auto rootRecord = frameElementData.constFind(frameDataKey(rootFrame->frameFormat()));
    if (rootRecord != frameElementData.cend())
        refs.initial = rootRecord->charFormat;
    refs.inherited = refs.initial;
    if (frameRecord != frameElementData.cend())
        refs.inherited = frameRecord->charFormat;

    if (!hasCategory(tag, ElementCategory::Inline)) {
        if (tag == QLatin1String("li") && listData.contains(listKey))
            refs.inherited = listData.value(listKey).tagData.charFormat;
        if ((frameTag == QLatin1String("ul") || frameTag == QLatin1String("ol"))
            && listItemData.contains(keys.listItem))
            refs.inherited = listItemData.value(keys.listItem).tagData.charFormat;
        static const QStringList tableTags = {
            QStringLiteral("thead"), QStringLiteral("tfoot"), QStringLiteral("tbody"),
            QStringLiteral("tr"),    QStringLiteral("th"),    QStringLiteral("td")};
        if (tableTags.contains(tag) && tableRowData.contains(keys.row)
            && tableRowData.value(keys.row).hasRowGroup)
            refs.inherited = tableRowData.value(keys.row).rowGroupTagData.charFormat;
        if (cellElementData.contains(keys.cell))
            refs.inherited = cellElementData.value(keys.cell).charFormat;
        result = refs.inherited;
    }

    CssValue value;

    if (declared(declarations, "title", value))
        result.setToolTip(value.value.toString());
    if (declared(declarations, "vertical-align", value) && isText(value)) {
        const QString text = value.value.toString().toLower();
        if (text == QLatin1String("top"))
            result.setVerticalAlignment(QTextCharFormat::AlignTop);
        else if (text == QLatin1String("middle"))
            result.setVerticalAlignment(QTextCharFormat::AlignMiddle);
        else if (text == QLatin1String("bottom"))
            result.setVerticalAlignment(QTextCharFormat::AlignBottom);
    }
    if (declared(declarations, "color", value)) {
        if (isText(value)) {
            if (const QTextCharFormat *ref = refs.forKeyword(value.value.toString()))
                result.setForeground(ref->foreground());
        } else if (value.kind == CssValue::Color) {
            result.setForeground(solidWithColor(result.foreground(), value.value.value<QColor>()));
        }
    }
    if (declared(declarations, "background-color", value) && value.kind == CssValue::Color)
        result.setBackground(solidWithColor(result.background(), value.value.value<QColor>()));
    if (declared(declarations, "opacity", value))
        applyOpacity(result, opacityOf(value));
    if (declared(declarations, "letter-spacing", value) && isText(value)) {
        const QString text = value.value.toString();
        if (text.endsWith(QLatin1Char('%')))
            result.setFontLetterSpacing(boundedPercentage(text));
        else if (text == QLatin1String("normal"))
            result.setFontLetterSpacing(100);
    }
    if (declarations.contains(QStringLiteral("text-decoration"))
        || declarations.contains(QStringLiteral("text-decoration-line"))) {
        const CssValue line = declarations.value(QStringLiteral("text-decoration-line"),
                                                 declarations.value(QStringLiteral("text-decoration")));
        applyDecorationLine(result, line.value.toString(), refs);
    }
    if (declared(declarations, "text-decoration-style", value))
        applyDecorationStyle(result, value.value.toString(), refs);
    if (declared(declarations, "word-spacing", value)) {
        qreal pixels = 0;
        if (pixelLength(value.value.toString(), pixels))
            result.setFontWordSpacing(pixels);
    }
    if (declared(declarations, "text-decoration-color", value) && value.kind == CssValue::Color) {
        const QColor color = value.value.value<QColor>();
        if (color.isValid())
            result.setUnderlineColor(color);
    }
    if (declared(declarations, "font-family", value))
        applyFontFamily(result, value, refs);
    if (declared(declarations, "font-size", value))
        applyFontSize(result, value.value.toString(), refs);
    if (declared(declarations, "font-style", value)) {
        const QString text = value.value.toString();
        if (text == QLatin1String("normal"))
            result.setFontItalic(false);
        else if (text == QLatin1String("italic"))
            result.setFontItalic(true);
        else if (const QTextCharFormat *ref = refs.forKeyword(text))
            result.setFontItalic(ref->fontItalic());
    }
    if (declared(declarations, "font-variant", value)) {
        static const QHash<QString, QFont::Capitalization> variants = {
            {QStringLiteral("normal"), QFont::MixedCase},
            {QStringLiteral("small-caps"), QFont::SmallCaps}};
        applyCapitalization(result, value.value.toString(), variants, &refs);
    }
    if (declared(declarations, "font-weight", value))
        applyFontWeight(result, value.value.toString(), refs);
    if (declared(declarations, "text-transform", value) && isText(value)) {
        static const QHash<QString, QFont::Capitalization> transforms = {
            {QStringLiteral("none"), QFont::MixedCase},
            {QStringLiteral("capitalize"), QFont::Capitalize},
            {QStringLiteral("uppercase"), QFont::AllUppercase},
            {QStringLiteral("lowercase"), QFont::AllLowercase}};
        applyCapitalization(result, value.value.toString().toLower(), transforms, nullptr);
    }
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
    for (const QString &fallback : fontFallbackList()) {
        if (!substitutes.contains(fallback, Qt::CaseInsensitive))
            substitutes.append(fallback);
    }
    QFont::insertSubstitutions(family, substitutes);
}
