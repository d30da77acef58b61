#ifndef UNDERLINESTAMP_H
#define UNDERLINESTAMP_H

#include <QBrush>
#include <QFont>
#include <QFontMetricsF>
#include <QTextCharFormat>

class QPainter;
class QTextLine;

// The wavy underline Qt draws for a spell-check mark, drawn under many
// marks at the cost of a plain fill each.
//
// Qt draws a mark given to a view as an extra selection by clipping the
// painter to the mark's outline and drawing its whole line again, once
// for every mark: a screen of marked words was drawn some four hundred
// times over. The underline is a strip that Qt tiles from where the view's
// content starts, the same under every mark; a stamp takes it once from
// Qt's own drawing of the format on a line of its own, and fills it under
// each mark, at the place Qt would. What is drawn stays what Qt would draw.
class UnderlineStamp
{
public:
    // A stamp of the underline of `format` in `font`: null when Qt draws
    // that format with more than an underline in a colour of its own, or
    // draws nothing to take (a font too small for it).
    UnderlineStamp(const QFont &font, const QTextCharFormat &format);

    bool isNull() const { return tile.style() == Qt::NoBrush; }
    const QFont &font() const { return stampFont; }
    const QTextCharFormat &format() const { return stampFormat; }

    // Whether a format sets nothing but a spell-check or wave underline and
    // its colour: only those can be stamped.
    static bool isUnderlineOnly(const QTextCharFormat &format);

    // Where the underline goes under the characters from `from` to `to`
    // of `line` (positions in its layout's text, `text`), whose layout
    // stands at `layoutPosition`, in a paragraph written `leftToRight` or
    // not: the row below the baseline, and the pixels across, none when
    // the line holds none of them. False when the stamp may not draw it as
    // Qt would: characters the font does not hold (Qt draws them in
    // another font, with that font's underline), text written right to
    // left, a mark whose end Qt's fill may not reach, or one that starts or
    // ends inside a cluster of characters drawn as one (a letter and its
    // accent), which Qt outlines by a share of the cluster. The white space
    // a wrapped line ends in is never underlined.
    struct Span
    {
        qreal top = 0;
        int left = 0;
        int right = 0;
    };
    bool spanUnder(const QTextLine &line, const QString &text, const QPointF &layoutPosition, bool leftToRight,
                   int from, int to, Span *span) const;
    // Draws the underline over `span`; `originX` is where the view's
    // content starts across (QPlainTextEdit::contentOffset()), from which
    // Qt tiles the underline.
    void draw(QPainter *painter, qreal originX, const Span &span) const;

private:
    bool holdsAll(const QString &text, int from, int to) const;
    bool reachesEnd(const QTextLine &line, const QString &text, qreal lineLeft, int to) const;

    QFont stampFont;
    QTextCharFormat stampFormat;
    QFontMetricsF metrics;
    // One period of the underline, its first row the one below the
    // baseline, as Qt fills it there; no brush for a null stamp.
    QBrush tile;
    int tileHeight = 0;
};

#endif // UNDERLINESTAMP_H
