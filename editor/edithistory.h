#ifndef EDITHISTORY_H
#define EDITHISTORY_H

#include "textchange.h"

#include <QVector>

class QTextDocument;

// A record of the edits behind each command of a document's undo stack,
// kept beside the stack, so that an undo or a redo can tell which edits it
// takes back or makes again, however it was started (the editor's slots,
// the document's own, the keys).
//
// The document reports a step of many edits as one change over the whole
// range from the first edit to the last: moving every mark in that range
// to its end would lose them all. The record follows the undo stack by the
// number of undo commands the document holds (UndoCommandCount; one step
// may hold several): fewer than before means the commands in between were
// undone, more with no new command announced means they were redone. Where
// the record does not match the change reported (the stack was cleared, or
// a step was made that the record did not see), the change is taken as one
// edit over its range.
//
// Each step the document announces (undoCommandAdded(), once for an edit
// block or a run of typing) is kept with the position of the editor's
// cursor once the step was made: Undo and Redo put the cursor back by it.
class EditHistory
{
public:
    // The edits the change the document reports made, in order. `made` are
    // the edits of a new step as its maker knows them, `keepsStart` telling
    // whether undoing each keeps a cursor at its start (a forward deletion).
    // `commandAdded` tells that the document announced a new command for
    // the change (undoCommandAdded()), which no redo does.
    QVector<TextChange> changed(const QTextDocument *document, int from, int removed, int added,
                                const QVector<TextChange> &made, bool commandAdded);
    // The document announced a new step, made with the editor's cursor at
    // `cursor`; the steps that could have been redone are gone.
    void stepAdded(const QTextDocument *document, int cursor);
    // Takes the last step made as made with the cursor at `cursor`: where
    // a command leaves it once its edit block is closed.
    void setStepCursor(int cursor);
    // The cursor kept with the step the last change took back or made
    // again, when it was an undo or a redo of a step there is a record of;
    // -1 otherwise.
    int steppedCursor() const { return stepped; }
    // Keeps with the last step made the line breaks it put between the
    // pieces of a long line, where they stand once it is made: the document
    // holds them as line breaks like any other, and its redo puts them back
    // as such.
    void addStepBreaks(const QVector<int> &breaks);
    // The breaks kept with the steps the last change made again, when it
    // was a redo; none otherwise. A redo makes one step again.
    QVector<int> steppedBreaks() const { return redoneBreaks; }
    // The cursors kept with the steps, oldest first, and the index of the
    // last one not undone (-1 when there is none).
    QVector<int> stepCursors() const;
    int currentStep() const { return current; }
    // The number of edits kept for the step an undo would take back (or a
    // redo make again); -1 when there is no such step.
    int stepEdits(bool redo) const;
    // The document's stacks were emptied.
    void clear();

private:
    struct Step
    {
        // The number of undo commands once the step was announced, and the
        // document's length then.
        int commands;
        int length;
        int cursor;
        QVector<int> breaks;
    };

    struct Entry
    {
        // The number of undo commands once the edit was made.
        int commands;
        TextChange edit;
    };

    void stepBack(int commands);
    void stepOn(int commands);
    void mergeDeletion(TextChange &edit);
    QVector<Entry> piecesOf(const TextChange &deletion, int before, int length) const;
    bool deletedKeepingStart(int after, int upTo, int from) const;
    QVector<TextChange> undone(int before, int commands) const;
    QVector<TextChange> redone(int before, int commands) const;

    QVector<Entry> entries;
    int commandsBefore = 0;
    QVector<Step> steps;
    int current = -1;
    int stepped = -1;
    QVector<int> redoneBreaks;
};

#endif // EDITHISTORY_H
