#include "editrecorder.h"

#include "editrun.h"

#include <QTextCursor>

void EditRecorder::noteCursor(const QTextCursor &cursor)
{
    cursorBefore = qMakePair(cursor.anchor(), cursor.position());
}

void EditRecorder::stepAdded(const QTextDocument *document, int cursor)
{
    commandAdded = true;
    editHistory.stepAdded(document, cursor);
}

EditRun EditRecorder::changed(const QTextDocument *document, int from, int removed, int added,
                              const QTextCursor &now)
{
    // Composing text changed, and nothing moves: the undo record has no
    // edit to keep.
    if (composingOnly && removed == added) {
        madeEdits.clear();
        editedStretches.clear();
        return EditRun({});
    }
    QVector<TextChange> made;
    made.swap(madeEdits);
    if (made.isEmpty())
        made.append(guessedEdit(from, removed, added, now));
    const EditRun run(editHistory.changed(document, from, removed, added, made, commandAdded));
    commandAdded = false;
    editedStretches = run.addedStretches();
    return run;
}

// The document's report can take in more than was edited (the whole
// paragraph a line break went into), so the edit is placed where the
// editor's cursor made it when it fits the report, and is the change
// reported otherwise. Taking it back puts a cursor at its start after the
// text put back unless the text was deleted forwards: a selection made
// backwards, or the Delete key.
TextChange EditRecorder::guessedEdit(int from, int removed, int added, const QTextCursor &now) const
{
    const int anchor = cursorBefore.first;
    const int position = cursorBefore.second;
    const int start = qMin(anchor, position);
    const int end = qMax(anchor, position);
    const int grown = added - removed;
    const bool within = start >= from && end <= from + removed;
    TextChange edit{from, removed, added, removed > 0 && from == position && anchor == position};
    if (within && start != end && end - start + grown >= 0)
        edit = {start, end - start, end - start + grown, position < anchor};
    else if (within && grown >= 0)
        edit = {start, 0, grown};
    else if (keyBeingHandled == Qt::Key_Backspace && start + grown >= from && start <= from + removed)
        edit = {start + grown, -grown, 0};
    else if (keyBeingHandled == Qt::Key_Delete && start >= from && start - grown <= from + removed)
        edit = {start, -grown, 0, true};
    // An edit through the editor's cursor leaves it after the text put in.
    if (now.hasSelection() || now.position() != edit.from + edit.added)
        return {from, removed, added};
    return edit;
}
