// Edit and Format commands that work on the editor widget.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "header_footerdialogbox.h"

#include <QFontDialog>
#include <QProgressBar>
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

// Remembers where the cursor stood when each undo command was made, so that
// Undo and Redo know which stretch of text to spell check again. Commands
// that had been undone are dropped, as the document drops them too.
void MainWindow::undoCmdAdded()
{
    ++undoIndex;
    const int position = ui->qarnPlainTextEdit->textCursor().position();
    if (undoIndex > undoCursorPositions.size()) {
        // The list fell behind the document's stack; keep the new position
        // rather than inserting past the end.
        undoCursorPositions.append(position);
        undoIndex = undoCursorPositions.size() - 1;
        return;
    }
    undoCursorPositions.insert(undoIndex, position);
    undoCursorPositions.resize(undoIndex + 1);
}

void MainWindow::on_actionUndo_triggered()
{
    QTextDocument *document = ui->qarnPlainTextEdit->document();
    if (!document->isUndoRedoEnabled() || !document->isUndoAvailable())
        return;
    int recorded = 0;
    if (undoIndex >= 0 && undoIndex < undoCursorPositions.size())
        recorded = undoCursorPositions.at(undoIndex--);
    ui->qarnPlainTextEdit->undo();
    checkChangedWords(recorded);
}

void MainWindow::on_actionRedo_triggered()
{
    QTextDocument *document = ui->qarnPlainTextEdit->document();
    if (!document->isUndoRedoEnabled() || !document->isRedoAvailable())
        return;
    int recorded = 0;
    if (undoIndex >= 0 && undoIndex < undoCursorPositions.size())
        recorded = undoCursorPositions.at(undoIndex++);
    ui->qarnPlainTextEdit->redo();
    checkChangedWords(recorded);
}

void MainWindow::checkChangedWords(int recorded)
{
    const int after = ui->qarnPlainTextEdit->textCursor().position();
    QTextCursor cursor = ui->qarnPlainTextEdit->textCursor();
    cursor.setPosition(qMin(recorded, after), QTextCursor::MoveAnchor);
    ui->qarnPlainTextEdit->setTextCursor(cursor);
    walkWords(cursor, qMax(recorded, after));
}

// Checks each word from the cursor up to `to`, leaving the editor's cursor on
// the last word visited. Events are processed per word so that a long walk
// keeps the window painted.
void MainWindow::walkWords(QTextCursor cursor, int to)
{
    for (;;) {
        QCoreApplication::processEvents();
        rtCheckCurrentWord();
        if (!cursor.movePosition(QTextCursor::NextWord, QTextCursor::MoveAnchor))
            return;
        if (cursor.position() > to)
            return;
        ui->qarnPlainTextEdit->setTextCursor(cursor);
    }
}

void MainWindow::on_actionCut_triggered()
{
    ui->qarnPlainTextEdit->cut();
}

void MainWindow::on_actionCopy_triggered()
{
    ui->qarnPlainTextEdit->copy();
}

void MainWindow::on_actionSelect_All_triggered()
{
    ui->qarnPlainTextEdit->selectAll();
}

void MainWindow::on_actionPaste_triggered()
{
    QarnBasicTextEdit *editor = ui->qarnPlainTextEdit;
    QTextCursor before = editor->textCursor();
    int start = before.position();
    if (before.hasSelection() && before.anchor() < start)
        start = before.anchor();
    editor->paste();
    const int end = editor->textCursor().position();

    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(qMin(start, end), QTextCursor::MoveAnchor);
    editor->setTextCursor(cursor);
    const QTextCursor saved = cursor;

    const bool wasActive = isActiveWindow();
    QProgressBar progress;
    progress.setWindowTitle(tr("Spell Checking Paste Words"));
    progress.setRange(0, 0);
    progress.setTextVisible(true);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.show();
    progress.setMinimumWidth(300);
    progress.setMinimumHeight(23);
    progress.move(x() + (width() - progress.width()) / 2, y() + (height() - progress.height()) / 2);

    editor->setTextInteractionFlags(Qt::NoTextInteraction);
    walkWords(cursor, qMax(start, end));
    editor->setTextInteractionFlags(Qt::TextEditorInteraction);
    editor->setTextCursor(saved);
    progress.close();
    // Some platforms hand the activation to the progress window and not back,
    // which would leave the keyboard dead after every paste.
    if (wasActive)
        activateWindow();
}

void MainWindow::on_actionDelete_triggered()
{
    QTextCursor cursor = ui->qarnPlainTextEdit->textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    cursor.endEditBlock();
    rtCheckCurrentWord();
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
    restyleHeaderFooter();
}

// The stored print header and footer take the editor font: they pass
// through a print options dialog that is accepted without being shown.
void MainWindow::restyleHeaderFooter()
{
    Header_FooterDialogBox dialog;
    loadPrintOptions(dialog, ui->qarnPlainTextEdit->font());
    dialog.accept();
    takePrintOptions(dialog);
}
