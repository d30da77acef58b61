// Document commands: New, Open, recent documents, the command-line file,
// Save and Save As (DocumentSaver asks and writes), Exit and closing the
// window.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "spellchecker.h"

#include "documentsaver.h"
#include "findreplace.h"
#include "findreplacedialog.h"
#include "filequestions.h"
#include "messagebox.h"
#include "printsetup.h"
#include "progresswindow.h"
#include "programstate.h"
#include "readtextfile.h"
#include "recentfiles.h"
#include "tessorahelpmainwindow.h"
#include "tessoramessagebox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

const QByteArray noCodec = QByteArrayLiteral("NONE");

QString titleFor(const QString &fileName)
{
    return MainWindow::tr("Tessora Text Editor: ") + fileName;
}

QString encodingReminderText(const QByteArray &readCodec, const QByteArray &defaultCodec)
{
    QString text = QStringLiteral("<p style=\"font-size:12pt;\">")
        + QStringLiteral("The text file will be opened with <b>") + EncodingState::choiceText(readCodec);
    if (readCodec == defaultCodec)
        text += QStringLiteral("</b>")
            + QStringLiteral(" (locale operating system encoding). If some other encoding such as UTF-8")
            + QStringLiteral(" is desired");
    else
        text += QStringLiteral("</b> encoding")
            + QStringLiteral(" If some other encoding such as System (locale operating system encoding) is desired");
    text += QStringLiteral(" then cancel opening the text file and select the menu item<br /><b>File->Read File Encoding</b><br />")
        + QStringLiteral(" and choose the correct encoding before attempting to open the file.")
        + QStringLiteral("</p>");
    return text;
}

// The characters besides the line feed that the editor's text document turns
// into block breaks. Saved again, each would come out as a line feed.
bool breaksBlock(ushort unit)
{
    return unit != '\n' && QarnBasicTextEdit::breaksBlock(unit);
}

int firstBlockBreakCharacter(const QString &text)
{
    // Whole chunks are tested without an early exit, which the compiler can
    // vectorise: the file is scanned in a fraction of the time of a plain
    // search. The chunk with a hit, and the tail, are searched one by one.
    constexpr int chunk = 256;
    const ushort *begin = text.utf16();
    const ushort *end = begin + text.size();
    const ushort *p = begin;
    for (; end - p >= chunk; p += chunk) {
        unsigned hits = 0;
        for (int i = 0; i < chunk; ++i)
            hits |= unsigned(breaksBlock(p[i]));
        if (hits)
            break;
    }
    for (; p != end; ++p) {
        if (breaksBlock(*p))
            return int(p - begin);
    }
    return -1;
}

// The character at `position` by its code and name, with the line it is on
// when `withLine`.
QString blockBreakCharacterText(const QString &text, int position, bool withLine)
{
    const ushort character = text.at(position).unicode();
    const QString name = character == 0x2029 ? QStringLiteral("paragraph separator")
                                             : QStringLiteral("a noncharacter");
    QString named = QStringLiteral("the character U+") + QString::number(character, 16).toUpper() + QStringLiteral(" (")
        + name + QLatin1Char(')');
    if (withLine) {
        const int line = text.leftRef(position).count(QLatin1Char('\n')) + 1;
        named += QStringLiteral(" on line ") + QString::number(line);
    }
    return named;
}

// Names each kind of character the text holds, at its first place, from the
// first one found on, and says what becomes of them: the user hears of every
// one before anything changes.
QString blockBreakNames(const QString &text, int first, bool withLines)
{
    QList<int> positions;
    for (const ushort kind : {ushort(0x2029), ushort(0xFDD0), ushort(0xFDD1)}) {
        const int position = text.indexOf(QChar(kind), first);
        if (position >= 0)
            positions.append(position);
    }
    std::sort(positions.begin(), positions.end());
    QString named;
    for (int i = 0; i < positions.size(); ++i) {
        if (i > 0)
            named += i + 1 == positions.size() ? QStringLiteral(" and ") : QStringLiteral(", ");
        named += blockBreakCharacterText(text, positions.at(i), withLines);
    }
    return named
        + (positions.size() == 1 ? QStringLiteral(", which the editor can only show as a line break.")
                                 : QStringLiteral(", which the editor can only show as line breaks."));
}

