// Spell checking: the dictionary menu, the word test and its marks, real-time
// and whole-document checks, suggestions, the user dictionary and the ignore
// list.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "editcommand.h"
#include "markbatch.h"
#include "messagebox.h"
#include "programstate.h"
#include "progresswindow.h"
#include "spellchecker.h"
#include "textsizelimit.h"
#include "updateignorewordsdialog.h"
#include "updateuserdictionarydialog.h"
#include "wordcheck.h"
#include "wordwalk.h"

#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

const QString closeEntryData = QStringLiteral("close");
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
    QMenu *menu = ui->menuSelect_Dictionary;
    for (auto it = dictionaryDicPaths.cbegin(); it != dictionaryDicPaths.cend(); ++it) {
        QAction *entry = menu->addAction(it.key());
        entry->setCheckable(true);
        entry->setData(it.key());
    }
    QAction *html5 = menu->addAction(html5DictionaryName);
    html5->setCheckable(true);
    html5->setData(html5DictionaryName);
    menu->addSeparator();
    menu->addSeparator();
    menu->addSeparator();
    QAction *close = menu->addAction(QIcon(QStringLiteral(":/MainMenu/application-exit.png")),
                                     tr("CLOSE DICTIONARIES"));
    close->setData(closeEntryData);
    connect(menu, &QMenu::triggered, this, &MainWindow::modifyDictionaries);
}

// Switches the entry's dictionary on or off, keeping the active list and the
// spellers in step with the check marks, and opens the menu again so that
// several can be switched in a row.
void MainWindow::modifyDictionaries(QAction *action)
{
    const QString name = action->text();
    const bool on = action->isChecked();
    const bool closeEntry = action->data().toString() == closeEntryData;
    action->setIcon(on ? QIcon(currentSelectionPixmap) : QIcon());
    const bool switched = on ? spelling->switchOn(name) : spelling->switchOff(name);
    if (!switched && !closeEntry)
        return;
    if (!closeEntry || shiftPressed)
        ui->menuSelect_Dictionary->show();
    if (closeEntry)
        action->setIcon(QIcon(QStringLiteral(":/MainMenu/application-exit.png")));
}

bool MainWindow::checkWord(const QString &word, const QTextCursor &cursor)
{
    return spelling->checkWord(
        word,
        [&cursor] {
            const WordWalk::Stop around = WordWalk::at(cursor.document(), cursor.position());
            return SpellChecker::textNeighbours(cursor.document(), around.wordStart, around.wordEnd);
        },
        &wordSuggestions);
}

QString MainWindow::previousCharacter(const QTextCursor &cursor)
{
    return RealTimeSpelling::previousCharacter(cursor);
}

void MainWindow::removeMisspellingMark(const QTextCursor &cursor)
{
    realTimeSpelling->clearWordAt(cursor);
}

// The words at the cursor as it moves, and after the Delete key, which moves
// no cursor.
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

    if (contextMenu) {
        qDeleteAll(contextMenu->actions());
        delete contextMenu;
    }
    const QTextCursor cursor = editor->textCursor();
    QString word;
    bool accepted = true;
    contextMenu = new QMenu(tr("suggest"));
    if (!cursor.hasSelection()) {
        word = wordUnder(cursor).selectedText();
        accepted = checkWord(word, cursor);
        for (const QString &suggestion : qAsConst(wordSuggestions)) {
            QAction *entry = new QAction(suggestion, contextMenu);
            entry->setData(suggestion);
            contextMenu->addAction(entry);
        }
        connect(contextMenu, &QMenu::triggered, this, &MainWindow::processWordSuggestions);
    }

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
    if (!cursor.hasSelection() && !wordSuggestions.isEmpty())
        editFunctionsMenu->addMenu(contextMenu);
    if (!cursor.hasSelection() && !accepted) {
        ignoreWordAction->setData(word);
        editFunctionsMenu->addAction(ignoreWordAction);
        addWordAction->setData(word);
        editFunctionsMenu->addAction(addWordAction);
    }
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
    const QString word = ignoreWordAction->data().toString().trimmed();
    if (!word.isEmpty() && spelling->ignoreWord(word))
        removeMisspellingMark(ui->qarnPlainTextEdit->textCursor());
}

void MainWindow::onActionAddWord()
{
    const QString word = addWordAction->data().toString().trimmed();
    if (word.isEmpty() || !spelling->addUserWord(word))
        return;
    removeMisspellingMark(ui->qarnPlainTextEdit->textCursor());
    saveUserDictionary();
}

void MainWindow::on_actionUpdate_Ignore_Words_triggered()
{
    const QStringList old = spelling->ignoreWords();
    updateIgnoreWordsDialog dialog(old);
    if (dialog.exec() != 1)
        return;
    spelling->setIgnoreWords(dialog.wordList());
    renewListedWordMarks(old, dialog.wordList());
}

void MainWindow::on_actionUpdate_User_Dictionary_triggered()
{
    const QStringList old = spelling->userWords();
    UpdateUserDictionaryDialog dialog(old);
    if (dialog.exec() != 1)
        return;
    spelling->setUserWords(dialog.wordList());
    renewListedWordMarks(old, dialog.wordList());
    saveUserDictionary();
}

// After a word list was edited, while real-time checking is on, brings the
// marks of the words that entered or left it up to date: a word that entered
// loses its marks, a word that left is tested again.
void MainWindow::renewListedWordMarks(const QStringList &old, const QStringList &edited)
{
    if (!ui->actionEnable_RT_Spelling->isChecked())
        return;
    const QSet<QString> before(old.cbegin(), old.cend());
    const QSet<QString> after(edited.cbegin(), edited.cend());
    const QSet<QString> left = QSet<QString>(before).subtract(after);
    const QSet<QString> entered = QSet<QString>(after).subtract(before);
    if (left.isEmpty() && entered.isEmpty())
        return;

    QarnBasicTextEdit *editor = ui->qarnPlainTextEdit;
    QTextDocument *document = editor->document();
    const WordCheck check = spelling->wordCheck(document);
    MarkBatch marks;
    WordWalk walk(document, 0, document->characterCount());
    WordWalk::Stop stop;
    while (walk.next(&stop)) {
        if (left.contains(stop.word) || entered.contains(stop.word))
            check.checkWord(stop, &marks);
    }
    marks.applyTo(editor->marks());
    editor->showMarksSoon();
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
