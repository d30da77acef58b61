// Spell checking: the dictionary menu, the word test and its marks, real-time
// and whole-document checks, suggestions, the user dictionary and the ignore
// list.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "eventpump.h"
#include "filekind.h"
#include "htmltables.h"
#include "markbatch.h"
#include "messagebox.h"
#include "programstate.h"
#include "platform.h"
#include "progresswindow.h"
#include "textsizelimit.h"
#include "updateignorewordsdialog.h"
#include "updateuserdictionarydialog.h"
#include "wordlookup.h"
#include "wordwalk.h"
#include "writefailurecause.h"
#include "zorspeller.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCodec>
#include <QTimer>

#include <algorithm>
#include <cerrno>

// The characters around a word that the "HTML5" pseudo-dictionary looks at:
// one and two before the word, one after it (null where the text ends).
struct MainWindow::MarkupNeighbours
{
    QString before;
    QString twoBefore;
    QString after;
};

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

// The marks that a check of `word` replaces: those that start within it.
// One that starts where the word ends belongs to the next word.
QPair<int, int> startsWithin(const WordWalk::Stop &word)
{
    return qMakePair(word.wordStart, qMax(word.wordStart, word.wordEnd - 1));
}

// The character at `position` as a cursor's one-character selection shows
// it (a paragraph break as U+2029), or a null string outside the text.
QString characterAt(const QTextDocument *document, int position)
{
    if (position < 0 || position >= document->characterCount() - 1)
        return QString();
    return QString(document->characterAt(position));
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

// Takes the marks of the word at the cursor off the list: every entry that
// starts within the word, whatever its format. True when the list changed.
bool removeMarks(TextMarks &marks, const QTextCursor &cursor)
{
    bool changed = false;
    const WordWalk::Stop word = WordWalk::at(cursor.document(), cursor.position());
    if (cursor.atEnd()) {
        // A selection that runs to the end of the text over the word there
        // ends just before the word's end instead.
        const bool found = word.wordStart < word.wordEnd;
        changed = marks.endBefore(found ? word.wordStart : cursor.position(),
                                  found ? word.wordEnd : cursor.position());
    }
    const QPair<int, int> within = startsWithin(word);
    changed |= marks.removeStartingWithin(within.first, within.second);
    return changed;
}

// Whether the tag whose name starts at `position` reaches its ">" before
// another "<" or the end of the document.
bool tagClosed(const QTextDocument *document, int position)
{
    QTextBlock block = document->findBlock(position);
    int offset = position - block.position();
    for (; block.isValid(); block = block.next(), offset = 0) {
        const QString text = block.text();
        for (int i = offset; i < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('>'))
                return true;
            if (text.at(i) == QLatin1Char('<'))
                return false;
        }
    }
    return false;
}

// A character reference name after "&" without its ";", or an element name
// after "<" or "</" whose tag meets another "<" or the end of the text
// before its ">".
bool markupLeftOpen(const QTextDocument *document, const WordWalk::Stop &stop)
{
    if (characterAt(document, stop.position - 1) == QLatin1String("&")
        && htmlEntityCodePoints().contains(stop.word)
        && characterAt(document, stop.wordEnd) != QLatin1String(";"))
        return true;
    const QString before = characterAt(document, stop.wordStartAround - 1);
    const QString twoBefore = characterAt(document, stop.wordStartAround - 2) + before;
    if (before != QLatin1String("<") && twoBefore != QLatin1String("</"))
        return false;
    return !tagClosed(document, stop.position);
}

// Opens the user dictionary for reading as a document is opened: only a
// regular file is read, and only one whose words fit in memory. Empty
// when it can be read; otherwise what to tell the user, or a null string
// with `file` closed when it simply cannot be opened (said when a save is
// tried, as before).
QString openUserDictionary(const QString &path, QFile &file, qint64 *size)
{
    const FileKind::RegularFile opened = FileKind::openRegularFile(path, file);
    if (opened.outcome == FileKind::RegularFile::OpenFailed)
        return QString();
    if (opened.outcome == FileKind::RegularFile::NotRegular)
        return FileKind::notRegularText(path, opened.mode,
                                        QStringLiteral("Your User Dictionary was not read and will not be changed."));
    *size = opened.size;
    const QString refusal = TextSizeLimit::refusal(*size, QTextCodec::codecForName("UTF-8"), -1,
                                                   Platform::availableMemory());
    if (!refusal.isEmpty())
        return refusal + QStringLiteral("\nYour User Dictionary was not read and will not be changed.");
    return QStringLiteral("");
}

