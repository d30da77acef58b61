#include "realtimespelling.h"

#include "editrun.h"
#include "markbatch.h"
#include "qarnbasictextedit.h"
#include "spellchecker.h"
#include "wordcheck.h"
#include "wordwalk.h"

#include <QTextBlock>

#include <algorithm>

namespace {

// The cursor the check of the word at `cursor` goes by. Right after a word
// and before punctuation a cursor's word is the punctuation after it; the
// word that ends there is the one just typed or shortened (Backspace after
// the "x" of "Strx."), so the cursor goes one character back into it.
QTextCursor atWordEnd(const QTextCursor &cursor)
{
    if (cursor.hasSelection() || cursor.atBlockStart() || cursor.atBlockEnd())
        return cursor;
    const QString text = cursor.block().text();
    const int at = cursor.positionInBlock();
    if (WordWalk::kindAt(text, at - 1) != WordWalk::Other || WordWalk::kindAt(text, at) != WordWalk::Separator)
        return cursor;
    QTextCursor inWord = cursor;
    inWord.setPosition(cursor.position() - 1);
    return inWord;
}

// At the end of the text, a selection that runs up to the word there, or
// over it, ends just before the word's end instead. True when any changed.
bool shortenMarksAtEnd(TextMarks &marks, const QTextCursor &cursor)
{
    if (!cursor.atEnd())
        return false;
    const WordWalk::Stop word = WordWalk::at(cursor.document(), cursor.position());
    const bool found = word.wordStart < word.wordEnd;
    return marks.endBefore(found ? word.wordStart : cursor.position(), found ? word.wordEnd : cursor.position());
}

} // namespace

RealTimeSpelling::RealTimeSpelling(QarnBasicTextEdit *editor, SpellChecker *spelling, QObject *parent)
    : QObject(parent)
    , editor(editor)
    , spelling(spelling)
    , reportedCursor(editor->textCursor().position())
{
    connect(editor, &QarnBasicTextEdit::editsMade, this, &RealTimeSpelling::edited);
    connect(editor, &QarnBasicTextEdit::textReplaced, this, &RealTimeSpelling::textReplaced);
    connect(editor, &QarnBasicTextEdit::loadAppended, this, &RealTimeSpelling::textAppended);
    // The editor reports an edit first and then the move of its cursor,
    // when the edit moved it.
    connect(editor, &QPlainTextEdit::cursorPositionChanged, this, &RealTimeSpelling::cursorMoved);
    // Every scroll, resize and repaint of the view: text may have come on
    // screen that is still to be checked. It is checked once the events
    // queued meanwhile are handled, and at the latest when the view paints.
    connect(editor, &QPlainTextEdit::updateRequest, this, &RealTimeSpelling::viewChanged);
    editor->viewport()->installEventFilter(this);
}

void RealTimeSpelling::setOn(bool switchedOn)
{
    on = switchedOn;
    if (on)
        return;
    queue.clear();
    editor->setMarkSelections({});
}

// Without a dictionary every word would be marked: the words of the edits
// are left alone then, and only those at the cursor are checked.
bool RealTimeSpelling::checking() const
{
    return on && !spelling->activeDictionaries().isEmpty();
}

// The edits move what waits in the queue as they move the marks, and the
// text they put in joins it. The editor's cursor already stands where the
// edit left it: when the edit moved it, the editor reports the move next,
// which checks what waits on screen with the words at the cursor, in one
// check. Otherwise (the Delete key, Backspace over a selection made
// backwards) they are checked now, with the words at the cursor when the
// edit reached it. What the view shows once it has followed the edit is
// checked before it is painted, and the rest when it is shown.
void RealTimeSpelling::edited(const EditRun &run)
{
    queue.follow(run);
    const QVector<TextRange> added = run.addedRanges();
    queue.add(added);
    if (holds > 0)
        return;
    if (!checking())
        queue.clear();
    if (!on)
        return;
    const int cursor = editor->textCursor().position();
    if (cursor == reportedCursor) {
        const bool atCursor = std::any_of(added.cbegin(), added.cend(), [cursor](const TextRange &range) {
            return range.from <= cursor && cursor <= range.to;
        });
        checkNow(takeShown(), atCursor);
    }
    checkShownSoon();
}

void RealTimeSpelling::cursorMoved()
{
    reportedCursor = editor->textCursor().position();
    checkCursorWords();
}

// A text put in whole is checked from scratch: the whole of it queued, the
// part on screen checked once the view has laid it out.
void RealTimeSpelling::textReplaced()
{
    queue.clear();
    const int end = editor->document()->characterCount() - 1;
    queue.add({{0, end}});
    checkShownSoon();
}

// A large text goes in a part at a time: its first part replaced the text,
// and each part after it joins the queue as it comes in.
void RealTimeSpelling::textAppended(int from, int to)
{
    queue.add({{from, to}});
    checkShownSoon();
}

void RealTimeSpelling::viewChanged(const QRect &, int)
{
    if (!queue.isEmpty())
        checkShownSoon();
}

// Checks what is on screen once the events already queued are handled: by
// then the layout and the view have followed the edits, and the paint has
// not come yet.
void RealTimeSpelling::checkShownSoon()
{
    if (shownCheckDue)
        return;
    shownCheckDue = true;
    QMetaObject::invokeMethod(this, &RealTimeSpelling::checkShownNow, Qt::QueuedConnection);
}

