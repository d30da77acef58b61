// Document commands: New, Open, recent documents, the command-line file
// (DocumentOpener reminds, reads and asks), Save and Save As (DocumentSaver
// asks and writes), Exit and closing the window.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "spellchecker.h"

#include "blockbreakcharacters.h"
#include "documentopener.h"
#include "documentsaver.h"
#include "findreplace.h"
#include "findreplacedialog.h"
#include "messagebox.h"
#include "printsetup.h"
#include "progresswindow.h"
#include "programstate.h"
#include "recentfiles.h"
#include "tessorahelpmainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QTextDocument>
#include <QTimer>

#include <utility>

namespace {

const QByteArray noCodec = QByteArrayLiteral("NONE");

QString titleFor(const QString &fileName)
{
    return MainWindow::tr("Tessora Text Editor: ") + fileName;
}

} // namespace

// The document turns U+2029, U+FDD0 and U+FDD1 into line breaks, as it does
// those of a file opened: the user is asked first, as the open asks.
bool MainWindow::confirmBreakCharacters(const QString &text)
{
    const int position = BlockBreakCharacters::first(text);
    return position < 0
        || askUser(MessageIcon::Question, BlockBreakCharacters::insertQuestion(text, position),
                   QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, tr("Put In"))
        == QMessageBox::Ok;
}

// Reads `path` with the read codec and, when the user takes what was read,
// makes it the document. A file opened from the File menu starts a new
// ignore list and goes to the top of the recent documents; the start file
// does neither. A recent document that could not be opened leaves the list;
// one that opened but did not read (corrupt, too large) may read another
// time. A read that is declined leaves the old document as it was.
void MainWindow::openDocument(const QString &path, OpenFrom from)
{
    const DocumentOpener::Outcome outcome = opener->open(path);
    if (outcome.result == DocumentOpener::Result::NotOpened && from == OpenFrom::RecentDocuments)
        recentFiles->forget(path);
    if (outcome.result != DocumentOpener::Result::Opened)
        return;
    showText(outcome.text);
    currentFileName = path;
    setWindowTitle(titleFor(currentFileName));
    enableTextActions(outcome.text);
    if (from != OpenFrom::StartFile) {
        spelling->setIgnoreWords({});
        updateRecentFiles(currentFileName);
    }
    // The file's line-end form and byte order for the saves; a document that
    // differs from its file counts as modified.
    encoding.setFileForm(outcome.lineEnds, outcome.byteOrder);
    if (outcome.changed)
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
    if (!opener->remindReadEncoding() || !checkFileSave())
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
    if (!opener->remindReadEncoding() || !checkFileSave())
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
