#include "underlinestamp.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>

namespace {

// How wide the line the underline is taken from is: several periods of
// it, which are a hundred pixels or so.
constexpr qreal takenWidth = 1024;

bool sameColumns(const QImage &image, int a, int b)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        if (row[a] != row[b])
            return false;
    }
    return true;
}

// The fewest columns after which `image` repeats itself across its width,
// which must then hold the period at least twice more; 0 when it is
// empty or does not repeat.
int periodOf(const QImage &image)
{
    const int width = image.width();
    bool drawn = false;
    for (int y = 0; y < image.height() && !drawn; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        drawn = std::any_of(row, row + width, [](QRgb pixel) { return qAlpha(pixel) != 0; });
    }
    if (!drawn)
        return 0;
    for (int period = 1; period <= width / 3; ++period) {
        bool repeats = true;
        for (int x = 0; x + period < width && repeats; ++x)
            repeats = sameColumns(image, x, x + period);
        if (repeats)
            return period;
    }
    return 0;
}

} // namespace

bool UnderlineStamp::isUnderlineOnly(const QTextCharFormat &format)
{
    const QTextCharFormat::UnderlineStyle style = format.underlineStyle();
    if (style != QTextCharFormat::SpellCheckUnderline && style != QTextCharFormat::WaveUnderline)
        return false;
    // Qt sets the font's own underline off beside such a style.
    const QMap<int, QVariant> properties = format.properties();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        const bool underline = it.key() == QTextFormat::TextUnderlineStyle
                               || (it.key() == QTextFormat::TextUnderlineColor && format.underlineColor().isValid())
                               || (it.key() == QTextFormat::FontUnderline && !it.value().toBool());
        if (!underline)
            return false;
    }
    return properties.contains(QTextFormat::TextUnderlineColor);
}

// Qt draws a mark without a text colour of its own in two passes: the
// underline alone, then the text over it. A line of text laid out on its
// own, marked whole and drawn with a pen that leaves no trace, leaves the
// underline alone, as Qt draws it under any text in that font: its rows
// from the one below the baseline, repeated across from where the painter's
// brush starts.
UnderlineStamp::UnderlineStamp(const QFont &font, const QTextCharFormat &format)
    : stampFont(font)
    , stampFormat(format)
    , metrics(font)
{
    if (!isUnderlineOnly(format))
        return;
    const qreal advance = qMax(qreal(1), metrics.horizontalAdvance(QLatin1Char('x')));
    const int length = qCeil(takenWidth / advance) + 1;
    QTextLayout line(QString(length, QLatin1Char('x')), font);
    line.beginLayout();
    const QTextLine only = line.createLine();
    line.endLayout();
    if (!only.isValid())
        return;
    // Drawn with its baseline on a whole pixel, as the rows are taken.
    const qreal ascent = only.ascent();
    const int baseline = qCeil(ascent);
    QImage drawn(qCeil(only.naturalTextWidth()), qCeil(only.height()) + 2, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        painter.setPen(QPen(Qt::transparent));
        QTextLayout::FormatRange whole;
        whole.start = 0;
        whole.length = length;
        whole.format = format;
        line.draw(&painter, QPointF(0, baseline - ascent), {whole});
    }
    const int top = baseline + 1;
    if (top >= drawn.height())
        return;
    const QImage strip = drawn.copy(0, top, drawn.width(), drawn.height() - top);
    const int period = periodOf(strip);
    if (period <= 0)
        return;
    tile = QBrush(strip.copy(0, 0, period, strip.height()));
    tileHeight = strip.height();
}

namespace {

// Qt lays a long run of text out in pieces of at most this many characters.
constexpr int longestRun = 4096;

bool isWhole(qreal x)
{
    return qAbs(x - qRound(x)) < 1e-6;
}

bool isRightToLeft(QChar::Direction direction)
{
    switch (direction) {
    case QChar::DirR: case QChar::DirAL: case QChar::DirRLE: case QChar::DirRLO: case QChar::DirRLI:
        return true;
    default:
        return false;
    }
}

} // namespace

// Whether the font holds every character of text[from, to), written left
// to right: Qt underlines the others in the font it draws them in.
bool UnderlineStamp::holdsAll(const QString &text, int from, int to) const
{
    for (int i = from; i < to; ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80) {
            if (c.unicode() >= 0x20 && !metrics.inFont(c))
                return false;
            continue;
        }
        uint point = c.unicode();
        if (c.isHighSurrogate() && i + 1 < to && text.at(i + 1).isLowSurrogate())
            point = QChar::surrogateToUcs4(c, text.at(++i));
        if (isRightToLeft(QChar::direction(point)) || (!QChar::isSpace(point) && !metrics.inFontUcs4(point)))
            return false;
    }
    return true;
}

