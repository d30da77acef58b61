/*
 * Turns character-format properties into CSS declaration strings. charFormatToCss walks the given
 * property ids in order, looks each value up in the map and hands the pair to propertyToCss, which
 * yields zero, one or two declarations per id; ids it does not handle add nothing. Colours are
 * written as lower-case "#rrggbb" unless colorNamesFor finds exactly two table names for that
 * text. Font weights go through the fixed bands in weightText, and fractional numbers through
 * number().
 */
#include "tessorahelpviewer.h"

#include "csstables.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QTextCharFormat>

#include <cmath>

namespace {

// Every colour name whose table value is exactly the given text, in key
// order. The table holds each name twice, as written and lower-cased; the
// lower-cased copy sorts after its original and is not a name of its own.
QStringList colorNamesFor(const QString &value)
{
    QStringList names;
    const QMap<QString, QString> &colors = CssTables::namedColors();
    for (auto it = colors.cbegin(); it != colors.cend(); ++it) {
        // Values are compared exactly and case-sensitively, so only a table value written the same
        // way as the caller's text matches; the case-insensitive contains check is what keeps the
        // lower-cased copy out.
        if (it.value() == value && !names.contains(it.key(), Qt::CaseInsensitive))
            names.append(it.key());
    }
    return names;
}

QString number(double value)
{
    return QString::number(value, 'g', 6);
}

// "#rrggbb" in lower case, or the first of exactly two table names for it.
QString colorText(const QColor &color)
{
    // Each channel becomes two zero-padded lower-case hex digits and alpha is dropped: red 255,
    // green 0, blue 128 gives "#ff0080".
    const QString hex = QStringLiteral("#%1%2%3")
                            .arg(color.red(), 2, 16, QLatin1Char('0'))
                            .arg(color.green(), 2, 16, QLatin1Char('0'))
                            .arg(color.blue(), 2, 16, QLatin1Char('0'));
    const QStringList names = colorNamesFor(hex);
    // Only a count of exactly two counts as a name; no names, one name, or three or more all fall
    // back to the hex text.
    return names.size() == 2 ? names.constFirst() : hex;
}

// Returns one "font-weight:" declaration, or an empty string that the caller turns into no
// declaration at all.
QString weightText(int weight)
{
    struct Band
    {
        int upTo;
        const char *text;
    };
    // Bands are sorted by upper bound and the first bound at or above the weight wins: 50 gives
    // "normal" (up to 52), 63 gives "600" (past 59, up to 69) and 75 gives "bold".
    static const Band bands[] = {{0, "normal"}, {17, "100"}, {32, "200"}, {43, "300"},
                                 {52, "normal"}, {59, "500"}, {69, "600"}, {80, "bold"},
                                 {92, "800"}, {99, "900"}};
    // Weights below 0 and, by falling out of the loop, weights above 99 give no declaration.
    if (weight < 0)
        return QString();
    for (const Band &band : bands) {
        if (weight <= band.upTo)
            return QStringLiteral("font-weight:") + QLatin1String(band.text) + QLatin1Char(';');
    }
    return QString();
}

// Maps one property id and its value to CSS text. Ids outside the switch, and values the inner
// switches do not list, give an empty list rather than a default declaration.
QStringList propertyToCss(int id, const QVariant &value)
{
    switch (id) {
    // The family is trimmed and single-quoted, then each QFont substitute is appended in the same
    // form: "Arial" with one substitute "Helvetica" gives "font-family: 'Arial' , 'Helvetica';".
    case QTextFormat::FontFamily: {
        const QString family = value.toString().trimmed();
        QString text = QStringLiteral("font-family: '") + family + QLatin1Char('\'');
        const QStringList substitutes = QFont::substitutes(family);
        for (const QString &substitute : substitutes)
            text += QStringLiteral(" , '") + substitute + QLatin1Char('\'');
        return {text + QLatin1Char(';')};
    }
    case QTextFormat::FontPointSize:
        return {QStringLiteral("font-size:") + number(value.toDouble()) + QStringLiteral("pt;")};
    case QTextFormat::FontPixelSize:
        return {QStringLiteral("font-size:") + number(value.toDouble()) + QStringLiteral("px;")};
    // An empty result from weightText means the weight lies outside its bands, so nothing is
    // emitted.
    case QTextFormat::FontWeight: {
        const QString text = weightText(value.toInt());
        return text.isEmpty() ? QStringList() : QStringList{text};
    }
    // Italic emits a declaration either way, unlike the three decoration flags below, which emit
    // nothing when false.
    case QTextFormat::FontItalic:
        return {value.toBool() ? QStringLiteral("font-style:italic;")
                               : QStringLiteral("font-style:normal;")};
    // Underline, overline and strike-out each give their own text-decoration declaration, so a
    // format with two of them set yields two declarations for the same property.
    case QTextFormat::FontUnderline:
        return value.toBool() ? QStringList{QStringLiteral("text-decoration:underline;")}
                              : QStringList();
    case QTextFormat::FontOverline:
        return value.toBool() ? QStringList{QStringLiteral("text-decoration:overline;")}
                              : QStringList();
    case QTextFormat::FontStrikeOut:
        return value.toBool() ? QStringList{QStringLiteral("text-decoration:line-through;")}
                              : QStringList();
    case QTextFormat::FontCapitalization:
        // Mixed case and small caps fall to the default and emit nothing.
        switch (value.toInt()) {
        case QFont::AllUppercase:
            return {QStringLiteral("text-transform:uppercase;")};
        case QFont::AllLowercase:
            return {QStringLiteral("text-transform:lowercase;")};
        case QFont::Capitalize:
            return {QStringLiteral("text-transform:capitalize;")};
        default:
            return {};
        }
    // The number is printed with a "%" unit: 110 gives "letter-spacing:110%;".
    case QTextFormat::FontLetterSpacing:
        return {QStringLiteral("letter-spacing:") + number(value.toDouble()) + QStringLiteral("%;")};
    case QTextFormat::FontWordSpacing: {
        const double spacing = value.toDouble();
        // Word spacing is written as whole pixels truncated toward zero: 2.7 gives "2px" and -2.7
        // gives "-2px". The clamp to plus or minus 1e15 keeps the cast inside long long range, and
        // NaN or infinity gives 0.
        const long long truncated = std::isfinite(spacing)
                                        ? static_cast<long long>(qBound(-1e15, spacing, 1e15))
                                        : 0;
        return {QStringLiteral("word-spacing:") + QString::number(truncated) + QStringLiteral("px;")};
    }
    // Only the brush's colour is used; its style, gradient or texture plays no part.
    case QTextFormat::ForegroundBrush: {
        const QColor color = value.value<QBrush>().color();
        QStringList texts{QStringLiteral("color:") + colorText(color) + QLatin1Char(';')};
        // Alpha cannot go into the hex text, so a colour that is not fully opaque adds an opacity
        // declaration: alpha 128 gives "opacity:0.501961;".
        if (color.alpha() < 255)
            texts << QStringLiteral("opacity:") + number(color.alphaF()) + QLatin1Char(';');
        return texts;
    }
    // Unlike the foreground, a translucent background gets no opacity declaration, so its alpha
    // does not reach the CSS.
    case QTextFormat::BackgroundBrush:
        return {QStringLiteral("background-color:") + colorText(value.value<QBrush>().color())
                + QLatin1Char(';')};
    // The underline colour is read as a QColor, not as a brush.
    case QTextFormat::TextUnderlineColor:
        return {QStringLiteral("text-decoration-color:") + colorText(value.value<QColor>())
                + QLatin1Char(';')};
    // No underline, and any underline style not listed here, emits nothing.
    case QTextFormat::TextUnderlineStyle:
        switch (value.toInt()) {
        case QTextCharFormat::SingleUnderline:
            return {QStringLiteral("text-decoration-style:solid;")};
        case QTextCharFormat::DotLine:
            return {QStringLiteral("text-decoration-style:dotted;")};
        case QTextCharFormat::DashUnderline:
            return {QStringLiteral("text-decoration-style:dashed;")};
        case QTextCharFormat::WaveUnderline:
            return {QStringLiteral("text-decoration-style:wavy;")};
        default:
            return {};
        }
    // Normal and baseline alignment both map to CSS baseline.
    case QTextFormat::TextVerticalAlignment:
        switch (value.toInt()) {
        case QTextCharFormat::AlignNormal:
        case QTextCharFormat::AlignBaseline:
            return {QStringLiteral("vertical-align:baseline;")};
        case QTextCharFormat::AlignSuperScript:
            return {QStringLiteral("vertical-align:super;")};
        case QTextCharFormat::AlignSubScript:
            return {QStringLiteral("vertical-align:sub;")};
        case QTextCharFormat::AlignMiddle:
            return {QStringLiteral("vertical-align:middle;")};
        case QTextCharFormat::AlignBottom:
            return {QStringLiteral("vertical-align:bottom;")};
        case QTextCharFormat::AlignTop:
            return {QStringLiteral("vertical-align:top;")};
        default:
            return {};
        }
    // The tooltip text is inserted as it stands, without quoting.
    case QTextFormat::TextToolTip:
        return {QStringLiteral("title:") + value.toString() + QLatin1Char(';')};
    default:
        return {};
    }
}

} // namespace

// A property id missing from the map gets a default QVariant, which converts to empty, zero or
// false: an absent FontItalic still gives "font-style:normal;" and an absent FontPointSize gives
// "font-size:0pt;". Declarations come out in propertyIds order, and a repeated id repeats its
// declarations.
QStringList TessoraHelpViewer::charFormatToCss(QList<int> propertyIds,
                                               QMap<int, QVariant> properties)
{
    QStringList texts;
    for (int id : qAsConst(propertyIds))
        texts += propertyToCss(id, properties.value(id));
    return texts;
}
