#include "edithistory.h"

#include "editrun.h"
#include "undocommandcount.h"

#include <algorithm>

namespace {

// Whether `edits` can be what the document reports as a change of
// `removed` characters at `from` to `added` ones. The range reported may be
// wider than the edits (a line break put in has the rest of its paragraph
// reported too), never narrower, and its change in length is theirs.
bool reports(const QVector<TextChange> &edits, int from, int removed, int added)
{
    const EditRun run(edits);
    return !run.isEmpty() && run.from() >= from && run.removedEnd() <= from + removed
           && run.addedEnd() - run.removedEnd() == added - removed;
}

// The edits as made going forwards: the text each puts in moves a cursor at
// its start along. The keepsStart flag the record keeps is for taking them
// back only.
QVector<TextChange> madeForwards(QVector<TextChange> edits)
{
    for (TextChange &edit : edits)
        edit.keepsStart = false;
    return edits;
}

} // namespace

void EditHistory::clear()
{
    entries.clear();
    commandsBefore = 0;
    steps.clear();
    current = -1;
    stepped = -1;
    lastChange = Change::None;
    stepPieces.clear();
}

void EditHistory::stepAdded(const QTextDocument *document, int cursor)
{
    steps.resize(current + 1);
    steps.append({UndoCommandCount(document).commands(), cursor, std::nullopt});
    current = steps.size() - 1;
}

void EditHistory::setStepCursor(int cursor)
{
    if (current >= 0)
        steps[current].cursor = cursor;
}

bool EditHistory::keepsStepPieces() const
{
    return current >= 0
           && (lastChange == Change::Made || (lastChange == Change::Joined && steps.at(current).pieces));
}

const PieceBreaks::Step *EditHistory::joinedStepPieces() const
{
    return lastChange == Change::Joined && current >= 0 && steps.at(current).pieces ? &*steps.at(current).pieces
                                                                                   : nullptr;
}

void EditHistory::setStepPieces(const PieceBreaks::Step &pieces)
{
    if (keepsStepPieces())
        steps[current].pieces = pieces;
}

QVector<int> EditHistory::stepCursors() const
{
    QVector<int> cursors;
    cursors.reserve(steps.size());
    for (const Step &step : steps)
        cursors.append(step.cursor);
    return cursors;
}

QVector<TextChange> EditHistory::changed(const QTextDocument *document, int from, int removed, int added,
                                         const QVector<TextChange> &made, bool commandAdded)
{
    const QVector<TextChange> asOne{TextChange{from, removed, added}};
    const bool known = reports(made, from, removed, added);
    stepped = -1;
    stepPieces.clear();
    piecesUnknown = false;
    lastChange = Change::None;
    const UndoCommandCount stack(document);
    if (!stack.kept()) {
        clear();
        return known ? madeForwards(made) : asOne;
    }
    const int commands = stack.commands();
    const int before = commandsBefore;
    commandsBefore = commands;
    // An undo leaves something to redo; fewer commands with nothing to redo
    // is a stack emptied.
    if (commands < before && stack.redoable()) {
        stepBack(commands);
        const QVector<TextChange> edits = undone(before, commands);
        return reports(edits, from, removed, added) ? edits : asOne;
    }
    if (commands > before && !commandAdded) {
        stepOn(commands);
        const QVector<TextChange> edits = redone(before, commands);
        if (reports(edits, from, removed, added))
            return edits;
    } else if (!made.isEmpty()) {
        lastChange = commandAdded ? Change::Made : Change::Joined;
    }
    if (commands < before) {
        entries.clear();
        // Only the step announced for this change, if any, is of the new
        // stack.
        steps.remove(0, steps.size() - (commandAdded && !steps.isEmpty() ? 1 : 0));
        current = steps.size() - 1;
    }
    // A new step: what could have been redone is gone. Typing more into the
    // same command keeps its count.
    while (!entries.isEmpty() && entries.constLast().commands > qMin(before, commands))
        entries.removeLast();
    const QVector<TextChange> edits = known ? made : asOne;
    for (TextChange edit : edits) {
        if (commands == before && !entries.isEmpty() && entries.constLast().commands == commands
            && edit.added == 0 && entries.constLast().edit.added == 0)
            mergeDeletion(edit);
        entries.append({commands, edit});
    }
    return madeForwards(edits);
}

int EditHistory::stepEdits(bool redo) const
{
    const int step = redo ? current + 1 : current;
    if (step < 0 || step >= steps.size())
        return -1;
    const int after = step > 0 ? steps.at(step - 1).commands : 0;
    const int upTo = steps.at(step).commands;
    return int(std::count_if(entries.cbegin(), entries.cend(), [after, upTo](const Entry &entry) {
        return entry.commands > after && entry.commands <= upTo;
    }));
}

// The steps from the last one done back to the first one past `commands`
// are undone; the cursor kept is that of the last one undone, the step an
// undo takes back.
void EditHistory::stepBack(int commands)
{
    back = true;
    while (current >= 0 && steps.at(current).commands > commands) {
        stepped = steps.at(current).cursor;
        stepWithPieces(steps.at(current--));
    }
}

// The steps up to `commands` are done again; the cursor kept is that of the
// last one, the step a redo makes again.
void EditHistory::stepOn(int commands)
{
    back = false;
    while (current + 1 < steps.size() && steps.at(current + 1).commands <= commands) {
        stepped = steps.at(++current).cursor;
        stepWithPieces(steps.at(current));
    }
}

void EditHistory::stepWithPieces(const Step &step)
{
    if (step.pieces && !piecesUnknown) {
        stepPieces.append(*step.pieces);
        return;
    }
    piecesUnknown = true;
    stepPieces.clear();
}

// The document merges a deletion next to the one before into the same
// command (Backspace or Delete held down) and puts the text back in one
// piece: as the last deletion would when it was made before the others
// (Backspace), as the first would otherwise.
void EditHistory::mergeDeletion(TextChange &edit)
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
QVector<TextChange> EditHistory::undone(int before, int commands) const
{
    QVector<TextChange> edits;
    for (int i = entries.size() - 1; i >= 0 && entries.at(i).commands > commands; --i) {
        if (entries.at(i).commands > before)
            continue;
        const TextChange &edit = entries.at(i).edit;
        edits.append({edit.from, edit.added, edit.removed, edit.keepsStart});
    }
    return edits;
}

// The edits of the commands from `before` on to `commands`, in order.
QVector<TextChange> EditHistory::redone(int before, int commands) const
{
    QVector<TextChange> edits;
    for (const Entry &entry : entries) {
        if (entry.commands > before && entry.commands <= commands)
            edits.append({entry.edit.from, entry.edit.removed, entry.edit.added});
    }
    return edits;
}
