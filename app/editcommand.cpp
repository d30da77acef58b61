#include "editcommand.h"

#include "messagebox.h"
#include "platform.h"
#include "qarnbasictextedit.h"
#include "textsizelimit.h"

#include <QCoreApplication>

namespace {

// An edit that needs less memory needs no look at what is free: what the
// system says is free moves by more than that between two looks.
const qint64 smallEdit = 1 << 16;

void warn(const QString &text)
{
    tellUser(MessageIcon::Warning, messageParagraph(text));
}

} // namespace

EditCommand::EditCommand(QarnBasicTextEdit *editor, RealTimeSpelling *spelling, Options options,
                         const QTextCursor &cursor)
    : editor(editor)
    , spelling(spelling)
    , options(options)
    , commandCursor(cursor.isNull() ? QTextCursor(editor->document()) : cursor)
{
    spellingHold.emplace(spelling);
    if (options & MarksOffScreen) {
        editor->holdMarksOffScreen(true);
        marksHeld = true;
    }
    if (options & OneStep) {
        commandCursor.beginEditBlock();
        stepOpen = true;
    }
}

EditCommand::~EditCommand()
{
    finish();
}

// Every edit that puts text in asks here first, before it changes anything:
// one that would take the document past what the editor can hold is
// refused with a message that names the sizes. Without this, the document
// would grow until an allocation failed inside Qt's text store.
bool EditCommand::mayPutIn(const QarnBasicTextEdit *editor, const TextSizeLimit::Growth &growth)
{
    const QString refusal = sizeRefusal(editor, growth);
    if (refusal.isEmpty())
        return true;
    warn(refusal);
    return false;
}

bool EditCommand::mayPutIn(const TextSizeLimit::Growth &growth) const
{
    return mayPutIn(editor, growth);
}

QString EditCommand::sizeRefusal(const QarnBasicTextEdit *editor, const TextSizeLimit::Growth &growth)
{
    const qint64 available = TextSizeLimit::memoryNeeded(growth) > smallEdit ? Platform::availableMemory() : -1;
    return TextSizeLimit::editRefusal(editor->heldCharacters(), growth, available);
}

void EditCommand::tellEditFailed(QarnBasicTextEdit::TakeBack takeBack)
{
    switch (takeBack) {
    case QarnBasicTextEdit::TakeBack::Whole:
        warn(QCoreApplication::translate("MainWindow", "There was not enough memory to finish the edit. It was taken "
                                                       "back: the document is as it was before it."));
        break;
    case QarnBasicTextEdit::TakeBack::WithKeysBefore:
        warn(QCoreApplication::translate("MainWindow", "There was not enough memory to finish the edit. It was taken "
                                                       "back with the keys typed just before it, which made one undo "
                                                       "step with it: the document is as it was before them."));
        break;
    case QarnBasicTextEdit::TakeBack::Partly:
        warn(QCoreApplication::translate("MainWindow", "There was not enough memory to finish the edit, nor to take "
                                                       "it back: the document may hold part of it. Save it under "
                                                       "another name before going on."));
        break;
    }
}

// The step closes inside the attempt: closing it has the document report
// the edits, which may run out of memory as the edits themselves may. A
// failed attempt has closed it already, taken the edits back and shown the
// marks again.
bool EditCommand::edit(const std::function<void()> &edits)
{
    const int stepsBefore = editor->document()->availableUndoSteps();
    const bool made = editor->attemptEdit([this, &edits] {
        if (options.testFlag(Onward)) {
            const QarnBasicTextEdit::OnwardEdits onward(editor);
            edits();
        } else {
            edits();
        }
        if (stepOpen) {
            stepOpen = false;
            commandCursor.endEditBlock();
        }
    });
    stepOpen = false;
    if (marksHeld) {
        marksHeld = false;
        editor->holdMarksOffScreen(false);
    }
    if (made && options.testFlag(StepAtCursor) && editor->document()->availableUndoSteps() > stepsBefore)
        editor->setStepCursor(commandCursor.position());
    return made;
}

void EditCommand::finish()
{
    if (!spellingHold)
        return;
    if (stepOpen) {
        stepOpen = false;
        commandCursor.endEditBlock();
    }
    if (marksHeld) {
        marksHeld = false;
        editor->holdMarksOffScreen(false);
    }
    spellingHold.reset();
    spelling->checkAfterCommand();
}
