#include "edithistory.h"

#include "editrun.h"

#include <QTextDocument>

namespace {

// Whether `edits` can be what the document reports as a change of
// `removed` characters at `from` to `added` ones. The report can take in
// more than was edited (the rest of a paragraph a line break went into),
// never less, and the length changes alike.
bool reports(const QVector<TextMarks::Edit> &edits, int from, int removed, int added)
{
    const EditRun run(edits);
    return !run.isEmpty() && run.from() >= from && run.removedEnd() <= from + removed
           && run.addedEnd() - run.removedEnd() == added - removed;
}

// Edits as made going forwards: the text each puts in moves the cursors at
// its start along. The flag the record keeps is for taking them back.
QVector<TextMarks::Edit> madeForwards(QVector<TextMarks::Edit> edits)
{
    for (TextMarks::Edit &edit : edits)
        edit.keepsStart = false;
    return edits;
}

} // namespace

void EditHistory::clear()
{
    entries.clear();
    commandsBefore = 0;
}

QVector<TextMarks::Edit> EditHistory::changed(const QTextDocument *document, int from, int removed, int added,
                                              const QVector<TextMarks::Edit> &made, bool commandAdded)
{
    const QVector<TextMarks::Edit> asOne{TextMarks::Edit{from, removed, added}};
    const bool known = reports(made, from, removed, added);
    if (!document->isUndoRedoEnabled()) {
        clear();
        return known ? madeForwards(made) : asOne;
    }
    const int commands = document->availableUndoSteps();
    const int before = commandsBefore;
    commandsBefore = commands;
    // An undo leaves something to redo; fewer commands with nothing to redo
    // is a stack emptied.
    if (commands < before && document->isRedoAvailable()) {
        const QVector<TextMarks::Edit> edits = undone(before, commands);
        return reports(edits, from, removed, added) ? edits : asOne;
    }
    if (commands > before && !commandAdded) {
        const QVector<TextMarks::Edit> edits = redone(before, commands);
        if (reports(edits, from, removed, added))
            return edits;
    }
    if (commands < before)
        entries.clear();
    // A new step: what could have been redone is gone. Typing more into the
    // same command keeps its count.
    while (!entries.isEmpty() && entries.constLast().commands > qMin(before, commands))
        entries.removeLast();
    const QVector<TextMarks::Edit> edits = known ? made : asOne;
    for (TextMarks::Edit edit : edits) {
        if (commands == before && !entries.isEmpty() && entries.constLast().commands == commands
            && edit.added == 0 && entries.constLast().edit.added == 0)
            mergeDeletion(edit);
        entries.append({commands, edit});
    }
    return madeForwards(edits);
}

// The document merges a deletion next to the one before into the same
// command (Backspace or Delete held down) and puts the text back in one
// piece: as the last deletion would when it was made before the others
// (Backspace), as the first would otherwise.
void EditHistory::mergeDeletion(TextMarks::Edit &edit)
{
    const int commands = entries.constLast().commands;
    if (edit.from + edit.removed != entries.constLast().edit.from) {
        edit.keepsStart = entries.constLast().edit.keepsStart;
        return;
    }
    for (int i = entries.size() - 1; i >= 0 && entries.at(i).commands == commands && entries.at(i).edit.added == 0; --i)
        entries[i].edit.keepsStart = edit.keepsStart;
}

// The edits of the commands from `before` back to `commands`, last first:
// each puts the removed text back where the added text was.
QVector<TextMarks::Edit> EditHistory::undone(int before, int commands) const
{
    QVector<TextMarks::Edit> edits;
    for (int i = entries.size() - 1; i >= 0 && entries.at(i).commands > commands; --i) {
        if (entries.at(i).commands > before)
            continue;
        const TextMarks::Edit &edit = entries.at(i).edit;
        edits.append({edit.from, edit.added, edit.removed, edit.keepsStart});
    }
    return edits;
}

// The edits of the commands from `before` on to `commands`, in order.
QVector<TextMarks::Edit> EditHistory::redone(int before, int commands) const
{
    QVector<TextMarks::Edit> edits;
    for (const Entry &entry : entries) {
        if (entry.commands > before && entry.commands <= commands)
            edits.append({entry.edit.from, entry.edit.removed, entry.edit.added});
    }
    return edits;
}
