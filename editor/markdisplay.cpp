#include "markdisplay.h"

#include <QHash>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>

MarkDisplay::MarkDisplay(QPlainTextEdit *view, const std::function<TextRange()> &shownRange)
    : view(view)
    , shownRange(shownRange)
{
    // A scroll brings other paragraphs on screen.
    connect(view, &QPlainTextEdit::updateRequest, this, [this](const QRect &, int dy) {
        if (dy)
            showSoon();
    });
}

QList<QTextEdit::ExtraSelection> MarkDisplay::selections() const
{
    return selectionsOf(view->document(), textMarks.marks());
}

void MarkDisplay::setSelections(const QList<QTextEdit::ExtraSelection> &selections)
{
    textMarks.setMarks(marksOf(selections));
    show();
}

// Placing a new cursor works out where on its line it stands, which costs
// more than all the rest of showing a mark; the view's cursors have followed
// the text since they were shown, so most marks find theirs there.
QList<QTextEdit::ExtraSelection> MarkDisplay::selectionsOf(QTextDocument *document,
                                                           const QVector<TextMarks::Mark> &marks,
                                                           const QList<QTextEdit::ExtraSelection> &shown)
{
    QHash<QPair<int, int>, QTextCursor> cursors;
    for (const QTextEdit::ExtraSelection &selection : shown) {
        if (selection.cursor.document() == document)
            cursors.insert({selection.cursor.anchor(), selection.cursor.position()}, selection.cursor);
    }
    const int last = document->characterCount() - 1;
    QList<QTextEdit::ExtraSelection> list;
    list.reserve(marks.size());
    for (const TextMarks::Mark &mark : marks) {
        QTextEdit::ExtraSelection selection;
        const auto cursor = cursors.constFind({mark.anchor, mark.position});
        if (cursor != cursors.cend()) {
            selection.cursor = *cursor;
        } else {
            selection.cursor = QTextCursor(document);
            selection.cursor.setPosition(qBound(0, mark.anchor, last));
            selection.cursor.setPosition(qBound(0, mark.position, last), QTextCursor::KeepAnchor);
        }
        selection.format = mark.format;
        list.append(selection);
    }
    return list;
}

QVector<TextMarks::Mark> MarkDisplay::marksOf(const QList<QTextEdit::ExtraSelection> &selections)
{
    QVector<TextMarks::Mark> marks;
    marks.reserve(selections.size());
    for (const QTextEdit::ExtraSelection &selection : selections)
        marks.append({selection.cursor.anchor(), selection.cursor.position(), selection.format});
    return marks;
}

void MarkDisplay::show()
{
    showOver(view->extraSelections(), true);
}

void MarkDisplay::showSoon()
{
    if (due || (textMarks.isEmpty() && !shown))
        return;
    due = true;
    QMetaObject::invokeMethod(this, &MarkDisplay::show, Qt::QueuedConnection);
}

void MarkDisplay::hold(bool held)
{
    this->held = held;
    if (!held) {
        showSoon();
        return;
    }
    hide();
}

// The paint that follows draws what is on screen, the underlines of the
// marks with it.
bool MarkDisplay::beforePaint()
{
    const bool marked = !textMarks.isEmpty() || shown;
    if (marked)
        showOver(view->extraSelections(), false);
    return marked;
}

void MarkDisplay::afterPaint()
{
    if (shownRange() != shownFrom)
        showSoon();
}

// `drawn` is what the view draws now: its cursors have followed the text
// since they were made, and most marks find theirs there. Underlines whose
// marks changed, or that came on screen other than by a paint about to
// draw them, are drawn again.
void MarkDisplay::showOver(const QList<QTextEdit::ExtraSelection> &drawn, bool repaintNewlyShown)
{
    due = false;
    if (held)
        return;
    if (textMarks.isEmpty()) {
        hide();
        return;
    }
    const TextRange range = shownRange();
    if (shown && range == shownFrom && textMarks.revision() == shownRevision && !fontChanged())
        return;
    const std::optional<TextRange> changed = textMarks.takeChanged();
    const bool wasShown = shown;
    const TextRange before = shownFrom;
    const QVector<TextMarks::Mark> wasStamped = std::exchange(stamped, {});
    shownFrom = range;
    shownRevision = textMarks.revision();
    shown = true;
    const auto dropped = std::remove_if(stamps.begin(), stamps.end(), [this](const UnderlineStamp &stamp) {
        return stamp.font() != view->document()->defaultFont();
    });
    // The underlines kept name stamps by their place in the list.
    if (dropped != stamps.end())
        drawnUnderlines.clear();
    stamps.erase(dropped, stamps.end());

    // In the order made: a stamped underline is drawn before every
    // selection, and one that a selection made before it overlaps would
    // be covered by it.
    QVector<TextMarks::Mark> selected;
    QVector<TextRange> covering;
    longestStamped = 0;
    for (const TextMarks::Mark &mark : textMarks.marksTouching(range.from, range.to)) {
        const TextRange extent = extentOf(mark);
        const bool covered = std::any_of(covering.cbegin(), covering.cend(), [&extent](const TextRange &other) {
            return other.from <= extent.to && extent.from <= other.to;
        });
        const UnderlineStamp *stamp = stampFor(mark.format);
        if (!covered && stamp) {
            stamped.append(mark);
            longestStamped = qMax(longestStamped, extent.to - extent.from);
            continue;
        }
        selected.append(mark);
        if (!stamp)
            covering.append(extent);
    }
    std::stable_sort(stamped.begin(), stamped.end(), [](const TextMarks::Mark &a, const TextMarks::Mark &b) {
        return qMin(a.anchor, a.position) < qMin(b.anchor, b.position);
    });
    view->setExtraSelections(selectionsOf(view->document(), selected, drawn));

    if (!wasShown) {
        repaintStamped(stamped, range);
        return;
    }
    // Only a change within the range, or at its ends, can have changed what
    // is on screen.
    if (changed && changed->from <= range.to && range.from <= changed->to) {
        const TextRange within{qMax(changed->from, range.from), qMin(changed->to, range.to)};
        repaintStamped(wasStamped, within);
        repaintStamped(stamped, within);
    }
    if (repaintNewlyShown && range != before) {
        QVector<TextMarks::Mark> newlyShown;
        for (const TextMarks::Mark &mark : qAsConst(stamped)) {
            const TextRange extent = extentOf(mark);
            if (extent.from < before.from || extent.to > before.to)
                newlyShown.append(mark);
        }
        repaintStamped(newlyShown, range);
    }
}