void showUserDictionaryRefusal(const QString &text)
{
    QMessageBox box;
    setUpMessageBox(box, MessageIcon::Warning, messageParagraph(text));
    box.exec();
}

} // namespace

// The user dictionary is one word per line. Empty lines are skipped rather
// than ending the list: the list is written back whole on the next change,
// so words after a blank line would otherwise be lost for good. A file that
// exists but cannot be read, or is not UTF-8, is left as it is for good; one
// that is not a regular file or too big to hold is also named to the user,
// once, when the window has come up.
void MainWindow::loadUserDictionary()
{
    userDictionaryWords.clear();
    ignoreWords.clear();
    userDictionaryUnreadable = false;
    QFile file(userDictionaryPath);
    if (!file.exists() && !QFileInfo(userDictionaryPath).isSymLink()) {
        file.open(QIODevice::WriteOnly);
        return;
    }
    qint64 size = 0;
    const QString refusal = openUserDictionary(userDictionaryPath, file, &size);
    if (refusal.isNull() || !refusal.isEmpty()) {
        userDictionaryUnreadable = true;
        if (!refusal.isEmpty())
            QTimer::singleShot(0, this, [refusal] { showUserDictionaryRefusal(refusal); });
        return;
    }
    QByteArray bytes;
    try {
        // No more than the size seen: a file that grows meanwhile must not
        // make the read endless.
        bytes = file.read(size);
    } catch (const std::bad_alloc &) {
        userDictionaryUnreadable = true;
        return;
    }
    if (file.error() != QFileDevice::NoError)
        userDictionaryUnreadable = true;
    QTextCodec::ConverterState state;
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars > 0 || state.remainingChars > 0)
        userDictionaryUnreadable = true;
    const QVector<QStringRef> lines = text.splitRef(QLatin1Char('\n'));
    for (QStringRef line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.isEmpty())
            userDictionaryWords.append(line.toString());
    }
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
    const bool pseudo = name == html5DictionaryName || name == userDictionaryName;
    action->setIcon(on ? QIcon(currentSelectionPixmap) : QIcon());
    if (on) {
        if (activeDictionaries.contains(name))
            return;
        activeDictionaries.append(name);
        if (!pseudo && !closeEntry) {
            spellers.insert(name, new ZORSpeller(dictionaryAffPaths.value(name),
                                                 dictionaryDicPaths.value(name), this));
        }
    } else if (activeDictionaries.contains(name)) {
        if (!pseudo)
            delete spellers.take(name);
        activeDictionaries.removeOne(name);
    } else if (!closeEntry) {
        return;
    }
    if (!closeEntry || shiftPressed)
        ui->menuSelect_Dictionary->show();
    if (closeEntry)
        action->setIcon(QIcon(QStringLiteral(":/MainMenu/application-exit.png")));
}

bool MainWindow::checkWord(const QString &word, const QTextCursor &cursor)
{
    wordSuggestions.clear();
    if (acceptsWord(word, [&cursor] { return markupNeighbours(cursor); }))
        return true;
    // Every speller of an active dictionary has rejected the word. A
    // suggestion two of them make is listed once, where it first comes.
    for (const QString &name : qAsConst(activeDictionaries)) {
        ZORSpeller *speller = spellers.value(name);
        if (!speller)
            continue;
        for (const QString &suggestion : speller->suggest(word)) {
            if (!wordSuggestions.contains(suggestion))
                wordSuggestions.append(suggestion);
        }
    }
    return false;
}

// The word test without the suggestions, which cost far more than the test
// and which only the context menu shows.
bool MainWindow::acceptsWord(const QString &word,
                             const std::function<MarkupNeighbours()> &neighbours)
{
    if (word.isEmpty() || !word.at(0).isLetter())
        return true;
    if (activeDictionaries.isEmpty())
        return false;
    if (ignoreWordsLookup.contains(ignoreWords, word))
        return true;
    for (const QString &name : qAsConst(activeDictionaries)) {
        if (name == userDictionaryName) {
            if (userDictionaryLookup.contains(userDictionaryWords, word))
                return true;
        } else if (name == html5DictionaryName) {
            if (isMarkupName(word, neighbours))
                return true;
        } else if (ZORSpeller *speller = spellers.value(name)) {
            if (speller->isCorrect(word))
                return true;
        }
    }
    return false;
}