QString blockBreakText(const QString &text, int first)
{
    return QStringLiteral("<p style=\"font-size:12pt;\">This file holds ") + blockBreakNames(text, first, true)
        + QStringLiteral(" Opening the file turns every such character into a line break, and saving it then"
                         " writes line breaks in their place. Do you want to open the file?</p>");
}

// The same question for a text an edit is about to put in (a paste, a
// replacement, an inserted character).
QString insertedBlockBreakText(const QString &text, int first)
{
    return QStringLiteral("<p style=\"font-size:12pt;\">The text to be put in holds ")
        + blockBreakNames(text, first, false)
        + QStringLiteral(" Putting it in turns every such character into a line break, and saving the document"
                         " then writes line breaks in their place. Do you want to put the text in?</p>");
}

// True when the user chose `go` (the question's Cancel is the default).
bool askFirst(const QString &question, const QString &go)
{
    return askUser(MessageIcon::Question, question, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, go)
        == QMessageBox::Ok;
}

bool askToOpen(const QString &question)
{
    return askFirst(question, MainWindow::tr("Open"));
}

} // namespace

// The document turns U+2029, U+FDD0 and U+FDD1 into line breaks, as it does
// those of a file opened: the user is asked first, as the open asks.
bool MainWindow::confirmBreakCharacters(const QString &text)
{
    const int position = firstBlockBreakCharacter(text);
    return position < 0 || askFirst(insertedBlockBreakText(text, position), tr("Put In"));
}

// Asked before the document is shown, so that declining changes nothing.
// `changed` tells whether the editor will hold the text otherwise than the
// file does.
bool MainWindow::confirmReadText(const ReadTextFile &reader, bool *changed)
{
    const QString text = reader.text();
    const int position = firstBlockBreakCharacter(text);
    *changed = position >= 0;
    // A save that would not give back the file's bytes is named as well; the
    // text itself is what the file holds, so the document stays unmodified.
    const QString difference = reader.saveDifference();
    return (position < 0 || askToOpen(blockBreakText(text, position)))
        && (difference.isEmpty()
            || askToOpen(QStringLiteral("<p style=\"font-size:12pt;\">") + difference
                         + QStringLiteral(" Do you want to open the file?</p>")));
}

// Reads `path` with the read codec and, when the user takes what was read,
// makes it the document. A file opened from the File menu starts a new
// ignore list and goes to the top of the recent documents; the start file
// does neither. A recent document that could not be opened leaves the list;
// one that opened but did not read (corrupt, too large) may read another
// time. A read that is declined leaves the old document as it was, and the
// codec it was read with.
void MainWindow::openDocument(const QString &path, OpenFrom from)
{
    const QByteArray previousCodec = lastReadCodec;
    ReadTextFile reader(path, encoding.readCodec(), nullptr);
    if (!reader.read(*fileQuestions)) {
        if (from == OpenFrom::RecentDocuments && !reader.opened())
            recentFiles->forget(path);
        return;
    }
    bool changed = false;
    if (!confirmReadText(reader, &changed)) {
        lastReadCodec = previousCodec;
        return;
    }
    const QString text = reader.text();
    showText(text);
    currentFileName = path;
    setWindowTitle(titleFor(currentFileName));
    enableTextActions(text);
    if (from != OpenFrom::StartFile) {
        spelling->setIgnoreWords({});
        updateRecentFiles(currentFileName);
    }
    // The file's line-end form and byte order for the saves; a document that
    // differs from its file counts as modified.
    encoding.setFileForm(reader.lineEnds(), reader.byteOrder());
    if (changed)
        ui->qarnPlainTextEdit->document()->setModified(true);
}

void MainWindow::openFile(const QString &path)
{
    openDocument(path, OpenFrom::StartFile);
}

void MainWindow::showText(const QString &text)
{
    ui->qarnPlainTextEdit->setDocumentText(text);
}

void MainWindow::showNotice(const QString &text)
{
    tellUser(MessageIcon::Information, messageParagraph(text));
}

