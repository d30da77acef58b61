#include "edithistory.h"

#include "editrun.h"
#include "undocommandcount.h"

#include <QTextDocument>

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
    steps.append(Step{UndoCommandCount(document).commands(), document->characterCount(), cursor, std::nullopt});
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
    return lastChange == Change::Joined ? currentStepPieces() : nullptr;
}

const PieceBreaks::Step *EditHistory::currentStepPieces() const
{
    return current >= 0 && steps.at(current).pieces ? &*steps.at(current).pieces : nullptr;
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
                                         const QVector<TextChange> &made, bool commandAdded, bool joins)
{
    // A step to join, as the last made and not undone.
    joins = joins && current >= 0 && current == steps.size() - 1;
    const UndoCommandCount stack(document);
    // Every edit of the text adds an undo command or joins the last one,
    // and one that joins it only puts text in or only takes it out. A change
    // that keeps the length, with no edit recorded and no command added,
    // undone or redone, changed no text: Qt reports a paragraph whose
    // composing text an input method changed, or a click ended, as changed.
    if (made.isEmpty() && !commandAdded && removed == added && stack.kept() && stack.commands() == commandsBefore)
        return {};
    const QVector<TextChange> asOne{TextChange{from, removed, added}};
    const bool known = reports(made, from, removed, added);
    stepped = -1;
    stepPieces.clear();
    piecesUnknown = false;
    lastChange = Change::None;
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
        if (reports(edits, from, removed, added))
            return edits;
        return {TextChange{from, removed, added, added > removed && deletedKeepingStart(commands, before, from)}};
    }
    if (commands > before && !commandAdded && !joins) {
        stepOn(commands);
        const QVector<TextChange> edits = redone(before, commands);
        if (reports(edits, from, removed, added))
            return edits;
        // The step's deletion as Qt parted it, for its next Undo.
        if (removed > added && deletedKeepingStart(before, commands, from)) {
            const auto first = std::find_if(entries.begin(), entries.end(),
                                            [before](const Entry &entry) { return entry.commands > before; });
            const auto last = std::find_if(first, entries.end(),
                                           [commands](const Entry &entry) { return entry.commands > commands; });
            entries.insert(entries.erase(first, last), Entry{commands, TextChange{from, removed, added, true}});
            return asOne;
        }
    } else if (!made.isEmpty()) {
        lastChange = commandAdded && !joins ? Change::Made : Change::Joined;
    }
    // The joined step now ends with the commands of this change.
    if (joins && commands > before)
        steps[current].commands = commands;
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
    if (edits.size() == 1 && edits.first().added == 0 && commands > before) {
        const QVector<Entry> pieces = piecesOf(edits.first(), before, document->characterCount());
        if (!pieces.isEmpty()) {
            entries += pieces;
            return madeForwards(edits);
        }
    }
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

// Qt takes a deletion out a piece at a time, one undo command for each run
// of it that lies in one piece of the document's store (text typed at
// another time lies apart), each at the deletion's start; outside an edit
// block it announces each command that joins none before it as a step of
// its own, the text taken out so far gone. A Delete of a letter and the
// accent typed after it is then two steps, taken back by two Undos. The
// pieces of `deletion`, which left the document `length` long, as the
// steps announced since there were `before` commands took them out; none
// when it was taken out in one step.
QVector<EditHistory::Entry> EditHistory::piecesOf(const TextChange &deletion, int before, int length) const
{
    QVector<Entry> pieces;
    int first = steps.size();
    while (first > 0 && steps.at(first - 1).commands > before)
        --first;
    if (steps.size() - first < 2)
        return pieces;
    int left = length + deletion.removed;
    for (int i = first; i < steps.size(); ++i) {
        const Step &step = steps.at(i);
        // What Qt took out before its first announced command joined the
        // command before: it goes back with the first piece.
        const int removed = i + 1 < steps.size() ? left - step.length : left - length;
        if (removed <= 0)
            return {};
        pieces.append(Entry{step.commands, TextChange{deletion.from, removed, 0, deletion.keepsStart}});
        left -= removed;
    }
    return pieces;
}

// Qt joins what a Delete held down takes out to the command before where
// the two lie side by side in its store, and so may part a run of
// deletions into steps elsewhere than the record does. Whether the
// commands after `after` up to `upTo` are all deletions at `from` that keep
// a cursor at their start: the text such steps take out or put back keeps
// one there too.
bool EditHistory::deletedKeepingStart(int after, int upTo, int from) const
{
    bool any = false;
    for (const Entry &entry : entries) {
        if (entry.commands <= after || entry.commands > upTo)
            continue;
        if (entry.edit.added != 0 || entry.edit.from != from || !entry.edit.keepsStart)
            return false;
        any = true;
    }
    return any;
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