// The "HTML5" pseudo-dictionary: an element name right after "<", ">", "&"
// or "</", or a character reference name between "&" and ";".
bool MainWindow::isMarkupName(const QString &word,
                              const std::function<MarkupNeighbours()> &neighbours)
{
    const bool element = htmlElementNames().contains(word);
    const bool reference = htmlEntityCodePoints().contains(word);
    if (!element && !reference)
        return false;
    const MarkupNeighbours around = neighbours();
    if (element && (htmlSpecialChars().contains(around.before) || around.twoBefore == QLatin1String("</")))
        return true;
    return reference && around.before == QLatin1String("&") && around.after == QLatin1String(";");
}

MainWindow::MarkupNeighbours MainWindow::markupNeighbours(const QTextCursor &cursor)
{
    const WordWalk::Stop word = WordWalk::at(cursor.document(), cursor.position());
    return textNeighbours(cursor.document(), word.wordStart, word.wordEnd);
}

// The same, for the word from `start` to `end`, read from the text alone.
MainWindow::MarkupNeighbours MainWindow::textNeighbours(const QTextDocument *document, int start,
                                                        int end)
{
    const QString before = characterAt(document, start - 1);
    return {before, characterAt(document, start - 2) + before, characterAt(document, end)};
}

QString MainWindow::previousCharacter(const QTextCursor &cursor)
{
    QTextCursor before = cursor;
    if (!before.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor))
        return QString();
    return before.selectedText();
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

void MainWindow::removeMisspellingMark(const QTextCursor &cursor)
{
    if (removeMarks(currentMarks(), cursor))
        writeCurrentMarks();
}

// The word at the cursor, selected, when the word test rejects it; a null
// cursor otherwise.
QTextCursor MainWindow::rejectedWordAt(const QTextCursor &cursor)
{
    const QTextCursor word = wordUnder(cursor);
    if (acceptsWord(word.selectedText(), [&cursor] { return markupNeighbours(cursor); }))
        return QTextCursor();
    return word;
}

// The real-time check of one word that a walk over changed text found (the
// walks after Undo, Redo and Paste): the marks that start within the word go,
// and the word is marked again if it is rejected. The text around the word is
// read from the document, so only a rejected word needs a cursor, which lays
// out its paragraph.
void MainWindow::rtCheckWord(int position, const QString &word)
{
    if (!ui->actionEnable_RT_Spelling->isChecked())
        return;
    QTextDocument *document = ui->qarnPlainTextEdit->document();
    const int end = position + word.size();
    TextMarks &marks = currentMarks();
    bool changed = marks.removeStartingWithin(position, qMax(position, end - 1));
    const auto neighbours = [document, position, end] {
        return textNeighbours(document, position, end);
    };
    if (!acceptsWord(word, neighbours))
        changed |= marks.add(position, end, misspelledFormat);
    if (changed)
        writeCurrentMarks();
}

// Checks again every word that touches one of `stretches` (the text a
// command changed: [from, to] pairs in text order, none overlapping another),
// into `marks`, which the caller writes back once: each word loses the marks
// that start within it and is marked again when it is rejected, and the
// spelling marks that the edits moved over or into these words go too, so
// that they are left as a fresh check would leave them. A word next to a
// stretch counts, as an edit there can join it to another or split it; marks
// on other words stay. Returns the start of the last word after the first
// stretch's start (that start when there is none). Without `marks` the words
// are only found. `pump`, when given, lets events through as the walk goes.
int MainWindow::checkWordsInto(MarkBatch *marks, const QVector<QPair<int, int>> &stretches, EventPump *pump)
{
    QTextDocument *document = ui->qarnPlainTextEdit->document();
    const int documentEnd = document->characterCount() - 1;
    int last = stretches.isEmpty() ? 0 : stretches.first().first;
    const int first = last;
    int checkedEnd = -1;
    WordWalk walk(document, -1, -1);
    for (const auto &stretch : stretches) {
        const int from = qBound(0, stretch.first, documentEnd);
        const int to = qBound(from, stretch.second, documentEnd);
        int checkedFrom = from;
        int checkedTo = to;
        // From the character before, so that a word that ends where the
        // stretch starts is found even when punctuation starts it.
        walk.restart(qMax(0, from - 1), to);
        WordWalk::Stop stop;
        while (walk.next(&stop)) {
            if (pump)
                pump->pump();
            if (stop.wordStart == stop.wordEnd || stop.wordEnd < from)
                continue;
            if (stop.wordStart > first && WordWalk::kindAt(stop.word, 0) == WordWalk::Other)
                last = stop.wordStart;
            checkedFrom = qMin(checkedFrom, stop.wordStart);
            checkedTo = qMax(checkedTo, stop.wordEnd - 1);
            // A word the stretch before reached is checked already.
            if (!marks || stop.wordStart < checkedEnd)
                continue;
            checkedEnd = stop.wordEnd;
            const QPair<int, int> within = startsWithin(stop);
            marks->clear(within.first, within.second);
            const auto neighbours = [document, &stop] {
                return textNeighbours(document, stop.wordStart, stop.wordEnd);
            };
            if (!acceptsWord(stop.word, neighbours))
                marks->add(stop.wordStart, stop.wordEnd, misspelledFormat);
        }
        // A mark that starts where the last word ends belongs to the next
        // word; one left empty where the text was edited does not.
        if (marks) {
            marks->clearTouching(checkedFrom, checkedTo, misspelledFormat);
            marks->clearTouching(checkedFrom, checkedTo, currentWordFormat);
        }
    }
    return last;
}

