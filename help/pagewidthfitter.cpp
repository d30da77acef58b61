#include "pagewidthfitter.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <cmath>

PageWidthFitter::PageWidthFitter(QTextEdit *view)
    : QObject(view)
    , view(view)
{
    view->viewport()->installEventFilter(this);
}

// The view lays the page out at its own width first; only a page with
// content wider than that is laid out again, as wide as that content.
void PageWidthFitter::fit()
{
    view->setLineWrapMode(QTextEdit::WidgetWidth);
    // A hidden view has no width of its own yet: the resize that shows it
    // fits the page, which measuring now would only lay out once more.
    if (!view->isVisible())
        return;
    const int needed = neededWidth(view->document());
    if (needed > view->viewport()->width()) {
        view->setLineWrapMode(QTextEdit::FixedPixelWidth);
        view->setLineWrapColumnOrWidth(needed);
    }
}

// A view made narrower keeps a page laid out wider as it is; one made
// wider than that page, or any resize of one that follows the view, is
// fitted once the view has laid the page out at its new width.
bool PageWidthFitter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize
        && (view->lineWrapMode() == QTextEdit::WidgetWidth
            || view->viewport()->width() >= view->lineWrapColumnOrWidth()))
        QMetaObject::invokeMethod(this, &PageWidthFitter::fit, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

namespace {

// How far right a frame reaches when it does not fit beside what stands
// left of it. Qt places a table's rectangle where its first cell's content
// starts, by that cell's padding and borders right of the table; a table
// too wide for its place starts where the block before it does, whatever
// its alignment or float.
qreal frameReach(const QAbstractTextDocumentLayout *layout, QTextFrame *frame)
{
    const QRectF rect = layout->frameBoundingRect(frame);
    if (!qobject_cast<QTextTable *>(frame))
        return rect.right();
    const QTextBlock before = frame->document()->findBlock(frame->firstPosition() - 1);
    return before.isValid() ? layout->blockBoundingRect(before).left() + rect.width() : rect.right();
}

// How far the furthest of the frames inside `frame` reaches past the page's
// right edge: a table whose columns cannot be narrower, its lines whole
// inside its cells, sticks out by its own padding and borders.
qreal framesOverflow(const QAbstractTextDocumentLayout *layout, const QTextFrame *frame, qreal pageWidth)
{
    qreal overflow = 0;
    for (QTextFrame *child : frame->childFrames()) {
        overflow = qMax(overflow, frameReach(layout, child) - pageWidth);
        overflow = qMax(overflow, framesOverflow(layout, child, pageWidth));
    }
    return overflow;
}

} // namespace

// How wide the page must be laid out for its content to stay inside the
// boxes it stands in and the page: wider than now by as much as the line
// that sticks out furthest reaches past the right edge of its box or the
// page, or the box that sticks out furthest past the page's; 0 when
// everything fits. Boxes as wide as the page widen with it.
int PageWidthFitter::neededWidth(const QTextDocument *document)
{
    const QAbstractTextDocumentLayout *layout = document->documentLayout();
    qreal overflow = framesOverflow(layout, document->rootFrame(), document->textWidth());
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
        const QTextLayout *text = block.layout();
        const qreal left = layout->blockBoundingRect(block).left();
        // A box may be wider than the page itself.
        const qreal right = qMin(layout->frameBoundingRect(QTextCursor(block).currentFrame()).right(),
                                 document->textWidth());
        for (int i = 0; text && i < text->lineCount(); ++i) {
            const QTextLine line = text->lineAt(i);
            if (line.naturalTextWidth() > 0)
                overflow = qMax(overflow, left + line.x() + line.naturalTextWidth() - right);
        }
    }
    return overflow > 0.5 ? int(std::ceil(document->textWidth() + overflow)) : 0;
}
