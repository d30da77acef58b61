// Spell checking: the dictionary menu, the word test and its marks, real-time
// and whole-document checks, suggestions, the user dictionary and the ignore
// list.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "markbatch.h"
#include "messagebox.h"
#include "programstate.h"
#include "progresswindow.h"
#include "spellchecker.h"
#include "updateignorewordsdialog.h"
#include "updateuserdictionarydialog.h"
#include "wordcheck.h"
#include "wordwalk.h"

#include <QMessageBox>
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

// The cursor the check of the word at `cursor` goes by. Right after a word
// and before punctuation a cursor's word is the punctuation after it; the
// word that ends there is the one just typed or shortened (Backspace after
// the "x" of "Strx."), so the cursor goes one character back into it.
QTextCursor atWordEnd(const QTextCursor &cursor)
{
    if (cursor.hasSelection() || cursor.atBlockStart() || cursor.atBlockEnd())
        return cursor;
    const QString text = cursor.block().text();
    const int at = cursor.positionInBlock();
    if (WordWalk::kindAt(text, at - 1) != WordWalk::Other || WordWalk::kindAt(text, at) != WordWalk::Separator)
        return cursor;
    QTextCursor inWord = cursor;
    inWord.setPosition(cursor.position() - 1);
    return inWord;
}

// At the end of the text, a selection that runs up to the word there, or
// over it, ends just before the word's end instead. True when any changed.
bool shortenMarksAtEnd(TextMarks &marks, const QTextCursor &cursor)
{
    if (!cursor.atEnd())
        return false;
    const WordWalk::Stop word = WordWalk::at(cursor.document(), cursor.position());
    const bool found = word.wordStart < word.wordEnd;
    return marks.endBefore(found ? word.wordStart : cursor.position(), found ? word.wordEnd : cursor.position());
}

void showUserDictionaryRefusal(const QString &text)
{
    QMessageBox box;
    setUpMessageBox(box, MessageIcon::Warning, messageParagraph(text));
    box.exec();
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

// Read from the text itself: a copy of the cursor moved back with its anchor
// kept would select from the anchor, which after Select All copies the whole
// document to read one character. A character is what a cursor steps over:
// a surrogate pair, or a letter with the combining marks after it.
QString MainWindow::previousCharacter(const QTextCursor &cursor)
{
    const QTextDocument *document = cursor.document();
    const int position = cursor.position();
    if (position <= 0)
        return QString();
    const QTextBlock block = document->findBlock(position);
    if (position == block.position())
        return QString(QChar::ParagraphSeparator);
    int start = position - 1;
    if (start > block.position() && document->characterAt(start).isLowSurrogate()
        && document->characterAt(start - 1).isHighSurrogate())
        --start;
    while (start > block.position() && document->characterAt(start).isMark())
        --start;
    QString character;
    for (int i = start; i < position; ++i)
        character += document->characterAt(i);
    return character;
}

TextMarks &MainWindow::currentMarks()
{
    return ui->qarnPlainTextEdit->marks();
}

void MainWindow::writeMarks(const MarkBatch &batch)
{
    batch.applyTo(currentMarks());
    writeCurrentMarks();
}

void MainWindow::writeCurrentMarks()
{
    ui->qarnPlainTextEdit->showMarksSoon();
}

// The rule every check goes by, over the editor's text, with the word
// test's verdict: the misspelling mark for a rejected word, and with
// `openMarkup`, while "HTML5" is on, the mark of markup left open for an
// accepted one (Check Spelling).
WordCheck MainWindow::wordCheck(bool openMarkup)
{
    const QTextDocument *document = ui->qarnPlainTextEdit->document();
    return WordCheck(document, {misspelledFormat, currentWordFormat},
                     spelling->verdict(document, misspelledFormat, openMarkup ? &currentWordFormat : nullptr));
}

void MainWindow::removeMisspellingMark(const QTextCursor &cursor)
{
    TextMarks &marks = currentMarks();
    shortenMarksAtEnd(marks, cursor);
    MarkBatch batch;
    wordCheck().clearWord(WordWalk::at(cursor.document(), cursor.position()), &batch);
    writeMarks(batch);
}

// The real-time check of one word, `word` at `position`.
void MainWindow::rtCheckWord(int position, const QString &word)
{
    if (!ui->actionEnable_RT_Spelling->isChecked())
        return;
    WordWalk::Stop stop;
    stop.position = stop.wordStart = stop.wordStartAround = position;
    stop.wordEnd = stop.wordEndAround = position + word.size();
    stop.word = word;
    MarkBatch marks;
    wordCheck().checkWord(stop, &marks);
    writeMarks(marks);
}

// The words next to the text each edit of a change put in, whoever made
// the change, checked together with the words at the cursor. An edit made
// under a hold waits for the command that holds it; an earlier one of the
// same command is checked now, before the text moves on from where its
// stretches lie.
void MainWindow::checkEditedWords(const QVector<QPair<int, int>> &stretches)
{
    if (spellingHolds > 0) {
        if (!heldEdits.isEmpty())
            checkAfterEdit(takeHeldEdits(), false);
        heldEdits = stretches;
        return;
    }
    // The words at a cursor the edit did not reach (a Replace All's) are
    // checked when it moves.
    const int cursor = ui->qarnPlainTextEdit->textCursor().position();
    const bool atCursor = std::any_of(stretches.cbegin(), stretches.cend(), [cursor](const QPair<int, int> &stretch) {
        return stretch.first <= cursor && cursor <= stretch.second;
    });
    checkAfterEdit(stretches, atCursor);
}

QVector<QPair<int, int>> MainWindow::takeHeldEdits()
{
    return std::exchange(heldEdits, {});
}

// One check, with one verdict for each word, of the words the edits touched
// and, with `cursorWords`, of the words at the cursor. Without a dictionary
// every word would be marked: the words of an edit are left alone then.
void MainWindow::checkAfterEdit(const QVector<QPair<int, int>> &stretches, bool cursorWords, EventPump *pump)
{
    if (!ui->actionEnable_RT_Spelling->isChecked())
        return;
    const WordCheck check = wordCheck();
    MarkBatch marks;
    QVector<QPair<int, int>> touched;
    if (!stretches.isEmpty() && realTimeCheckActive()) {
        touched = MarkBatch::joined(stretches);
        check.checkTouching(touched, &marks, pump);
    }
    if (cursorWords)
        checkCursorWords(check, touched, &marks);
    writeMarks(marks);
}

// The cursor's move that an edit reports after the edit itself finds its
// words checked already; so does the Delete key, which moves no cursor.
void MainWindow::rtCheckCurrentWord()
{
    if (!ui->actionEnable_RT_Spelling->isChecked() || spellingHolds > 0)
        return;
    const QTextCursor cursor = ui->qarnPlainTextEdit->textCursor();
    if (cursorWordsChecked == CheckedPlace{cursor.document()->revision(), cursor.position(), cursor.anchor()})
        return;
    checkAfterEdit({}, true);
}

// Re-tests the word at the cursor, and after white space or punctuation the
// two words before it and the one after it. Only these words are looked at,
// so a keystroke costs the same in a long document as in a short one.
// A word that touches one of `touched` has been checked with the edits.
void MainWindow::checkCursorWords(const WordCheck &check, const QVector<QPair<int, int>> &touched,
                                  MarkBatch *marks)
{
    QTextDocument *document = ui->qarnPlainTextEdit->document();
    const auto checkAt = [&](int position) {
        const WordWalk::Stop word = WordWalk::at(document, position);
        for (const auto &stretch : touched) {
            if (word.wordStart < word.wordEnd && word.wordEnd >= stretch.first && word.wordStart <= stretch.second)
                return;
        }
        check.checkWord(word, marks);
    };
    const QTextCursor cursor = ui->qarnPlainTextEdit->textCursor();
    const QTextCursor word = atWordEnd(cursor);
    const QString before = previousCharacter(cursor);
    shortenMarksAtEnd(currentMarks(), word);
    checkAt(word.position());
    if (!before.isEmpty() && !before.at(0).isLetterOrNumber()) {
        int previous = cursor.position();
        for (int i = 0; i < 2 && (previous = WordWalk::previousWord(document, previous)) >= 0; ++i)
            checkAt(previous);
        const int next = WordWalk::nextWord(document, cursor.position());
        if (next >= 0)
            checkAt(next);
    }
    cursorWordsChecked = {document->revision(), cursor.position(), cursor.anchor()};
    // Only the signals of the same edit are spared; whatever comes later
    // (a dictionary switched, a list edited) is checked afresh.
    if (!std::exchange(checkedPlaceExpiring, true)) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                checkedPlaceExpiring = false;
                cursorWordsChecked = {};
            },
            Qt::QueuedConnection);
    }
}

