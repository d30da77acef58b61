#ifndef EDITHISTORY_H
#define EDITHISTORY_H

#include "piecebreaks.h"
#include "textchange.h"

#include <QVector>

#include <optional>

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
    // the change (undoCommandAdded()), which no redo does. `joins` tells,
    // as the maker of the change knows it, that its edits go into the last
    // step made: in an edit block joined to that step's, which the
    // document undoes with it. It may add undo commands, and the document
    // announces it as a step when it closes (which `commandAdded` need not
    // tell then).
    QVector<TextChange> changed(const QTextDocument *document, int from, int removed, int added,
                                const QVector<TextChange> &made, bool commandAdded, bool joins = false);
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
    // The line breaks an editor puts between the pieces of long lines are
    // line breaks like any other to the document, whose undo and redo put
    // them back as such: each step keeps what it did to them (see
    // PieceBreaks::Step). Whether the last change made a step, or went into
    // one that keeps that, and so keeps what it did too; and what the step
    // it went into did before it, or null.
    bool keepsStepPieces() const;
    const PieceBreaks::Step *joinedStepPieces() const;
    // What the last step not undone did to the breaks, or null when it
    // keeps nothing of them.
    const PieceBreaks::Step *currentStepPieces() const;
    // Keeps `pieces` as what the step the last change made or went into did
    // to the breaks.
    void setStepPieces(const PieceBreaks::Step &pieces);
    // What the steps the last change took back (steppedBack()) or made
    // again did to the breaks, in the order it took them back or made them
    // again; none when it was neither an undo nor a redo, or when one of
    // those steps keeps nothing of the breaks.
    const QVector<PieceBreaks::Step> &steppedPieces() const { return stepPieces; }
    bool steppedBack() const { return back; }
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
        std::optional<PieceBreaks::Step> pieces;
    };

    struct Entry
    {
        // The number of undo commands once the edit was made.
        int commands;
        TextChange edit;
    };

    void stepBack(int commands);
    void stepOn(int commands);
    void stepWithPieces(const Step &step);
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
    // How the last change that was no undo or redo stands to the steps.
    enum class Change { None, Made, Joined };
    Change lastChange = Change::None;
    QVector<PieceBreaks::Step> stepPieces;
    bool back = false;
    bool piecesUnknown = false;
};

#endif // EDITHISTORY_H
