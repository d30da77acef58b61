// The four encoding menus' wiring: CodecMenus makes and marks them, and their
// choices come through the window's two slots.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "codecmenus.h"
#include "programstate.h"

void MainWindow::createCodecMenus()
{
    // Until a file is read, the last read codec holds "NONE", the same value New File puts back.
    lastReadCodec = QByteArrayLiteral("NONE");
    codecMenus = new CodecMenus(encoding, ui->menuRead_File_Encoding, ui->menuWrite_File_Encoding,
                                ui->menuConvert, currentSelectionPixmap, this);
    // The Read menu and the Convert From menu share one slot, so a source encoding chosen in
    // either is handled alike by CodecMenus::readEntryChosen.
    connect(codecMenus->readMenu(), &QMenu::triggered, this, &MainWindow::readCodecTriggered);
    connect(codecMenus->convertFromMenu(), &QMenu::triggered, this, &MainWindow::readCodecTriggered);
    // The Write menu and the Convert To menu share one slot in the same way, both going through
    // CodecMenus::writeEntryChosen.
    connect(codecMenus->writeMenu(), &QMenu::triggered, this, &MainWindow::writeCodecTriggered);
    connect(codecMenus->convertToMenu(), &QMenu::triggered, this, &MainWindow::writeCodecTriggered);
}

void MainWindow::readCodecTriggered(QAction *action)
{
    codecMenus->readEntryChosen(action);
}

void MainWindow::writeCodecTriggered(QAction *action)
{
    codecMenus->writeEntryChosen(action);
}
