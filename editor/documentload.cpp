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

int DocumentLoad::start(const QString &text)
{
    stop();
    const int firstEnd = partEnd(text, 0, firstPartLength);
    document->setPlainText(firstEnd == text.size() ? text : text.left(firstEnd));
    layoutWalkPosition = 0;
    if (firstEnd < text.size()) {
        rest = text;
        restFrom = firstEnd;
        document->setUndoRedoEnabled(false);
    }
    goOnSoon();
    return firstEnd;
}

void DocumentLoad::stop()
{
    if (!isLoading())
        return;
    rest = QString();
    restFrom = 0;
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

// The paragraphs in get their layouts before the next slice goes in, so
// that the text is never whole with many of them still waiting.
void DocumentLoad::goOn()
{
    QElapsedTimer clock;
    clock.start();
    while (layoutWalkPosition >= 0) {
        if (!giveLayouts(clock))
            break;
        if (!isLoading()) {
            layoutWalkPosition = -1;
            return;
        }
        appendSlice();
        if (clock.nsecsElapsed() > stretchNs)
            break;
    }
    goOnSoon();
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
    const int to = partEnd(rest, from, sliceLength);
    const bool modified = document->isModified();
    QTextCursor end(document);
    end.movePosition(QTextCursor::End);
    end.insertText(rest.mid(from, to - from));
    if (!modified)
        document->setModified(false);
    restFrom = to;
    const bool last = to == rest.size();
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
