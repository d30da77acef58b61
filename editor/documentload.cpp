#include "documentload.h"

#include "piecebreaks.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Asks for the load's next turn.
const QEvent::Type loadDue = QEvent::Type(QEvent::registerEventType());

// How long one turn of the load may hold the window: with the events
// handled between two turns, about a frame.
constexpr qint64 turnNs = 12 * 1000 * 1000;
// How many paragraphs are given their layouts between two looks at the
// clock.
constexpr int layoutsBetweenLooks = 256;

} // namespace

DocumentLoad::DocumentLoad(QTextDocument *document, const std::function<bool()> &endShown, QObject *parent)
    : QObject(parent)
    , document(document)
    , endShown(endShown)
{
    connect(document, &QTextDocument::contentsChange, this, &DocumentLoad::followChange);
}

// After the line break at which the part from `from` holds `length`
// characters or `lines` lines: the end of the text when there is none. The
// document would make two paragraphs of a CR and the LF after it put in
// apart, so a part never ends at a CR.
int DocumentLoad::partEnd(const QString &text, int from, int length, int lines)
{
    const ushort *units = text.utf16();
    int found = 0;
    for (int i = from; i < text.size(); ++i) {
        if (PieceBreaks::breaksBlock(units[i]) && (++found == lines || i + 1 - from >= length))
            return i + 1;
    }
    return text.size();
}

// The start of the slice that ends at `end`, after a line break, the other
// way round: after the line break at which the slice holds sliceLength
// characters or sliceLines lines, or at `from` (which follows one).
int DocumentLoad::sliceStart(const QString &text, int from, int end)
{
    const ushort *units = text.utf16();
    int found = 0;
    // The line break the slice ends with is its own.
    for (int i = end - 2; i >= from; --i) {
        if (PieceBreaks::breaksBlock(units[i]) && (++found == sliceLines || end - (i + 1) >= sliceLength))
            return i + 1;
    }
    return from;
}

int DocumentLoad::start(const QString &text)
{
    stop();
    const int firstEnd = partEnd(text, 0, firstPartLength, firstPartLines);
    document->setPlainText(firstEnd == text.size() ? text : text.left(firstEnd));
    layoutWalkPosition = 0;
    if (firstEnd < text.size()) {
        loading = true;
        rest = text;
        textLength = text.size();
        restFrom = firstEnd;
        cutFrom = textLength;
        document->setUndoRedoEnabled(false);
    }
    goOnSoon();
    return firstEnd;
}

void DocumentLoad::stop()
{
    if (!loading)
        return;
    loading = false;
    rest = QString();
    slices.clear();
    document->setUndoRedoEnabled(true);
}

// A command that needs the whole text waits for this, with the progress
// window's events let through: the turns between events stand still
// meanwhile.
void DocumentLoad::finish(const Progress &progress)
{
    if (!loading)
        return;
    finishing = true;
    const int from = restFrom;
    while (loading) {
        giveLayouts(nullptr);
        appendSlice();
        if (progress)
            progress(restFrom - from, textLength - from);
    }
    giveLayouts(nullptr);
    layoutWalkPosition = -1;
    finishing = false;
}

void DocumentLoad::customEvent(QEvent *event)
{
    if (event->type() == loadDue) {
        asked = false;
        goOn();
    }
    QObject::customEvent(event);
}

// Once the caller has let go of its copies of the text, so that these do not
// add to the memory the open takes at its peak, and after the paint already
// asked for (of low priority too), so that the text shows first.
void DocumentLoad::goOnSoon()
{
    if (asked || layoutWalkPosition < 0)
        return;
    asked = true;
    QCoreApplication::postEvent(this, new QEvent(loadDue), Qt::LowEventPriority);
}

