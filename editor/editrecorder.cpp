/*
 * Feeds each reported change to the history along with the edits noted for it, then forgets those
 * notes and flags so the next change starts afresh.
 */
#include "editrecorder.h"

#include "editrun.h"

void EditRecorder::stepAdded(const QTextDocument *document, int cursor)
{
    // A joined edit block's announcement belongs to the last step, not a new one.
    if (joining)
        return;
    commandAdded = true;
    editHistory.stepAdded(document, cursor);
}

EditRun EditRecorder::changed(const QTextDocument *document, int from, int removed, int added)
{
    QVector<TextChange> made;
    // Swapping empties the notes, so a later change never sees them.
    made.swap(madeEdits);
    const EditRun run(editHistory.changed(document, from, removed, added, made, commandAdded, joining));
    commandAdded = false;
    joining = false;
    return run;
}