void MarkDisplay::hide()
{
    if (!shown)
        return;
    shown = false;
    view->setExtraSelections({});
    repaintStamped(std::exchange(stamped, {}), shownFrom);
}

// The stamp for marks of `format` in the view's font, or null when Qt must
// draw them.
const UnderlineStamp *MarkDisplay::stampFor(const QTextCharFormat &format) const
{
    // The few formats met are kept, those that cannot be stamped too.
    auto stamp = std::find_if(stamps.cbegin(), stamps.cend(),
                              [&format](const UnderlineStamp &made) { return made.format() == format; });
    if (stamp == stamps.cend()) {
        stamps.emplace_back(view->document()->defaultFont(), format);
        stamp = stamps.cend() - 1;
    }
    return stamp->isNull() ? nullptr : &*stamp;
}

bool MarkDisplay::fontChanged() const
{
    const QFont font = view->document()->defaultFont();
    return std::any_of(stamps.cbegin(), stamps.cend(), [&font](const UnderlineStamp &stamp) {
        return stamp.font() != font;
    });
}

// What a mark covers as Qt draws it: its text, or for a mark of whole
// lines the paragraph it stands in.
TextRange MarkDisplay::extentOf(const TextMarks::Mark &mark) const
{
    if (mark.format.boolProperty(QTextFormat::FullWidthSelection) && mark.anchor == mark.position) {
        const QTextBlock block = view->document()->findBlock(mark.position);
        if (block.isValid())
            return {block.position(), block.position() + block.length()};
    }
    return {qMin(mark.anchor, mark.position), qMax(mark.anchor, mark.position)};
}

// The lines of those of `marks` that reach into `within`.
void MarkDisplay::repaintStamped(const QVector<TextMarks::Mark> &marks, const TextRange &within)
{
    int from = -1;
    int to = -1;
    for (const TextMarks::Mark &mark : marks) {
        const TextRange extent = extentOf(mark);
        if (extent.to < within.from || extent.from > within.to)
            continue;
        from = from < 0 ? extent.from : qMin(from, extent.from);
        to = qMax(to, extent.to);
    }
    if (from >= 0)
        repaintBetween(qMax(from, within.from), qMin(to, within.to));
}

// The view's lines from the one that holds `from` to the one that holds
// `to`, across the whole view.
void MarkDisplay::repaintBetween(int from, int to)
{
    QTextDocument *document = view->document();
    const int last = document->characterCount() - 1;
    QTextCursor cursor(document);
    cursor.setPosition(qBound(0, from, last));
    const QRect first = view->cursorRect(cursor);
    cursor.setPosition(qBound(0, to, last));
    const QRect end = view->cursorRect(cursor);
    QWidget *viewport = view->viewport();
    viewport->update(QRect(0, first.top(), viewport->width(), end.bottom() - first.top() + 1));
}

