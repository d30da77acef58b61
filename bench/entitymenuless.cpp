// The characters benchmark's start-up without the entity menu: the same
// main window from the same library, with the one function that builds the
// Insert menu replaced by one that puts in all but the entity menu. The
// rest of the window's character insertion is compiled from the program's
// own source (entitymenulesscharacters.cpp), so that the library's copy, and
// with it the menu's builder, is not linked in.
#include "mainwindow.h"
#include "ui_mainwindow.h"
#include "windowstartup.h"

void MainWindow::createEntityMenu()
{
    ui->menuInsert->addMenu(ui->menuInsert_Character);
    ui->menuInsert->addAction(ui->actionHeader_Footer);
}

int main(int argc, char *argv[])
{
    return reportWindowStartUp(argc, argv);
}
