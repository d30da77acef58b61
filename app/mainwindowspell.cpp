// Spell checking: the commands of the spelling menus, real-time and
// whole-document checks, suggestions, the user dictionary and the ignore
// list.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "editcommand.h"
#include "markbatch.h"
#include "messagebox.h"
#include "programstate.h"
#include "progresswindow.h"
#include "spellchecker.h"
#include "spellingmenus.h"
#include "textsizelimit.h"
#include "wordcheck.h"
#include "wordwalk.h"

#include <QTimer>


namespace {

const QString noSuggestion = QStringLiteral("NONE");

QTextCursor selection(QTextDocument *document, int start, int end)
{
    QTextCursor cursor(document);
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    return cursor;
}

// The word at the cursor, selected, by the word rule every check goes by.
QTextCursor wordUnder(const QTextCursor &cursor)
{
    const WordWalk::Stop word = WordWalk::at(cursor.document(), cursor.position());
    return selection(cursor.document(), word.wordStart, word.wordEnd);
}

void showUserDictionaryRefusal(const QString &text)
{
    tellUser(MessageIcon::Warning, messageParagraph(text));
}

} // namespace

// A user dictionary that is not a regular file or too big to hold is named
// to the user, once, when the window has come up.
void MainWindow::loadUserDictionary()
{
    const QString refusal = spelling->loadUserDictionary(userDictionaryPath);
    if (!refusal.isEmpty())
        QTimer::singleShot(0, this, [refusal] { showUserDictionaryRefusal(refusal); });
}

void MainWindow::createDictionaryMenu()
{
    spellingMenus->createDictionaryMenu(ui->menuSelect_Dictionary);
    connect(ui->menuSelect_Dictionary, &QMenu::triggered, this, &MainWindow::modifyDictionaries);
}

void MainWindow::modifyDictionaries(QAction *action)
{
    spellingMenus->switchDictionary(action, shiftPressed);
}

// The words at the cursor after the Delete key, which moves no cursor, and
// after the commands that ask for it.
void MainWindow::rtCheckCurrentWord()
{
    realTimeSpelling->checkCursorWords();
}

void MainWindow::on_actionEnable_RT_Spelling_toggled(bool enabled)
{
    realTimeSpelling->setOn(enabled);
}

// A document still going in is checked whole, unless a selection before
// the end of what is in is checked.
void MainWindow::on_actionCheck_Spelling_triggered()
{
    QarnBasicTextEdit *editor = ui->qarnPlainTextEdit;
    QTextDocument *document = editor->document();
    const QTextCursor selection = editor->textCursor();
    if (!selection.hasSelection() || selection.selectionEnd() == document->characterCount() - 1)
        loadWholeText();
    int from = 0;
    int last = document->characterCount();
    const QTextCursor current = editor->textCursor();
    if (current.hasSelection()) {
        from = current.selectionStart();
        last = current.selectionEnd();
    }

    {
        const RealTimeSpelling::Hold hold(realTimeSpelling);
        ProgressWindow progress(tr("Spell Checking Document"), document->characterCount(), editor);
        progress.showCentredOver(this);
        checkDocumentWords(from, last, &progress);
    }
    // The marks it made stand: the words at the cursor are not checked
    // again.
    realTimeSpelling->renewed(from, last);
    realTimeSpelling->resume();
}

// The whole-document walk: each word from `from` to `last` loses its marks
// and gets at most one new one, the misspelling mark or, while "HTML5" is
// on, the mark of markup left open.
void MainWindow::checkDocumentWords(int from, int last, ProgressWindow *progress)
{
    QarnBasicTextEdit *editor = ui->qarnPlainTextEdit;
    MarkBatch marks;
    spelling->wordCheck(editor->document(), true)
        .checkWalk(from, last, &marks, editor->marks(), [progress](int position) { progress->advance(position); });
    marks.applyTo(editor->marks());
    editor->showMarksSoon();
}

void MainWindow::showContextMenu(const QPoint &position)
{
    QarnBasicTextEdit *editor = ui->qarnPlainTextEdit;
    const QTextCursor clicked = editor->cursorForPosition(position);
    QTextCursor end = clicked;
    end.movePosition(QTextCursor::End);
    if (clicked.position() < end.position() && !editor->textCursor().hasSelection())
        editor->setTextCursor(clicked);

    delete editFunctionsMenu;
    editFunctionsMenu = new QMenu(tr("Edit Functions"));
    editFunctionsMenu->addAction(ui->actionUndo);
    editFunctionsMenu->addAction(ui->actionRedo);
    editFunctionsMenu->addSeparator();
    editFunctionsMenu->addAction(ui->actionCut);
    editFunctionsMenu->addAction(ui->actionCopy);
    editFunctionsMenu->addAction(ui->actionPaste);
    editFunctionsMenu->addAction(ui->actionDelete);
    editFunctionsMenu->addSeparator();
    editFunctionsMenu->addAction(ui->actionSelect_All);
    editFunctionsMenu->addSeparator();
    spellingMenus->addWordEntries(editFunctionsMenu);
    editFunctionsMenu->exec(editor->viewport()->mapToGlobal(position));
}

// Replaces the word at the cursor by the chosen suggestion, as one edit.
void MainWindow::processWordSuggestions(QAction *action)
{
    const QString suggestion = action->data().toString();
    if (suggestion == noSuggestion)
        return;
    loadWholeText();
    QarnBasicTextEdit *editor = ui->qarnPlainTextEdit;
    EditCommand command(editor, realTimeSpelling, EditCommand::OneStep, wordUnder(editor->textCursor()));
    if (!command.mayPutIn(TextSizeLimit::growthOf(suggestion)))
        return;
    command.edit([editor, &command, &suggestion] { editor->replaceSelection(command.cursor(), suggestion); });
}

void MainWindow::onActionIgnoreWord()
{
    spellingMenus->ignoreWord();
}

void MainWindow::onActionAddWord()
{
    if (spellingMenus->addWord())
        saveUserDictionary();
}

void MainWindow::on_actionUpdate_Ignore_Words_triggered()
{
    spellingMenus->editIgnoreWords();
}

void MainWindow::on_actionUpdate_User_Dictionary_triggered()
{
    if (spellingMenus->editUserWords())
        saveUserDictionary();
}

// Rewrites the user dictionary file from the list; a failure says which
// step failed and why, and that the file is as it was.
void MainWindow::saveUserDictionary()
{
    const QString failure = spelling->saveUserDictionary();
    if (failure.isEmpty())
        return;
    tellUser(MessageIcon::Warning, messageParagraph(failure.toHtmlEscaped() + QLatin1Char(' ')
                                                    + tr("The User Dictionary was not modified.")));
}