void MainWindow::on_actionEnable_RT_Spelling_toggled(bool enabled)
{
    if (!enabled)
        ui->qarnPlainTextEdit->setExtraSelections({});
}

void MainWindow::on_actionCheck_Spelling_triggered()
{
    QarnBasicTextEdit *editor = ui->qarnPlainTextEdit;
    QTextDocument *document = editor->document();
    int from = 0;
    int last = document->characterCount();
    const QTextCursor current = editor->textCursor();
    if (current.hasSelection()) {
        from = current.selectionStart();
        last = current.selectionEnd();
    }

    ProgressWindow progress(tr("Spell Checking Document"), document->characterCount(), editor);
    progress.showCentredOver(this);
    checkDocumentWords(from, last, &progress);
}

// The whole-document walk: each word from `from` to `last` loses its marks
// and gets at most one new one, the misspelling mark or, while "HTML5" is
// on, the mark of markup left open.
void MainWindow::checkDocumentWords(int from, int last, ProgressWindow *progress)
{
    MarkBatch marks;
    wordCheck(true).checkWalk(from, last, &marks, [progress](int position) { progress->advance(position); });
    writeMarks(marks);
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
    if (suggestion == noSuggestion || stillLoading())
        return;
    QTextCursor word = wordUnder(ui->qarnPlainTextEdit->textCursor());
    word.beginEditBlock();
    ui->qarnPlainTextEdit->replaceSelection(word, suggestion);
    word.endEditBlock();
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

    QTextDocument *document = ui->qarnPlainTextEdit->document();
    const WordCheck check = wordCheck();
    MarkBatch marks;
    WordWalk walk(document, 0, document->characterCount());
    WordWalk::Stop stop;
    while (walk.next(&stop)) {
        if (left.contains(stop.word) || entered.contains(stop.word))
            check.checkWord(stop, &marks);
    }
    writeMarks(marks);
}

// Rewrites the user dictionary file from the list; a failure says which
// step failed and why, and that the file is as it was.
void MainWindow::saveUserDictionary()
{
    const QString failure = spelling->saveUserDictionary();
    if (failure.isEmpty())
        return;
    QMessageBox box;
    setUpMessageBox(box, MessageIcon::Warning,
                    messageParagraph(failure.toHtmlEscaped() + QLatin1Char(' ')
                                     + tr("The User Dictionary was not modified.") + QStringLiteral("</p>")));
    box.exec();
}
