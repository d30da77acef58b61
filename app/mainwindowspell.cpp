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
#include "wordcheck.h"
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
#include <memory>
#include <utility>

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
            if (spellerQuestions)
                spellerQuestions(word);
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
// accepted one (Check Spelling). A word comes many times over in a check of
// many words (a Replace All's): the test's answer on it is kept for the
// check, unless it looked at the text around the word.
WordCheck MainWindow::wordCheck(bool openMarkup)
{
    const QTextDocument *document = ui->qarnPlainTextEdit->document();
    const bool html5 = openMarkup && activeDictionaries.contains(html5DictionaryName);
    auto answers = std::make_shared<QHash<QString, bool>>();
    return WordCheck(document, {misspelledFormat, currentWordFormat},
                     [this, document, html5, answers](const WordWalk::Stop &word) -> const QTextCharFormat * {
                         const auto known = answers->constFind(word.word);
                         bool accepted = known != answers->cend() && *known;
                         if (known == answers->cend()) {
                             bool lookedAround = false;
                             const auto neighbours = [document, &word, &lookedAround] {
                                 lookedAround = true;
                                 return textNeighbours(document, word.wordStart, word.wordEnd);
                             };
                             accepted = acceptsWord(word.word, neighbours);
                             if (!lookedAround)
                                 answers->insert(word.word, accepted);
                         }
                         if (!accepted)
                             return &misspelledFormat;
                         if (html5 && markupLeftOpen(document, word))
                             return &currentWordFormat;
                         return nullptr;
                     });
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
    if (suggestion == noSuggestion)
        return;
    QTextCursor word = wordUnder(ui->qarnPlainTextEdit->textCursor());
    word.beginEditBlock();
    ui->qarnPlainTextEdit->replaceSelection(word, suggestion);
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