// Every change of the text, whoever makes it, has the words its edits
// touched checked again, unless the command that makes it walks them
// itself. A text put in whole (a document opened or made new) is no edit:
// the document keeps no undo step for it, and its words are checked as the
// cursor or Check Spelling comes to them.
void MainWindow::checkEditedWords()
{
    QarnBasicTextEdit *editor = ui->qarnPlainTextEdit;
    // Without a dictionary every word would be marked: the walks leave the
    // words alone then, and so does this.
    if (!realTimeCheckActive() || firstSettingsLoad || historyStepChecked || editsCheckedByCommand
        || !editor->document()->isUndoRedoEnabled())
        return;
    checkLastEdits();
}

// Checks the words next to each edit of the editor's last change again.
void MainWindow::checkLastEdits()
{
    MarkBatch marks;
    checkWordsInto(&marks, MarkBatch::joined(ui->qarnPlainTextEdit->lastEditedStretches()), nullptr);
    writeMarks(marks);
}

// Re-tests the word at the cursor, and after white space or punctuation the
// two words before it and the one after it. Only these words are looked at,
// so a keystroke costs the same in a long document as in a short one.
void MainWindow::rtCheckCurrentWord()
{
    // The dictionaries are known only once the settings have loaded; a word
    // checked before then (a command-line file opens first) would be judged
    // against none and marked. The settings load checks the word instead.
    if (!ui->actionEnable_RT_Spelling->isChecked() || firstSettingsLoad || historyStepChecked)
        return;
    // The marks of these words are found by where they start, and the view
    // is told only when they changed.
    TextMarks &marks = currentMarks();
    QTextDocument *document = ui->qarnPlainTextEdit->document();
    const QTextCursor cursor = ui->qarnPlainTextEdit->textCursor();
    const QTextCursor word = atWordEnd(cursor);
    const QString before = previousCharacter(cursor);
    const QTextCursor rejected = rejectedWordAt(word);
    bool changed = removeMarks(marks, word);
    changed |= marks.add(rejected, misspelledFormat);
    const auto checkAt = [&](int position) {
        QTextCursor neighbour = cursor;
        neighbour.setPosition(position);
        changed |= removeMarks(marks, neighbour);
        changed |= marks.add(rejectedWordAt(neighbour), misspelledFormat);
    };
    if (!before.isEmpty() && !before.at(0).isLetterOrNumber()) {
        int previous = cursor.position();
        for (int i = 0; i < 2 && (previous = WordWalk::previousWord(document, previous)) >= 0; ++i)
            checkAt(previous);
        const int next = WordWalk::nextWord(document, cursor.position());
        if (next >= 0)
            checkAt(next);
    }
    if (changed)
        writeCurrentMarks();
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
    QarnBasicTextEdit *editor = ui->qarnPlainTextEdit;
    QTextDocument *document = editor->document();
    const bool html5 = activeDictionaries.contains(html5DictionaryName);
    MarkBatch marks;

    WordWalk walk(document, from, last);
    WordWalk::Stop stop;
    while (walk.next(&stop)) {
        progress->advance(stop.position);
        marks.clear(stop.wordStartAround, stop.wordEndAround);
        const auto neighbours = [document, &stop] {
            return textNeighbours(document, stop.wordStart, stop.wordEnd);
        };
        if (!acceptsWord(stop.word, neighbours)) {
            marks.add(stop.wordStart, stop.wordEnd, misspelledFormat);
        } else if (html5 && !stop.word.isEmpty() && markupLeftOpen(document, stop)) {
            marks.add(stop.wordStart, stop.wordEnd, currentWordFormat);
        }
    }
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
    if (suggestion == noSuggestion)
        return;
    QTextCursor word = wordUnder(ui->qarnPlainTextEdit->textCursor());
    word.beginEditBlock();
    word.insertText(suggestion);
    word.endEditBlock();
}

