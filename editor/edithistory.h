#ifndef EDITHISTORY_H
#define EDITHISTORY_H

#include "textmarks.h"

#include <QVector>

class QTextDocument;

// The edits behind each command of a document's undo stack, kept beside it,
// so that an undo or a redo can tell which edits it takes back or makes
// again, however it was started (the editor's slots, the document's own,
// the keys).
//
// The document reports a step of many edits as one change over the whole
// stretch from the first edit to the last: moving every mark in between to
// its end would lose them all. The stack is followed by the number of undo
// commands the document has (availableUndoSteps(), one for each insertion
// and removal, several for one step): fewer than before is an undo of the
// commands in between, more with no new command announced a redo. Where the record does not match the change reported (the
// stack was cleared, a step made outside what the record saw), the change
// is taken as one edit over its stretch.
class EditHistory
{
public:
    // The edits the change the document reports made, in order. `made` are
    // the edits of a new step as its maker knows them, `keepsStart` telling
    // whether undoing each keeps a cursor at its start (a forward deletion).
    // `commandAdded` tells that the document announced a new command for
    // the change (undoCommandAdded()), which no redo does.
    QVector<TextMarks::Edit> changed(const QTextDocument *document, int from, int removed, int added,
                                     const QVector<TextMarks::Edit> &made, bool commandAdded);
    // The document's stacks were emptied.
    void clear();

private:
    struct Entry
    {
        // The number of undo commands once the edit was made.
        int commands;
        TextMarks::Edit edit;
    };

    void mergeDeletion(TextMarks::Edit &edit);
    QVector<TextMarks::Edit> undone(int before, int commands) const;
    QVector<TextMarks::Edit> redone(int before, int commands) const;

    QVector<Entry> entries;
    int commandsBefore = 0;
};

#endif // EDITHISTORY_H