// A mark whose underline a stamp cannot draw as Qt would on one of its
// lines has Qt draw it, with a pen that leaves the text (drawn after)
// untouched: as Qt draws an extra selection, at the cost of one.
void MarkDisplay::drawUnderlines(QPainter *painter, const QTextBlock &block, const QPointF &offset, qreal originX,
                                 const QRect &area) const
{
    if (!shown || stamped.isEmpty())
        return;
    QTextLayout *layout = block.layout();
    const QPointF position = offset + layout->position();
    const int blockStart = block.position();
    const auto startsBefore = [](const TextMarks::Mark &mark, int position) {
        return qMin(mark.anchor, mark.position) < position;
    };
    // Only a mark that starts less than the longest one's length before the
    // block can reach into it; the marks kept are the block's own, counted
    // from its start.
    BlockUnderlines now;
    auto mark = std::lower_bound(stamped.cbegin(), stamped.cend(), blockStart - longestStamped, startsBefore);
    for (; mark != stamped.cend() && qMin(mark->anchor, mark->position) < blockStart + block.length(); ++mark) {
        if (qMax(mark->anchor, mark->position) > blockStart)
            now.marks.append({mark->anchor - blockStart, mark->position - blockStart, mark->format});
    }
    if (now.marks.isEmpty())
        return;
    now.text = block.text();
    now.fractionX = position.x() - qFloor(position.x());
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        now.lines << line.textStart() << line.textLength() << line.x() << line.y() << line.naturalTextWidth();
    }
    if (const BlockUnderlines *kept = keptFor(layout, now)) {
        drawKept(painter, block, offset, originX, area, *kept);
        return;
    }

    // Worked out for every line of the block, the painter clipped to the
    // area: the lines of a block on the edge of the view come on screen as
    // it scrolls, and the rest of the view is painted again for a key
    // typed in another block.
    const int leftX = qFloor(position.x());
    const bool leftToRight = block.textDirection() == Qt::LeftToRight;
    QVector<UnderlineStamp::Span> spans;
    QVector<int> spanLines;
    for (int m = 0; m < now.marks.size(); ++m) {
        const TextMarks::Mark &marked = now.marks.at(m);
        const UnderlineStamp *stamp = stampFor(marked.format);
        if (!stamp)
            continue;
        const int stampIndex = int(stamp - stamps.data());
        const int from = qMin(marked.anchor, marked.position);
        const int to = qMax(marked.anchor, marked.position);
        spans.clear();
        spanLines.clear();
        bool stamps = true;
        for (int i = 0; i < layout->lineCount() && stamps; ++i) {
            UnderlineStamp::Span span;
            stamps = stamp->spanUnder(layout->lineAt(i), now.text, position, leftToRight, from, to, &span);
            spans.append(span);
            spanLines.append(i);
        }
        if (!stamps) {
            drawAsQt(painter, layout, offset, originX, area, marked);
            now.drawn.append({m, -1, 0, 0, 0});
            continue;
        }
        for (int i = 0; i < spans.size(); ++i) {
            const UnderlineStamp::Span &span = spans.at(i);
            stamp->draw(painter, originX, span);
            if (span.left < span.right)
                now.drawn.append({m, stampIndex, spanLines.at(i), span.left - leftX, span.right - leftX});
        }
    }
    // Kept for the blocks of a few screens; a block gone leaves its entry,
    // which its text and lines then no longer match.
    if (drawnUnderlines.size() >= 256)
        drawnUnderlines.clear();
    drawnUnderlines.insert(layout, now);
}

// The underlines kept for the block, when they still hold.
const MarkDisplay::BlockUnderlines *MarkDisplay::keptFor(const QTextLayout *layout, const BlockUnderlines &now) const
{
    const auto kept = drawnUnderlines.constFind(layout);
    if (kept == drawnUnderlines.cend())
        return nullptr;
    const auto sameMark = [](const TextMarks::Mark &a, const TextMarks::Mark &b) {
        return a.anchor == b.anchor && a.position == b.position && a.format == b.format;
    };
    const bool holds = kept->fractionX == now.fractionX && kept->lines == now.lines && kept->text == now.text
                       && std::equal(kept->marks.cbegin(), kept->marks.cend(), now.marks.cbegin(),
                                     now.marks.cend(), sameMark);
    return holds ? &*kept : nullptr;
}

// Draws the underlines kept for the block where its layout now stands.
void MarkDisplay::drawKept(QPainter *painter, const QTextBlock &block, const QPointF &offset, qreal originX,
                           const QRect &area, const BlockUnderlines &kept) const
{
    QTextLayout *layout = block.layout();
    const QPointF position = offset + layout->position();
    const int leftX = qFloor(position.x());
    for (const DrawnUnderline &drawn : kept.drawn) {
        if (drawn.stamp < 0) {
            drawAsQt(painter, layout, offset, originX, area, kept.marks.at(drawn.mark));
            continue;
        }
        const QTextLine line = layout->lineAt(drawn.line);
        UnderlineStamp::Span span;
        span.top = position.y() + line.y() + line.ascent() + 1;
        span.left = leftX + drawn.left;
        span.right = leftX + drawn.right;
        stamps.at(drawn.stamp).draw(painter, originX, span);
    }
}

// A mark no stamp may draw as Qt would, drawn by Qt: the block's text
// again, with no pen, clipped to the mark's outline.
void MarkDisplay::drawAsQt(QPainter *painter, QTextLayout *layout, const QPointF &offset, qreal originX,
                           const QRect &area, const TextMarks::Mark &mark)
{
    const int from = qMin(mark.anchor, mark.position);
    const int to = qMax(mark.anchor, mark.position);
    QTextLayout::FormatRange range;
    range.start = qMax(0, from);
    range.length = to - range.start;
    range.format = mark.format;
    painter->save();
    painter->setPen(QPen(Qt::transparent));
    painter->setBrushOrigin(originX, offset.y());
    layout->draw(painter, offset, {range}, area);
    painter->restore();
}
