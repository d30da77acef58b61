#ifndef HELPVIEWERSTYLESUPPORT_H
#define HELPVIEWERSTYLESUPPORT_H

#include "cssvalue.h"
#include "tessorahelpviewer.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QHash>
#include <QPalette>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextTable>

#include <cmath>

// Small pieces that the declaration appliers share.
namespace HelpViewerStyle {

// What one element's declarations are read against: the format of what it
// stands in, for "inherit", and the page body's, for "initial".
template <typename Format>
struct StyleContext
{
    Format inherited;
    Format initial;
    QString tag; // lower case
    QHash<QString, CssValue> declarations;

    const Format *forKeyword(const QString &text) const
    {
        if (text == QLatin1String("inherit"))
            return &inherited;
        if (text == QLatin1String("initial"))
            return &initial;
        return nullptr;
    }
};

// One row of an applier's table: a property, and what its declared value
// does to the format of that kind.
template <typename Format>
struct PropertyRule
{
    const char *property;
    void (*apply)(Format &result, const CssValue &value, const StyleContext<Format> &context);
};

// Applies each declared property of the table, in the table's order: a
// later row may read what an earlier one set, as opacity reads the colours.
template <typename Format, std::size_t count>
void applyRules(Format &result, const PropertyRule<Format> (&rules)[count],
                const StyleContext<Format> &context)
{
    // Most elements of a page declare nothing, and each lookup below makes
    // a string of its property's name.
    if (context.declarations.isEmpty())
        return;
    for (const PropertyRule<Format> &rule : rules) {
        const auto it = context.declarations.constFind(QLatin1String(rule.property));
        if (it != context.declarations.cend())
            rule.apply(result, *it, context);
    }
}

// A tag missing from the element table has no category at all.
inline bool hasCategory(const QString &tag, ElementCategory category)
{
    const int id = TessoraRTFEditData::elementIds().value(tag);
    return id != 0 && TessoraRTFEditData::elementCategories().value(id) == category;
}

inline bool isText(const CssValue &value)
{
    return value.kind == CssValue::Text;
}

// Copies the declaration of a property into value when there is one.
inline bool declared(const QHash<QString, CssValue> &declarations, const char *name,
                     CssValue &value)
{
    const auto it = declarations.constFind(QLatin1String(name));
    if (it == declarations.cend())
        return false;
    value = *it;
    return true;
}

// "color" for blocks and frames: a valid colour as a solid brush, or the
// foreground of the initial or the enclosing format.
inline void applyForeground(QTextFormat &result, const CssValue &value,
                            const QTextFormat &enclosing, const QTextFormat &initial)
{
    if (value.kind == CssValue::Color) {
        const QColor color = value.value.value<QColor>();
        if (color.isValid())
            result.setForeground(QBrush(color));
    } else if (isText(value)) {
        const QString text = value.value.toString();
        if (text == QLatin1String("initial"))
            result.setForeground(initial.foreground());
        else if (text == QLatin1String("inherit"))
            result.setForeground(enclosing.foreground());
    }
}

// The number before a unit of the given length; text that is no number is 0.
inline qreal numberBefore(const QString &text, int unitLength)
{
    return text.chopped(unitLength).toDouble();
}

// A "px" or "pt" length in pixels, bounded so that the layout can take it.
inline bool pixelLength(const QString &text, qreal &pixels)
{
    if (text.endsWith(QLatin1String("px")))
        pixels = TessoraHelpViewer::boundedLength(numberBefore(text, 2));
    else if (text.endsWith(QLatin1String("pt")))
        pixels = TessoraHelpViewer::boundedLength(numberBefore(text, 2) * 4 / 3);
    else
        return false;
    return true;
}

// A percentage, bounded like a length: a huge one hangs the layout as well.
inline qreal boundedPercentage(const QString &text)
{
    return TessoraHelpViewer::boundedLength(numberBefore(text, 1));
}

inline qreal opacityOf(const CssValue &value)
{
    const qreal alpha = value.value.toDouble();
    if (!std::isfinite(alpha))
        return 0;
    return qBound<qreal>(0, alpha, 1);
}

// Opacity acts on the colours already set: the background when there is
// one, and the foreground, or the palette's text colour when none is set.
// The CSS border styles the text frames can draw, by their CSS names.
inline const QHash<QString, QTextFrameFormat::BorderStyle> &borderStyles()
{
    static const QHash<QString, QTextFrameFormat::BorderStyle> styles = {
        {QStringLiteral("none"), QTextFrameFormat::BorderStyle_None},
        {QStringLiteral("hidden"), QTextFrameFormat::BorderStyle_None},
        {QStringLiteral("dotted"), QTextFrameFormat::BorderStyle_Dotted},
        {QStringLiteral("dashed"), QTextFrameFormat::BorderStyle_Dashed},
        {QStringLiteral("solid"), QTextFrameFormat::BorderStyle_Solid},
        {QStringLiteral("double"), QTextFrameFormat::BorderStyle_Double},
        {QStringLiteral("groove"), QTextFrameFormat::BorderStyle_Groove},
        {QStringLiteral("ridge"), QTextFrameFormat::BorderStyle_Ridge},
        {QStringLiteral("inset"), QTextFrameFormat::BorderStyle_Inset},
        {QStringLiteral("outset"), QTextFrameFormat::BorderStyle_Outset}};
    return styles;
}

inline void applyOpacity(QTextFormat &format, qreal alpha)
{
    if (format.hasProperty(QTextFormat::BackgroundBrush)) {
        QBrush brush = format.background();
        QColor color = brush.color();
        color.setAlphaF(alpha);
        if (color.isValid()) {
            brush.setColor(color);
            format.setBackground(brush);
        }
    }
    QBrush brush(Qt::SolidPattern);
    QColor color = QApplication::palette().brush(QPalette::Active, QPalette::WindowText).color();
    if (format.hasProperty(QTextFormat::ForegroundBrush)) {
        brush = format.foreground();
        color = brush.color();
    }
    color.setAlphaF(alpha);
    if (color.isValid()) {
        brush.setColor(color);
        format.setForeground(brush);
    }
}

inline QBrush withColor(QBrush brush, const QColor &color)
{
    brush.setColor(color);
    return brush;
}

inline QBrush solidWithColor(QBrush brush, const QColor &color)
{
    brush.setColor(color);
    brush.setStyle(Qt::SolidPattern);
    return brush;
}

// The list item, row and cell keys of the table cell at a position.
struct CellKeys
{
    int listItem = -1;
    int row = -1;
    int cell = -1;
};

inline CellKeys cellKeys(const TessoraHelpViewer &viewer, QTextTable *table, int position)
{
    CellKeys keys;
    if (!table)
        return keys;
    const QTextTableCell cell = table->cellAt(position);
    if (!cell.isValid())
        return keys;
    const TessoraRTFElementDataIndex index = viewer.cellDataIndex(table, cell);
    keys.listItem = index.listItemKey;
    keys.row = index.tableRowKey;
    keys.cell = index.cellKey;
    return keys;
}

inline QColor transparentBlack()
{
    return QColor(0, 0, 0, 0);
}

} // namespace HelpViewerStyle

#endif // HELPVIEWERSTYLESUPPORT_H
