#ifndef EDITCOMMAND_H
#define EDITCOMMAND_H

#include "qarnbasictextedit.h"
#include "realtimespelling.h"

#include <QFlags>
#include <QString>
#include <QTextCursor>

#include <functional>
#include <optional>

class QarnBasicTextEdit;

namespace TextSizeLimit {
struct Growth;
}

// What a command that changes the text holds while it runs: real-time
// spelling waits until it is done and then checks what it changed, and,
// as its options ask, the marks stay off the screen while it makes its
// edits, those edits are one undo step, and they are made on through the
// text at places found before the first. However the command ends (done,
// refused, or taken back for want of memory), all of it ends with the
// command, in the one order that works.
class EditCommand
{
public:
    enum Option {
        // The command's edits are one undo step. The step opens with the
        // command: a search made before the edits then reads the text
        // without laying out its lines.
        OneStep = 0x1,
        // Many edits, each of which would move every mark shown: the marks
        // are off the screen until the edits are made.
        MarksOffScreen = 0x2,
        // The edits are made on through the text, at places found before
        // the first (see QarnBasicTextEdit::OnwardEdits); one step.
        Onward = 0x4 | OneStep,
        // The undo step is recorded with the cursor where the edits leave
        // cursor(), not where the command found it.
        StepAtCursor = 0x8,
    };
    Q_DECLARE_FLAGS(Options, Option)

    // The step opens on `cursor` (where an undo of it puts the cursor back
    // when its edits are made elsewhere); a null one stands at the start.
    EditCommand(QarnBasicTextEdit *editor, RealTimeSpelling *spelling, Options options = {},
                const QTextCursor &cursor = QTextCursor());
    ~EditCommand();
    EditCommand(const EditCommand &) = delete;
    EditCommand &operator=(const EditCommand &) = delete;

    // The cursor the step opened on, which the edits may move.
    QTextCursor &cursor() { return commandCursor; }

    // Whether the text fits once `growth` is put in; a refusal is told to
    // the user, with the sizes. Asked before any edit that puts text in.
    bool mayPutIn(const TextSizeLimit::Growth &growth) const;
    static bool mayPutIn(const QarnBasicTextEdit *editor, const TextSizeLimit::Growth &growth);
    // Why `growth` would not fit, or nothing when it would.
    static QString sizeRefusal(const QarnBasicTextEdit *editor, const TextSizeLimit::Growth &growth);
    // Tells the user that an edit ran out of memory, and whether it was
    // taken back (QarnBasicTextEdit::editFailed()).
    static void tellEditFailed(QarnBasicTextEdit::TakeBack takeBack);

    // Makes the command's edits, once: the step closes and the marks come
    // back when they are made. An allocation that fails in them takes them
    // back (QarnBasicTextEdit::attemptEdit()): false then.
    bool edit(const std::function<void()> &edits);

    // Ends the command before it goes out of scope: what waited is checked
    // now. Nothing after it is part of the command.
    void finish();

private:
    void endEdits();

    QarnBasicTextEdit *editor;
    RealTimeSpelling *spelling;
    const Options options;
    QTextCursor commandCursor;
    std::optional<RealTimeSpelling::Hold> spellingHold;
    bool stepOpen = false;
    bool marksHeld = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(EditCommand::Options)

#endif // EDITCOMMAND_H