// The text still to go in is first cut into slices, when nothing else holds
// it. The paragraphs in get their layouts before the next slice goes in, so
// that the text is never whole with many of them still waiting.
void DocumentLoad::goOn()
{
    if (finishing)
        return;
    QElapsedTimer clock;
    clock.start();
    if (loading && restFrom < cutFrom && rest.isDetached() && !cutRest(clock)) {
        goOnSoon();
        return;
    }
    // A slice takes about as long as the last one, its paragraphs' layouts
    // included: one that would not end within the turn waits for the
    // next.
    bool appended = false;
    qint64 sliceStarted = 0;
    while (layoutWalkPosition >= 0) {
        if (!giveLayouts(&clock))
            break;
        if (appended)
            lastSliceNs = clock.nsecsElapsed() - sliceStarted;
        if (!loading) {
            layoutWalkPosition = -1;
            return;
        }
        sliceStarted = clock.nsecsElapsed();
        if (sliceStarted > turnNs || (appended && sliceStarted + lastSliceNs > turnNs))
            break;
        appendSlice();
        appended = true;
    }
    goOnSoon();
}

// A slice taken from the text as it goes in would leave the whole text in
// memory beside the document's own copy of it until the end. Cut from the
// end of the text, each slice gives its characters back as it is cut and
// again once it is in: a text of some hundred megabytes is held about once.
// True once all is cut, false when the time ran out first.
bool DocumentLoad::cutRest(const QElapsedTimer &clock)
{
    while (restFrom < cutFrom) {
        const int start = sliceStart(rest, restFrom, cutFrom);
        slices.append(rest.mid(start, cutFrom - start));
        cutFrom = start;
        rest.truncate(cutFrom);
        rest.squeeze();
        if (clock.nsecsElapsed() > turnNs && restFrom < cutFrom)
            return false;
    }
    // What is left is in the document already.
    rest = QString();
    return true;
}

// True once every paragraph in the document has its layout object, false
// when the time on `clock` ran out first (never without one).
bool DocumentLoad::giveLayouts(const QElapsedTimer *clock)
{
    QTextBlock block = document->findBlock(layoutWalkPosition);
    for (int given = 1;; ++given) {
        block.layout();
        const QTextBlock next = block.next();
        if (!next.isValid()) {
            // The last paragraph is where the next slice goes on.
            layoutWalkPosition = block.position();
            return true;
        }
        block = next;
        if (clock && given % layoutsBetweenLooks == 0 && clock->nsecsElapsed() > turnNs) {
            layoutWalkPosition = block.position();
            return false;
        }
    }
}

// With the undo stack off, every change marks the document modified.
void DocumentLoad::appendSlice()
{
    const int at = document->characterCount() - 1;
    const int from = restFrom;
    QString slice;
    if (restFrom < cutFrom) {
        const int to = qMin(partEnd(rest, from, sliceLength, sliceLines), cutFrom);
        slice = rest.mid(from, to - from);
    } else {
        slice = slices.takeLast();
    }
    const int to = from + slice.size();
    restFrom = to;
    emit aboutToAppend();
    const bool modified = document->isModified();
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    // Text that goes in below what the view shows changes nothing there but
    // the scroll bar. The view would still lay out and draw every line it
    // shows again, as for any change of more than one paragraph: a quarter
    // of the time a large text takes to go in. It hears of the new size
    // alone.
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    const bool unseen = !endShown();
    {
        const QSignalBlocker quiet(unseen ? layout : nullptr);
        end.insertText(slice);
    }
    if (unseen)
        emit layout->documentSizeChanged(layout->documentSize());
    slice = QString();
    if (!modified)
        document->setModified(false);
    const bool last = to == textLength;
    if (last)
        stop();
    emit appended(from, to, at);
    if (last)
        emit finished();
}

// The paragraphs still waiting for their layouts start where they did in the
// text before the change; one the change reached starts them at the change.
void DocumentLoad::followChange(int from, int removed, int added)
{
    if (layoutWalkPosition < 0 || from > layoutWalkPosition)
        return;
    layoutWalkPosition = from + removed < layoutWalkPosition ? layoutWalkPosition + added - removed : from;
}