void MainWindow::onActionIgnoreWord()
{
    addListedWord(ignoreWordAction, ignoreWords, ignoreWordsLookup);
}

void MainWindow::onActionAddWord()
{
    if (addListedWord(addWordAction, userDictionaryWords, userDictionaryLookup))
        saveUserDictionary();
}

// Puts the context menu's word into `list` and takes the mark off the word at
// the cursor; false when there was nothing to add. The list stays sorted.
bool MainWindow::addListedWord(const QAction *action, QStringList &list, WordLookup &lookup)
{
    const QString word = action->data().toString().trimmed();
    if (word.isEmpty() || !lookup.insert(list, word))
        return false;
    removeMisspellingMark(ui->qarnPlainTextEdit->textCursor());
    return true;
}

void MainWindow::on_actionUpdate_Ignore_Words_triggered()
{
    updateIgnoreWordsDialog dialog(ignoreWords);
    if (dialog.exec() != 1)
        return;
    replaceWordList(ignoreWords, dialog.wordList());
}

void MainWindow::on_actionUpdate_User_Dictionary_triggered()
{
    UpdateUserDictionaryDialog dialog(userDictionaryWords);
    if (dialog.exec() != 1)
        return;
    replaceWordList(userDictionaryWords, dialog.wordList());
    saveUserDictionary();
}

// Takes an edited word list and, while real-time checking is on, brings the
// marks of the words that entered or left it up to date: a word that entered
// loses its marks, a word that left is tested again.
void MainWindow::replaceWordList(QStringList &list, const QStringList &edited)
{
    const QStringList old = list;
    list = edited;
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
    MarkBatch marks;
    WordWalk walk(document, 0, document->characterCount());
    WordWalk::Stop stop;
    while (walk.next(&stop)) {
        const bool leaving = left.contains(stop.word);
        if (!leaving && !entered.contains(stop.word))
            continue;
        marks.clear(stop.wordStartAround, stop.wordEndAround);
        if (leaving) {
            QTextCursor word = selection(document, stop.wordStart, stop.wordEnd);
            if (!acceptsWord(stop.word, [&word] { return markupNeighbours(word); }))
                marks.add(stop.wordStart, stop.wordEnd, misspelledFormat);
        }
    }
    writeMarks(marks);
}

// Rewrites the user dictionary from the list, one word per line in UTF-8.
// The file is replaced only once the new one is completely written, and a
// file that could not be read at start is never replaced: it may hold words
// that are not in the list. A failure says which step failed and why, and
// that the file is as it was.
void MainWindow::saveUserDictionary()
{
    QString failure = tr("Your User Dictionary could not be read when the editor started; it is not rewritten, "
                         "as it may hold words the list does not.");
    if (!userDictionaryUnreadable) {
        failure = tr("Unable to open your User Dictionary.");
        QSaveFile file(userDictionaryPath);
        if (file.open(QIODevice::WriteOnly)) {
            // One conversion of the whole list: millions of small ones made
            // adding a word to a large dictionary slow.
            QByteArray bytes = userDictionaryWords.join(QLatin1Char('\n')).toUtf8();
            if (!userDictionaryWords.isEmpty())
                bytes += '\n';
            // commit() does not report a failed final flush (a full disk, a
            // file-size limit) and would rename an empty file over the
            // words: the bytes must be out before it is called.
            if (file.write(bytes) == bytes.size() && file.flush()) {
                if (beforeUserDictionaryCommit)
                    beforeUserDictionaryCommit();
                if (file.commit())
                    return;
                // The file's error text is often "Unknown error" here; the
                // error number of the failed rename is kept.
                failure = tr("Unable to put the new User Dictionary in place of the old one.") + QLatin1Char(' ')
                    + writeFailureCause(errno);
            } else {
                // The failed write's error number, which tells a full disk
                // from a size limit; the file's error text does not.
                const int error = errno;
                file.cancelWriting();
                failure = tr("Unable to write your User Dictionary.") + QLatin1Char(' ') + writeFailureCause(error);
            }
        }
    }
    QMessageBox box;
    setUpMessageBox(box, MessageIcon::Warning,
                    messageParagraph(failure.toHtmlEscaped() + QLatin1Char(' ')
                                     + tr("The User Dictionary was not modified.") + QStringLiteral("</p>")));
    box.exec();
}
