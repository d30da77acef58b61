// Printing: print, print preview and the print options, carried out by the
// window's print setup.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "printsetup.h"

#include <QPrintPreviewDialog>

void MainWindow::on_actionPrint_triggered()
{
    loadWholeText();
    printSetup->print();
}

void MainWindow::on_actionPrint_Preview_triggered()
{
    loadWholeText();
    printSetup->preview();
}

void MainWindow::on_actionPrint_Options_triggered()
{
    on_actionHeader_Footer_triggered();
}

void MainWindow::on_actionHeader_Footer_triggered()
{
    printSetup->runOptionsDialog(ui->qarnPlainTextEdit->font());
}

void MainWindow::qarnPrint(QPrinter *target)
{
    printSetup->paint(target, qobject_cast<QPrintPreviewDialog *>(sender()));
}
