#include "markdisplay.h"

#include <QPlainTextEdit>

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
    return textMarks.selections(view->document());
}

void MarkDisplay::setSelections(const QList<QTextEdit::ExtraSelection> &selections)
{
    textMarks.setSelections(selections);
    show();
}

void MarkDisplay::show()
{
    showOver(view->extraSelections());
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

bool MarkDisplay::beforePaint()
{
    const bool marked = !textMarks.isEmpty() || shown;
    if (marked)
        showOver(view->extraSelections());
    return marked;
}

void MarkDisplay::afterPaint()
{
    if (shownRange() != shownFrom)
        showSoon();
}

// `drawn` is what the view draws now: its cursors have followed the text
// since they were made, and most marks find theirs there.
void MarkDisplay::showOver(const QList<QTextEdit::ExtraSelection> &drawn)
{
    due = false;
    if (held)
        return;
    if (textMarks.isEmpty()) {
        hide();
        return;
    }
    const TextRange range = shownRange();
    if (shown && range == shownFrom && textMarks.revision() == shownRevision)
        return;
    shownFrom = range;
    shownRevision = textMarks.revision();
    shown = true;
    view->setExtraSelections(textMarks.selectionsTouching(view->document(), range.from, range.to, drawn));
}

void MarkDisplay::hide()
{
    if (!shown)
        return;
    shown = false;
    view->setExtraSelections({});
}
