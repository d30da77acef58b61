#include "editrecorder.h"

#include "editrun.h"

void EditRecorder::stepAdded(const QTextDocument *document, int cursor)
{
    commandAdded = true;
    editHistory.stepAdded(document, cursor);
}

EditRun EditRecorder::changed(const QTextDocument *document, int from, int removed, int added)
{
    QVector<TextChange> made;
    made.swap(madeEdits);
    const EditRun run(editHistory.changed(document, from, removed, added, made, commandAdded));
    commandAdded = false;
    return run;
}