// A large file shows its start at once and the rest goes in while the
// window answers (see QarnBasicTextEdit::setDocumentText). A command that
// needs the text beyond what is in (an edit, Select All, a search past it,
// printing, saving) has the rest put in at once, behind the progress
// window, and then runs as in a document that was whole. The keys typed
// meanwhile wait for it: the key that asked goes in first.
void MainWindow::loadWholeText()
{
    QarnBasicTextEdit *editor = ui->qarnPlainTextEdit;
    if (!editor->isLoading())
        return;
    ProgressWindow progress(tr("Opening File Progress"), 0, editor, findReplaceDialog);
    progress.keepUserInput();
    progress.showCentredOver(this);
    int total = 0;
    editor->loadRest([&progress, &total](int done, int all) {
        if (progress.maximum() != all)
            progress.setMaximum(all);
        total = all;
        progress.advance(done);
    });
    progress.finish(total);
}

void MainWindow::enableTextActions(const QString &text)
{
    ui->actionUndo->setEnabled(false);
    ui->actionRedo->setEnabled(false);
    ui->actionCut->setEnabled(false);
    ui->actionCopy->setEnabled(false);
    ui->actionDelete->setEnabled(false);
    if (!text.isEmpty()) {
        ui->actionSelect_All->setEnabled(true);
        ui->actionReplace->setEnabled(true);
        ui->actionFind_Next->setEnabled(true);
        ui->actionHighlight->setEnabled(true);
    }
    printSetup->setHeaderEnabled(false);
    printSetup->setFooterEnabled(false);
    documentModified = false;
    findReplace->forgetMatch();
}

void MainWindow::updateRecentFiles(const QString &path)
{
    recentFiles->add(path);
}

bool MainWindow::checkFileSave()
{
    return documentSaver->checkFileSave(currentFileName);
}

// True when the open may go on. The reminder can be silenced for the rest of
// the session.
bool MainWindow::remindReadEncoding()
{
    if (!showEncodingReminder)
        return true;
    TessoraMessageBox box(nullptr);
    box.setIconPixmap(messageIcon(MessageIcon::Information));
    box.setMessageText(encodingReminderText(encoding.readCodec(), encoding.defaultCodec()));
    if (box.exec() != 1)
        return false;
    showEncodingReminder = box.showAgain();
    return true;
}

void MainWindow::on_actionNew_triggered()
{
    if (!checkFileSave())
        return;
    currentFileName.clear();
    setWindowTitle(tr("Tessora Text Editor: New File"));
    ui->qarnPlainTextEdit->setDocumentText(QString());
    disableTextActions();
    printSetup->setHeaderEnabled(false);
    printSetup->setFooterEnabled(false);
    lastReadCodec = noCodec;
    encoding.forgetFileForm();
    documentModified = false;
    spelling->setIgnoreWords({});
}

void MainWindow::on_actionOpen_triggered()
{
    if (!remindReadEncoding() || !checkFileSave())
        return;
    const QString caption = tr("Open File ...");
    const QString filter = tr("All (*);;HTML Files (*.htm *html *xhtml *.xml);;Text Files (*.txt)");
    const QString path = openFileNameChooser
        ? openFileNameChooser(this, caption, QDir::homePath(), filter)
        : QFileDialog::getOpenFileName(this, caption, QDir::homePath(), filter);
    // A cancelled file dialog gives an empty path, which the reader refuses.
    openDocument(path, OpenFrom::FileDialog);
}

void MainWindow::actionRecentDocumentTriggered(QAction *action)
{
    // The prompt may save, and saving rebuilds this menu: only the path is
    // kept, not the entry.
    const QString path = action->data().toString();
    if (!remindReadEncoding() || !checkFileSave())
        return;
    openDocument(path, OpenFrom::RecentDocuments);
}

void MainWindow::on_actionExit_triggered()
{
    close();
}

// The help window goes first, so it is gone even when the close is then
// cancelled at the save prompt.
void MainWindow::closeEvent(QCloseEvent *event)
{
    deleteHelpWindow();
    if (!checkFileSave())
        event->ignore();
}

void MainWindow::on_actionSave_triggered()
{
    documentSaver->save(currentFileName);
}

void MainWindow::on_actionSave_as_triggered()
{
    documentSaver->saveAs();
}

// Save As names the document; Save writes it under the name it has.
void MainWindow::showSavedName(const QString &fileName)
{
    currentFileName = fileName;
    setWindowTitle(titleFor(currentFileName));
    updateRecentFiles(currentFileName);
}
