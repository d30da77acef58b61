#ifndef MARKDISPLAY_H
#define MARKDISPLAY_H

#include "textmarks.h"
#include "textrange.h"
#include "underlinestamp.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTextEdit>

#include <functional>
#include <vector>

class QPainter;
class QPlainTextEdit;
class QPointF;
class QRect;
class QTextBlock;
class QTextLayout;
class QTextDocument;

// Shows an editor's marks: those of a spell-check underline drawn by the
// view's paint itself (drawUnderlines()), the others as the extra selections
// of the view. Both are held back while a command of many edits runs.
//
// The marks are kept as offsets (TextMarks). Only those of the paragraphs on
// screen are shown. An extra selection is a text cursor, which the document
// moves at every edit and the view lays out for every painted paragraph,
// and which Qt draws by clipping to its outline and drawing its line
// again; an underline is stamped under its text at the cost of a fill (see
// UnderlineStamp). A stamped underline is drawn before Qt draws the text
// and the selections, as the first of the selections would be: one that a
// selection made before it overlaps (a highlight) stays a selection, drawn
// after that one as before.
//
// The marks shown are brought up to date before each paint, and after a
// change once the events already queued are handled: a command that changes
// the marks several times over (an Undo reports the cursor's move twice, and
// its walk writes the marks again) has them shown once.
class MarkDisplay : public QObject
{
    Q_OBJECT

public:
    // `view` draws the marks. `shownRange` gives the range of its text from
    // the first paragraph on screen to the end of the last, empty when
    // none is.
    MarkDisplay(QPlainTextEdit *view, const std::function<TextRange()> &shownRange);

    TextMarks &marks() { return textMarks; }
    const TextMarks &marks() const { return textMarks; }
    // Every mark, in the order made, as a selection on the view's document.
    QList<QTextEdit::ExtraSelection> selections() const;
    // Replaces the marks by those of `selections`, and shows them.
    void setSelections(const QList<QTextEdit::ExtraSelection> &selections);

    // `marks` as selections on `document`, in their order. A cursor of
    // `shown` that covers a mark's range exactly is used for it as it is.
    static QList<QTextEdit::ExtraSelection> selectionsOf(QTextDocument *document,
                                                         const QVector<TextMarks::Mark> &marks,
                                                         const QList<QTextEdit::ExtraSelection> &shown = {});
    // The marks `selections` make, in their order.
    static QVector<TextMarks::Mark> marksOf(const QList<QTextEdit::ExtraSelection> &selections);

    // Shows the marks as they now are, after a change made through marks().
    void show();
    // The same once the events already queued are handled.
    void showSoon();
    // While a command of many edits runs (Replace All, a case change, the
    // Undo and Redo of one), the view shows no marks: each it shows as a
    // selection is a text cursor, which the document moves at every edit.
    // They come back once the hold is let go.
    void hold(bool held);

    // Called before the view paints: the marks of what is on screen now, one
    // scrolled or edited into view included, are shown at once. True when
    // there are marks, or selections to take away.
    bool beforePaint();
    // Called after a paint for which beforePaint() was true. The paint itself
    // may have changed what is on screen (lines of an edited paragraph laid
    // out anew, the view's first line put right): then the marks are shown
    // anew soon.
    void afterPaint();

    // The marks drawn by the view's paint, of the range last shown, in the
    // order of the text.
    const QVector<TextMarks::Mark> &underlined() const { return stamped; }
    // Draws the underlines of the marks of `block` that the view is not
    // given as selections, for a paint of `area` of the view's viewport:
    // the block's top left corner stands at `offset` on `painter`, and the
    // view's content starts across at `originX`
    // (QPlainTextEdit::contentOffset()). To be called before the view draws
    // its text, for each block painted.
    void drawUnderlines(QPainter *painter, const QTextBlock &block, const QPointF &offset, qreal originX,
                        const QRect &area) const;

private:
    void showOver(const QList<QTextEdit::ExtraSelection> &drawn, bool repaintNewlyShown);
    void hide();
    const UnderlineStamp *stampFor(const QTextCharFormat &format) const;
    bool fontChanged() const;
    TextRange extentOf(const TextMarks::Mark &mark) const;
    void repaintStamped(const QVector<TextMarks::Mark> &marks, const TextRange &within);
    void repaintBetween(int from, int to);

    QPlainTextEdit *view;
    std::function<TextRange()> shownRange;
    TextMarks textMarks;
    // What the view's selections and underlines were last made from.
    TextRange shownFrom{0, 0};
    quint64 shownRevision = 0;
    // The marks drawn as underlines, sorted by where they start, and the
    // longest of them.
    QVector<TextMarks::Mark> stamped;
    int longestStamped = 0;
    // The stamps of the formats met, for the font they were made for.
    mutable std::vector<UnderlineStamp> stamps;

    // The underlines of a block as its whole layout last had them drawn,
    // kept while its text, its lines and its marks stay as they were: a
    // line in pieces wraps into many lines, and Qt finds where a mark starts
    // on one by a walk from the start of the run of text the line is part
    // of, for every mark; a key typed in one piece repaints the others on
    // screen as they were.
    struct DrawnUnderline
    {
        int mark = 0;
        // -1 for a mark drawn by Qt (one no stamp may draw as Qt would).
        int stamp = -1;
        int line = 0;
        // Across, from where the block's layout starts, in whole pixels.
        int left = 0;
        int right = 0;
    };
    struct BlockUnderlines
    {
        QString text;
        qreal fractionX = 0;
        QVector<qreal> lines;
        QVector<TextMarks::Mark> marks;
        QVector<DrawnUnderline> drawn;
    };
    const BlockUnderlines *keptFor(const QTextLayout *layout, const BlockUnderlines &now) const;
    void drawKept(QPainter *painter, const QTextBlock &block, const QPointF &offset, qreal originX,
                  const QRect &area, const BlockUnderlines &kept) const;
    static void drawAsQt(QPainter *painter, QTextLayout *layout, const QPointF &offset, qreal originX,
                         const QRect &area, const TextMarks::Mark &mark);
    mutable QHash<const QTextLayout *, BlockUnderlines> drawnUnderlines;
    bool shown = false;
    bool due = false;
    bool held = false;
};

#endif // MARKDISPLAY_H
