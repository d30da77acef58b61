#ifndef EDITRECORDER_H
#define EDITRECORDER_H

#include "edithistory.h"
#include "textchange.h"

#include <QVector>

class EditRun;
class QTextDocument;

// Works out the edits behind each change an editor's document reports, for
// the marks that stand on its text: the edits the editor recorded as it
// made them, or those an undo or a redo takes back or makes again (see
// EditHistory). A change nobody recorded is taken as the one edit the
// document reports. It knows nothing of how the marks are shown.
class EditRecorder
{
public:
    // An edit about to be made, in the text as the edits before it left
    // it, for the change to come: the document reports the edits of an
    // edit block as one change once the block closes.
    void note(const TextChange &edit) { madeEdits.append(edit); }
    // Forgets the edits noted for a change that did not come.
    void dropNotes()
    {
        madeEdits.clear();
        joining = false;
    }
    // The change to come goes into the step made last, in an edit block
    // joined to that step's: the document announces a step as the joined
    // block closes, which is none of its own.
    void joinStep() { joining = true; }
    // Whether the change to come is of edits noted as they were made.
    bool hasNotes() const { return !madeEdits.isEmpty(); }
    // Where the text the last edit noted for the change to come put in
    // ends, or -1 when none is noted: an edit after it keeps the edits
    // going forwards through the text.
    int notedEnd() const { return madeEdits.isEmpty() ? -1 : madeEdits.constLast().from + madeEdits.constLast().added; }
    // The document announced a new undo step for the change to come, the
    // editor's cursor standing at `cursor`.
    void stepAdded(const QTextDocument *document, int cursor);
    // The edits of the change the document reports.
    EditRun changed(const QTextDocument *document, int from, int removed, int added);

    EditHistory &history() { return editHistory; }
    const EditHistory &history() const { return editHistory; }

private:
    EditHistory editHistory;
    QVector<TextChange> madeEdits;
    bool commandAdded = false;
    bool joining = false;
};

#endif // EDITRECORDER_H