void RealTimeSpelling::checkShownNow()
{
    shownCheckDue = false;
    checkShown();
}

// The part of the queue on screen, unless a command holds the checks: its
// edits may not all have been reported yet.
void RealTimeSpelling::checkShown()
{
    if (holds > 0 || queue.isEmpty())
        return;
    if (!checking()) {
        queue.clear();
        return;
    }
    checkNow(takeShown(), false);
}

bool RealTimeSpelling::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && watched == editor->viewport())
        checkShown();
    return QObject::eventFilter(watched, event);
}

bool RealTimeSpelling::hasQueuedOnScreen() const
{
    if (queue.isEmpty())
        return false;
    const TextRange shown = editor->shownRange();
    return queue.holdsWithin(shown.from, shown.to);
}

void RealTimeSpelling::checkAfterCommand()
{
    if (holds > 0 || !on)
        return;
    checkCursorWords();
    checkShownSoon();
}

void RealTimeSpelling::resume()
{
    if (holds > 0 || queue.isEmpty())
        return;
    checkShownSoon();
}

// Takes the part of the queue that is on screen out of it.
QVector<TextRange> RealTimeSpelling::takeShown()
{
    if (queue.isEmpty())
        return {};
    const TextRange shown = editor->shownRange();
    return queue.takeWithin(shown.from, shown.to);
}

// One check, with one verdict for each word, of the words that touch `due`
// ([from, to] ranges in text order, apart) and, with `cursorWords`, of the
// words at the cursor.
void RealTimeSpelling::checkNow(const QVector<TextRange> &due, bool cursorWords)
{
    if (due.isEmpty() && !cursorWords)
        return;
    const WordCheck check = spelling->wordCheck(editor->document());
    MarkBatch marks;
    if (!due.isEmpty())
        check.checkTouching(due, &marks);
    if (cursorWords)
        checkCursorWords(check, due, &marks);
    write(marks);
}

void RealTimeSpelling::write(const MarkBatch &marks)
{
    marks.applyTo(editor->marks());
    editor->showMarksSoon();
}

void RealTimeSpelling::checkCursorWords()
{
    if (!on || holds > 0)
        return;
    if (!checking())
        queue.clear();
    checkNow(takeShown(), true);
}

// Re-tests the word at the cursor, and after white space or punctuation the
// two words before it and the one after it. Only these words are looked at,
// so a keystroke costs the same in a long document as in a short one.
// A word that touches one of `touched` has been checked with the edits.
void RealTimeSpelling::checkCursorWords(const WordCheck &check, const QVector<TextRange> &touched,
                                        MarkBatch *marks)
{
    QTextDocument *document = editor->document();
    const auto checkAt = [&](int position) {
        const WordWalk::Stop word = WordWalk::at(document, position);
        for (const auto &range : touched) {
            if (word.wordStart < word.wordEnd && word.wordEnd >= range.from && word.wordStart <= range.to)
                return;
        }
        check.checkWord(word, marks);
    };
    const QTextCursor cursor = editor->textCursor();
    const QTextCursor word = atWordEnd(cursor);
    const QString before = previousCharacter(cursor);
    shortenMarksAtEnd(editor->marks(), word);
    checkAt(word.position());
    if (!before.isEmpty() && !before.at(0).isLetterOrNumber()) {
        int previous = cursor.position();
        for (int i = 0; i < 2 && (previous = WordWalk::previousWord(document, previous)) >= 0; ++i)
            checkAt(previous);
        const int next = WordWalk::nextWord(document, cursor.position());
        if (next >= 0)
            checkAt(next);
    }
}

void RealTimeSpelling::dropQueued()
{
    queue.clear();
}

void RealTimeSpelling::renewed(int from, int last)
{
    if (from <= 0 && last >= editor->document()->characterCount() - 1) {
        queue.clear();
        return;
    }
    // A word that only meets the ends of the range may lie outside it: the
    // ends stay queued.
    queue.takeWithin(from + 1, last - 1);
}

void RealTimeSpelling::checkAllAgain()
{
    if (!on)
        return;
    queue.add({{0, editor->document()->characterCount() - 1}});
    checkShownSoon();
}

void RealTimeSpelling::clearWordAt(const QTextCursor &cursor)
{
    shortenMarksAtEnd(editor->marks(), cursor);
    MarkBatch marks;
    spelling->wordCheck(editor->document()).clearWord(WordWalk::at(cursor.document(), cursor.position()), &marks);
    write(marks);
}

// Read from the text itself: a copy of the cursor moved back with its anchor
// kept would select from the anchor, which after Select All copies the whole
// document to read one character.
QString RealTimeSpelling::previousCharacter(const QTextCursor &cursor)
{
    const QTextDocument *document = cursor.document();
    const int position = cursor.position();
    if (position <= 0)
        return QString();
    const QTextBlock block = document->findBlock(position);
    if (position == block.position())
        return QString(QChar::ParagraphSeparator);
    int start = position - 1;
    if (start > block.position() && document->characterAt(start).isLowSurrogate()
        && document->characterAt(start - 1).isHighSurrogate())
        --start;
    while (start > block.position() && document->characterAt(start).isMark())
        --start;
    QString character;
    for (int i = start; i < position; ++i)
        character += document->characterAt(i);
    return character;
}
