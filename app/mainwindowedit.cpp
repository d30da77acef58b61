// Edit and Format commands that work on the editor widget.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "editcommand.h"
#include "printsetup.h"
#include "progresswindow.h"
#include "wordwalk.h"

#include <QFontDialog>
#include <QTextDocument>

void MainWindow::receiveUndoAvailable(bool available)
{
    ui->actionUndo->setEnabled(available);
}

void MainWindow::receiveRedoAvailable(bool available)
{
    ui->actionRedo->setEnabled(available);
}

void MainWindow::receiveCopyAvailable(bool available)
{
    ui->actionCopy->setEnabled(available);
    ui->actionCut->setEnabled(available);
    ui->actionDelete->setEnabled(available);
}

void MainWindow::receiveTextChange()
{
    const bool hasText = !ui->qarnPlainTextEdit->document()->isEmpty();
    ui->actionReplace->setEnabled(hasText);
    ui->actionFind_Next->setEnabled(hasText);
    ui->actionHighlight->setEnabled(hasText);
    ui->actionSelect_All->setEnabled(hasText);
}

namespace {

// More edits in one step than a screen shows marks.
const int manyEdits = 100;

} // namespace

// The editor's record has already taken the new undo step and where the
// cursor stood as it was made (QarnBasicTextEdit::history()), and Undo and
// Redo read it there: the window keeps no list of its own beside it.
void MainWindow::undoCmdAdded()
{
}

void MainWindow::on_actionUndo_triggered()
{
    QTextDocument *document = ui->qarnPlainTextEdit->document();
    if (document->isUndoRedoEnabled() && document->isUndoAvailable())
        stepThroughHistory(&QarnBasicTextEdit::undo);
}

void MainWindow::on_actionRedo_triggered()
{
    QTextDocument *document = ui->qarnPlainTextEdit->document();
    if (document->isUndoRedoEnabled() && document->isRedoAvailable())
        stepThroughHistory(&QarnBasicTextEdit::redo);
}

// The cursor moves several times in a step (Qt reports an undo's
// move twice, and the step's place for it comes after): the words the step
// changed on screen and those at the cursor's last place are checked once,
// after it, and the rest of what it changed a slice at a time.
void MainWindow::stepThroughHistory(void (QarnBasicTextEdit::*step)())
{
    QarnBasicTextEdit *editor = ui->qarnPlainTextEdit;
    // Taking the marks off the screen lays out the line of each shown one;
    // worth it only for a step of many edits, each of which would move every
    // shown one. A step of a few (typing) leaves them where they are, as
    // typing does.
    const int edits = editor->history().stepEdits(step == &QarnBasicTextEdit::redo);
    const bool many = edits < 0 || edits > manyEdits;
    EditCommand command(editor, realTimeSpelling, many ? EditCommand::MarksOffScreen : EditCommand::Options());
    command.edit([editor, step] { (editor->*step)(); });
    placeCursorAfterStep();
}

// The cursor ends at the start of the last word between where it stood once
// the step was made and where the undo or redo left it, as a walk over those
// words would leave it; worked out back from the end, not walked.
void MainWindow::placeCursorAfterStep()
{
    QarnBasicTextEdit *editor = ui->qarnPlainTextEdit;
    QTextCursor cursor = editor->textCursor();
    const int after = cursor.position();
    // The step's cursor stood in the text as the step left it, which an
    // undo may have made shorter.
    const int kept = editor->history().steppedCursor();
    const int recorded = kept >= 0 ? qMin(kept, editor->document()->characterCount() - 1) : after;
    cursor.setPosition(WordWalk::lastWordStart(editor->document(), qMin(recorded, after), qMax(recorded, after)));
    placeCursor(cursor);
}

// Setting the editor's cursor where it already is would still make the view
// work out its place on screen again.
void MainWindow::placeCursor(const QTextCursor &cursor)
{
    QarnBasicTextEdit *editor = ui->qarnPlainTextEdit;
    if (editor->textCursor() != cursor)
        editor->setTextCursor(cursor);
}

void MainWindow::on_actionCut_triggered()
{
    loadWholeText();
    ui->qarnPlainTextEdit->cutSelection();
}

// A selection up to the end of a text still going in (Shift+Ctrl+End) is
// copied with the rest of the text.
void MainWindow::on_actionCopy_triggered()
{
    QarnBasicTextEdit *editor = ui->qarnPlainTextEdit;
    if (editor->textCursor().selectionEnd() == editor->document()->characterCount() - 1)
        loadWholeText();
    editor->copy();
}

void MainWindow::on_actionSelect_All_triggered()
{
    ui->qarnPlainTextEdit->selectAllOffered();
}

// The cursor ends at the start of the pasted text. The progress window
// stands while the pasted words on screen are checked; the rest are checked
// as they come on screen.
void MainWindow::on_actionPaste_triggered()
{
    loadWholeText();
    QarnBasicTextEdit *editor = ui->qarnPlainTextEdit;
    QTextCursor before = editor->textCursor();
    int start = before.position();
    if (before.hasSelection() && before.anchor() < start)
        start = before.anchor();
    EditCommand command(editor, realTimeSpelling);
    if (!command.edit([editor] { editor->paste(); }))
        return;
    const int end = editor->textCursor().position();
    QTextCursor saved = editor->textCursor();
    saved.setPosition(qMin(start, end), QTextCursor::MoveAnchor);
    editor->setTextCursor(saved);

    ProgressWindow progress(tr("Spell Checking Paste Words"), 0, editor);
    progress.showCentredOver(this);
    // Checked before the events let through paint the pasted words.
    command.finish();
    QCoreApplication::processEvents();
    editor->setTextCursor(saved);
}

void MainWindow::on_actionDelete_triggered()
{
    loadWholeText();
    QarnBasicTextEdit *editor = ui->qarnPlainTextEdit;
    EditCommand command(editor, realTimeSpelling, EditCommand::OneStep, editor->textCursor());
    command.edit([editor, &command] { editor->replaceSelection(command.cursor(), QString()); });
}

void MainWindow::on_actionWord_Wrap_triggered()
{
    ui->qarnPlainTextEdit->setLineWrapMode(ui->actionWord_Wrap->isChecked()
                                               ? QPlainTextEdit::WidgetWidth
                                               : QPlainTextEdit::NoWrap);
}

QString MainWindow::fontFamilyStyleSheet(const QFont &font)
{
    return QStringLiteral("font-family: \"") + font.family() + QStringLiteral("\";");
}

// A cancelled dialog returns the editor's own font, which then goes through
// the same steps: bold and italic are dropped either way, as the editor only
// shows plain text in one upright weight.
void MainWindow::on_actionFont_triggered()
{
    const QFont current = ui->qarnPlainTextEdit->font();
    bool chosen = false;
    QFont font = QFontDialog::getFont(&chosen, current, nullptr);
    // Take the editor's font back ourselves: a cancelled dialog does not
    // always hand back the font it was given.
    if (!chosen)
        font = current;
    QFont::insertSubstitutions(font.family(), fontSubstitutes);
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    ui->qarnPlainTextEdit->setFont(font);
    ui->qarnPlainTextEdit->setStyleSheet(fontFamilyStyleSheet(font));
    printSetup->restyleHeaderFooter(font);
}
