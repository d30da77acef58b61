#ifndef UNDOCOMMANDCOUNT_H
#define UNDOCOMMANDCOUNT_H

class QTextDocument;

// A document's undo stack as the record of its steps (EditHistory) reads
// it. Qt shows no list of the edits behind the steps of the stack; it tells
// how many undo commands the stack holds (availableUndoSteps()), and the
// record works out from how that number moves what an undo or a redo took
// back or made again. The record relies on this behaviour of Qt's, which
// TestUndoCommandCount pins, so that a Qt that counts otherwise fails a
// test instead of misplacing marks:
// - an edit that joins no command adds at least one; the steps the document
//   announces (undoCommandAdded()) are fewer, one for an edit block or a
//   run of typing;
// - typing next to what was just typed, and Backspace or Delete held, join
//   the command before: the number stays; an edit that keeps the text's
//   length (a replacement) joins none;
// - a deletion, outside an edit block, of text that lies in pieces of the
//   document's store apart (typed at different times) adds a command for
//   each piece and announces each one that joins none before it, once its
//   piece is gone;
// - an undo takes the commands of its step away and leaves something to
//   redo; a redo gives them back and announces no step;
// - an edit after an undo drops what could have been redone;
// - emptied stacks (a new text, clearUndoRedoStacks()) hold none.
// Nothing else in the editor reads the number.
class UndoCommandCount
{
public:
    explicit UndoCommandCount(const QTextDocument *document)
        : document(document)
    {
    }

    // Whether the document keeps an undo stack at all.
    bool kept() const;
    int commands() const;
    bool redoable() const;

private:
    const QTextDocument *document;
};

#endif // UNDOCOMMANDCOUNT_H
