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

using Declarations = QHash<QString, CssValue>;

bool lastSide(const Declarations &declarations, const char *aspect, CssValue &value)
{
    bool found = false;
    for (const char *side : {"top", "right", "bottom", "left"}) {
        const QString key = QStringLiteral("border-%1-%2").arg(QLatin1String(side), QLatin1String(aspect));
        const auto it = declarations.constFind(key);
        if (it != declarations.cend()) {
            value = *it;
            found = true;
        }
    }
    return found;
}

void applyBorderWidth(QTextTableFormat &result, const Declarations &declarations,
                      const QTextTableFormat &enclosing, const QTextTableFormat &initial)
{
    CssValue value;
    if (!lastSide(declarations, "width", value) || !isText(value))
        return;
    const QString text = value.value.toString();
    qreal pixels = 0;
    if (text == QLatin1String("initial"))
        result.setBorder(initial.border());
    else if (text == QLatin1String("inherit"))
        result.setBorder(enclosing.border());
    else if (text == QLatin1String("thin"))
        result.setBorder(2);
    else if (text == QLatin1String("medium"))
        result.setBorder(4);
    else if (text == QLatin1String("thick"))
        result.setBorder(6);
    else if (pixelLength(text, pixels))
        result.setBorder(pixels);
}

void applyBorderColor(QTextTableFormat &result, const Declarations &declarations,
                      const QTextTableFormat &initial)
{
    CssValue value;
    if (!lastSide(declarations, "color", value))
        return;
    QBrush brush = initial.borderBrush();
    if (isText(value) && value.value.toString() == QLatin1String("transparent")) {
        brush.setColor(transparentBlack());
    } else if (value.kind == CssValue::Color) {
        const QColor color = value.value.value<QColor>();
        if (color.isValid())
            brush.setColor(color);
    }
    result.setBorderBrush(brush);
}

void applyBorderStyle(QTextTableFormat &result, const Declarations &declarations,
                      const QTextTableFormat &enclosing, const QTextTableFormat &initial)
{
    CssValue value;
    if (!lastSide(declarations, "style", value) || !isText(value))
        return;
    const QHash<QString, QTextFrameFormat::BorderStyle> &styles = borderStyles();
    const QString text = value.value.toString();
    if (styles.contains(text))
        result.setBorderStyle(styles.value(text));
    else if (text == QLatin1String("initial"))
        result.setBorderStyle(initial.borderStyle());
    else if (text == QLatin1String("inherit"))
        result.setBorderStyle(enclosing.borderStyle());
}

bool applyLength(const QString &text, QTextLength &length, const QTextLength &enclosing,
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

// Frame margins take a "pt" number as pixels.
void applyMargins(QTextTableFormat &result, const Declarations &declarations,
                  const QTextTableFormat &enclosing, const QTextTableFormat &initial)
{
    const struct
    {
        const char *name;
        qreal (QTextFrameFormat::*get)() const;
        void (QTextFrameFormat::*set)(qreal);
    } sides[] = {
        {"margin-top", &QTextFrameFormat::topMargin, &QTextFrameFormat::setTopMargin},
        {"margin-right", &QTextFrameFormat::rightMargin, &QTextFrameFormat::setRightMargin},
        {"margin-bottom", &QTextFrameFormat::bottomMargin, &QTextFrameFormat::setBottomMargin},
        {"margin-left", &QTextFrameFormat::leftMargin, &QTextFrameFormat::setLeftMargin}};
    for (const auto &side : sides) {
        const auto it = declarations.constFind(QLatin1String(side.name));
        if (it == declarations.cend() || !isText(*it))
            continue;
        const QString text = it->value.toString();
        if (text == QLatin1String("initial"))
            (result.*side.set)((initial.*side.get)());
        else if (text == QLatin1String("inherit"))
            (result.*side.set)((enclosing.*side.get)());
        else if (text.endsWith(QLatin1String("px")) || text.endsWith(QLatin1String("pt")))
            (result.*side.set)(TessoraHelpViewer::boundedLength(numberBefore(text, 2)));
    }
}

void applyPadding(QTextTableFormat &result, const Declarations &declarations,
                  const QTextTableFormat &enclosing, const QTextTableFormat &initial)
{
    CssValue value;
    bool found = false;
    for (const char *key : {"padding-top", "padding-right", "padding-bottom", "padding-left"}) {
        const auto it = declarations.constFind(QLatin1String(key));
        if (it != declarations.cend()) {
            value = *it;
            found = true;
        }
    }
    if (!found || !isText(value))
        return;
    const QString text = value.value.toString();
    qreal pixels = 0;
    if (text == QLatin1String("initial"))
        result.setPadding(initial.padding());
    else if (text == QLatin1String("inherit"))
        result.setPadding(enclosing.padding());
    else if (pixelLength(text, pixels))
        result.setPadding(pixels);
}

void applyPageBreak(QTextTableFormat &result, const QString &text, QTextFormat::PageBreakFlag always,
                    const QTextTableFormat &enclosing, const QTextTableFormat &initial)
{
    if (text == QLatin1String("auto"))
        result.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
    else if (text == QLatin1String("initial"))
        result.setPageBreakPolicy(initial.pageBreakPolicy());
    else if (text == QLatin1String("inherit"))
        result.setPageBreakPolicy(enclosing.pageBreakPolicy());
    else if (text == QLatin1String("always"))
        result.setPageBreakPolicy(always);
}

QBrush pictureBrush(const QUrl &url)
{
    return QBrush(QPixmap(url.toLocalFile()));
}

} // namespace

