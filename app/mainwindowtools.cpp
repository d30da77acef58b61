// Editing tools: find and replace, highlight, go to line, case conversion,
// date and time.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "editcommand.h"
#include "findreplacedialog.h"
#include "highlightdialog.h"
#include "linetext.h"
#include "messagebox.h"
#include "progresswindow.h"
#include "textsizelimit.h"

#include <QDateTime>
#include <QInputDialog>
#include <QMessageBox>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>


namespace {

// One message paragraph around the search text. The search text is the
// user's own and is shown as typed, not read as markup.
QString searchMessage(const char *before, const QString &findText, const char *after)
{
    return QLatin1String(before) + findText.toHtmlEscaped() + QLatin1String(after);
}

QString notFoundMessage(const QString &findText)
{
    return searchMessage("<p style=\"font-size:12pt;\">Unable to find \"", findText, "\".</p>");
}

QTextDocument::FindFlags findFlags(bool matchCase, bool matchWord, bool searchDown)
{
    QTextDocument::FindFlags flags;
    if (matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (matchWord)
        flags |= QTextDocument::FindWholeWords;
    if (!searchDown)
        flags |= QTextDocument::FindBackward;
    return flags;
}

// Whether a match of `length` at `start` of `text` is touched by a letter or
// digit, as a whole-word search passes over it.
bool partOfAWord(const QString &text, int start, int length)
{
    const int end = start + length;
    return (start > 0 && text.at(start - 1).isLetterOrNumber()) || (end < text.size() && text.at(end).isLetterOrNumber());
}

// A search text that holds a line break matches nothing, as in the
// document's find: a match lies within one line.
bool findsNothing(const QString &findText)
{
    return findText.isEmpty() || findText.contains(QChar::ParagraphSeparator) || findText.contains(QLatin1Char('\n'));
}

// The start of the match the document's find would select searching from
// `offset` of `text` (backwards from the match that starts there at the
// latest), or -1. As the document's find does, a whole-word candidate
// touched by a letter or digit is passed over together with the character
// next to it.
int matchFrom(const QString &text, const QString &findText, int offset, Qt::CaseSensitivity sensitivity,
              bool matchWord, bool backward)
{
    while (offset >= 0 && offset <= text.size()) {
        const int start = backward ? text.lastIndexOf(findText, offset, sensitivity)
                                   : text.indexOf(findText, offset, sensitivity);
        if (start < 0 || !(matchWord && partOfAWord(text, start, findText.size())))
            return start;
        offset = backward ? start - 1 : start + findText.size() + 1;
    }
    return -1;
}

// The starts of the matches that a forward search with the editor's find
// would select one after another from the start of the document, replacing
// each before looking for the next. The text is taken once: asking the
// document again for each match would copy a long line once per match on it.
QVector<int> matchStarts(const QString &text, const QString &findText, Qt::CaseSensitivity sensitivity,
                         bool matchWord)
{
    QVector<int> starts;
    if (findsNothing(findText))
        return starts;
    for (int start = 0; (start = matchFrom(text, findText, start, sensitivity, matchWord, false)) >= 0;
         start += findText.size())
        starts.append(start);
    return starts;
}

// The matches of matchStarts(), as ranges of the document, in a text not
// shown in pieces, where no match runs across a line break: the text is read
// some thousands of characters of whole lines at a time instead of copied
// whole, which for a large text took as long as a tenth of the replacing.
// Called inside an edit block: there a cursor placed to read lays out no
// line.
QVector<QPair<int, int>> matchesByLines(QTextDocument *document, const QString &findText,
                                        Qt::CaseSensitivity sensitivity, bool matchWord)
{
    QVector<QPair<int, int>> matches;
    if (findsNothing(findText))
        return matches;
    // Some 64 KB a read, a size the heap hands out again and again.
    const int readLength = 1 << 15;
    const int end = document->characterCount() - 1;
    QTextCursor reader(document);
    QTextBlock block = document->begin();
    for (int from = 0; from < end;) {
        int to = from;
        for (; block.isValid() && to - from < readLength; block = block.next())
            to += block.length();
        to = qMin(to, end);
        reader.setPosition(from);
        reader.setPosition(to, QTextCursor::KeepAnchor);
        // Each line with its break, read as the whole text reads.
        QString text = reader.selectedText();
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n')).replace(QChar::Nbsp, QLatin1Char(' '));
        for (const int start : matchStarts(text, findText, sensitivity, matchWord))
            matches.append(qMakePair(from + start, from + start + findText.size()));
        from = to;
    }
    return matches;
}

// The editor's find in a text shown in pieces, where a match may run across
// the break between two pieces of a line: the match the document's find
// would select were the line whole, or a null cursor.
QTextCursor findAcrossPieces(const QarnBasicTextEdit *editor, const LineText &lines, const QString &findText,
                             QTextDocument::FindFlags flags)
{
    if (findsNothing(findText))
        return QTextCursor();
    const Qt::CaseSensitivity sensitivity = flags & QTextDocument::FindCaseSensitively ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const bool backward = flags & QTextDocument::FindBackward;
    const QTextCursor from = editor->textCursor();
    // Backwards, from the character before the selection.
    const int offset = backward ? lines.inText(from.selectionStart()) - 1 : lines.inText(from.selectionEnd());
    const int start = matchFrom(lines.text, findText, offset, sensitivity, flags & QTextDocument::FindWholeWords, backward);
    if (start < 0)
        return QTextCursor();
    QTextCursor found(editor->document());
    found.setPosition(lines.startInDocument(start));
    found.setPosition(lines.endInDocument(start + findText.size()), QTextCursor::KeepAnchor);
    return found;
}

// `text` in upper or in lower case, as QString::toUpper() and toLower()
// give it, which map each character on its own. The runs of ASCII, most of
// a text, are mapped here: Qt looks each character up in the Unicode
// tables, which for a large text takes seconds.
QString changedCase(const QString &text, bool upper)
{
    QString changed;
    changed.reserve(text.size());
    const ushort *units = text.utf16();
    const int size = text.size();
    const ushort from = upper ? 'a' : 'A';
    const ushort to = upper ? 'z' : 'Z';
    for (int i = 0; i < size;) {
        int end = i;
        while (end < size && units[end] < 0x80)
            ++end;
        if (end > i) {
            const int at = changed.size();
            changed.resize(at + end - i);
            ushort *out = reinterpret_cast<ushort *>(changed.data()) + at;
            for (; i < end; ++i)
                *out++ = units[i] >= from && units[i] <= to ? ushort(units[i] ^ 0x20) : units[i];
        }
        while (end < size && units[end] >= 0x80)
            ++end;
        if (end > i) {
            const QString part = QString::fromRawData(text.constData() + i, end - i);
            changed += upper ? part.toUpper() : part.toLower();
            i = end;
        }
    }
    return changed;
}

// The same in place, without a second string of a large text's size, as
// long as no character maps to more or fewer (ß to SS): the rest is then
// mapped into a new string. True when any character changed.
bool changeCase(QString &text, bool upper)
{
    ushort *units = reinterpret_cast<ushort *>(text.data());
    const int size = text.size();
    const ushort from = upper ? 'a' : 'A';
    const ushort to = upper ? 'z' : 'Z';
    bool changed = false;
    for (int i = 0; i < size;) {
        for (; i < size && units[i] < 0x80; ++i) {
            if (units[i] >= from && units[i] <= to) {
                units[i] ^= 0x20;
                changed = true;
            }
        }
        int end = i;
        while (end < size && units[end] >= 0x80)
            ++end;
        if (end == i)
            continue;
        const QString part = QString::fromRawData(text.constData() + i, end - i);
        const QString mapped = upper ? part.toUpper() : part.toLower();
        if (mapped.size() != part.size()) {
            text = text.left(i) + changedCase(text.mid(i), upper);
            return true;
        }
        if (mapped != part) {
            std::copy(mapped.utf16(), mapped.utf16() + mapped.size(), units + i);
            changed = true;
        }
        i = end;
    }
    return changed;
}

// The parts of the selection whose case changes, each as [from, to) of
// the selection's text with its new text; empty when the case of all of it
// is right already. In a long line shown in pieces the breaks between the
// pieces are no line breaks of the file, and written back with the text
// they would become ones: there each part between two of them is changed
// on its own.
QVector<QPair<TextRange, QString>> caseChanges(const QarnBasicTextEdit *editor, bool upper)
{
    QVector<QPair<TextRange, QString>> parts;
    const QTextCursor selection = editor->textCursor();
    if (!selection.hasSelection())
        return parts;
    const int start = selection.selectionStart();
    const QVector<int> breaks = editor->pieceBreaks(start, selection.selectionEnd());
    QString text = editor->documentText(start, selection.selectionEnd());
    const int length = int(text.size());
    if (breaks.isEmpty()) {
        if (changeCase(text, upper))
            parts.append({{0, length}, text});
        return parts;
    }
    int from = 0;
    for (int i = 0; i <= breaks.size(); ++i) {
        const int to = i < breaks.size() ? breaks.at(i) - start : length;
        QString part = text.mid(from, to - from);
        if (changeCase(part, upper))
            parts.append({{from, to}, part});
        from = to + 1;
    }
    return parts;
}

// Puts the changed parts in place of theirs in the selection from `start`
// of `length` characters, through `cursor`, which ends after the selection's
// text. A change may make a part longer (ß to SS), and the editor may then
// break its line: the next part starts after the text the change put in.
void replaceParts(QarnBasicTextEdit *editor, QTextCursor &cursor, const QVector<QPair<TextRange, QString>> &parts,
                  int start, int length)
{
    // Where the selection's text from `done` on now starts.
    int at = start;
    int done = 0;
    for (const auto &part : parts) {
        at += part.first.from - done;
        cursor.setPosition(at);
        cursor.setPosition(at + part.first.to - part.first.from, QTextCursor::KeepAnchor);
        editor->replaceSelection(cursor, part.second);
        at = cursor.position();
        done = part.first.to;
    }
    cursor.setPosition(at + length - done);
}

} // namespace

// The selected text as its lines hold it: without the line breaks the
// editor put between the pieces of a long line.
QString MainWindow::selectedLineText() const
{
    const QTextCursor cursor = ui->qarnPlainTextEdit->textCursor();
    QString text = cursor.selectedText();
    const QVector<int> breaks = ui->qarnPlainTextEdit->pieceBreaks(cursor.selectionStart(), cursor.selectionEnd());
    for (int i = breaks.size() - 1; i >= 0; --i)
        text.remove(breaks.at(i) - cursor.selectionStart(), 1);
    return text;
}

// The selection's first line: a selection that crosses lines holds U+2029
// where they break.
QString MainWindow::selectedFirstLine() const
{
    QString text = selectedLineText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text.section(QLatin1Char('\n'), 0, 0);
}

// The editor's find, which in a text shown in pieces also finds a match
// that runs across the break between two pieces.
bool MainWindow::findInEditor(const QString &findText, QTextDocument::FindFlags flags)
{
    QarnBasicTextEdit *editor = ui->qarnPlainTextEdit;
    if (!editor->showsPieces())
        return editor->find(findText, flags);
    const QTextCursor found = findAcrossPieces(editor, lineText(), findText, flags);
    if (found.isNull())
        return false;
    editor->setTextCursor(found);
    return true;
}

// Made again only once the text has changed: a long line's text is some
// hundred megabytes, and copying it took ten times as long as a search of it.
const LineText &MainWindow::lineText()
{
    if (!searchedText)
        searchedText.reset(new LineText(ui->qarnPlainTextEdit));
    return *searchedText;
}

void MainWindow::showNotFound(const QString &findText)
{
    tellUser(MessageIcon::Information, notFoundMessage(findText));
}

void MainWindow::on_actionReplace_triggered()
{
    if (!findReplaceDialog) {
        findReplaceDialog = new FindReplaceDialog(this);
        connect(findReplaceDialog, &FindReplaceDialog::findNext, this, &MainWindow::receiveFindNext);
        connect(findReplaceDialog, &FindReplaceDialog::replaceText, this,
                &MainWindow::receiveReplaceText);
        connect(findReplaceDialog, &FindReplaceDialog::replaceAllText, this,
                &MainWindow::receiveReplaceAllText);
        connect(findReplaceDialog, &FindReplaceDialog::replaceFindText, this,
                &MainWindow::receiveReplaceFindText);
    }
    findReplaceDialog->setFindText(selectedFirstLine());
    // A dialog that is still open stays where the user has it; one that
    // comes back goes where its last Cancel or close left it. Hidden by
    // Escape before either, it opens centred as the first time.
    if (findDialogShown && !findReplaceDialog->isVisible() && findReplaceDialog->positionRecorded())
        findReplaceDialog->move(findReplaceDialog->lastPosition());
    findReplaceDialog->show();
    findReplaceDialog->raise();
    findReplaceDialog->activateWindow();
    findReplaceDialog->setFindFocus();
    findDialogShown = true;
}

void MainWindow::on_actionFind_Next_triggered()
{
    if (lastFindText.isEmpty()) {
        on_actionReplace_triggered();
        return;
    }
    receiveFindNext(lastFindText, lastMatchCase, lastWholeWord, lastSearchDown);
}

// Searches from the cursor; at the end (or beginning) of the document asks
// whether to go on from the other end. An empty search text is ignored.
void MainWindow::receiveFindNext(const QString &findText, bool matchCase, bool wholeWord,
                                 bool searchDown)
{
    if (findText.isEmpty())
        return;
    lastFindText = findText;
    lastMatchCase = matchCase;
    lastWholeWord = wholeWord;
    lastSearchDown = searchDown;

    QarnBasicTextEdit *editor = ui->qarnPlainTextEdit;
    const QTextDocument::FindFlags flags = findFlags(matchCase, wholeWord, searchDown);
    bool found = findInEditor(findText, flags);
    // Not found in the part of a text that is in: the rest is searched too,
    // and is there when the search goes on from the other end.
    if (!found && editor->isLoading()) {
        loadWholeText();
        found = findInEditor(findText, flags);
    }
    if (found) {
        editor->centerCursor();
        editor->ensureCursorVisible();
        findMatchSelected = true;
        return;
    }

    const QString question =
        searchDown ? searchMessage("<p style=\"font-size:12pt;\">The search reached the end of the "
                                   "document\nwithout finding \"",
                                   findText,
                                   "\". Would you like\nto continue your search from the "
                                   "beginning?</p>")
                   : searchMessage("<p style=\"font-size:12pt;\">The search reached the beginning "
                                   "of the document\nwithout finding \"",
                                   findText,
                                   "\". Would you like\nto continue your search from the end?</p>");
    if (askUser(MessageIcon::Question, question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        != QMessageBox::Yes)
        return;

    editor->moveCursor(searchDown ? QTextCursor::Start : QTextCursor::End, QTextCursor::MoveAnchor);
    if (findInEditor(findText, flags)) {
        editor->centerCursor();
        editor->ensureCursorVisible();
        findMatchSelected = true;
        return;
    }
    showNotFound(findText);
}

void MainWindow::receiveReplaceText(const QString &findText, const QString &replace,
                                    bool matchCase, bool, bool)
{
    replaceFoundMatch(findText, replace, matchCase);
}

// Replaces the selection only when it is the match that the last search
// selected (and nothing has changed it since). False when the text is still
// being read in, or the user chose not to put in a replacement that the
// document would break into lines.
bool MainWindow::replaceFoundMatch(const QString &findText, const QString &replace, bool matchCase)
{
    QarnBasicTextEdit *editor = ui->qarnPlainTextEdit;
    loadWholeText();
    const QString selected = selectedLineText();
    if (matchCase && selected != findText)
        return true;
    if (selected.toLower() != findText.toLower())
        return true;
    // A match that is the replacement already is left as it is: no undo
    // step, the modified state as it was.
    if (findMatchSelected && !findText.isEmpty() && editor->textCursor().selectedText() != replace) {
        if (!EditCommand::mayPutIn(editor, TextSizeLimit::growthOf(replace)) || !confirmBreakCharacters(replace))
            return false;
        editor->insertAtCursor(replace);
        documentModified = true;
    }
    findMatchSelected = false;
    return true;
}

void MainWindow::receiveReplaceFindText(const QString &findText, const QString &replace,
                                        bool matchCase, bool wholeWord, bool searchDown)
{
    loadWholeText();
    bool replaced = false;
    {
        EditCommand command(ui->qarnPlainTextEdit, realTimeSpelling, EditCommand::OneStep,
                            ui->qarnPlainTextEdit->textCursor());
        command.edit([this, &findText, &replace, matchCase, &replaced] {
            replaced = replaceFoundMatch(findText, replace, matchCase);
        });
    }
    if (replaced)
        receiveFindNext(findText, matchCase, wholeWord, searchDown);
}

// Replaces every match from the start of the document, matches that do not
// overlap, the search text taken literally, in one undo step. The matches
// are found before the first replacement, so a replacement that holds the
// search text is never searched again.
void MainWindow::receiveReplaceAllText(const QString &findText, const QString &replace,
                                       bool matchCase, bool wholeWord)
{
    if (editingToolRunning || findText.isEmpty())
        return;
    loadWholeText();
    QarnBasicTextEdit *editor = ui->qarnPlainTextEdit;
    QTextDocument *document = editor->document();
    const QTextCursor startCursor = editor->textCursor();
    const int startAnchor = startCursor.anchor();
    const int startPosition = startCursor.position();
    // The replaced words are checked once all are in: the progress window
    // lets events through meanwhile. The step opens before the search,
    // which reads the text through a cursor.
    EditCommand command(editor, realTimeSpelling,
                        EditCommand::MarksOffScreen | EditCommand::Onward | EditCommand::StepAtCursor);
    editor->moveCursor(QTextCursor::Start, QTextCursor::MoveAnchor);
    const Qt::CaseSensitivity sensitivity = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QVector<QPair<int, int>> matches;
    if (editor->showsPieces()) {
        // A match may run across the break between two pieces of a line.
        const LineText &lines = lineText();
        for (const int start : matchStarts(lines.text, findText, sensitivity, wholeWord))
            matches.append(qMakePair(lines.startInDocument(start), lines.endInDocument(start + findText.size())));
    } else {
        matches = matchesByLines(document, findText, sensitivity, wholeWord);
    }
    // Asked only when there is something to replace; declined, or more
    // than the document can take, nothing changes.
    const TextSizeLimit::Growth each = TextSizeLimit::growthOf(replace);
    const qint64 matchCount = matches.size();
    if (!matches.isEmpty()
        && (!command.mayPutIn({matchCount * each.characters, matchCount, matchCount * each.lineBreaks})
            || !confirmBreakCharacters(replace))) {
        editor->setTextCursor(startCursor);
        return;
    }

    editingToolRunning = true;
    QTextCursor &cursor = command.cursor();
    const QRect place = geometry();
    ProgressWindow progress(tr("Replace Text Progress"), matches.size(), editor, findReplaceDialog);
    progress.showAt(QPoint(place.left() + place.width() / 2 - 100, place.top() + place.height() / 2 - 50));
    // A match that is the replacement already is left as it is: a run that
    // changes no character records no undo step and leaves the document's
    // modified state as it was.
    bool replaced = false;
    const bool made = command.edit([editor, document, &matches, &cursor, &replace, &replaced, &progress] {
        // How far the replacements so far moved the text after them: a
        // replacement may be longer or shorter than its match (a line break
        // written as CR LF is one character).
        int shift = 0;
        for (int count = 0;; ++count) {
            progress.advance(count);
            if (count == matches.size())
                break;
            cursor.setPosition(matches.at(count).first + shift);
            cursor.setPosition(matches.at(count).second + shift, QTextCursor::KeepAnchor);
            if (replace.size() == cursor.selectionEnd() - cursor.selectionStart() && cursor.selectedText() == replace) {
                cursor.clearSelection();
                continue;
            }
            const int before = document->characterCount();
            editor->replaceSelection(cursor, replace);
            shift += document->characterCount() - before;
            replaced = true;
        }
        progress.finish(matches.size());
    });
    editingToolRunning = false;
    // Taken back, the text is as it was, and the cursor goes back to where
    // it stood, which the edits taken back have moved.
    if (!made) {
        QTextCursor back(document);
        back.setPosition(startAnchor);
        back.setPosition(startPosition, QTextCursor::KeepAnchor);
        editor->setTextCursor(back);
        return;
    }
    // The cursor ends after the last replacement, and the undo step is
    // recorded there, as for any other edit. It is set only once the step
    // is closed: while it is open the lines it changed are not laid out
    // again, and the editor, asked where the cursor shows, would read a line
    // that is no longer there.
    if (!matches.isEmpty())
        editor->setTextCursor(cursor);
    if (replaced)
        documentModified = true;
    editor->ensureCursorVisible();
}

void MainWindow::on_actionHighlight_triggered()
{
    if (editingToolRunning)
        return;
    QarnBasicTextEdit *editor = ui->qarnPlainTextEdit;
    HighlightDialog dialog(selectedFirstLine(), nullptr);
    const int code = dialog.exec();
    const QString text = dialog.highlightText();
    if (code == HighlightDialog::Clear) {
        editor->setMarkSelections({});
        realTimeSpelling->dropQueued();
        return;
    }
    if (code != HighlightDialog::Highlight || text.isEmpty())
        return;
    loadWholeText();

    // Marks every occurrence whatever its case, overlapping ones included;
    // the window counts them the same way.
    const LineText lines = lineText();
    const QString &plain = lines.text;
    QTextCharFormat format;
    format.setBackground(QBrush(Qt::yellow, Qt::SolidPattern));

    editingToolRunning = true;
    // The highlights replace every mark: no spelling mark comes between
    // them while the progress window lets events through, nor after them
    // from text that waited to be checked.
    const RealTimeSpelling::Hold hold(realTimeSpelling);
    realTimeSpelling->dropQueued();
    const QRect place = geometry();
    ProgressWindow progress(tr("Highlight Progress"), plain.count(text, Qt::CaseInsensitive),
                            editor, findReplaceDialog);
    progress.showAt(QPoint(place.left() + place.width() / 2 - 100, place.top() + place.height() / 2 - 100));
    TextMarks &marks = editor->marks();
    marks.clear();
    int count = 0;
    int from = 0;
    for (;;) {
        progress.advance(++count);
        const int found = plain.indexOf(text, from, Qt::CaseInsensitive);
        if (found < 0)
            break;
        marks.append(lines.startInDocument(found), lines.endInDocument(found + text.length()), format);
        from = found + 1;
        if (from > plain.length())
            break;
    }
    progress.finish(marks.size());
    editor->showMarks();
    editingToolRunning = false;
}

// Another line puts the cursor at its start; the cursor's own line keeps
// cursor and selection as they are. The line's block is looked up by number:
// a cursor stepped there block by block lays out every block it passes,
// which for the end of a large file took most of a minute and gigabytes.
void MainWindow::on_actionGo_To_Line_triggered()
{
    QarnBasicTextEdit *editor = ui->qarnPlainTextEdit;
    bool ok = false;
    // Lines of a text still going in are gone to once they are in.
    const int line = QInputDialog::getInt(this, tr("Go To Line"), tr("Enter Line Number:"), 1, 1,
                                          editor->blockCountWhenLoaded(), 1, &ok);
    if (ok)
        editor->goToBlock(line - 1);
}

// The words changed on screen and at the cursor are checked once the case
// has changed, the rest a slice at a time.
// A change of case puts the changed text in, which may be longer (ß
// becomes SS, one character three at most): it fits when three times the
// selection fits, and otherwise when the changed text does.
bool MainWindow::mayChangeCase(bool upper) const
{
    const QarnBasicTextEdit *editor = ui->qarnPlainTextEdit;
    const QTextCursor selection = editor->textCursor();
    const QTextDocument *document = editor->document();
    const qint64 length = selection.selectionEnd() - selection.selectionStart();
    const qint64 blocks = document->findBlock(selection.selectionEnd()).blockNumber()
                          - document->findBlock(selection.selectionStart()).blockNumber() + 1;
    if (EditCommand::sizeRefusal(editor, {3 * length, blocks, 0}).isEmpty())
        return true;
    const QString part = selection.selectedText();
    const QString changed = upper ? part.toUpper() : part.toLower();
    return EditCommand::mayPutIn(editor, {changed.size() - (blocks - 1), blocks, 0});
}

void MainWindow::on_actionTo_Upper_Case_triggered()
{
    changeSelectionCase(true);
}

void MainWindow::on_actionTo_Lower_Case_triggered()
{
    changeSelectionCase(false);
}

// Changes the case of the selection as one replacement of it: one undo
// step, and the cursor ends after the text. A part whose case is right
// already is left as it is, and a selection all of whose case is right
// records no step and leaves the document's modified state and the
// selection as they were.
void MainWindow::changeSelectionCase(bool upper)
{
    loadWholeText();
    QarnBasicTextEdit *editor = ui->qarnPlainTextEdit;
    if (!mayChangeCase(upper))
        return;
    const QTextCursor selection = editor->textCursor();
    const int start = selection.selectionStart();
    const int length = selection.selectionEnd() - start;
    const QVector<QPair<TextRange, QString>> parts = caseChanges(editor, upper);
    if (parts.isEmpty())
        return;
    EditCommand command(editor, realTimeSpelling, EditCommand::MarksOffScreen | EditCommand::Onward);
    QTextCursor &cursor = command.cursor();
    if (command.edit([editor, &cursor, &parts, start, length] { replaceParts(editor, cursor, parts, start, length); }))
        editor->setTextCursor(cursor);
}

void MainWindow::on_actionDate_Time_triggered()
{
    loadWholeText();
    ui->qarnPlainTextEdit->insertAtCursor(QDateTime::currentDateTime().toString(Qt::TextDate));
}

void MainWindow::on_actionInsert_Date_Time_triggered()
{
    on_actionDate_Time_triggered();
}
