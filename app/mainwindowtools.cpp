// Editing tools: find and replace, highlight, go to line, case conversion,
// date and time.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "editcommand.h"
#include "findreplace.h"
#include "findreplacedialog.h"
#include "highlightdialog.h"
#include "textsizelimit.h"

#include <QDateTime>
#include <QInputDialog>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>


namespace {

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
        findReplace->setDialog(findReplaceDialog);
    }
    findReplaceDialog->setFindText(findReplace->selectedFirstLine());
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
    if (!findReplace->findAgain())
        on_actionReplace_triggered();
}

void MainWindow::receiveFindNext(const QString &findText, bool matchCase, bool wholeWord,
                                 bool searchDown)
{
    findReplace->findNext(findText, matchCase, wholeWord, searchDown);
}

void MainWindow::receiveReplaceText(const QString &findText, const QString &replace,
                                    bool matchCase, bool, bool)
{
    findReplace->replaceMatch(findText, replace, matchCase);
}

void MainWindow::receiveReplaceFindText(const QString &findText, const QString &replace,
                                        bool matchCase, bool wholeWord, bool searchDown)
{
    findReplace->replaceAndFindNext(findText, replace, matchCase, wholeWord, searchDown);
}

void MainWindow::receiveReplaceAllText(const QString &findText, const QString &replace,
                                       bool matchCase, bool wholeWord)
{
    findReplace->replaceAll(findText, replace, matchCase, wholeWord);
}

void MainWindow::on_actionHighlight_triggered()
{
    if (findReplace->isRunning())
        return;
    HighlightDialog dialog(findReplace->selectedFirstLine(), nullptr);
    const int code = dialog.exec();
    if (code == HighlightDialog::Clear) {
        ui->qarnPlainTextEdit->setMarkSelections({});
        realTimeSpelling->dropQueued();
        return;
    }
    if (code == HighlightDialog::Highlight)
        findReplace->highlight(dialog.highlightText());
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