QTextTableFormat TessoraHelpViewer::applyFrameStyle(QTextFrame *frame,
                                                    QHash<QString, CssValue> declarations,
                                                    QHash<QString, QString> attributes,
                                                    QString tagName)
{
    const QString tag = tagName.toLower();
    const QTextTableFormat enclosing = frame->frameFormat().toTableFormat();
    if (hasCategory(tag, ElementCategory::Inline) || hasCategory(tag, ElementCategory::Paragraph)
        || tag == QLatin1String("li") || tag == QLatin1String("caption"))
        return enclosing;

    const QTextTableFormat initial = rootFrame->frameFormat().toTableFormat();
    QTextTableFormat result = enclosing;
    result.setPadding(0);
    result.setMargin(0);

    CssValue value;

    if (!declared(declarations, "background-color", value)) {
        result.setBackground(enclosing.background());
    } else if (isText(value) && value.value.toString() == QLatin1String("transparent")) {
        result.setBackground(withColor(result.background(), transparentBlack()));
    } else if (value.kind == CssValue::Color) {
        result.setBackground(solidWithColor(result.background(), value.value.value<QColor>()));
    }
    if (declared(declarations, "background-image", value)) {
        if (isText(value)) {
            const QString text = value.value.toString();
            if (text == QLatin1String("none"))
                result.setBackground(withColor(result.background(), transparentBlack()));
            else if (text == QLatin1String("inherit"))
                result.setBackground(enclosing.background());
            else if (text == QLatin1String("initial"))
                result.setBackground(initial.background());
        } else if (value.kind == CssValue::Url) {
            result.setBackground(pictureBrush(value.value.toUrl()));
        }
    }
    applyBorderWidth(result, declarations, enclosing, initial);
    applyBorderColor(result, declarations, initial);
    applyBorderStyle(result, declarations, enclosing, initial);
    if (declared(declarations, "color", value))
        applyForeground(result, value, enclosing, initial);
    else
        result.setForeground(enclosing.foreground());
    if (declared(declarations, "height", value) && isText(value)) {
        QTextLength length;
        if (applyLength(value.value.toString(), length, enclosing.height(), initial.height()))
            result.setHeight(length);
    }
    applyMargins(result, declarations, enclosing, initial);
    applyPadding(result, declarations, enclosing, initial);
    if (declared(declarations, "page-break-before", value) && isText(value))
        applyPageBreak(result, value.value.toString(), QTextFormat::PageBreak_AlwaysBefore,
                       enclosing, initial);
    if (declared(declarations, "page-break-after", value) && isText(value))
        applyPageBreak(result, value.value.toString(), QTextFormat::PageBreak_AlwaysAfter,
                       enclosing, initial);
    if (declared(declarations, "float", value) && isText(value)) {
        const QString text = value.value.toString();
        if (text == QLatin1String("none"))
            result.setPosition(QTextFrameFormat::InFlow);
        else if (text == QLatin1String("left"))
            result.setPosition(QTextFrameFormat::FloatLeft);
        else if (text == QLatin1String("right"))
            result.setPosition(QTextFrameFormat::FloatRight);
        else if (text == QLatin1String("initial"))
            result.setPosition(initial.position());
        else if (text == QLatin1String("inherit"))
            result.setPosition(enclosing.position());
    }
    if (declared(declarations, "width", value) && isText(value)) {
        QTextLength length;
        if (applyLength(value.value.toString(), length, enclosing.width(), initial.width()))
            result.setWidth(length);
    }
    if (!declared(declarations, "direction", value)) {
        result.setLayoutDirection(enclosing.layoutDirection());
    } else {
        const QString text = value.value.toString();
        if (text == QLatin1String("ltr"))
            result.setLayoutDirection(Qt::LeftToRight);
        else if (text == QLatin1String("rtl"))
            result.setLayoutDirection(Qt::RightToLeft);
        else if (text == QLatin1String("inherit"))
            result.setLayoutDirection(enclosing.layoutDirection());
        else if (text == QLatin1String("initial"))
            result.setLayoutDirection(initial.layoutDirection());
    }
    if (declared(declarations, "opacity", value))
        applyOpacity(result, opacityOf(value));
    if (declared(declarations, "text-align", value) && isText(value)) {
        const QString text = value.value.toString();
        if (text == QLatin1String("left"))
            result.setProperty(QTextFormat::BlockAlignment, int(Qt::AlignLeft));
        else if (text == QLatin1String("center"))
            result.setProperty(QTextFormat::BlockAlignment, int(Qt::AlignHCenter));
        else if (text == QLatin1String("right"))
            result.setProperty(QTextFormat::BlockAlignment, int(Qt::AlignRight));
        else if (text == QLatin1String("inherit"))
            result.setProperty(QTextFormat::BlockAlignment,
                               enclosing.intProperty(QTextFormat::BlockAlignment));
        else if (text == QLatin1String("initial"))
            result.setProperty(QTextFormat::BlockAlignment,
                               initial.intProperty(QTextFormat::BlockAlignment));
    }
    if (declared(declarations, "title", value))
        result.setProperty(QTextFormat::TextToolTip, value.value.toString());

    const auto bgcolor = attributes.constFind(QStringLiteral("bgcolor"));
    if (bgcolor != attributes.cend()) {
        QBrush brush = result.background();
        const QColor color = TessoraStyleSheetParse::parseColor(*bgcolor);
        if (color.isValid())
            brush.setColor(color);
        result.setBackground(brush);
    }
    const auto background = attributes.constFind(QStringLiteral("background"));
    if (background != attributes.cend())
        result.setBackground(pictureBrush(TessoraStyleSheetParse::parseUrl(*background)));
    const auto text = attributes.constFind(QStringLiteral("text"));
    if (text != attributes.cend()) {
        const QColor color = TessoraStyleSheetParse::parseColor(*text);
        if (color.isValid())
            result.setForeground(QBrush(color));
    }

    clearFrameDataKey(result);
    return result;
}

QTextTableCellFormat TessoraHelpViewer::applyCellPadding(QTextTable *table,
                                                         QHash<QString, CssValue> declarations,
                                                         QHash<QString, QString> attributes,
                                                         QString tagName)
{
    Q_UNUSED(attributes)
    Q_UNUSED(tagName)
    QTextTableCellFormat result;
    const qreal initial = rootFrame->frameFormat().padding();
    QTextFrame *parent = table->parentFrame() ? table->parentFrame() : rootFrame;
    const qreal inherited = parent->frameFormat().padding();

    const struct
    {
        const char *name;
        void (QTextTableCellFormat::*set)(qreal);
    } sides[] = {{"padding-bottom", &QTextTableCellFormat::setBottomPadding},
                 {"padding-top", &QTextTableCellFormat::setTopPadding},
                 {"padding-right", &QTextTableCellFormat::setRightPadding},
                 {"padding-left", &QTextTableCellFormat::setLeftPadding}};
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
