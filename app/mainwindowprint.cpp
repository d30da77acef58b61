// Printing: print, print preview and the print options.
//
// The commands come with printing itself.

#include "mainwindow.h"

void MainWindow::on_actionPrint_triggered() {}
void MainWindow::on_actionPrint_Preview_triggered() {}
void MainWindow::on_actionPrint_Options_triggered() {}
void MainWindow::on_actionHeader_Footer_triggered() {}
void MainWindow::qarnPrint(QPrinter *) {}
