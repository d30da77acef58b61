// Document commands: New, Open, recent documents, the command-line file,
// Save, Save As, Exit and closing the window.
//
// Only opening the command-line file, Exit and closing work yet; the other
// commands come with the document commands themselves.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "tessorahelpmainwindow.h"

#include <QCloseEvent>
#include <QFile>
#include <QTextCodec>

void MainWindow::openFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QTextCodec *codec = QTextCodec::codecForName(readCodec);
    if (!codec)
        codec = QTextCodec::codecForName("UTF-8");
    const QString text = codec->toUnicode(file.readAll());
    ui->qarnPlainTextEdit->setPlainText(text);
    currentFileName = path;
    setWindowTitle(tr("Tessora Text Editor: ") + currentFileName);
    enableTextActions(text);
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
    headerEnabled = false;
    footerEnabled = false;
    documentModified = false;
    findMatchSelected = false;
}

void MainWindow::updateRecentFiles(const QString &)
{
}

bool MainWindow::checkFileSave()
{
    return true;
}

void MainWindow::actionRecentDocumentTriggered(QAction *)
{
}

void MainWindow::on_actionNew_triggered()
{
}

void MainWindow::on_actionOpen_triggered()
{
}

void MainWindow::on_actionSave_triggered()
{
}

void MainWindow::on_actionSave_as_triggered()
{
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
