/*
 * Reads each answer straight from the document on every call, keeping no state of its own.
 */
#include "undocommandcount.h"

#include <QTextDocument>

bool UndoCommandCount::kept() const
{
    return document->isUndoRedoEnabled();
}

int UndoCommandCount::commands() const
{
    return document->availableUndoSteps();
}

bool UndoCommandCount::redoable() const
{
    return document->isRedoAvailable();
}
