#include "documentload.h"

#include "qarnbasictextedit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Asks for the next stretch of the load.
const QEvent::Type loadDue = QEvent::Type(QEvent::registerEventType());

// How long one stretch may hold the window: with the repaint that follows
// it, about a frame.
constexpr qint64 stretchNs = 12 * 1000 * 1000;
// How many paragraphs are given their layouts between two looks at the
// clock.
constexpr int layoutsBetweenLooks = 256;

} // namespace

DocumentLoad::DocumentLoad(QTextDocument *document, QObject *parent)
    : QObject(parent)
    , document(document)
{
    connect(document, &QTextDocument::contentsChange, this, &DocumentLoad::followChange);
}

// After the first line break at `from + length` or beyond: the document
// would make two paragraphs of a CR and the LF after it put in apart, so a
// part never ends at a CR. The end of the text when there is none.
int DocumentLoad::partEnd(const QString &text, int from, int length)
{
    if (qint64(from) + length >= text.size())
        return text.size();
    const ushort *units = text.utf16();
    for (int i = from + length - 1; i < text.size(); ++i) {
        if (QarnBasicTextEdit::breaksBlock(units[i]))
            return i + 1;
    }
    return text.size();
}

// The start of the slice that ends at `end`: after the last line break
// before `end - sliceLength`, or `from` (which follows one) when there is
// none after it.
int DocumentLoad::sliceStart(const QString &text, int from, int end)
{
    if (end - from <= sliceLength)
        return from;
    const ushort *units = text.utf16();
    for (int i = end - sliceLength - 1; i >= from; --i) {
        if (QarnBasicTextEdit::breaksBlock(units[i]))
            return i + 1;
    }
    return from;
}

int DocumentLoad::start(const QString &text)
{
    stop();
    const int firstEnd = partEnd(text, 0, firstPartLength);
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
    QElapsedTimer clock;
    clock.start();
    if (loading && restFrom < cutFrom && rest.isDetached() && !cutRest(clock)) {
        goOnSoon();
        return;
    }
    while (layoutWalkPosition >= 0) {
        if (!giveLayouts(clock))
            break;
        if (!loading) {
            layoutWalkPosition = -1;
            return;
        }
        appendSlice();
        if (clock.nsecsElapsed() > stretchNs)
            break;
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
        if (clock.nsecsElapsed() > stretchNs && restFrom < cutFrom)
            return false;
    }
    // What is left is in the document already.
    rest = QString();
    return true;
}

// True once every paragraph in the document has its layout object, false
// when the time ran out first.
bool DocumentLoad::giveLayouts(const QElapsedTimer &clock)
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
        if (given % layoutsBetweenLooks == 0 && clock.nsecsElapsed() > stretchNs) {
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
        const int to = qMin(partEnd(rest, from, sliceLength), cutFrom);
        slice = rest.mid(from, to - from);
    } else {
        slice = slices.takeLast();
    }
    const int to = from + slice.size();
    restFrom = to;
    const bool modified = document->isModified();
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    end.insertText(slice);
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
