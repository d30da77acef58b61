#ifndef EDITRECORDER_H
#define EDITRECORDER_H

#include "edithistory.h"
#include "textchange.h"

#include <QPair>
#include <QVector>

class EditRun;
class QTextCursor;
class QTextDocument;

// Works out the edits behind each change an editor's document reports, for
// the marks that stand on its text: the edits a command told of, those an
// undo or a redo takes back or makes again (see EditHistory), or one edit
// made through the editor's cursor (typing, Backspace, Delete, paste, cut).
// It knows nothing of how the marks are shown.
class EditRecorder
{
public:
    // An edit a command makes inside an edit block of its own, in the text
    // as the edits before it left it, for the change to come.
    void note(const TextChange &edit) { madeEdits.append(edit); }
    // Forgets the edits noted for a change that did not come.
    void dropNotes() { madeEdits.clear(); }
    // The editor's cursor before a change that may be made through it: what
    // an edit through it takes out, and whether it deletes forwards.
    void noteCursor(const QTextCursor &cursor);
    // The key the editor is handling, 0 once it is done.
    void setKey(int key) { keyBeingHandled = key; }
    // An input method event that puts no text in is being handled: the
    // document tells of the paragraph whose composing text changed as
    // changed, though its text stays the same.
    void setComposingOnly(bool only) { composingOnly = only; }
    // The document announced a new undo step for the change to come, the
    // editor's cursor standing at `cursor`.
    void stepAdded(const QTextDocument *document, int cursor);
    // The edits of the change the document reports; `now` is the editor's
    // cursor after it.
    EditRun changed(const QTextDocument *document, int from, int removed, int added, const QTextCursor &now);
    // Where the text each edit of the last change put in now lies.
    QVector<QPair<int, int>> lastEditedStretches() const { return editedStretches; }

    EditHistory &history() { return editHistory; }
    const EditHistory &history() const { return editHistory; }

private:
    TextChange guessedEdit(int from, int removed, int added, const QTextCursor &now) const;

    EditHistory editHistory;
    QVector<TextChange> madeEdits;
    QVector<QPair<int, int>> editedStretches;
    QPair<int, int> cursorBefore{0, 0};
    bool commandAdded = false;
    bool composingOnly = false;
    int keyBeingHandled = 0;
};

#endif // EDITRECORDER_H