// Qt fills the underline under each piece of text that it lays out in
// one go (one script, one direction, up to a tab), a whole-pixel
// rectangle from where the piece starts, and clips it to the mark's
// outline, the pixels from the one that holds the start of the mark's
// first character to the one that holds the end of its last. The fill
// reaches the end of that outline when the piece goes on after the mark
// (a space or punctuation after a word belongs to it), or starts on a whole
// pixel: at the start of a line whose characters up to the mark's end are
// of one script, with no tab.
bool UnderlineStamp::reachesEnd(const QTextLine &line, const QString &text, qreal lineLeft, int to) const
{
    const int lineStart = line.textStart();
    if (to < lineStart + line.textLength() && to < text.size() && to % longestRun != 0) {
        const ushort next = text.at(to).unicode();
        if (next >= 0x20 && next < 0x7F && !QChar::isLetterOrNumber(next))
            return true;
    }
    if (!isWhole(lineLeft))
        return false;
    QChar::Script script = QChar::Script_Common;
    for (int i = lineStart; i < to; ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x20 || (i > lineStart && i % longestRun == 0))
            return false;
        uint point = c.unicode();
        if (c.isHighSurrogate() && i + 1 < to && text.at(i + 1).isLowSurrogate())
            point = QChar::surrogateToUcs4(c, text.at(++i));
        const QChar::Script own = QChar::script(point);
        if (own <= QChar::Script_Common)
            continue;
        if (script == QChar::Script_Common)
            script = own;
        else if (own != script)
            return false;
    }
    return true;
}

// Qt outlines a mark line by line: on a line that the mark runs across
// from before its start to past its text, the line's text from edge to edge
// as it lies, on whole pixels or not; on a line where the mark starts or
// ends, the whole pixels under the mark's characters. Either way, the white
// space a line ends in (where it wraps) is left out.
bool UnderlineStamp::spanUnder(const QTextLine &line, const QString &text, const QPointF &layoutPosition,
                               bool leftToRight, int from, int to, Span *span) const
{
    const int lineStart = line.textStart();
    const int lineEnd = lineStart + line.textLength();
    const bool lastLine = lineEnd >= text.size();
    int textEnd = qMin(lineEnd, int(text.size()));
    while (!lastLine && textEnd > lineStart && text.at(textEnd - 1).isSpace())
        --textEnd;
    const bool acrossLine = from < lineStart && to >= textEnd + (lastLine ? 1 : 0);
    from = qMax(from, lineStart);
    to = qMin(to, textEnd);
    span->left = span->right = 0;
    if (from >= to || isNull())
        return true;
    if (!leftToRight || !holdsAll(text, from, to) || !reachesEnd(line, text, layoutPosition.x() + line.x(), to))
        return false;
    span->top = layoutPosition.y() + line.y() + line.ascent() + 1;
    if (acrossLine) {
        const qreal left = layoutPosition.x() + line.x();
        span->left = qCeil(left - 0.5);
        span->right = qCeil(left + line.naturalTextWidth() - 0.5);
        return true;
    }
    // A mark that starts or ends inside a cluster of characters drawn as
    // one (a letter and its accent) Qt outlines by a share of the cluster's
    // width; a cursor there stands at the cluster's edge.
    int start = from;
    int end = to;
    const qreal a = layoutPosition.x() + line.cursorToX(&start);
    const qreal b = layoutPosition.x() + line.cursorToX(&end);
    if (start != from || end != to)
        return false;
    span->left = qFloor(qMin(a, b));
    span->right = qCeil(qMax(a, b));
    return true;
}

// As Qt fills it: the painter moved down to the row below the baseline, the
// brush starting there and where the view's content starts across.
void UnderlineStamp::draw(QPainter *painter, qreal originX, const Span &span) const
{
    if (span.left >= span.right)
        return;
    painter->setWorldTransform(QTransform::fromTranslate(0, span.top));
    painter->setBrushOrigin(originX, 0);
    painter->fillRect(QRect(span.left, 0, span.right - span.left, tileHeight), tile);
    painter->setWorldTransform(QTransform());
}
